#include "description/decimal_number.hpp"

#include <cmath>
#include <system_error>

#include <fast_float/fast_float.h>

namespace morvel_wall {
namespace {

// fast_float rounds to nearest, ties to even, and gives an overflow as
// infinity and an underflow as a signed zero without an error code.
template <typename T>
bool ParseDecimal(const std::string& text, T& value) {
    const char* first = text.data();
    const char* last = first + text.size();
    T parsed = 0;
    const auto result = fast_float::from_chars(first, last, parsed);
    if (result.ec != std::errc() || result.ptr != last || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

}  // namespace

bool DecimalToFloat(const std::string& text, float& value) { return ParseDecimal(text, value); }

bool DecimalToDouble(const std::string& text, double& value) { return ParseDecimal(text, value); }

}  // namespace morvel_wall
