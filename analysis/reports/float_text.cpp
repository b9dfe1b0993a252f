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

}  // namespace morvel_wall
