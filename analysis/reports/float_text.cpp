#include "reports/float_text.hpp"

#include "description/decimal_text.hpp"

#include <charconv>
#include <cmath>
#include <cstddef>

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

}  // namespace morvel_wall
