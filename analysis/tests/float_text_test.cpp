// A double's decimal text: the page's module cannot carry the tables of the
// standard library's to_chars, so it writes the text with exact integer
// arithmetic, which must give to_chars's bytes: the shortest text, the
// fixed-point text (the exact value rounded to the places, ties to even) and
// the sheet's four significant digits.
#include "reports/float_text.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "description/decimal_text.hpp"

namespace {

// The standard library's text, with FixedText's own rules around it (no
// "-0.00"; text over 512 characters written in full).
std::string LibraryFixedText(double value, int decimals) {
    // The buffer size is itself a rule here: when the text needs more than 512 characters,
    // to_chars writes no usable text and reports an error. The largest double to 300 places needs
    // 309 + 1 + 300 = 610 characters, so it takes the shortest text below instead.
    char buffer[512];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc()) return morvel_wall::ShortestDoubleText(value);
    std::string text(buffer, result.ptr);
    // A sign is dropped only when nothing but zeros and the point follow it: -0.004 to two places
    // is "-0.00" and becomes "0.00", while "-0.01" keeps its sign because the 1 is found.
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

// The expected texts are literals, so this test holds FixedText to its rules without leaning on
// to_chars. That matters for the cases where FixedText departs from it: the negative precision,
// the names of infinity and NaN, the dropped sign and the limit on length.
TEST(FixedTextTest, HandWorkedValues) {
    const double least = std::numeric_limits<double>::denorm_min();
    const double most = std::numeric_limits<double>::max();
    struct Case {
        const char* what;
        double value;
        int decimals;
        std::string expected;
    };
    // A decimal tie exists only when the double holds it exactly: 0.125 is 1/8 and 0.375 is 3/8,
    // so these go to the even digit. 0.15 and -12.345 have no exact double, and the side on which
    // the stored value lies decides: -12.345 is stored slightly further from zero, hence "-12.35".
    const Case cases[] = {
        {"a tie rounds to the even neighbour, down", 0.125, 2, "0.12"},
        {"a tie rounds to the even neighbour, up", 0.375, 2, "0.38"},
        {"a tie at no decimals", 2.5, 0, "2"},
        {"a tie at no decimals, up", 3.5, 0, "4"},
        {"0.15 is no tie: its double lies just below", 0.15, 1, "0.1"},
        {"the exact expansion of 0.1", 0.1, 20, "0.10000000000000000555"},
        {"rounding carries into a new digit", 9.9996, 3, "10.000"},
        {"negative", -12.345, 2, "-12.35"},
        {"a negative that rounds to zero has no sign", -0.004, 2, "0.00"},
        {"negative zero", -0.0, 1, "0.0"},
        {"zero", 0.0, 0, "0"},
        {"a large integer", 1e22, 0, "10000000000000000000000"},
        {"the least subnormal", least, 3, "0.000"},
        {"2^-1074 is below half of the last place", least, 0, "0"},
        {"a negative precision is six places", 1.0 / 3.0, -1, "0.333333"},
        {"text over 512 characters is written in full", most, 300, "1.7976931348623157e+308"},
        {"infinity", std::numeric_limits<double>::infinity(), 2, "Infinity"},
        {"NaN", std::numeric_limits<double>::quiet_NaN(), 2, "NaN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(morvel_wall::FixedText(c.value, c.decimals), c.expected);
    }
    // The largest double in full: 309 digits.
    const std::string largest = morvel_wall::FixedText(most, 0);
    // With no decimals there is no point, so the size counts digits alone. The next digit of the
    // exact value after these 17 is a 0, so the prefix equals the digits of the shortest text
    // without any rounding.
    EXPECT_EQ(largest.size(), 309u);
    EXPECT_EQ(largest.substr(0, 17), "17976931348623157");
}

// The standard library's fixed-point text, whatever its length.
std::string LibraryFixed(double value, int decimals) {
    // The error code is not looked at, so the buffer must stay longer than the longest text the
    // test asks for: -1e308 to 511 places takes 1 + 309 + 1 + 511 = 822 characters. Enlarge it
    // before adding more places.
    char buffer[1024];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
}

// This compares ExactFixedDecimal, not FixedText, so none of FixedText's own rules apply: a tiny
// negative must keep its sign as "-0.00", and long text must come out in full. ASSERT ends the
// test at the first difference, which keeps one defect from printing thousands of failures.
TEST(FixedTextTest, SameBytesAsTheStandardLibrary) {
    // Values of drawing and report size, whole-range bit patterns, values
    // one place off a tie, and hundreds of places.
    std::mt19937_64 random(20261219);
    std::uniform_real_distribution<double> drawing(-2000.0, 2000.0);
    std::uniform_int_distribution<int> places(0, 12);
    for (int i = 0; i < 100000; ++i) {
        const double value = drawing(random);
        const int decimals = places(random);
        ASSERT_EQ(morvel_wall::ExactFixedDecimal(value, decimals), LibraryFixed(value, decimals))
            << value << " to " << decimals;
    }
    for (int i = 0; i < 20000; ++i) {
        // Random bits spread the values evenly over the exponents, which a uniform range cannot
        // do, so very large and very small magnitudes are as common as ordinary ones. The patterns
        // that are infinity or NaN have no fixed-point digits and are skipped.
        const std::uint64_t bits = random();
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value)) continue;
        const int decimals = static_cast<int>(random() % 40);
        ASSERT_EQ(morvel_wall::ExactFixedDecimal(value, decimals), LibraryFixed(value, decimals))
            << value << " to " << decimals;
    }
    for (int i = 0; i < 20000; ++i) {
        const int decimals = static_cast<int>(random() % 4);
        // This gives k + 0.5 units of the last place. At one place, k = 2 gives 0.25, an exact
        // tie, and k = 1 gives 0.15, which the double only approximates. The results are positive
        // and at most 199999.5, so stepping towards 0 and towards 1e9 reaches the neighbour on
        // each side.
        const double tie =
            (static_cast<double>(random() % 200000) + 0.5) / std::pow(10.0, decimals);
        for (const double value : {tie, std::nextafter(tie, 0.0), std::nextafter(tie, 1e9)}) {
            ASSERT_EQ(morvel_wall::ExactFixedDecimal(value, decimals),
                      LibraryFixed(value, decimals))
                << value << " to " << decimals;
        }
    }
    // 0.5 to 509, 510 and 511 places is 511, 512 and 513 characters long, so the exact text is
    // checked on both sides of FixedText's limit and must not be cut there.
    for (const int decimals : {199, 200, 201, 509, 510, 511}) {
        for (const double value : {1e10, 1e308, -1e308, 5e-324, 0.5}) {
            ASSERT_EQ(morvel_wall::ExactFixedDecimal(value, decimals),
                      LibraryFixed(value, decimals))
                << value << " to " << decimals;
        }
    }
}

}  // namespace

