// The box a line of drawing text covers, estimated from its font size and
// the characters it shows, without a font at hand: every character taken as
// wide as a typical digit or lower-case letter of a sans-serif face (0.62 of
// the size, a little over DejaVu Sans's), the ascent 0.8 of the size above
// the baseline and the descent 0.25 below, and the white halo (stroke 3)
// around it. The label placer keeps these boxes apart, and the drawing's
// test measures the SVG output with the same estimate.
#ifndef MORVEL_WALL_SVG_TEXT_EXTENT_HPP
#define MORVEL_WALL_SVG_TEXT_EXTENT_HPP

#include <cstddef>
#include <string>

namespace morvel_wall {

struct TextBox {
    double left = 0, top = 0, right = 0, bottom = 0;  // SVG user units, y downward

    bool Overlaps(const TextBox& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    bool Inside(const TextBox& o) const {
        return left >= o.left && right <= o.right && top >= o.top && bottom <= o.bottom;
    }
};

enum class TextAnchor { Start, Middle, End };

// "start", "middle", "end" to the anchor; anything else is "start", as SVG
// takes it.
TextAnchor AnchorOf(const std::string& name);

// Characters as shown: UTF-8 continuation bytes do not count.
std::size_t ShownLength(const std::string& text);

double TextWidth(const std::string& text, double size);

// Text set at (x, y), its baseline there, anchored as given; upright text is
// turned a quarter anticlockwise about (x, y) and centred there.
TextBox TextExtent(double x, double y, const std::string& text, TextAnchor anchor, double size,
                   bool upright = false);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_SVG_TEXT_EXTENT_HPP
