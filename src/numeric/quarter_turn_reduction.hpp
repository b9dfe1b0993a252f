// Reduction of a float argument of sin, cos and tan to a quarter turn:
// |x| = (quadrant + 4 n) pi/2 + r, with |r| <= pi/4 (a hair more when the
// nearest multiple is a near tie). r = rHigh + rLow is within 2^-70 |r| of
// the exact remainder for every float argument, including those that lie
// closest to a multiple of pi/2.
#ifndef MORVEL_NUMERIC_QUARTER_TURN_REDUCTION_HPP
#define MORVEL_NUMERIC_QUARTER_TURN_REDUCTION_HPP

#include <cstdint>

namespace morvel {
namespace elementary {

struct QuarterTurns {
    std::uint32_t quadrant;  // the number of quarter turns, modulo 4
    double rHigh;            // the remainder in radians, rounded
    double rLow;             // a correction below an ulp of rHigh
};

// magnitude: a finite float, positive or +0.
QuarterTurns ReduceToQuarterTurn(float magnitude);

}  // namespace elementary
}  // namespace morvel

#endif  // MORVEL_NUMERIC_QUARTER_TURN_REDUCTION_HPP
