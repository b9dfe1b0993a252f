// The sampled check of sin, cos, tan, asin and atan: the inputs the fast
// evaluations cannot decide (the library's table), the inputs nearest to a
// rounding boundary, a spread of a million inputs per function, and the
// special values. Every expected result comes from the exhaustive
// verification program's reference oracle (compiled in, no MPFR here), so
// the check runs on every build, cross builds included.
#include "numeric/elementary_functions.hpp"
#include "numeric/elementary_hard_cases.inc"
#include "numeric/elementary_reference_data.inc"

#include "support/float_bits.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace reference = morvel_elementary_reference;
using morvel::elementary::HardCase;
using morvel_test::Bits;
using morvel_test::FromBits;

constexpr std::uint32_t kSignBit = 0x80000000u;
constexpr std::uint32_t kEndMarker = 0xffffffffu;

struct FunctionUnderTest {
    const char* name;
    float (*function)(float);
    bool odd;  // f(-x) = -f(x); otherwise even
    const HardCase* table;
    const reference::ReferenceCase* hardest;
    std::size_t hardest_count;
    const std::uint64_t* spread_hashes;
    std::size_t spread_hash_count;
};

#define MORVEL_FUNCTION_UNDER_TEST(name, Name, odd)                                       \
    FunctionUnderTest {                                                                   \
        name, &morvel::Name, odd, morvel::elementary::k##Name##HardCases,                 \
            reference::k##Name##Hardest, std::size(reference::k##Name##Hardest),          \
            reference::k##Name##SpreadHashes, std::size(reference::k##Name##SpreadHashes) \
    }

const FunctionUnderTest kFunctions[] = {
    MORVEL_FUNCTION_UNDER_TEST("sin", Sin, true),   MORVEL_FUNCTION_UNDER_TEST("cos", Cos, false),
    MORVEL_FUNCTION_UNDER_TEST("tan", Tan, true),   MORVEL_FUNCTION_UNDER_TEST("asin", Asin, true),
    MORVEL_FUNCTION_UNDER_TEST("atan", Atan, true),
};

#undef MORVEL_FUNCTION_UNDER_TEST

std::string Hex(std::uint32_t bits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(bits));
    return text;
}

// f(+|x|) == result and f(-|x|) == result with the function's symmetry.
void ExpectBothSigns(const FunctionUnderTest& f, std::uint32_t abs_input, std::uint32_t result) {
    SCOPED_TRACE(std::string(f.name) + "(+-" + Hex(abs_input) + ")");
    EXPECT_FLOAT_BITS(FromBits(result), f.function(FromBits(abs_input)));
    EXPECT_FLOAT_BITS(FromBits(f.odd ? result ^ kSignBit : result),
                      f.function(FromBits(abs_input | kSignBit)));
}

TEST(ElementaryExactness, EveryHardCaseTableEntryWithBothSigns) {
    for (const FunctionUnderTest& f : kFunctions) {
        std::uint32_t previous = 0;
        bool first = true;
        const HardCase* e = f.table;
        for (; e->input != kEndMarker; ++e) {
            // The lookup relies on sign-clear inputs in strictly ascending order.
            EXPECT_EQ(0u, e->input & kSignBit) << f.name << " " << Hex(e->input);
            EXPECT_TRUE(first || e->input > previous) << f.name << " " << Hex(e->input);
            first = false;
            previous = e->input;
            ExpectBothSigns(f, e->input, e->result);
        }
        EXPECT_EQ(0u, e->result) << f.name << " end marker";
    }
}

TEST(ElementaryExactness, InputsNearestToARoundingBoundaryWithBothSigns) {
    for (const FunctionUnderTest& f : kFunctions) {
        EXPECT_GT(f.hardest_count, 0u) << f.name;
        for (std::size_t i = 0; i < f.hardest_count; ++i) {
            ExpectBothSigns(f, f.hardest[i].input, f.hardest[i].result);
        }
    }
}

