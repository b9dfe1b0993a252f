// atan of a float.
//
// For u = |x| <= 1, and for u = 1/|x| above 1 (atan |x| = pi/2 - atan u),
// the nearest c = i/8 gives atan u = atan c + atan t with
// t = (u - c) / (1 + u c), |t| <= 1/16, and atan t = t + t z Q(z), z = t^2.
// Q is minimax on [0, 1/256] for the error relative to atan (Remez exchange
// in 100-digit arithmetic, rounded to double; fit_polynomials.py): 2^-61.8.
// u - c is exact (Sterbenz) and t is within 2.5 ulps; atan c and pi/2 -
// atan c are double-doubles; the sum rounds once at full weight. Where t is
// as large as the result (u near 1/16) the error is about 3.5 ulps,
// 2^-51.2 relative; elsewhere less.
#include "numeric/elementary_functions.hpp"
#include "numeric/float_bits.hpp"
#include "numeric/hard_case_table.hpp"
#include "numeric/rounding_decision.hpp"

namespace morvel {
namespace elementary {
namespace {

// Below 2^-12, atan x lies within |x|^3/3 < 2^-25.5 |x| below x, inside the
// half ulp (at least 2^-25 |x|) below the float x.
constexpr std::uint32_t kTinyAtanBits = 0x39800000u;  // 2^-12
constexpr std::uint32_t kOneBits = 0x3F800000u;
// pi/2 rounded to double, then to float: atan of an infinity.
constexpr float kHalfPi = 0x1.921fb6p+0f;

struct DoubleDouble {
    double high;
    double low;
};

// atan(i/8) and pi/2 - atan(i/8) for i = 0..8, each rounded to a double and
// the remainder rounded to a double (mpmath, 200 digits).
constexpr DoubleDouble kAtanOfEighths[9] = {
    {0x0.0p+0, 0x0.0p+0},
    {0x1.fd5ba9aac2f6ep-4, -0x1.cd37686760c17p-59},
    {0x1.f5b75f92c80ddp-3, 0x1.8ab6e3cf7afbdp-57},
    {0x1.6f61941e4def1p-2, -0x1.c63aae6f6e918p-56},
    {0x1.dac670561bb4fp-2, 0x1.a2b7f222f65e2p-56},
    {0x1.1e00babdefeb4p-1, -0x1.928df287a668fp-58},
    {0x1.4978fa3269ee1p-1, 0x1.2419a87f2a458p-56},
    {0x1.700a7c5784634p-1, -0x1.8c34d25aadef6p-56},
    {0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55},
};
constexpr DoubleDouble kAtanComplementOfEighths[9] = {
    {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54},  {0x1.7249faa996a21p+0, 0x1.a8cc1e7480c68p-54},
    {0x1.5368c951e9cfdp+0, -0x1.96f47948a99f1p-54}, {0x1.3647503caf55cp+0, 0x1.17e21d9a42c9ap-55},
    {0x1.1b6e192ebbe44p+0, 0x1.b1b466a88828ep-54},  {0x1.031f57e54adbep+0, 0x1.338b4259c0270p-54},
    {0x1.dac670561bb4fp-1, 0x1.a2b7f222f65e2p-55},  {0x1.b434ee31013fdp-1, -0x1.0520d0701d877p-55},
    {0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55},
};

// atan t - t for |t| <= 1/16.
double AtanCorrection(double t) {
    const double z = t * t;
    const double q =
        -0x1.5555555555537p-2 +
        z * (0x1.999999996312bp-3 +
             z * (-0x1.249248296cdddp-3 + z * (0x1.c7187fb6fe6f8p-4 + z * -0x1.70c21c776fb99p-4)));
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
    const double a = FloatFromBits(magnitude);
    const bool inverted = magnitude > kOneBits;
    const double u = inverted ? 1.0 / a : a;
    // 0 <= u * 8 + 0.5 <= 8.5: the conversion is defined.
    const int i = static_cast<int>(u * 8.0 + 0.5);
    const double c = i * 0.125;
    const double t = i == 0 ? u : (u - c) / (1.0 + u * c);
    const double atanTTail = AtanCorrection(t);
    double y;
    if (inverted) {
        const DoubleDouble& base = kAtanComplementOfEighths[i];
        y = base.high + ((base.low - atanTTail) - t);
    } else {
        const DoubleDouble& base = kAtanOfEighths[i];
        y = base.high + ((base.low + atanTTail) + t);
    }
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
