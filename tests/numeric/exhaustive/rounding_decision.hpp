// The rounding the library promises, g(v) = RN_float(RN_double(v)), decided
// from an approximation with a relative error bound.
//
// g is monotone in v, so if [lo, hi] surely contains f(x) and
// g(lo) == g(hi), then g(f(x)) is that value. Between two adjacent floats
// a < b, g jumps once: RN_double sends a whole double interval around the
// midpoint m = (a + b)/2 (a double with 25 significant bits, an even double)
// to m itself, and RN_float sends m to whichever of a, b is even; so the jump
// lies at m + ulp(m)/2 when a is even and at m - ulp(m)/2 when b is even.
// That point is the rounding boundary of g between a and b.
#ifndef MORVEL_EXHAUSTIVE_ROUNDING_DECISION_HPP
#define MORVEL_EXHAUSTIVE_ROUNDING_DECISION_HPP

#include "double_double.hpp"

namespace morvel_exhaustive {

struct RoundingDecision {
    bool decided;
    float value;  // g(v), valid when decided
};

// v: an approximation of f(x) != 0 with |v - f(x)| <= relative_bound |f(x)|;
// relative_bound a power of two.
RoundingDecision DecideRounding(DD v, double relative_bound);

// |v - boundary| / |v| for the rounding boundary of g that lies between the
// two floats enclosing v: how close f(x) comes to changing its result. Only
// small values matter (the hardest inputs), and those are accurate to the
// error of v.
double DistanceToBoundary(DD v);

}  // namespace morvel_exhaustive

#endif  // MORVEL_EXHAUSTIVE_ROUNDING_DECISION_HPP
