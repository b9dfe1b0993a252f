// Text forms of floats for the outputs of morvel-wall.
#ifndef MORVEL_WALL_FLOAT_TEXT_HPP
#define MORVEL_WALL_FLOAT_TEXT_HPP

#include <string>

namespace morvel_wall {

// The shortest decimal that reads back as exactly this float (the nearest
// float to the decimal is the value itself), e.g. 0.1f -> "0.1". Infinities
// and NaN give "Infinity", "-Infinity" and "NaN".
std::string ShortestText(float value);

// The shortest decimal that reads back as exactly this double, for the
// results computed in double precision (the stability checks); non-finite
// values as in ShortestText.
std::string ShortestDoubleText(double value);

// Fixed-point text with the given number of decimals, for the report; "-0.00"
// is printed as "0.00". Non-finite values as in ShortestText.
std::string FixedText(double value, int decimals);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_FLOAT_TEXT_HPP
