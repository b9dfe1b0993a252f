// One pass over a range of |x| for one function, on all threads: each |x| is
// checked with both signs against the oracle, through the final function,
// through the several-argument form on every path this processor has
// (wide_elementary.hpp) and, on request, through the fast evaluation.
#ifndef MORVEL_EXHAUSTIVE_EXHAUSTIVE_RUN_HPP
#define MORVEL_EXHAUSTIVE_EXHAUSTIVE_RUN_HPP

#include "elementary_function_kind.hpp"

#include <cstdint>
#include <vector>

namespace morvel_exhaustive {

struct RunSettings {
    std::uint32_t from = 0;          // first |x| bit pattern
    std::uint32_t to = 0x7fffffffu;  // last |x| bit pattern (inclusive)
    unsigned threads = 1;
    std::size_t shown = 10;    // mismatches kept for the report
    std::size_t hardest = 64;  // hardest inputs kept
    bool progress = true;
    // Also call the fast evaluations, to list the undecided inputs (the
    // hard-case table) and those decided wrongly.
    bool fast_evaluations = false;
};

struct Mismatch {
    std::uint32_t input;
    std::uint32_t got;
    std::uint32_t expected;
};

struct HardestInput {
    std::uint32_t abs_input;
    std::uint32_t result;  // for +|x|
    double distance;       // relative distance to the rounding boundary
};

struct TableEntry {
    std::uint32_t abs_input;
    std::uint32_t result;  // for +|x|
};

struct FunctionReport {
    Function function{};
    std::uint64_t inputs = 0;      // both signs
    std::uint64_t mismatches = 0;  // final function differs from the oracle
    std::vector<Mismatch> first_mismatches;
    // The several-argument form, by path (WidePath's order); a path this
    // processor does not have is not run.
    static constexpr int kWidePaths = 3;
    bool wide_path_checked[kWidePaths] = {};
    std::uint64_t wide_mismatches[kWidePaths] = {};
    std::vector<Mismatch> first_wide_mismatches;
    bool fast_evaluations_checked = false;
    std::uint64_t fast_wrong = 0;  // fast evaluation decided, and wrongly
    std::vector<Mismatch> first_fast_wrong;
    std::vector<TableEntry> undecided;  // ascending |x|: the hard-case table
    std::vector<HardestInput> hardest;  // nearest to a boundary first
    // How the oracle decided, per |x|.
    std::uint64_t oracle_special = 0, oracle_quick = 0, oracle_fast = 0, oracle_mpfr = 0;
    double seconds = 0;
};

FunctionReport RunExhaustive(Function f, const RunSettings& settings);

}  // namespace morvel_exhaustive

#endif  // MORVEL_EXHAUSTIVE_EXHAUSTIVE_RUN_HPP
