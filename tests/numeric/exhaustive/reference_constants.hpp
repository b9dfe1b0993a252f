// Constants of the reference evaluation, computed with MPFR when the program
// starts, so that none of them is typed in by hand or shared with the
// library under test.
#ifndef MORVEL_EXHAUSTIVE_REFERENCE_CONSTANTS_HPP
#define MORVEL_EXHAUSTIVE_REFERENCE_CONSTANTS_HPP

#include "double_double.hpp"

#include <cstdint>

namespace morvel_exhaustive {

// Table grid of the sin/cos and atan kernels: points j / 64.
constexpr int kGridPerUnit = 64;
// sin and cos of j/64 for j = 0 .. 51 (pi/4 * 64 = 50.3, plus margin).
constexpr int kSinCosTableSize = 52;
// atan(j/64) for j = 0 .. 64.
constexpr int kAtanTableSize = 65;
// Words of 2/pi: word k holds the bits of weight 2^-(64k+1) .. 2^-(64k+64),
// the heaviest in its top bit. The reduction reads up to bit 103 + 256 + 64.
constexpr int kTwoOverPiWords = 8;

struct ReferenceConstants {
    std::uint64_t two_over_pi[kTwoOverPiWords];
    DD half_pi;  // pi/2 to double-word (relative error below u^2)
    DD sin_table[kSinCosTableSize];
    DD cos_table[kSinCosTableSize];
    DD atan_table[kAtanTableSize];
    // Taylor coefficients, index n is the coefficient of z^n, z = t^2:
    // sin(t)/t, cos(t) and atan(t)/t; index 0 is 1.
    DD sin_series[6];
    DD cos_series[6];
    DD atan_series[8];
};

// Computed once, on first use (before any worker thread starts).
const ReferenceConstants& Constants();

}  // namespace morvel_exhaustive

#endif  // MORVEL_EXHAUSTIVE_REFERENCE_CONSTANTS_HPP
