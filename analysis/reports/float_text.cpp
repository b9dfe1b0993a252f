#include "reports/float_text.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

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
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

}  // namespace morvel_wall
