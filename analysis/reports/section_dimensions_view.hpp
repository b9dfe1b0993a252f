// The section's dimensions, as engineering dimension lines with extension
// lines and slashed ends, values in m: under the footing the toe length, the
// stem base thickness and the heel length in one chain and the footing width
// B below it; left of the toe the wall height H and the footing thickness at
// the toe end (and at the heel end where it differs); the stem's top
// thickness above its top; and a one-metre scale bar.
#ifndef MORVEL_WALL_SECTION_DIMENSIONS_VIEW_HPP
#define MORVEL_WALL_SECTION_DIMENSIONS_VIEW_HPP

#include "description/wall_input.hpp"
#include "reports/section_canvas.hpp"
#include "reports/svg_writer.hpp"
#include "section/section_outline.hpp"

namespace morvel_wall {

void DrawSectionDimensions(SvgWriter& svg, const SectionCanvas& canvas,
                           const SectionOutline& section, const WallInput& input);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_SECTION_DIMENSIONS_VIEW_HPP
