// sin, cos, tan, asin and atan of a float, owned by the library.
//
// Each returns the exact mathematical value rounded to the nearest double and
// that double rounded to the nearest float, ties to even at both steps: what
// an ideal double-precision maths library followed by a conversion to float
// would give. The evaluation uses double arithmetic only, with no call into
// the platform's maths library, so the bits are the same on every IEEE
// platform.
#ifndef MORVEL_NUMERIC_ELEMENTARY_FUNCTIONS_HPP
#define MORVEL_NUMERIC_ELEMENTARY_FUNCTIONS_HPP

#include <cstdint>

#include "numeric/quick_paths.hpp"

#if defined(MORVEL_NUMERIC_PLATFORM_MATH)
#include <cmath>
#endif

namespace morvel {

namespace elementary {

// The full evaluations with their tables of hard cases: correctly rounded
// for every input. Sin, Cos, Tan, Asin and Atan below try their quick path
// (quick_paths.hpp) first and fall back on these.
float SinFull(float x);
float CosFull(float x);
float TanFull(float x);
float AsinFull(float x);
float AtanFull(float x);

// A fast evaluation: the float when the evaluation's error bound decides the
// double-then-float rounding, or decided == false when the bound straddles a
// rounding boundary (value is then one of the two candidates). The undecided
// inputs are the ones listed in the table of hard cases
// (elementary_hard_cases.inc), which the exhaustive verification program
// writes. approximation and bound are the double evaluation and its error
// bound, |f(x) - approximation| <= bound, for the verification to check;
// special inputs and tiny arguments give their exact float with bound 0.
struct FastResult {
    float value;
    bool decided;
    double approximation;
    double bound;
};

FastResult SinFast(float x);
FastResult CosFast(float x);
FastResult TanFast(float x);
FastResult AsinFast(float x);
FastResult AtanFast(float x);

// One entry of a hard-case table: the bits of an input and of its result.
struct HardCase {
    std::uint32_t input;
    std::uint32_t result;
};

}  // namespace elementary

#if defined(MORVEL_NUMERIC_PLATFORM_MATH)
// For benchmarks only: the platform's double functions rounded to float,
// which is what the library computed before it had its own. The shipped
// library never defines this.
inline float Sin(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }
inline float Cos(float x) { return static_cast<float>(std::cos(static_cast<double>(x))); }
inline float Tan(float x) { return static_cast<float>(std::tan(static_cast<double>(x))); }
inline float Asin(float x) { return static_cast<float>(std::asin(static_cast<double>(x))); }
inline float Atan(float x) { return static_cast<float>(std::atan(static_cast<double>(x))); }
#else
inline float Sin(float x) {
    float result;
    return elementary::QuickSin(x, result) ? result : elementary::SinFull(x);
}
inline float Cos(float x) {
    float result;
    return elementary::QuickCos(x, result) ? result : elementary::CosFull(x);
}
inline float Tan(float x) {
    float result;
    return elementary::QuickTan(x, result) ? result : elementary::TanFull(x);
}
inline float Asin(float x) {
    float result;
    return elementary::QuickAsin(x, result) ? result : elementary::AsinFull(x);
}
inline float Atan(float x) {
    float result;
    return elementary::QuickAtan(x, result) ? result : elementary::AtanFull(x);
}
#endif

}  // namespace morvel

#endif  // MORVEL_NUMERIC_ELEMENTARY_FUNCTIONS_HPP
