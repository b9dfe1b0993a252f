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
#include <cstring>

#include "numeric/atan_reduction.hpp"
#include "numeric/float_representation.hpp"
#include "numeric/quick_path_polynomials.hpp"

namespace morvel {
namespace elementary {

inline constexpr std::uint32_t kQuickLowBits = quick::kLowBits;
inline constexpr std::uint32_t kQuickHighBits = quick::kHighBits;

// The polynomials are minimax in z = r^2 on |r| <= pi/4 for the error
// relative to sin and cos (Remez exchange in 100-digit arithmetic, rounded
// to double; fit_polynomials.py sin-quick cos-quick): 2^-37.5 for sin, 2^-41.3 for cos.
// With the reduction (below 2^-51) and the evaluation (about an ulp), sin
// and cos stay within 2^-37.4 and tan within 2^-37.2, so the bound 2^-35
// (quick::kRelativeBound) holds with room to spare.

struct QuickSinCos {
    double sin;
    double cos;
    std::uint32_t quadrant;
};

// sin and cos of the remainder of a = |x| in [2^-12, 2^20) modulo pi/2, by
// the same three-part Cody-Waite reduction as the full evaluation.
inline QuickSinCos QuickSinCosOfRemainder(double a) {
    using namespace quick;
    double k = 0.0;
    double r = a;
    // Below pi/4 the argument is its own remainder; skipping the reduction
    // there shortens the path a result waits on.
    if (a > kBelowQuarterPi) {
        k = (a * kTwoOverPi + kRoundingShift) - kRoundingShift;
        r = ((a - k * kPiOverTwoPart1) - k * kPiOverTwoPart2) - k * kPiOverTwoPart3;
    }
    const double z = r * r;
    const double z2 = z * z;
    // Estrin's scheme: the two halves of each polynomial evaluate in
    // parallel, which halves the chain of dependent operations.
    const double s = (kSin[0] + z * kSin[1]) + z2 * (kSin[2] + z * kSin[3]);
    const double c = (kCos[0] + z * kCos[1]) + z2 * (kCos[2] + z * kCos[3]);
    // 0 <= k < 2^20: the conversion is exact and defined.
    const std::uint32_t quadrant = static_cast<std::uint32_t>(static_cast<std::int32_t>(k)) & 3u;
    return {r + (r * z) * s, (1.0 - 0.5 * z) + z2 * c, quadrant};
}

// The float y rounds to, and whether it is the result: whether no float
// rounding boundary lies within 2^18 units in the last place of y, which
// covers [y - e, y + e], e = |y| 2^-35 (quick_path_polynomials.hpp argues
// the test; rounding_from_bound.hpp why that decides). It reads the low 32
// bits of y alone, beside the one conversion the result needs.
inline bool QuickDecide(double y, float& result) {
    result = static_cast<float>(y);
    std::uint64_t bits;
    std::memcpy(&bits, &y, sizeof bits);
    const std::uint32_t low = static_cast<std::uint32_t>(bits) & quick::kRoundingBitsMask;
    return low - (quick::kMidpointBits - quick::kDecisionMargin) > 2u * quick::kDecisionMargin;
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
    const double atanT =
        t + (t * z) * (quick::kAtan[0] + z * (quick::kAtan[1] + z * quick::kAtan[2]));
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
    using quick::kAsin;
    const double p = ((kAsin[0] + z * kAsin[1]) + z2 * (kAsin[2] + z * kAsin[3])) +
                     z4 * ((kAsin[4] + z * kAsin[5]) + z2 * (kAsin[6] + z * kAsin[7]));
    const double asinS = s + (s * z) * p;
    double y = nearOne ? quick::kHalfPi - 2.0 * asinS : asinS;
    if (SignBitSet(x)) {
        y = -y;
    }
    return QuickDecide(y, result);
}

}  // namespace elementary
}  // namespace morvel

#endif  // MORVEL_NUMERIC_QUICK_PATHS_HPP
