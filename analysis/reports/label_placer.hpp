// Keeps the drawing's text apart: every text written is recorded as the box
// it covers (svg_text_extent.hpp), and a label that may move is slid from
// where it belongs along its preferred direction, a few pixels at a time,
// until its box is free of every box placed before it and inside its area;
// failing that, at the nearest free place along any of eight directions. Text that must stay
// where it is (table cells, tick labels, the legend) is recorded as it is
// and written before the labels that yield to it.
#ifndef MORVEL_WALL_LABEL_PLACER_HPP
#define MORVEL_WALL_LABEL_PLACER_HPP

#include "reports/svg_text_extent.hpp"

#include <vector>

namespace morvel_wall {

struct LabelDirection {
    double dx, dy;  // a unit step, SVG user units (y downward)
};

constexpr LabelDirection kUp{0, -1}, kDown{0, 1}, kLeft{-1, 0}, kRight{1, 0};

struct PlacedLabel {
    double x = 0, y = 0;  // where the text's anchor goes
    bool moved = false;   // away from where it was asked for
    bool free = false;    // clear of every box placed before it, inside its area
};

class LabelPlacer {
public:
    void Record(const TextBox& box) { placed_.push_back(box); }

    // Finds a place for text whose box at (x, y) would be `box`, within
    // `area`, and records it there.
    PlacedLabel Place(double x, double y, const TextBox& box, const TextBox& area,
                      LabelDirection preferred);

    bool IsFree(const TextBox& box) const;

private:
    std::vector<TextBox> placed_;
};

}  // namespace morvel_wall

#endif  // MORVEL_WALL_LABEL_PLACER_HPP
