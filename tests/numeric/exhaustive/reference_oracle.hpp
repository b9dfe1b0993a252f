// The expected result bits of each function for every float input: the
// exact value rounded to double, then to float, ties to even at both steps,
// with the library's rules for zeros, infinities and NaNs.
#ifndef MORVEL_EXHAUSTIVE_REFERENCE_ORACLE_HPP
#define MORVEL_EXHAUSTIVE_REFERENCE_ORACLE_HPP

#include "elementary_function_kind.hpp"
#include "fast_reference.hpp"

#include <cstdint>

namespace morvel_exhaustive {

// The x86 default NaN, the result of an invalid operation (sin, cos, tan of
// an infinity, asin outside [-1, 1]).
constexpr std::uint32_t kDefaultNaN = 0xffc00000u;

enum class OraclePath { kSpecial, kQuick, kFast, kMpfr };

struct ExpectedPair {
    std::uint32_t positive;  // result bits for +|x|
    std::uint32_t negative;  // result bits for -|x|
    OraclePath path;
    // Relative distance of f(|x|) to the nearest rounding boundary
    // (DistanceToBoundary) for the paths kFast and kMpfr. The quick path
    // decides only inputs farther than about kQuickDecisionBound / 2, which
    // is all it says of them; the special values have none.
    double distance;
};

// abs_bits: the bits of |x| (sign clear), any value including NaNs.
ExpectedPair Expected(Function f, std::uint32_t abs_bits);

// The expected bits for one input of either sign.
std::uint32_t ExpectedBits(Function f, std::uint32_t bits);

}  // namespace morvel_exhaustive

#endif  // MORVEL_EXHAUSTIVE_REFERENCE_ORACLE_HPP
