// The constants of the quick paths of sin, cos, tan, asin and atan, shared by
// the one-argument paths (quick_paths.hpp) and the several-argument ones
// (wide_quick_kernels.hpp), so that both evaluate the same polynomials and
// the error bounds argued in quick_paths.hpp hold for both. Data only: this
// header must stay free of functions, since the wide kernels are compiled
// for several instruction sets.
#ifndef MORVEL_NUMERIC_QUICK_PATH_POLYNOMIALS_HPP
#define MORVEL_NUMERIC_QUICK_PATH_POLYNOMIALS_HPP

#include <cstdint>

namespace morvel {
namespace elementary {
namespace quick {

// Below 2^-12 every result is known; sin, cos and tan take the quick path up
// to 2^20, beyond which the quadrant count needs more than 20 bits.
inline constexpr std::uint32_t kLowBits = 0x39800000u;   // 2^-12
inline constexpr std::uint32_t kHighBits = 0x49800000u;  // 2^20
inline constexpr std::uint32_t kOneBits = 0x3F800000u;
inline constexpr std::uint32_t kInfinityBits = 0x7F800000u;

// The error bound relative to the result (see quick_paths.hpp).
inline constexpr double kRelativeBound = 0x1p-35;

// The rounding decision from the bits of y. The result is RN_float of the
// exact value, and y is within e = |y| 2^-35 of it: for y in [2^j, 2^(j+1))
// that is below 2^18 units in the last place of y. The float rounding
// boundaries (the midpoints between consecutive floats) are the doubles
// whose low 29 significand bits read 2^28, and the next ones across a power
// of two lie 2^27 units away. So if the low 29 bits m of y satisfy
// |m - 2^28| > 2^18, no boundary lies within [y - e, y + e], nor between
// RN_double of any value in it and y, and the result is the float nearest y.
// The quick paths' results are normal floats, |y| between 2^-41 and 2^41
// (no float below 2^20 is nearer a multiple of pi/2 than 2^-40), where
// that is the whole argument; the exhaustive verification checks every
// decision made with it. Tested as an unsigned m - 2^28 + 2^18 > 2^19.
inline constexpr std::uint32_t kRoundingBitsMask = 0x1FFFFFFFu;  // the low 29 bits
inline constexpr std::uint32_t kMidpointBits = 0x10000000u;      // 2^28
inline constexpr std::uint32_t kDecisionMargin = 0x00040000u;    // 2^18

// Cody-Waite reduction by pi/2 in three parts, as in the full evaluation.
inline constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
inline constexpr double kPiOverTwoPart1 = 0x1.921fb54400000p+0;
inline constexpr double kPiOverTwoPart2 = 0x1.0b4611a600000p-34;
inline constexpr double kPiOverTwoPart3 = 0x1.3198a2e037073p-69;
inline constexpr double kRoundingShift = 0x1.8p52;
inline constexpr double kBelowQuarterPi = 0x1.921fb4p-1;

// sin r = r + r z S(z), cos r = (1 - z/2) + z^2 C(z), z = r^2, |r| <= pi/4.
inline constexpr double kSin[4] = {-0x1.5555554c71d12p-3, 0x1.1111086a61570p-7,
                                   -0x1.a00f7f28b90b4p-13, 0x1.6cd1f2ad40d0cp-19};
inline constexpr double kCos[4] = {0x1.55555552c2433p-5, -0x1.6c16bbae85e44p-10,
                                   0x1.a012cf3f942eep-16, -0x1.2474f4af8b794p-22};

// atan t = t + t z A(z), |t| <= 0.066.
inline constexpr double kAtan[3] = {-0x1.5555553898fafp-2, 0x1.999860932c783p-3,
                                    -0x1.22ad3c5f0ec4ep-3};

// asin s = s + s z P(z), z = s^2 <= 1/4.
inline constexpr double kAsin[8] = {
    0x1.55555547de72dp-3, 0x1.3333408754a65p-4, 0x1.6db25ce6e5e30p-5, 0x1.f2819eace65f5p-6,
    0x1.6643ddce972acp-6, 0x1.522e9ad902549p-6, 0x1.0546465878eccp-9, 0x1.0d7ce5b23b43fp-5};
inline constexpr double kHalfPi = 0x1.921fb54442d18p+0;

}  // namespace quick
}  // namespace elementary
}  // namespace morvel

#endif  // MORVEL_NUMERIC_QUICK_PATH_POLYNOMIALS_HPP
