// The reference value of sin, cos, tan, asin and atan of a positive finite
// float with a proven relative error bound: a quick evaluation in double,
// which decides the rounding of all but about one input in 10000, and a
// double-word one for those. This code shares nothing with the library under
// test: its own argument reduction, its own tables (from MPFR at start-up),
// its own series.
#ifndef MORVEL_EXHAUSTIVE_FAST_REFERENCE_HPP
#define MORVEL_EXHAUSTIVE_FAST_REFERENCE_HPP

#include "double_double.hpp"
#include "elementary_function_kind.hpp"

#include <cstdint>

namespace morvel_exhaustive {

// Proven relative error bounds of FastReference, per function (derivations
// in fast_reference.cpp).
double AnalysedBound(Function f);

// Relative error bound used to decide the rounding: 2^-80, at least 2^18
// times every analysed bound, so that a slip in the analysis by any factor
// below that cannot turn into a wrong decision. Inputs it leaves undecided go
// to MPFR; with 2^32 inputs they are expected to be none or a handful.
constexpr double kDecisionBound = 0x1p-80;

// The same for the quick evaluation, and the bound its rounding is decided
// with: 2^10 times the analysed one.
double AnalysedQuickBound(Function f);
constexpr double kQuickDecisionBound = 0x1p-38;

// f(x) for x = the float with these bits, 0 < bits < 0x7f800000; for asin,
// bits <= 0x3f800000 (x <= 1).
DD FastReference(Function f, std::uint32_t bits);
double QuickReference(Function f, std::uint32_t bits);

}  // namespace morvel_exhaustive

#endif  // MORVEL_EXHAUSTIVE_FAST_REFERENCE_HPP
