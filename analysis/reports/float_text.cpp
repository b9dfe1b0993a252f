#include "reports/float_text.hpp"

#include <charconv>
#include <cmath>
#include <system_error>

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
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string FixedText(double value, int decimals) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    // The exact decimal expansion rounded to that many places, as printf's
    // "%.*f" writes it, without printf's cost (the drawing writes thousands).
    char buffer[512];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    // Only a magnitude near double's limit with hundreds of places overflows
    // the buffer; it is written in full instead.
    if (result.ec != std::errc()) return ShortestDoubleText(value);
    std::string text(buffer, result.ptr);
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

std::string SheetFigure(double value) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    constexpr int kSignificant = 4;
    constexpr int kMostDecimals = 6;
    // The decimal exponent of the value rounded to four significant digits
    // (9.9996 rounds to 1.000e+01): scientific to_chars rounds the exact
    // binary value once, with no platform maths.
    char buffer[64];
    const auto scientific = std::to_chars(buffer, buffer + sizeof buffer, value,
                                          std::chars_format::scientific, kSignificant - 1);
    const std::string text(buffer, scientific.ptr);
    const std::size_t e = text.find('e');
    int exponent = 0;
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                    exponent);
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
