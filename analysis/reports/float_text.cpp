#include "reports/float_text.hpp"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>

#include "description/decimal_text.hpp"

namespace morvel_wall {
namespace {

const char* NonFiniteText(double value) {
    if (std::isnan(value)) return "NaN";
    return value > 0 ? "Infinity" : "-Infinity";
}

}  // namespace

std::string ShortestText(float value) {
    if (!std::isfinite(value)) return NonFiniteText(static_cast<double>(value));
    // to_chars without a format gives the shortest representation that
    // round-trips through from_chars<float>.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string ShortestDoubleText(double value) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    return ShortestDecimal(value);
}

std::string FixedText(double value, int decimals) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    if (decimals < 0) decimals = 6;  // as printf takes a negative precision
    // Longer text than this (a magnitude near double's limit with hundreds of
    // places) is written in full instead.
    constexpr std::size_t kLongestText = 512;
    if (static_cast<std::size_t>(decimals) + 2 > kLongestText) return ShortestDoubleText(value);
    std::string text = FixedDecimal(value, decimals);
    if (text.size() > kLongestText) return ShortestDoubleText(value);
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

std::string SheetFigure(double value) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    constexpr int kSignificant = 4;
    constexpr int kMostDecimals = 6;
    // The decimal exponent of the value rounded to four significant digits
    // (9.9996 rounds to 10.00): the exact value's exponent, one more where
    // the rounding carries into a new digit, which matters only while the
    // places are between one and the most. Exact integer arithmetic, with no
    // platform maths.
    int exponent = value == 0 ? 0 : DecimalExponent(value);
    const int places = kSignificant - 1 - exponent;
    if (places >= 1 && places <= kMostDecimals) {
        // The next power of ten written with those places: "10.00", "0.10000".
        std::string power;
        if (exponent >= -1) {
            power = "1" + std::string(static_cast<std::size_t>(exponent + 1), '0') + "." +
                    std::string(static_cast<std::size_t>(places), '0');
        } else {
            power = "0." + std::string(static_cast<std::size_t>(-exponent - 2), '0') + "1" +
                    std::string(static_cast<std::size_t>(places + exponent + 1), '0');
        }
        if (FixedDecimal(std::fabs(value), places) == power) ++exponent;
    }
    int decimals = kSignificant - 1 - exponent;
    if (decimals < 0) decimals = 0;
    if (decimals > kMostDecimals) decimals = kMostDecimals;
    std::string fixed = FixedText(value, decimals);
    if (fixed.find('.') != std::string::npos) {
        fixed.erase(fixed.find_last_not_of('0') + 1);
        if (fixed.back() == '.') fixed.pop_back();
    }
    if (fixed == "-0") fixed = "0";
    return fixed;
}

}  // namespace morvel_wall
