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
    std::uint64_t compared = 0;  // finite, in the domain: those MPFR evaluates
    // The oracle's result differs from MPFR's.
    std::uint64_t mismatches = 0;
    // Each tier on its own: the quick (double) evaluation and the double-word
    // one, each decided with its own bound, against MPFR.
    std::uint64_t quick_decided = 0, quick_mismatches = 0;
    std::uint64_t fast_decided = 0, fast_mismatches = 0;
    // The double-word evaluation decided with the bound widened to
    // kLooseDecisionBound, which leaves a good part of the inputs undecided
    // and puts many of the decided ones close to a rounding boundary: the
    // decision logic at work on both sides.
    std::uint64_t loose_decided = 0, loose_mismatches = 0;
    // Largest relative errors seen, with their inputs.
    double worst_error = 0, worst_quick_error = 0;
    std::uint32_t worst_input = 0, worst_quick_input = 0;
};

constexpr double kLooseDecisionBound = 0x1p-28;

// count random inputs: half uniform over all bit patterns, half over the
// floats of magnitude 2^-31 .. 32 (at most 1 for asin), random signs.
SpotCheckReport SpotCheckOracle(Function f, std::uint64_t count, std::uint64_t seed,
                                unsigned threads);

}  // namespace morvel_exhaustive

#endif  // MORVEL_EXHAUSTIVE_ORACLE_SPOT_CHECK_HPP
