// The quick paths of sin, cos, tan and atan: short polynomials with a coarse
// error bound, inlined into the callers.
//
// A float result needs far less than the 2^-50 accuracy the full evaluation
// carries: it only has to be known which float the exact value rounds to. A
// bound of 2^-35 decides all but about one argument in a thousand (those
// within 2^-35 of a rounding boundary); those, and every argument outside
// [2^-12, 2^20), take the full evaluation, which decides all but a handful
// and has a table for the rest. Since every path returns the correctly
// rounded result, which one decides makes no difference to the bits.
#ifndef MORVEL_NUMERIC_QUICK_PATHS_HPP
#define MORVEL_NUMERIC_QUICK_PATHS_HPP

#include <cstdint>

#include "numeric/atan_reduction.hpp"
#include "numeric/float_bits.hpp"

namespace morvel {
namespace elementary {

// |x| in [2^-12, 2^20): below, the full evaluation's shortcut for tiny
// arguments applies; above, the quadrant count needs more than 20 bits.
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
// the same three-part Cody-Waite reduction as the full evaluation (for
// a <= pi/4 the quadrant count is 0 and r = a exactly).
inline QuickSinCos QuickSinCosOfRemainder(double a) {
    constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
    constexpr double kPart1 = 0x1.921fb54400000p+0;
    constexpr double kPart2 = 0x1.0b4611a600000p-34;
    constexpr double kPart3 = 0x1.3198a2e037073p-69;
    constexpr double kRoundingShift = 0x1.8p52;
    const double k = (a * kTwoOverPi + kRoundingShift) - kRoundingShift;
    const double r = ((a - k * kPart1) - k * kPart2) - k * kPart3;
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
// if there is one (see rounding_decision.hpp for why that decides).
inline bool QuickDecide(double y, float& result) {
    const double e = (y < 0 ? -y : y) * kQuickRelativeBound;
    const float low = static_cast<float>(y - e);
    const float high = static_cast<float>(y + e);
    result = low;
    return BitsOf(low) == BitsOf(high);
}

inline bool QuickInRange(std::uint32_t magnitude) {
    return magnitude - kQuickLowBits < kQuickHighBits - kQuickLowBits;
}

inline bool QuickSin(float x, float& result) {
    const std::uint32_t magnitude = MagnitudeBits(x);
    if (!QuickInRange(magnitude)) {
        return false;
    }
    const QuickSinCos t = QuickSinCosOfRemainder(FloatFromBits(magnitude));
    double y = (t.quadrant & 1u) == 0 ? t.sin : t.cos;
    if (((t.quadrant & 2u) != 0) != SignBitSet(x)) {
        y = -y;
    }
    return QuickDecide(y, result);
}

inline bool QuickCos(float x, float& result) {
    const std::uint32_t magnitude = MagnitudeBits(x);
    if (!QuickInRange(magnitude)) {
        return false;
    }
    const QuickSinCos t = QuickSinCosOfRemainder(FloatFromBits(magnitude));
    double y = (t.quadrant & 1u) == 0 ? t.cos : t.sin;
    if (((t.quadrant + 1u) & 2u) != 0) {
        y = -y;
    }
    return QuickDecide(y, result);
}

inline bool QuickTan(float x, float& result) {
    const std::uint32_t magnitude = MagnitudeBits(x);
    if (!QuickInRange(magnitude)) {
        return false;
    }
    const QuickSinCos t = QuickSinCosOfRemainder(FloatFromBits(magnitude));
    double y = (t.quadrant & 1u) == 0 ? t.sin / t.cos : -(t.cos / t.sin);
    if (SignBitSet(x)) {
        y = -y;
    }
    return QuickDecide(y, result);
}

// atan through the reduction it shares with the full evaluation, with a
// quadratic in z = t^2 (minimax on |t| <= 0.066, fit_polynomials.py
// atan-quick): 2^-41.3, plus a few ulps of evaluation, for |x| in
// [2^-12, infinity).
inline bool QuickAtan(float x, float& result) {
    const std::uint32_t magnitude = MagnitudeBits(x);
    if (magnitude - kQuickLowBits >= kExponentBits - kQuickLowBits) {
        return false;  // tiny, infinite or NaN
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

}  // namespace elementary
}  // namespace morvel

#endif  // MORVEL_NUMERIC_QUICK_PATHS_HPP
