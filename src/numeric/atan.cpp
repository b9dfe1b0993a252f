// atan of a float, after the reduction of atan_reduction.hpp.
//
// atan t = t + t z Q(z), z = t^2, with Q minimax on |t| <= 0.066 for the error
// relative to atan (Remez exchange in 100-digit arithmetic, rounded to
// double; fit_polynomials.py): 2^-61.3. t is rounded once; atan c and
// pi/2 - atan c are double-doubles; the sum rounds at full weight once, after
// the correction has been added to t. Where t is as large as the result (a
// near 1/16) that leaves about two ulps, 2^-52 relative; elsewhere less.
#include "numeric/atan_reduction.hpp"
#include "numeric/elementary_functions.hpp"
#include "numeric/float_representation.hpp"
#include "numeric/hard_case_table.hpp"
#include "numeric/rounding_from_bound.hpp"

namespace morvel {
namespace elementary {
namespace {

// Below 2^-12, atan x lies within |x|^3/3 < 2^-25.5 |x| below x, inside the
// half ulp (at least 2^-25 |x|) below the float x.
constexpr std::uint32_t kTinyAtanBits = 0x39800000u;  // 2^-12
// pi/2 rounded to double, then to float: atan of an infinity.
constexpr float kHalfPi = 0x1.921fb6p+0f;

// atan t - t for |t| <= 0.066.
double AtanCorrection(double t) {
    const double z = t * t;
    const double q =
        -0x1.5555555555520p-2 +
        z * (0x1.9999999945619p-3 +
             z * (-0x1.249247c8b0b4cp-3 + z * (0x1.c7178af66ecb5p-4 + z * -0x1.7058981b30fe6p-4)));
    return (t * z) * q;
}

}  // namespace

FastResult AtanFast(float x) {
    const std::uint32_t magnitude = MagnitudeBits(x);
    if (magnitude > kExponentBits) {
        return Exact(QuietNaN(x));
    }
    if (magnitude == kExponentBits) {
        return Exact(SignBitSet(x) ? -kHalfPi : kHalfPi);
    }
    if (magnitude < kTinyAtanBits) {
        return Exact(x);
    }
    const AtanReduction reduced = ReduceForAtan(magnitude);
    const double tail = AtanCorrection(reduced.t);
    const double y = reduced.inverted ? reduced.base.high + ((reduced.base.low - tail) - reduced.t)
                                      : reduced.base.high + ((reduced.base.low + tail) + reduced.t);
    return DecideFloat(SignBitSet(x) ? -y : y, kRelativeBound);
}

float AtanFull(float x) {
    const FastResult fast = AtanFast(x);
    if (fast.decided) {
        return fast.value;
    }
    // atan is odd and positive for positive arguments.
    const bool negative = SignBitSet(x);
    const float positive =
        LookUpHardCase(kAtanHardCases, MagnitudeBits(x), negative ? -fast.value : fast.value);
    return negative ? -positive : positive;
}

}  // namespace elementary

}  // namespace morvel
