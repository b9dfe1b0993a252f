// tan of a float: the quotient of the sin and cos kernels, each within 0.6
// ulp, plus the division's half ulp: within 1.7 ulps, 2^-51.2 relative.
#include "numeric/elementary_functions.hpp"
#include "numeric/float_representation.hpp"
#include "numeric/hard_case_table.hpp"
#include "numeric/quarter_turn_reduction.hpp"
#include "numeric/rounding_from_bound.hpp"
#include "numeric/sin_cos_kernels.hpp"

namespace morvel {
namespace elementary {

// Below 2^-12, tan x lies within |x|^3/3 < 2^-25.5 |x| above x, inside the
// half ulp (at least 2^-25 |x|) above the float x.
constexpr std::uint32_t kTinyTanBits = 0x39800000u;  // 2^-12

FastResult TanFast(float x) {
    const std::uint32_t magnitude = MagnitudeBits(x);
    if (magnitude >= kExponentBits) {
        return Exact(magnitude > kExponentBits ? QuietNaN(x) : InvalidOperationNaN());
    }
    if (magnitude < kTinyTanBits) {
        return Exact(x);
    }
    const QuarterTurns t = ReduceToQuarterTurn(FloatFromBits(magnitude));
    const double s = SinKernel(t.rHigh, t.rLow);
    const double c = CosKernel(t.rHigh, t.rLow);
    // tan(r + q pi/2) is tan r for even q and -cot r for odd q. No float is
    // a multiple of pi/2, so neither quotient divides by zero.
    const double y = (t.quadrant & 1u) == 0 ? s / c : -(c / s);
    return DecideFloat(SignBitSet(x) ? -y : y, kRelativeBound);
}

float TanFull(float x) {
    const FastResult fast = TanFast(x);
    if (fast.decided) {
        return fast.value;
    }
    // tan is odd: the table holds tan |x|, whatever its sign.
    const bool negative = SignBitSet(x);
    const float positive =
        LookUpHardCase(kTanHardCases, MagnitudeBits(x), negative ? -fast.value : fast.value);
    return negative ? -positive : positive;
}

}  // namespace elementary

}  // namespace morvel
