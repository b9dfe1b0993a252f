// Where the section lands on the drawing: the world window it shows (section
// frame, metres) and the scale and origin that map it into the panel.
#ifndef MORVEL_WALL_SECTION_CANVAS_HPP
#define MORVEL_WALL_SECTION_CANVAS_HPP

#include "reports/svg_writer.hpp"
#include "section/section_outline.hpp"

namespace morvel_wall {

struct SectionCanvas {
    double minX = 0, maxX = 0, minY = 0, maxY = 0;  // world window, m
    double scale = 1;                               // px per m, the same both ways
    double originX = 0, originY = 0;                // where (minX, minY) lands
    // Screen y of the first line under the section (under the ground
    // pressure diagram when there is one): the labels of the stability
    // checks, then the dimension rows and the scale bar.
    double rowsTop = 0;

    SvgPoint Screen(double x, double y) const {
        return {originX + (x - minX) * scale, originY - (y - minY) * scale};
    }
    SvgPoint Screen(SectionPoint p) const { return Screen(p.x, p.y); }
};

}  // namespace morvel_wall

#endif  // MORVEL_WALL_SECTION_CANVAS_HPP
