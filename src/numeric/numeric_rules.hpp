// Numeric rules shared by every calculation of the library.
//
// Results are fixed to the last bit of every float, so all arithmetic is
// single precision, rounded after each operation, in the grouping each formula
// writes. This file holds what that leaves implicit: how the elementary
// functions are evaluated, how pi and the degree factors are formed, and how
// floats become integers without undefined behaviour. It depends on nothing
// but the standard library.
#ifndef MORVEL_BOUNDARY_NUMERIC_RULES_HPP
#define MORVEL_BOUNDARY_NUMERIC_RULES_HPP

#include <cmath>
#include <cstdint>

namespace morvel {

// The elementary functions take a float argument, are evaluated in double and
// rounded once to float. The single-precision library functions (sinf, ...)
// are not used: they are allowed to differ in the last bit between platforms
// and would not give the same rounding as the double evaluation.
inline float Sin(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }
inline float Cos(float x) { return static_cast<float>(std::cos(static_cast<double>(x))); }
inline float Tan(float x) { return static_cast<float>(std::tan(static_cast<double>(x))); }
inline float Asin(float x) { return static_cast<float>(std::asin(static_cast<double>(x))); }
inline float Atan(float x) { return static_cast<float>(std::atan(static_cast<double>(x))); }

// pi as the float nearest to pi (3.14159274), from 4 atan(1) taken in double
// and rounded once.
inline float PiFromDoubleAtan() { return static_cast<float>(4.0 * std::atan(1.0)); }

// The same float reached the other way: atan(1) rounded to float first, then
// multiplied by 4 in float (an exact scaling by a power of two).
inline float PiFromSingleAtan() { return static_cast<float>(std::atan(1.0)) * 4.0f; }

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

#endif  // MORVEL_BOUNDARY_NUMERIC_RULES_HPP