namespace {

// Without a format, to_chars picks the shorter of plain and scientific notation, and plain when
// they are equally long: 100000 becomes "1e+05", while 1.25e-4 stays "0.000125" because "1.25e-04"
// also has eight characters. The longest result is 24 characters, well within the buffer.
std::string LibraryShortestText(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

TEST(ShortestDoubleTextTest, SameBytesAsTheStandardLibrary) {
    const double least = std::numeric_limits<double>::denorm_min();
    const double most = std::numeric_limits<double>::max();
    // For a floating type min() is the smallest positive normal value, not the most negative one.
    // Its neighbour towards zero, used below, is the largest subnormal.
    const double normal = std::numeric_limits<double>::min();
    // Hand-picked: the notation's switch points, whole numbers beyond 2^53
    // written in full, powers of two (a narrower gap below), the range's ends.
    for (const double value : {0.0,
                               -0.0,
                               1.0,
                               -1.0,
                               0.1,
                               0.3,
                               1.0 / 3.0,
                               2.0 / 3.0,
                               1e-5,
                               1.5e-5,
                               1e-4,
                               1.25e-4,
                               1e21,
                               1e22,
                               1e23,
                               123456.0,
                               1234567.0,
                               12345678.0,
                               100000.0,
                               1000000.0,
                               9007199254740992.0,
                               9007199254740993.0,
                               18014398509481984.0,
                               1152921504606846976.0,
                               5e-324,
                               least,
                               most,
                               -most,
                               normal,
                               std::nextafter(normal, 0.0),
                               2.0,
                               4.0,
                               1024.0,
                               0.5,
                               0.25,
                               9.5367431640625e-07,
                               5.0e-310,
                               1.7976931348623157e308,
                               2.2250738585072014e-308,
                               299792458.0,
                               6.02214076e23}) {
        EXPECT_EQ(morvel_wall::ExactShortestDecimal(value), LibraryShortestText(value)) << value;
    }
    std::mt19937_64 random(1219);
    std::uniform_real_distribution<double> report(-5000.0, 5000.0);
    for (int i = 0; i < 50000; ++i) {
        const double value = report(random);
        ASSERT_EQ(morvel_wall::ExactShortestDecimal(value), LibraryShortestText(value)) << value;
        // Values of few digits, as entered, and their neighbours.
        const double entered = std::round(value * 100.0) / 100.0;
        // The entered value needs at most two decimals, but a double one step away can need 17
        // digits: 0.3 is followed by 0.30000000000000004. Text that is too short would read back
        // as the wrong one of the two.
        for (const double v :
             {entered, std::nextafter(entered, 0.0), std::nextafter(entered, 1e9)}) {
            ASSERT_EQ(morvel_wall::ExactShortestDecimal(v), LibraryShortestText(v)) << v;
        }
    }
    for (int i = 0; i < 100000; ++i) {
        const std::uint64_t bits = random();
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value)) continue;
        ASSERT_EQ(morvel_wall::ExactShortestDecimal(value), LibraryShortestText(value)) << value;
    }
    // Every power of two, and whole numbers around 2^53 .. 10^22.
    for (int e = -1074; e <= 1023; ++e) {
        // The exponents cover every power of two a double can hold, subnormals included; one lower
        // would round to zero and one higher would overflow.
        const double value = std::ldexp(1.0, e);
        ASSERT_EQ(morvel_wall::ExactShortestDecimal(value), LibraryShortestText(value)) << value;
    }
    for (int i = 0; i < 20000; ++i) {
        // The shift leaves 53 bits, which convert to a double exactly. Scaling by 2 to 2^20 then
        // gives even whole numbers below 2^73, about 9.4e21, without rounding.
        const double value =
            std::ldexp(static_cast<double>(random() >> 11), 1 + static_cast<int>(random() % 20));
        ASSERT_EQ(morvel_wall::ExactShortestDecimal(value), LibraryShortestText(value)) << value;
    }
}

}  // namespace

