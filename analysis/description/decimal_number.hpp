// The decimal text of a JSON number as the nearest float or double, rounded
// once and correctly, the same on every platform: the C++ library's
// from_chars for floating point is missing from some targets (WebAssembly's
// libc++ among them) and strtod follows the C locale a host may have changed,
// so both come from one well-kept parser (fast_float) everywhere.
#ifndef MORVEL_WALL_DECIMAL_NUMBER_HPP
#define MORVEL_WALL_DECIMAL_NUMBER_HPP

#include <string>

namespace morvel_wall {

// The nearest float to the whole text. Returns false when the text is not a
// decimal number or its nearest float is infinite; a magnitude below half the
// smallest subnormal rounds to a zero of its sign.
bool DecimalToFloat(const std::string& text, float& value);

// The same for double.
bool DecimalToDouble(const std::string& text, double& value);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_DECIMAL_NUMBER_HPP
