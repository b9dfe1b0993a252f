#include "numeric/quarter_turn_reduction.hpp"

#include <cstdint>
#include <cstring>

#include "numeric/float_representation.hpp"

namespace morvel {
namespace elementary {
namespace {

// The largest float below pi/4: up to it the argument is its own remainder.
constexpr float kBelowQuarterPi = 0x1.921fb4p-1f;

// Below 2^20 the remainder comes from Cody and Waite's method with pi/2 in
// three parts. The first two have 33 significant bits, so for a quadrant
// count below 2^20 their multiples are exact doubles, and x - k P1 is exact
// too (x and k P1 lie within a factor of two of each other). The subtraction
// of k P2 is kept exact as a double-double (Knuth's TwoSum), so what is left
// is the rounding of k P3, k 2^-122, and the parts' truncation, k 2^-120:
// below 2^-70 of any remainder a float below 2^20 has. The parts are pi/2
// rounded to 33 bits, the rest rounded to 33 bits, the rest rounded to
// double (mpmath, 200 digits).
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
constexpr double kPiOverTwoPart1 = 0x1.921fb54400000p+0;
constexpr double kPiOverTwoPart2 = 0x1.0b4611a600000p-34;
constexpr double kPiOverTwoPart3 = 0x1.3198a2e037073p-69;
constexpr float kCodyWaiteLimit = 0x1p20f;

// Adding and subtracting 1.5 2^52 rounds a double below 2^51 in magnitude
// to an integer, to nearest, in the current (default) rounding mode.
constexpr double kRoundingShift = 0x1.8p52;

// The rounding error of difference = a - b, exactly, whatever the
// magnitudes (Knuth's TwoSum).
double TwoDifferenceError(double a, double b, double difference) {
    const double bVirtual = a - difference;
    const double aVirtual = difference + bVirtual;
    return (a - aVirtual) + (bVirtual - b);
}

QuarterTurns ReduceCodyWaite(float magnitude) {
    const double x = static_cast<double>(magnitude);
    const double k = (x * kTwoOverPi + kRoundingShift) - kRoundingShift;
    const double t1 = x - k * kPiOverTwoPart1;
    const double t2 = k * kPiOverTwoPart2;
    const double sum = t1 - t2;
    const double sumError = TwoDifferenceError(t1, t2, sum);
    const double low = sumError - k * kPiOverTwoPart3;
    // Renormalised so that rLow is below an ulp of rHigh: the remainder is
    // at least 2^-40 for these floats, far above k P3.
    const double rHigh = sum + low;
    const double rLow = low - (rHigh - sum);
    // 0 <= k < 2^20, so the conversion is exact and defined.
    return {static_cast<std::uint32_t>(static_cast<std::int32_t>(k)) & 3u, rHigh, rLow};
}

// From 2^20 up, Payne and Hanek's method in integer arithmetic: the float is
// m 2^s with a 24-bit integer m, and x 2/pi modulo 4 only needs the bits of
// 2/pi from weight 2^(s-1) on, since earlier bits give multiples of 4. A
// window of 128 bits makes the product m W exact; its low 128 bits are
// x 2/pi modulo 4 in units of 2^-126, two bits of quadrant and 126 of
// fraction, and the bits beyond the window change the result by less than
// 2^-102 quarter turns, 2^-70 of the smallest remainder a float has.
//
// The bits of 2/pi, most significant first; word 0 stands for the 32 bits
// from weight 2^-31 up to 2^0, which are zero (mpmath, 200 digits).
constexpr std::uint32_t kTwoOverPiBits[9] = {
    0x00000000u, 0xA2F9836Eu, 0x4E441529u, 0xFC2757D1u, 0xF534DDC0u,
    0xDB629599u, 0x3C439041u, 0xFE5163ABu, 0xDEBBC561u,
};

constexpr double kPiOverTwoHigh = 0x1.921fb54442d18p+0;
constexpr double kPiOverTwoLow = 0x1.1a62633145c07p-54;

// Veltkamp's split of a double into two halves of 26 and 27 bits, whose
// products are exact.
struct SplitDouble {
    double high;
    double low;
};

SplitDouble Split(double a) {
    const double c = 134217729.0 * a;  // 2^27 + 1
    const double high = c - (c - a);
    return {high, a - high};
}

// The rounding error of product = a * b (Dekker): a * b - product exactly.
double ExactProductError(double a, double b, double product) {
    const SplitDouble x = Split(a);
    const SplitDouble y = Split(b);
    return ((x.high * y.high - product) + x.high * y.low + x.low * y.high) + x.low * y.low;
}

// A 32-bit integer as a double, exactly, without a conversion instruction
// that 32-bit x86 would take from the x87 unit for unsigned values.
double ExactDouble(std::uint32_t n) {
    const std::uint64_t bits = 0x4330000000000000u | n;  // 2^52 + n
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d - 0x1p52;
}

QuarterTurns ReducePayneHanek(float magnitude) {
    const std::uint32_t bits = BitsOf(magnitude);
    const std::uint32_t m = (bits & 0x007FFFFFu) | 0x00800000u;
    const std::uint32_t biasedExponent = bits >> 23;  // 147 to 254: a >= 2^20
    // The window starts at the bit of weight 2^(s-1), s = exponent - 23;
    // counted from word 0's first bit that is bit s - 1 + 31.
    const std::uint32_t start = biasedExponent - 150u - 1u + 31u;
    const std::uint32_t word = start >> 5;
    const std::uint32_t shift = start & 31u;
    std::uint32_t w[4];
    for (std::uint32_t k = 0; k < 4; ++k) {
        w[k] = shift == 0 ? kTwoOverPiBits[word + k]
                          : (kTwoOverPiBits[word + k] << shift) |
                                (kTwoOverPiBits[word + k + 1] >> (32u - shift));
    }
    // m W modulo 2^128 in 32-bit limbs, l0 the most significant.
    const std::uint64_t p3 = static_cast<std::uint64_t>(m) * w[3];
    const std::uint64_t p2 = static_cast<std::uint64_t>(m) * w[2] + (p3 >> 32);
    const std::uint64_t p1 = static_cast<std::uint64_t>(m) * w[1] + (p2 >> 32);
    const std::uint32_t l0 =
        static_cast<std::uint32_t>(static_cast<std::uint64_t>(m) * w[0] + (p1 >> 32));
    std::uint32_t l1 = static_cast<std::uint32_t>(p1);
    std::uint32_t l2 = static_cast<std::uint32_t>(p2);
    std::uint32_t l3 = static_cast<std::uint32_t>(p3);

    // The fraction, 126 bits, as four limbs f0..f3 of a 128-bit fixed-point
    // number in [0, 1) (the two low bits of f3 are zero).
    std::uint32_t quadrant = l0 >> 30;
    std::uint32_t f0 = (l0 << 2) | (l1 >> 30);
    std::uint32_t f1 = (l1 << 2) | (l2 >> 30);
    std::uint32_t f2 = (l2 << 2) | (l3 >> 30);
    std::uint32_t f3 = l3 << 2;
    // Round to the nearest quarter turn: a fraction of one half or more
    // counts towards the next one and leaves 1 - fraction, negated.
    const bool negative = (f0 & 0x80000000u) != 0;
    if (negative) {
        quadrant = (quadrant + 1u) & 3u;
        // 2^128 - f: the two's complement, limb by limb with the carry.
        f3 = ~f3 + 1u;
        const std::uint32_t carry3 = f3 == 0 ? 1u : 0u;
        f2 = ~f2 + carry3;
        const std::uint32_t carry2 = (carry3 != 0 && f2 == 0) ? 1u : 0u;
        f1 = ~f1 + carry2;
        const std::uint32_t carry1 = (carry2 != 0 && f1 == 0) ? 1u : 0u;
        f0 = ~f0 + carry1;
    }
    // The fraction as a double-double. f0 2^-32 and f1 2^-64 are exact and
    // the first is the larger unless it is zero, so Fast2Sum gives their sum
    // and its rounding error exactly; the last two limbs only need to be
    // close.
    const double upper = ExactDouble(f0) * 0x1p-32;
    const double next = ExactDouble(f1) * 0x1p-64;
    const double fractionHigh = upper + next;
    const double fractionLow =
        (next - (fractionHigh - upper)) + (ExactDouble(f2) * 0x1p-96 + ExactDouble(f3) * 0x1p-128);
    // Times pi/2 in double-double: Dekker's exact product of the high parts
    // (Veltkamp splitting, no fused multiply-add needed), plus the cross
    // terms. The remainder is then good to about 2^-100 relative.
    const double product = fractionHigh * kPiOverTwoHigh;
    const double productError = ExactProductError(fractionHigh, kPiOverTwoHigh, product);
    const double tail =
        productError + (fractionHigh * kPiOverTwoLow + fractionLow * kPiOverTwoHigh);
    const double rHigh = product + tail;
    const double rLow = tail - (rHigh - product);
    return {quadrant, negative ? -rHigh : rHigh, negative ? -rLow : rLow};
}

}  // namespace

QuarterTurns ReduceToQuarterTurn(float magnitude) {
    if (magnitude <= kBelowQuarterPi) {
        return {0u, static_cast<double>(magnitude), 0.0};
    }
    if (magnitude < kCodyWaiteLimit) {
        return ReduceCodyWaite(magnitude);
    }
    return ReducePayneHanek(magnitude);
}

}  // namespace elementary
}  // namespace morvel