namespace {

// The sheet's figure with its places found by the standard library's
// scientific to_chars, which rounds the exact value to four digits.
std::string LibrarySheetFigure(double value) {
    char buffer[64];
    // Three decimals in scientific form are four significant digits, and the exponent is read
    // after rounding, so a carry is already in it: 9.9996 gives "1.000e+01" and exponent 1, not 0.
    const auto scientific =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 3);
    const std::string text(buffer, scientific.ptr);
    const std::size_t e = text.find('e');
    int exponent = 0;
    // from_chars accepts a minus sign but not a plus, so "e+01" is read from the digit and "e-02"
    // from its sign.
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                    exponent);
    // 129.39984 has exponent 2 and gets one place, "129.4". 12345.6 would get -1 and is held at 0,
    // so whole digits are never rounded away: "12346". 0.00012345 would get 7 and is held at 6,
    // which leaves only "0.000123".
    int decimals = 3 - exponent;
    if (decimals < 0) decimals = 0;
    if (decimals > 6) decimals = 6;
    std::string fixed = LibraryFixedText(value, decimals);
    // Zeros are stripped only behind a point; otherwise "1000000" would shrink to "1". "10.00"
    // becomes "10." and then loses the point as well.
    if (fixed.find('.') != std::string::npos) {
        fixed.erase(fixed.find_last_not_of('0') + 1);
        if (fixed.back() == '.') fixed.pop_back();
    }
    if (fixed == "-0") fixed = "0";
    return fixed;
}

TEST(SheetFigureTest, SameBytesAsWithTheStandardLibrarysRounding) {
    // Carries into a new digit at every place count, ties, and neighbours.
    for (const double value :
         {9.9996,    9.99949999, 9.9995,      99.995,   999.95,  0.99995, 0.099995,
          0.0099995, 0.00099995, 0.000099995, 1e-17,    3e-17,   0.0,     -0.0,
          -9.9996,   129.39984,  1.5,         0.333333, 12345.6, 1e300,   5e-324}) {
        // The upper target must lie above every value in the list: with 1e9 as target, 1e300 would
        // step down twice and its upper neighbour would go untested.
        for (const double v : {value, std::nextafter(value, 0.0), std::nextafter(value, 1e308)}) {
            EXPECT_EQ(morvel_wall::SheetFigure(v), LibrarySheetFigure(v)) << v;
        }
    }
    std::mt19937_64 random(4);
    std::uniform_real_distribution<double> digits(1.0, 10.0);
    for (int i = 0; i < 50000; ++i) {
        // The powers run from -6 to 5, so both limits on the number of places are crossed. The
        // remainder is cast to int before 6 is taken off, since the unsigned subtraction would
        // wrap.
        const double value = digits(random) * std::pow(10.0, static_cast<int>(random() % 12) - 6);
        ASSERT_EQ(morvel_wall::SheetFigure(value), LibrarySheetFigure(value)) << value;
        // Four digits and a half: the ties and their neighbours.
        const double tie = (std::round(value * 1e4) + 0.5) / 1e4;
        // For example 0.51234 gives 0.51235, halfway between 0.5123 and 0.5124 as written.
        for (const double v : {tie, std::nextafter(tie, 0.0), std::nextafter(tie, 1e9)}) {
            ASSERT_EQ(morvel_wall::SheetFigure(v), LibrarySheetFigure(v)) << v;
        }
    }
}

}  // namespace
