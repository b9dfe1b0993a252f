// A check of the oracle itself against MPFR alone on random inputs, so that a
// fault in the fast reference or in the rounding decision cannot hide behind
// the exhaustive check.
#ifndef MORVEL_EXHAUSTIVE_ORACLE_SPOT_CHECK_HPP
#define MORVEL_EXHAUSTIVE_ORACLE_SPOT_CHECK_HPP

#include "elementary_function_kind.hpp"

#include <cstdint>

namespace morvel_exhaustive {

struct SpotCheckReport {
    std::uint64_t inputs = 0;
    // The oracle's result differs from MPFR's.
    std::uint64_t mismatches = 0;
    // The same with the decision bound widened to kLooseDecisionBound, which
    // leaves a good part of the inputs to MPFR and puts the rest close to a
    // rounding boundary: the decision logic at work on both sides.
    std::uint64_t loose_undecided = 0;
    std::uint64_t loose_mismatches = 0;
    // Largest relative error of the fast reference seen, and the input.
    double worst_error = 0;
    std::uint32_t worst_input = 0;
};

constexpr double kLooseDecisionBound = 0x1p-28;

// count random inputs: half uniform over all bit patterns, half over the
// floats of magnitude 2^-31 .. 32 (at most 1 for asin), random signs.
SpotCheckReport SpotCheckOracle(Function f, std::uint64_t count, std::uint64_t seed,
                                unsigned threads);

}  // namespace morvel_exhaustive

#endif  // MORVEL_EXHAUSTIVE_ORACLE_SPOT_CHECK_HPP
