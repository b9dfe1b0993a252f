// The quick paths of sin, cos, tan, asin and atan: short polynomials with a
// coarse error bound, inlined into the callers.
//
// A float result needs far less than the 2^-50 accuracy the full evaluation
// carries: it only has to be known which float the exact value rounds to. A
// bound of 2^-35 decides all but about one argument in a thousand (those
// within 2^-35 of a rounding boundary); those, special values and huge
// arguments of sin, cos and tan take the full evaluation, which decides all
// but a handful and has a table for the rest. Since every path returns the correctly
// rounded result, which one decides makes no difference to the bits.
#ifndef MORVEL_NUMERIC_QUICK_PATHS_HPP
#define MORVEL_NUMERIC_QUICK_PATHS_HPP

#include <cmath>
#include <cstdint>

#include "numeric/atan_reduction.hpp"
#include "numeric/float_representation.hpp"

namespace morvel {
namespace elementary {

// Below 2^-12 every result is known; sin, cos and tan take the quick path up
// to 2^20, beyond which the quadrant count needs more than 20 bits.
inline constexpr std::uint32_t kQuickLowBits = 0x39800000u;   // 2^-12
inline constexpr std::uint32_t kQuickHighBits = 0x49800000u;  // 2^20

// The polynomials are minimax in z = r^2 on |r| <= pi/4 for the error
// relative to sin and cos (Remez exchange in 100-digit arithmetic, rounded
// to double; fit_polynomials.py sin-quick cos-quick): 2^-37.5 for sin, 2^-41.3 for cos.
// With the reduction (below 2^-51) and the evaluation (about an ulp), sin
// and cos stay within 2^-37.4 and tan within 2^-37.2, so the bound 2^-35
// holds with room to spare.
inline constexpr double kQuickRelativeBound = 0x1p-35;

struct QuickSinCos {
    double sin;
    double cos;
    std::uint32_t quadrant;
};

// sin and cos of the remainder of a = |x| in [2^-12, 2^20) modulo pi/2, by
// the same three-part Cody-Waite reduction as the full evaluation.
inline QuickSinCos QuickSinCosOfRemainder(double a) {
    constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
    constexpr double kPart1 = 0x1.921fb54400000p+0;
    constexpr double kPart2 = 0x1.0b4611a600000p-34;
    constexpr double kPart3 = 0x1.3198a2e037073p-69;
    constexpr double kRoundingShift = 0x1.8p52;
    // Below pi/4 the argument is its own remainder; skipping the reduction
    // there shortens the path a result waits on.
    constexpr double kBelowQuarterPi = 0x1.921fb4p-1;
    double k = 0.0;
    double r = a;
    if (a > kBelowQuarterPi) {
        k = (a * kTwoOverPi + kRoundingShift) - kRoundingShift;
        r = ((a - k * kPart1) - k * kPart2) - k * kPart3;
    }
    const double z = r * r;
    const double z2 = z * z;
    // Estrin's scheme: the two halves of each polynomial evaluate in
    // parallel, which halves the chain of dependent operations.
    const double s = (-0x1.5555554c71d12p-3 + z * 0x1.1111086a61570p-7) +
                     z2 * (-0x1.a00f7f28b90b4p-13 + z * 0x1.6cd1f2ad40d0cp-19);
    const double c = (0x1.55555552c2433p-5 + z * -0x1.6c16bbae85e44p-10) +
                     z2 * (0x1.a012cf3f942eep-16 + z * -0x1.2474f4af8b794p-22);
    // 0 <= k < 2^20: the conversion is exact and defined.
    const std::uint32_t quadrant = static_cast<std::uint32_t>(static_cast<std::int32_t>(k)) & 3u;
    return {r + (r * z) * s, (1.0 - 0.5 * z) + z2 * c, quadrant};
}

// The float that every double in [y - e, y + e] rounds to, e = |y| 2^-35,
// if there is one (see rounding_from_bound.hpp for why that decides). That
// float is then also y's, and the result is taken from y directly: the test
// runs beside it, so a caller waits only for one conversion.
inline bool QuickDecide(double y, float& result) {
    const double e = (y < 0 ? -y : y) * kQuickRelativeBound;
    result = static_cast<float>(y);
    return BitsOf(static_cast<float>(y - e)) == BitsOf(static_cast<float>(y + e));
}

// Below 2^-12, sin, tan, asin and atan round to the argument itself and cos to
// 1, at the double and at the float step (the full evaluations argue it).
inline bool IsTiny(std::uint32_t magnitude) { return magnitude < kQuickLowBits; }

inline bool QuickSin(float x, float& result) {
    const std::uint32_t magnitude = MagnitudeBits(x);
    if (IsTiny(magnitude)) {
        result = x;
        return true;
    }
    if (magnitude >= kQuickHighBits) {
        return false;  // large, infinite or NaN
    }
    const QuickSinCos t = QuickSinCosOfRemainder(static_cast<double>(FloatFromBits(magnitude)));
    double y = (t.quadrant & 1u) == 0 ? t.sin : t.cos;
    if (((t.quadrant & 2u) != 0) != SignBitSet(x)) {
        y = -y;
    }
    return QuickDecide(y, result);
}

inline bool QuickCos(float x, float& result) {
    const std::uint32_t magnitude = MagnitudeBits(x);
    if (IsTiny(magnitude)) {
        result = 1.0f;
        return true;
    }
    if (magnitude >= kQuickHighBits) {
        return false;  // large, infinite or NaN
    }
    const QuickSinCos t = QuickSinCosOfRemainder(static_cast<double>(FloatFromBits(magnitude)));
    double y = (t.quadrant & 1u) == 0 ? t.cos : t.sin;
    if (((t.quadrant + 1u) & 2u) != 0) {
        y = -y;
    }
    return QuickDecide(y, result);
}

inline bool QuickTan(float x, float& result) {
    const std::uint32_t magnitude = MagnitudeBits(x);
    if (IsTiny(magnitude)) {
        result = x;
        return true;
    }
    if (magnitude >= kQuickHighBits) {
        return false;  // large, infinite or NaN
    }
    const QuickSinCos t = QuickSinCosOfRemainder(static_cast<double>(FloatFromBits(magnitude)));
    double y = (t.quadrant & 1u) == 0 ? t.sin / t.cos : -(t.cos / t.sin);
    if (SignBitSet(x)) {
        y = -y;
    }
    return QuickDecide(y, result);
}

// atan through the reduction it shares with the full evaluation, with a
// quadratic in z = t^2 (minimax on |t| <= 0.066, fit_polynomials.py
// atan-quick): 2^-41.3, plus a few ulps of evaluation.
inline bool QuickAtan(float x, float& result) {
    const std::uint32_t magnitude = MagnitudeBits(x);
    if (IsTiny(magnitude)) {
        result = x;
        return true;
    }
    if (magnitude >= kExponentBits) {
        return false;  // infinite or NaN
    }
    const AtanReduction reduced = ReduceForAtan(magnitude);
    const double t = reduced.t;
    const double z = t * t;
    const double atanT = t + (t * z) * (-0x1.5555553898fafp-2 +
                                        z * (0x1.999860932c783p-3 + z * -0x1.22ad3c5f0ec4ep-3));
    double y = reduced.inverted ? reduced.base.high - atanT : reduced.base.high + atanT;
    if (SignBitSet(x)) {
        y = -y;
    }
    return QuickDecide(y, result);
}

// asin for |x| < 1: up to 1/2 a + a z P(z), z = a^2; above,
// pi/2 - 2 (s + s z P(z)) with z = (1 - a)/2 and s = sqrt(z), as in the full
// evaluation. P is minimax of degree 7 on [0, 1/4] (fit_polynomials.py
// asin-quick): 2^-39.9, and the square root's rounding adds 2^-52.
inline bool QuickAsin(float x, float& result) {
    constexpr std::uint32_t kOneBits = 0x3F800000u;
    const std::uint32_t magnitude = MagnitudeBits(x);
    if (IsTiny(magnitude)) {
        result = x;
        return true;
    }
    if (magnitude >= kOneBits) {
        return false;  // |x| >= 1 or NaN
    }
    const double a = static_cast<double>(FloatFromBits(magnitude));
    const bool nearOne = a > 0.5;
    const double z = nearOne ? (1.0 - a) * 0.5 : a * a;
    const double s = nearOne ? std::sqrt(z) : a;
    const double z2 = z * z;
    const double z4 = z2 * z2;
    const double p = ((0x1.55555547de72dp-3 + z * 0x1.3333408754a65p-4) +
                      z2 * (0x1.6db25ce6e5e30p-5 + z * 0x1.f2819eace65f5p-6)) +
                     z4 * ((0x1.6643ddce972acp-6 + z * 0x1.522e9ad902549p-6) +
                           z2 * (0x1.0546465878eccp-9 + z * 0x1.0d7ce5b23b43fp-5));
    const double asinS = s + (s * z) * p;
    double y = nearOne ? 0x1.921fb54442d18p+0 - 2.0 * asinS : asinS;
    if (SignBitSet(x)) {
        y = -y;
    }
    return QuickDecide(y, result);
}

}  // namespace elementary
}  // namespace morvel

#endif  // MORVEL_NUMERIC_QUICK_PATHS_HPP
