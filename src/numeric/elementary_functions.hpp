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

namespace morvel {

float Sin(float x);
float Cos(float x);
float Tan(float x);
float Asin(float x);
float Atan(float x);

namespace elementary {

// A fast evaluation: the float when the evaluation's error bound decides the
// double-then-float rounding, or decided == false when the bound straddles a
// rounding boundary. The undecided inputs are the ones listed in the table of
// hard cases (elementary_hard_cases.inc), which the exhaustive verification
// program writes.
struct FastResult {
    float value;
    bool decided;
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
}  // namespace morvel

#endif  // MORVEL_NUMERIC_ELEMENTARY_FUNCTIONS_HPP
