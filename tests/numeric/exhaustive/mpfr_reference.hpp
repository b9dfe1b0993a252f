// The functions evaluated by MPFR: the arbiter where the fast reference
// cannot decide, and the yardstick of the fast reference in the spot check.
#ifndef MORVEL_EXHAUSTIVE_MPFR_REFERENCE_HPP
#define MORVEL_EXHAUSTIVE_MPFR_REFERENCE_HPP

#include "double_double.hpp"
#include "elementary_function_kind.hpp"

namespace morvel_exhaustive {

// RN_float(RN_double(f(x))) for a finite x inside the function's domain.
float MpfrRounded(Function f, float x);

// f(x) to double-word (hi = RN(f(x)), lo = RN(f(x) - hi)), from a 240-bit
// evaluation: relative error below u^2 (1 + 2^-100).
DD MpfrDoubleWord(Function f, float x);

// (f(x) - approximation) / f(x), from a 240-bit evaluation.
double MpfrRelativeError(Function f, float x, DD approximation);

}  // namespace morvel_exhaustive

#endif  // MORVEL_EXHAUSTIVE_MPFR_REFERENCE_HPP
