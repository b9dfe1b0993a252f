// sin and cos of a float.
#include "numeric/elementary_functions.hpp"
#include "numeric/float_representation.hpp"
#include "numeric/hard_case_table.hpp"
#include "numeric/quarter_turn_reduction.hpp"
#include "numeric/rounding_from_bound.hpp"
#include "numeric/sin_cos_kernels.hpp"

namespace morvel {
namespace elementary {

// Below 2^-12, sin x lies within |x|^3/6 < 2^-26.5 |x| of x, well inside the
// half ulp (at least 2^-25 |x|) around the float x, and cos x within
// x^2/2 < 2^-25 of 1, on the side of 1: both round to the obvious float at
// the double and at the float step.
constexpr std::uint32_t kTinyBits = 0x39800000u;  // 2^-12

FastResult SinFast(float x) {
    const std::uint32_t magnitude = MagnitudeBits(x);
    if (magnitude >= kExponentBits) {
        return Exact(magnitude > kExponentBits ? QuietNaN(x) : InvalidOperationNaN());
    }
    if (magnitude < kTinyBits) {
        return Exact(x);
    }
    const QuarterTurns t = ReduceToQuarterTurn(FloatFromBits(magnitude));
    double y = (t.quadrant & 1u) == 0 ? SinKernel(t.rHigh, t.rLow) : CosKernel(t.rHigh, t.rLow);
    if ((t.quadrant & 2u) != 0) {
        y = -y;
    }
    return DecideFloat(SignBitSet(x) ? -y : y, kSinCosRelativeBound);
}

FastResult CosFast(float x) {
    const std::uint32_t magnitude = MagnitudeBits(x);
    if (magnitude >= kExponentBits) {
        return Exact(magnitude > kExponentBits ? QuietNaN(x) : InvalidOperationNaN());
    }
    if (magnitude < kTinyBits) {
        return Exact(1.0f);
    }
    const QuarterTurns t = ReduceToQuarterTurn(FloatFromBits(magnitude));
    double y = (t.quadrant & 1u) == 0 ? CosKernel(t.rHigh, t.rLow) : SinKernel(t.rHigh, t.rLow);
    // cos(r + q pi/2) is cos r, -sin r, -cos r, sin r for q = 0, 1, 2, 3.
    if (((t.quadrant + 1u) & 2u) != 0) {
        y = -y;
    }
    return DecideFloat(y, kSinCosRelativeBound);
}

float SinFull(float x) {
    const FastResult fast = SinFast(x);
    if (fast.decided) {
        return fast.value;
    }
    // sin is odd: the table holds sin |x|, whatever its sign.
    const bool negative = SignBitSet(x);
    const float positive =
        LookUpHardCase(kSinHardCases, MagnitudeBits(x), negative ? -fast.value : fast.value);
    return negative ? -positive : positive;
}

float CosFull(float x) {
    const FastResult fast = CosFast(x);
    if (fast.decided) {
        return fast.value;
    }
    return LookUpHardCase(kCosHardCases, MagnitudeBits(x),
                          fast.value);  // cos is even
}

}  // namespace elementary

}  // namespace morvel
