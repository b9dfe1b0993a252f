// Lookup in a table of hard cases: inputs for which the fast evaluation's
// error bound cannot decide the rounding. The exhaustive verification
// program finds them all and writes the tables (elementary_hard_cases.inc).
#ifndef MORVEL_NUMERIC_HARD_CASE_TABLE_HPP
#define MORVEL_NUMERIC_HARD_CASE_TABLE_HPP

#include <cstddef>
#include <cstdint>

#include "numeric/elementary_functions.hpp"
#include "numeric/elementary_hard_cases.inc"
#include "numeric/float_representation.hpp"

namespace morvel {
namespace elementary {

// The tables hold magnitudes (sign bit clear), ascending, and end with a
// marker entry; each function applies its own symmetry to the result.
// Returns the table's result for magnitudeBits, or fallback when the input is
// not listed (which the exhaustive check would report as a mismatch).
template <std::size_t N>
float LookUpHardCase(const HardCase (&table)[N], std::uint32_t magnitudeBits, float fallback) {
    std::size_t low = 0;
    std::size_t high = N - 1;  // the marker is never a match
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (table[middle].input < magnitudeBits) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    if (low < N - 1 && table[low].input == magnitudeBits) {
        return FloatFromBits(table[low].result);
    }
    return fallback;
}

}  // namespace elementary
}  // namespace morvel

#endif  // MORVEL_NUMERIC_HARD_CASE_TABLE_HPP
