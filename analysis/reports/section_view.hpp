// The section panel of the drawing: the wall to scale on its foundation with
// the backfill, the ground surface, the virtual back face and the crest, the
// bars of each member, the critical wedge pair over it, the surcharge and the
// parts of PH, the stability checks and what fails, the dimensions and a
// one-metre scale bar. Every outline comes from the section outline
// (section/section_outline.hpp); each figure is drawn by its own view.
#ifndef MORVEL_WALL_SECTION_VIEW_HPP
#define MORVEL_WALL_SECTION_VIEW_HPP

#include "description/wall_input.hpp"
#include "earth_pressure/wall_analysis.hpp"
#include "reports/svg_writer.hpp"

namespace morvel_wall {

void DrawSectionView(SvgWriter& svg, const WallInput& input, const WallAnalysis& analysis);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_SECTION_VIEW_HPP
