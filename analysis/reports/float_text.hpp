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

// A figure as an engineer writes it on a calculation sheet: four
// significant digits, trailing zeros after the point dropped (129.39984 ->
// "129.4", 1.5 -> "1.5", 0.333333 -> "0.3333"), every digit before the point
// kept (12345.6 -> "12346"), and at most six decimals, so that a rounding
// residue such as 3e-17 prints as "0" rather than as a figure. "-0" is "0".
// The whole value stays in --json. Non-finite values as in ShortestText.
std::string SheetFigure(double value);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_FLOAT_TEXT_HPP
