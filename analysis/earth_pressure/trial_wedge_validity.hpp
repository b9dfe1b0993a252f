// What the analysis accepts as a result of the trial-wedge scan. The library
// computes every wedge and every pair as its formulas say, also where the
// formulas have left their physical meaning (a tension crack below the
// ground gives negative weights and slip lengths; a divisor of the force
// balance may be nothing but rounding). The analysis decides which of those
// numbers describe soil that can slide, so that no design thrust comes from
// a wedge that cannot exist.
#ifndef MORVEL_WALL_TRIAL_WEDGE_VALIDITY_HPP
#define MORVEL_WALL_TRIAL_WEDGE_VALIDITY_HPP

#include <cmath>
#include <cstdint>
#include <string>

#include "MorvelDLL.h"

namespace morvel_wall {

// A trial wedge is soil that can slide: its weight (soil and surcharge share,
// less what the tension crack cuts off) and the length of its slip plane
// below the crack are not negative. degrees is the plane's trial angle in
// whole degrees. A vertical plane (90°) lies on the virtual back face itself
// and bounds a wedge of zero width: the limit in which the other wedge alone
// bears on the virtual back face, the single-wedge case that the two-wedge
// method must contain. It stays whatever sign its weight takes: 90° in single
// precision lies a little past the vertical, so the library's weight of that
// wedge is zero give or take rounding: within 2^-22 (γh² + q h), -2e-5 kN/m
// for a 6 m wall, a sliver of rounding, not soil hanging from the crack. NaN
// is no wedge.
bool IsTrialWedge(const WedgeRecord& wedge, int32_t degrees);

// The divisor D = sin((ωo + ωi) − 2φ) of the two-wedge force balance is
// rounding noise when it is not larger than the error with which its
// argument is formed: (ωo + ωi) and then the difference are each rounded to
// single precision, an error of at most 2^-24 (|ωo + ωi| + |x|) together,
// and sin moves by no more than its argument. Such a divisor cannot even be
// told from zero in sign: the two slip planes are parallel to within
// rounding, the reactions are indeterminate, and the pair is no result.
// The rule allows twice that bound, for the rounding of sin itself.
//
// It runs for every pair of a scan, so the common decision is made here:
// for 2^-10 <= |x| <= 3, |sin x| >= sin 2^-10 > 9.7e-4 (sin 3 = 0.14 is
// larger), and the library's sine is correctly rounded, while the bound is
// at most (8 + 3) 2^-23 = 1.3e-6 for |ωo + ωi| <= 8. Only arguments near 0
// or ±π, and angles no wedge has (NaN, infinities, huge sums), take the
// sine itself, out of line.
bool DivisorIsRoundingNoiseBySine(float sum, float argument);

inline bool DivisorIsRoundingNoise(float outerAngle, float innerAngle, float phi) {
    // The argument exactly as the library forms it.
    const float sum = outerAngle + innerAngle;
    const float argument = sum - (2.0f * phi);
    const float size = std::fabs(argument);
    if (size >= 0x1p-10f && size <= 3.0f && std::fabs(sum) <= 8.0f) return false;
    return DivisorIsRoundingNoiseBySine(sum, argument);
}

// Why the backfill has no active state at all, in an engineer's words with
// what to do; empty when it has one. phi is the friction angle in radians as
// the library forms it, shape the backfill geometry from HaimenKeijo.
//  - kh > 0 with φ ≤ θ = atan(kh): the seismic load alone slides soil on a
//    level surface (the Mononobe–Okabe condition φ > θ fails).
//  - the tension crack hc reaches the ground at the virtual back face: the
//    backfill stands by its cohesion and no wedge slides.
std::string NoActiveStateReason(const WallRecord& wall, const BackShape& shape, float phi);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_TRIAL_WEDGE_VALIDITY_HPP
