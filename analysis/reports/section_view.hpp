// The section panel of the drawing: the wall to scale on its foundation with
// the backfill, the ground surface, the virtual back face and the crest, the
// critical wedge pair over it, the wall height and a one-metre scale bar.
// Every outline comes from the section outline (section/section_outline.hpp).
#ifndef MORVEL_WALL_SECTION_VIEW_HPP
#define MORVEL_WALL_SECTION_VIEW_HPP

#include "description/wall_input.hpp"
#include "earth_pressure/wall_analysis.hpp"
#include "reports/svg_writer.hpp"

namespace morvel_wall {

void DrawSectionView(SvgWriter& svg, const WallInput& input, const WallAnalysis& analysis);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_SECTION_VIEW_HPP
