/*
 * Pins the numeric conventions of the library: how pi and the degree factors are formed, how
 * tangent is rounded, how doubles become 32-bit integers, and how 16-bit arguments and flags are
 * read from wider words. Float results are compared by bit pattern, so a change in rounding order
 * that moves the last bit fails here.
 */
#include "numeric/numeric_rules.hpp"

#include "support/float_bits.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using morvel_test::FromBits;

TEST(NumericRules, PiIsTheSameFloatFormedEitherWay) {
    EXPECT_FLOAT_BITS(FromBits(0x40490fdb), morvel::PiFromDoubleAtan());  // 3.14159274
    EXPECT_FLOAT_BITS(FromBits(0x40490fdb), morvel::PiFromSingleAtan());
    // Scaling by 4 is exact in binary, so rounding pi/4 to float before or after it gives the same
    // bits.
    EXPECT_FLOAT_BITS(morvel::Atan(1.0f) * 4.0f, morvel::PiFromDoubleAtan());
    EXPECT_FLOAT_BITS(static_cast<float>(4.0 * 0x1.921fb54442d18p-1), morvel::PiFromDoubleAtan());
}

TEST(NumericRules, DegreeFactorsAreSingleQuotients) {
    const float pi = morvel::PiFromDoubleAtan();
    EXPECT_FLOAT_BITS(0x1.1df46ap-6f, morvel::RadiansPerDegree(pi));  // 0.0174532924
    // The float pi lies slightly above pi, which lowers this quotient just enough to round to the
    // float below 57.2957802, the one nearest 180/pi.
    EXPECT_FLOAT_BITS(0x1.ca5dcp+5f, morvel::DegreesPerRadian(pi));  // 57.2957764
}

TEST(NumericRules, TangentIsTakenInDoubleAndRoundedOnce) {
    // The float nearest pi/2 lies just past pi/2; its tangent in double,
    // rounded, is -22877332.
    EXPECT_FLOAT_BITS(-22877332.0f, morvel::Tan(FromBits(0x3fc90fdb)));
}

// INT32_MIN is both the true result for -2^31 and the value for NaN or out-of-range input, so the
// result alone cannot tell them apart.
TEST(NumericRules, TruncationTowardZeroWithADefinedValueOutsideTheRange) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        // Held as double because 2147483647.9 as a float would round to 2^31 and leave the range.
        double value;
        std::int32_t expected;
    } cases[] = {
        {74.99999237060547, 74},  // the float just below 75 degrees
        {-2.75, -2},
        {-0.5, 0},
        {2147483520.0, 2147483520},   // largest float below 2^31
        {-2147483648.0, INT32_MIN},   // exactly representable
        {2147483647.9, 2147483647},
        {2147483648.0, INT32_MIN},    // 2^31 has no 32-bit value
        {-2147483649.0, INT32_MIN},
        {static_cast<double>(inf), INT32_MIN},
        {static_cast<double>(-inf), INT32_MIN},
        {std::nan(""), INT32_MIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(c.expected, morvel::TruncateToInt32(c.value));
    }
    EXPECT_EQ(INT32_MIN, morvel::TruncateToInt32(std::numeric_limits<float>::quiet_NaN()));
    // This is 75 - 2^-17, where rounding to nearest would give 75.
    EXPECT_EQ(74, morvel::TruncateToInt32(0x1.2bfffep+6f));
}

TEST(NumericRules, SixteenBitArgumentsUseTheLowBitsOnly) {
    const struct {
        // Unsigned, so patterns with the top bit set fit without narrowing; 0x7A5BFFFF keeps
        // 0xFFFF, which is 65535 - 65536 = -1.
        std::uint32_t word;
        std::int16_t expected;
    } cases[] = {
        {0x0000FFFFu, -1}, {0x7A5BFFFFu, -1},    {0xFFFFFFFFu, -1},    {0xFFFF0000u, 0},
        {0xFFFF0001u, 1},  {0x00008000u, -32768}, {0x12347FFFu, 32767}, {0x0000002Au, 42},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(c.expected, morvel::LowSigned16(static_cast<std::int32_t>(c.word)));
    }
    EXPECT_TRUE(morvel::FlagIsSet(-1));
    // A flag of 1 reads as clear, so the rule is not a plain nonzero test.
    EXPECT_FALSE(morvel::FlagIsSet(1));
    EXPECT_FALSE(morvel::FlagIsSet(0));
}

}  // namespace
