// Deciding the double-then-float rounding from an approximation with an
// error bound.
//
// The functions must return RN_float(RN_double(f(x))). That composite is a
// non-decreasing function of the exact value f(x), and on doubles it is a
// plain conversion to float. So if the exact value lies in [y - e, y + e] and
// both ends, as doubles, convert to the same float, that float is the
// result, with no need to know on which side of a rounding boundary (of the
// float, or of the double before it) f(x) lies. When the ends convert to two
// floats, the evaluation cannot decide and the input is a hard case.
#ifndef MORVEL_NUMERIC_ROUNDING_FROM_BOUND_HPP
#define MORVEL_NUMERIC_ROUNDING_FROM_BOUND_HPP

#include "numeric/elementary_functions.hpp"
#include "numeric/float_representation.hpp"

namespace morvel {
namespace elementary {

// Every evaluation approximates f(x) by y within a relative error that it
// argues: sin and cos within 2^-52.7, tan, asin and atan within 2^-51.2 (a
// check of a million inputs each against MPFR measures at most 0.32 of the
// bounds below). The bound used, e = |y| 2^-51 for sin and cos and |y| 2^-50
// for the others, exceeds the error by more than the rounding of y - e and
// y + e (at most half an ulp of y, 2^-53 |y|), so the computed ends enclose
// f(x). A wider bound would only make more inputs hard cases; with these
// about one input in 2^26 is.
inline constexpr double kSinCosRelativeBound = 0x1p-51;
inline constexpr double kRelativeBound = 0x1p-50;

inline FastResult DecideFloat(double y, double relativeBound) {
    const double e = (y < 0 ? -y : y) * relativeBound;
    const float low = static_cast<float>(y - e);
    const float high = static_cast<float>(y + e);
    return {low, BitsOf(low) == BitsOf(high), y, e};
}

// A result known exactly (a special input, or a tiny argument whose result
// is the argument itself).
inline FastResult Exact(float value) { return {value, true, static_cast<double>(value), 0.0}; }

}  // namespace elementary
}  // namespace morvel

#endif  // MORVEL_NUMERIC_ROUNDING_FROM_BOUND_HPP
