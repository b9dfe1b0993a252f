// Depth of the tension crack of a cohesive soil.
#ifndef MORVEL_EARTH_TENSION_CRACK_HPP
#define MORVEL_EARTH_TENSION_CRACK_HPP

#include "numeric/numeric_rules.hpp"

namespace morvel {

// hc = 2c / gamma * tan(45 deg + phi / 2), in exactly this grouping:
// ((2 c) / gamma) * tan((pi / 4) + (phi / 2)). The backfill geometry and the
// stem search must agree on it bit for bit, so both form it here.
// UnitWeight 0 gives an infinite depth (or NaN with no cohesion).
inline float CrackDepthOf(float cohesion, float unitWeight, float phi, float pi) {
    return ((2.0f * cohesion) / unitWeight) * Tan((pi / 4.0f) + (phi / 2.0f));
}

}  // namespace morvel

#endif  // MORVEL_EARTH_TENSION_CRACK_HPP
