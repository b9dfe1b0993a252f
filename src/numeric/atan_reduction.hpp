// The argument reduction of atan, shared by its quick path and its full
// evaluation.
//
// For a = |x| <= 1, c = i/8 is the nearest eighth and
//     atan a = atan c + atan t,        t = (a - c) / (1 + a c);
// above 1, with u = 1/a and c = i/8 near u,
//     atan a = (pi/2 - atan c) - atan t,  t = (u - c) / (1 + u c)
//                                           = (1 - c a) / (a + c),
// the last form needing no reciprocal. In both forms numerator and
// denominator are exact for a float a (c has at most four significant bits,
// so c a has at most 28, and the sums stay within 53), so t is rounded once,
// by the division. |t| <= 0.0653 everywhere.
#ifndef MORVEL_NUMERIC_ATAN_REDUCTION_HPP
#define MORVEL_NUMERIC_ATAN_REDUCTION_HPP

#include <cstdint>

#include "numeric/float_representation.hpp"

namespace morvel {
namespace elementary {

struct DoubleDouble {
    double high;
    double low;
};

// atan(i/8) and pi/2 - atan(i/8) for i = 0..8, each rounded to a double and
// the remainder rounded to a double (mpmath, 200 digits).
inline constexpr DoubleDouble kAtanOfEighths[9] = {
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
inline constexpr DoubleDouble kAtanComplementOfEighths[9] = {
    {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54},  {0x1.7249faa996a21p+0, 0x1.a8cc1e7480c68p-54},
    {0x1.5368c951e9cfdp+0, -0x1.96f47948a99f1p-54}, {0x1.3647503caf55cp+0, 0x1.17e21d9a42c9ap-55},
    {0x1.1b6e192ebbe44p+0, 0x1.b1b466a88828ep-54},  {0x1.031f57e54adbep+0, 0x1.338b4259c0270p-54},
    {0x1.dac670561bb4fp-1, 0x1.a2b7f222f65e2p-55},  {0x1.b434ee31013fdp-1, -0x1.0520d0701d877p-55},
    {0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55},
};

// For 1 < a < 16: the eighth nearest 1/a for a in each eighth of an octave,
// indexed by the octave (0 to 3) and the top three bits of the fraction; the
// choice minimises |t| over the bucket. From 16 on, c = 0 and t = 1/a.
inline constexpr std::uint8_t kEighthNearInverse[32] = {
    8, 7, 6, 6, 5, 5, 4, 4, 4, 3, 3, 3, 3, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
};

struct AtanReduction {
    DoubleDouble base;  // atan c, or pi/2 - atan c above 1
    double t;
    bool inverted;  // atan a = base - atan t (else base + atan t)
};

// magnitude: the bits of a finite float a >= 2^-12.
inline AtanReduction ReduceForAtan(std::uint32_t magnitude) {
    constexpr std::uint32_t kOneBits = 0x3F800000u;
    constexpr std::uint32_t kSixteenBits = 0x41800000u;
    const double a = static_cast<double>(FloatFromBits(magnitude));
    if (magnitude <= kOneBits) {
        // 0 <= 8 a + 1/2 <= 8.5: the conversion is defined.
        const int i = static_cast<int>(a * 8.0 + 0.5);
        const double c = i * 0.125;
        return {kAtanOfEighths[i], (a - c) / (1.0 + a * c), false};
    }
    if (magnitude >= kSixteenBits) {
        return {kAtanComplementOfEighths[0], 1.0 / a, true};
    }
    const int i = kEighthNearInverse[(magnitude - kOneBits) >> 20];
    const double c = i * 0.125;
    return {kAtanComplementOfEighths[i], (1.0 - c * a) / (a + c), true};
}

}  // namespace elementary
}  // namespace morvel

#endif  // MORVEL_NUMERIC_ATAN_REDUCTION_HPP
