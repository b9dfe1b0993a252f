// The tension bars of each member drawn in the section, as a line at its
// cover from the tension face (the cover is the face to the bars' centroid,
// as the effective depth d = t − c takes it): the stem's along its back face
// from the top down into the footing to the level of the toe's bars, the
// toe's along the footing underside from the toe end to under the stem's
// back face, the heel's under the footing top from the heel end to under
// the stem's front face. Each set is labelled with its bar (the nominal
// diameter of the bar table's area, ⌀ = √(4A/π)), pitch and cover in mm
// (the scale bar's note says so).
#ifndef MORVEL_WALL_REINFORCEMENT_VIEW_HPP
#define MORVEL_WALL_REINFORCEMENT_VIEW_HPP

#include "description/wall_input.hpp"
#include "reports/section_canvas.hpp"
#include "reports/svg_writer.hpp"
#include "section/section_outline.hpp"

#include <string>

namespace morvel_wall {

// "⌀22.2 @ 125, c = 90" (mm), or empty when the bar's row or figures are not
// usable numbers.
std::string BarSetText(const WallInput& input, int barNo, float pitch, float cover);

void DrawReinforcement(SvgWriter& svg, const SectionCanvas& canvas, const SectionOutline& section,
                       const WallInput& input);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_REINFORCEMENT_VIEW_HPP
