// asin of a float.
//
// Up to 1/2, asin a = a + a z P(z) with z = a^2, exact for a float a. Above,
// asin a = pi/2 - 2 asin s with s = sqrt(z), z = (1 - a)/2 exact, s <= 1/2.
// P is minimax on [0, 1/4] for the error relative to asin (Remez exchange in
// 100-digit arithmetic, rounded to double; fit_polynomials.py): 2^-55.7.
// Each branch ends in one rounding of a dominant term plus small
// corrections; with the square root's rounding taken back exactly below, the
// result is within about an ulp, 2^-52 relative.
#include <cmath>

#include "numeric/elementary_functions.hpp"
#include "numeric/float_representation.hpp"
#include "numeric/hard_case_table.hpp"
#include "numeric/rounding_from_bound.hpp"

namespace morvel {
namespace elementary {
namespace {

// Below 2^-12, asin x lies within |x|^3/6 < 2^-26.5 |x| above x, inside the
// half ulp above the float x.
constexpr std::uint32_t kTinyAsinBits = 0x39800000u;  // 2^-12
constexpr std::uint32_t kOneBits = 0x3F800000u;

constexpr double kPiOverTwoHigh = 0x1.921fb54442d18p+0;
constexpr double kPiOverTwoLow = 0x1.1a62633145c07p-54;

// (asin s - s) / (s z) as a polynomial in z = s^2, s in [0, 1/2].
double AsinCorrection(double z) {
    return 0x1.5555555555390p-3 +
           z * (0x1.333333336e7cbp-4 +
                z * (0x1.6db6db427c84bp-5 +
                     z * (0x1.f1c72c3860a94p-6 +
                          z * (0x1.6e89f44cc3a8dp-6 +
                               z * (0x1.1c6be0fbddafep-6 +
                                    z * (0x1.c6fdcd9e34b6ap-7 +
                                         z * (0x1.8ec2b496d10d3p-7 +
                                              z * (0x1.abd19e9a0bd20p-8 +
                                                   z * (0x1.3ff338605a751p-6 +
                                                        z * (-0x1.09d107b6adec9p-6 +
                                                             z * 0x1.056cbc326a0ddp-5))))))))));
}

// asin a for a in (1/2, 1].
double AsinNearOne(double a) {
    const double z = (1.0 - a) * 0.5;  // exact: 1 - a by Sterbenz, then a halving
    if (z == 0.0) {
        return kPiOverTwoHigh + kPiOverTwoLow;
    }
    const double s = std::sqrt(z);  // correctly rounded
    // sqrt(z) = s + (z - s^2) / (2 s) to first order; z - s^2 is found exactly
    // from Veltkamp's halves of s, whose products are exact.
    const double c = 134217729.0 * s;  // 2^27 + 1
    const double sHigh = c - (c - s);
    const double sLow = s - sHigh;
    const double residual = ((z - sHigh * sHigh) - 2.0 * sHigh * sLow) - sLow * sLow;
    const double tail = residual / (2.0 * s) + (s * z) * AsinCorrection(z);
    return (kPiOverTwoHigh - 2.0 * s) + (kPiOverTwoLow - 2.0 * tail);
}

}  // namespace

FastResult AsinFast(float x) {
    const std::uint32_t magnitude = MagnitudeBits(x);
    if (magnitude > kExponentBits) {
        return Exact(QuietNaN(x));
    }
    if (magnitude > kOneBits) {
        return Exact(InvalidOperationNaN());  // |x| > 1, infinities included
    }
    if (magnitude < kTinyAsinBits) {
        return Exact(x);
    }
    const double a = static_cast<double>(FloatFromBits(magnitude));
    double y;
    if (a <= 0.5) {
        const double z = a * a;  // exact: 48 bits
        y = a + (a * z) * AsinCorrection(z);
    } else {
        y = AsinNearOne(a);
    }
    return DecideFloat(SignBitSet(x) ? -y : y, kRelativeBound);
}

float AsinFull(float x) {
    const FastResult fast = AsinFast(x);
    if (fast.decided) {
        return fast.value;
    }
    // asin is odd and positive for positive arguments.
    const bool negative = SignBitSet(x);
    const float positive =
        LookUpHardCase(kAsinHardCases, MagnitudeBits(x), negative ? -fast.value : fast.value);
    return negative ? -positive : positive;
}

}  // namespace elementary

}  // namespace morvel
