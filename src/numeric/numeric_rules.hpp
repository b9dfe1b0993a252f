// Numeric rules shared by every calculation of the library.
//
// Results are fixed to the last bit of every float, so all arithmetic is
// single precision, rounded after each operation, in the grouping each formula
// writes. This file holds what that leaves implicit: how pi and the degree
// factors are formed and how floats become integers without undefined
// behaviour; the elementary functions are in elementary_functions.hpp. It
// depends on nothing but the standard library.
#ifndef MORVEL_NUMERIC_NUMERIC_RULES_HPP
#define MORVEL_NUMERIC_NUMERIC_RULES_HPP

#include <cstdint>

#include "numeric/elementary_functions.hpp"

namespace morvel {

// pi as the float nearest to pi (3.14159274), four times the arc tangent of
// 1: taken in double and rounded once, or rounded to float first and then
// scaled (multiplying by 4 is exact in both formats), both give
// Atan(1) * 4. Since Atan is the library's own and exact, that value is a
// constant; it is written out here so that no call evaluates atan(1) again,
// and a test checks it against Atan(1.0f) * 4.
inline constexpr float kPi = 0x1.921fb6p+1f;
inline float PiFromDoubleAtan() { return kPi; }
inline float PiFromSingleAtan() { return kPi; }

// Degree and radian factors are formed as one quotient first, then applied by a
// single multiplication: pi / 180 = 0.0174532924, 180 / pi = 57.2957764.
inline float RadiansPerDegree(float pi) { return pi / 180.0f; }
inline float DegreesPerRadian(float pi) { return 180.0f / pi; }

// The value a float or double takes when it has no 32-bit integer value.
//
// Converting a NaN or an out-of-range floating value to an integer is undefined
// in C++, so every such conversion goes through TruncateToInt32. For those
// inputs it returns INT32_MIN, which is exactly what the x86 truncating
// conversions (cvttss2si, cvttsd2si) produce for them, the "integer indefinite"
// value; in-range values are truncated toward zero as usual. The result is thus
// the same on every platform, and the same as a plain conversion on x86.
inline constexpr std::int32_t kNoIntegerValue = INT32_MIN;

inline std::int32_t TruncateToInt32(double x) {
    // Written so that NaN fails the test: any value that truncates into the
    // range lies strictly between -2^31 - 1 and 2^31.
    if (x > -2147483649.0 && x < 2147483648.0) {
        return static_cast<std::int32_t>(x);
    }
    return kNoIntegerValue;
}

// A float widens to double exactly, so one guard serves both widths.
inline std::int32_t TruncateToInt32(float x) { return TruncateToInt32(static_cast<double>(x)); }

// Hosts pass a 16-bit argument in a whole argument word and may leave garbage
// in its upper bits. Only the low 16 bits are meaningful, read as a signed
// value; this is done arithmetically so that no implementation-defined
// narrowing is involved.
inline std::int16_t LowSigned16(std::int32_t word) {
    const std::int32_t low = static_cast<std::int32_t>(static_cast<std::uint32_t>(word) & 0xFFFFu);
    return static_cast<std::int16_t>(low >= 0x8000 ? low - 0x10000 : low);
}

// A flag means yes only when it equals -1; every other value, 1 included, is no.
inline bool FlagIsSet(std::int16_t flag) { return flag == -1; }

}  // namespace morvel

#endif  // MORVEL_NUMERIC_NUMERIC_RULES_HPP
