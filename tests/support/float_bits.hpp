// Bit-exact float comparison for the tests: equal means the same 32-bit
// pattern, so -0 differs from +0 and a NaN equals only the same NaN. Failures
// print hex floats, which show the last bit.
#ifndef MORVEL_TESTS_FLOAT_BITS_HPP
#define MORVEL_TESTS_FLOAT_BITS_HPP

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace morvel_test {

inline std::uint32_t Bits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

inline float FromBits(std::uint32_t u) {
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

inline std::string Describe(float f) {
    char text[96];
    std::snprintf(text, sizeof text, "%.9g (%a, 0x%08x)", static_cast<double>(f),
                  static_cast<double>(f), static_cast<unsigned>(Bits(f)));
    return text;
}

inline testing::AssertionResult SameFloatBits(const char* expectedExpr, const char* actualExpr,
                                              float expected, float actual) {
    if (Bits(expected) == Bits(actual)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << actualExpr << " is " << Describe(actual) << ", expected "
                                       << expectedExpr << " = " << Describe(expected);
}

}  // namespace morvel_test

#define EXPECT_FLOAT_BITS(expected, actual) \
    EXPECT_PRED_FORMAT2(::morvel_test::SameFloatBits, expected, actual)
#define ASSERT_FLOAT_BITS(expected, actual) \
    ASSERT_PRED_FORMAT2(::morvel_test::SameFloatBits, expected, actual)

#endif  // MORVEL_TESTS_FLOAT_BITS_HPP