std::uint64_t Fnv1a(std::uint64_t hash, std::uint32_t word) {
    for (int k = 0; k < 4; ++k) {
        hash ^= (word >> (8 * k)) & 0xffu;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

TEST(ElementaryExactness, SpreadOfAMillionInputsPerFunction) {
    ASSERT_EQ(0u, reference::kSpreadCount % reference::kSpreadBlock);
    const std::uint32_t blocks = reference::kSpreadCount / reference::kSpreadBlock;
    for (const FunctionUnderTest& f : kFunctions) {
        ASSERT_EQ(blocks, f.spread_hash_count) << f.name;
        std::vector<std::uint32_t> wrong_blocks;
        for (std::uint32_t b = 0; b < blocks; ++b) {
            std::uint64_t hash = 0xcbf29ce484222325ull;
            for (std::uint32_t i = b * reference::kSpreadBlock;
                 i < (b + 1) * reference::kSpreadBlock; ++i) {
                const std::uint32_t input = i * reference::kSpreadMultiplier;
                hash = Fnv1a(hash, Bits(f.function(FromBits(input))));
            }
            if (hash != f.spread_hashes[b]) wrong_blocks.push_back(b);
        }
        // A differing block holds at least one wrong result among inputs
        // i * multiplier, i in [block * size, (block + 1) * size); the
        // exhaustive program names them.
        EXPECT_TRUE(wrong_blocks.empty())
            << f.name << ": " << wrong_blocks.size() << " of " << blocks
            << " blocks differ, the first is block " << wrong_blocks.front();
    }
}

// Zeros, infinities and NaNs by the library's rules; every other value is
// the oracle's, confirmed by MPFR alone (the exhaustive program's --explain).
TEST(ElementaryExactness, SpecialValues) {
    enum { kSin, kCos, kTan, kAsin, kAtan };
    const struct Case {
        int function;
        std::uint32_t input;
        std::uint32_t expected;
        const char* what;
    } cases[] = {
        // Zeros keep their sign, except in cos.
        {kSin, 0x00000000u, 0x00000000u, "+0"},
        {kSin, 0x80000000u, 0x80000000u, "-0"},
        {kTan, 0x80000000u, 0x80000000u, "-0"},
        {kAsin, 0x80000000u, 0x80000000u, "-0"},
        {kAtan, 0x80000000u, 0x80000000u, "-0"},
        {kCos, 0x00000000u, 0x3f800000u, "+0"},
        {kCos, 0x80000000u, 0x3f800000u, "-0"},
        // Infinities: the default NaN of an invalid operation; atan gives
        // pi/2 rounded to double, then to float.
        {kSin, 0x7f800000u, 0xffc00000u, "+inf"},
        {kCos, 0xff800000u, 0xffc00000u, "-inf"},
        {kTan, 0x7f800000u, 0xffc00000u, "+inf"},
        {kAsin, 0xff800000u, 0xffc00000u, "-inf"},
        {kAtan, 0x7f800000u, 0x3fc90fdbu, "+inf"},
        {kAtan, 0xff800000u, 0xbfc90fdbu, "-inf"},
        // NaNs come back quieted, sign and payload kept.
        {kSin, 0x7fc00000u, 0x7fc00000u, "quiet NaN"},
        {kCos, 0xffc00000u, 0xffc00000u, "default NaN"},
        {kTan, 0x7f800001u, 0x7fc00001u, "signalling NaN, payload 1"},
        {kAsin, 0xff812345u, 0xffc12345u, "negative signalling NaN with payload"},
        {kAtan, 0x7fbfffffu, 0x7fffffffu, "signalling NaN, largest payload"},
        {kCos, 0x7fa00000u, 0x7fe00000u, "signalling NaN"},
        // The smallest subnormal.
        {kSin, 0x00000001u, 0x00000001u, "2^-149"},
        {kSin, 0x80000001u, 0x80000001u, "-2^-149"},
        {kCos, 0x80000001u, 0x3f800000u, "-2^-149"},
        {kTan, 0x00000001u, 0x00000001u, "2^-149"},
        {kAsin, 0x80000001u, 0x80000001u, "-2^-149"},
        {kAtan, 0x00000001u, 0x00000001u, "2^-149"},
        // The largest float: a full reduction modulo pi/2.
        {kSin, 0x7f7fffffu, 0xbf0599b3u, "FLT_MAX"},
        {kCos, 0x7f7fffffu, 0x3f5a5f96u, "FLT_MAX"},
        {kTan, 0xff7fffffu, 0x3f1c9ecau, "-FLT_MAX"},
        {kAtan, 0x7f7fffffu, 0x3fc90fdbu, "FLT_MAX"},
        {kAtan, 0xcb800000u, 0xbfc90fdau, "-2^24"},
        // asin at and beyond the ends of its domain.
        {kAsin, 0x3f800000u, 0x3fc90fdbu, "1"},
        {kAsin, 0xbf800000u, 0xbfc90fdbu, "-1"},
        {kAsin, 0x3f800001u, 0xffc00000u, "1 + 2^-23"},
        {kAsin, 0xbf800001u, 0xffc00000u, "-1 - 2^-23"},
        {kAsin, 0x7f7fffffu, 0xffc00000u, "FLT_MAX"},
        {kAsin, 0x3f7fffffu, 0x3fc9048au, "1 - 2^-24"},
        // Near multiples of pi/2: the floats nearest pi and pi/2, and large
        // floats that come within 1.4e-8 of one; 7.7e28 comes nearest of all
        // floats from 2^23 up (1.6e-9).
        {kSin, 0x40490fdbu, 0xb3bbbd2eu, "float pi"},
        {kCos, 0x40490fdbu, 0xbf800000u, "float pi"},
        {kTan, 0x40490fdbu, 0x33bbbd2eu, "float pi"},
        {kCos, 0x3fc90fdbu, 0xb33bbd2eu, "float pi/2"},
        {kTan, 0x3fc90fdbu, 0xcbae8a4au, "float pi/2"},
        {kCos, 0x4c2332e9u, 0x32493de6u, "42781604"},
        {kTan, 0x4c2332e9u, 0xcca2d439u, "42781604"},
        {kSin, 0xdc07bcd0u, 0x3f800000u, "-1.52826894e17"},
        {kCos, 0xdc07bcd0u, 0x32642cfeu, "-1.52826894e17"},
        {kTan, 0xdc07bcd0u, 0x4c8f9bcdu, "-1.52826894e17"},
        {kSin, 0x6f79be45u, 0x3f800000u, "7.72917892e28"},
        {kCos, 0x6f79be45u, 0xb0ddeea9u, "7.72917892e28"},
        {kTan, 0x6f79be45u, 0xce13a60eu, "7.72917892e28"},
    };
    for (const Case& c : cases) {
        const FunctionUnderTest& f = kFunctions[c.function];
        SCOPED_TRACE(std::string(f.name) + "(" + c.what + ")");
        EXPECT_FLOAT_BITS(FromBits(c.expected), f.function(FromBits(c.input)));
    }
}

}  // namespace
