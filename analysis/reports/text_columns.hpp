// Columns of the plain-text reports: figures that fit their column and text
// padded to a width counted in characters as shown (the degree sign and
// superscripts are two bytes in UTF-8 but one column).
#ifndef MORVEL_WALL_TEXT_COLUMNS_HPP
#define MORVEL_WALL_TEXT_COLUMNS_HPP

#include <cstddef>
#include <string>

namespace morvel_wall {

// A figure for a column of the given width: fixed-point when it fits with a
// space to spare, otherwise exponent form, so that columns never run into
// each other whatever the size of an accepted value.
std::string Fit(double value, int decimals, std::size_t width);

// The text followed (Pad) or preceded (Right) by spaces up to width.
std::string Pad(const std::string& text, std::size_t width);
std::string Right(const std::string& text, std::size_t width);

// text broken at spaces into lines of at most width characters as shown
// (a word longer than that stands alone), the first line after `first`, the
// others after `next`; each line ends with a line feed.
std::string Wrapped(const std::string& text, std::size_t width, const std::string& first,
                    const std::string& next);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_TEXT_COLUMNS_HPP
