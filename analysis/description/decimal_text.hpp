// Decimal text of a double, byte for byte as the standard library's to_chars
// writes it. to_chars carries over 100 KB of tables of powers of ten, too
// much for the web page's module, so the WebAssembly build writes the same
// bytes with exact integer arithmetic (MORVEL_WALL_EXACT_DECIMAL_TEXT,
// analysis/CMakeLists.txt); the other builds keep to_chars, which is faster
// there, and their tests compare the two.
#ifndef MORVEL_WALL_DECIMAL_TEXT_HPP
#define MORVEL_WALL_DECIMAL_TEXT_HPP

#include <string>

namespace morvel_wall {

// The shortest decimal that reads back as exactly this finite double, in
// fixed or exponent notation, whichever is shorter (fixed on a tie), as
// to_chars(value) writes it: "0.1", "1e+22", "-0".
std::string ShortestDecimal(double value);

// The exact value of this finite double rounded to `decimals` places, a tie
// to the even neighbour, as to_chars(value, fixed, decimals) and printf's
// "%.*f" write it ("-0.00" stays). decimals from 0 to 510.
std::string FixedDecimal(double value, int decimals);

// The same two from exact integer arithmetic, in every build.
std::string ExactShortestDecimal(double value);
std::string ExactFixedDecimal(double value, int decimals);

// floor(log10(|value|)) of the exact value of this finite, non-zero double:
// 2 for 999.99, -1 for 0.1 (whose double lies just above a tenth).
int DecimalExponent(double value);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_DECIMAL_TEXT_HPP
