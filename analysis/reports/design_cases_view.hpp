// The design cases side by side under the drawing's panels: per case
// its kh and surcharge, the thrust PH and its height, each check's value
// and verdict, the members' largest stress ratio and their verdict, the
// case's verdict, and the wall's verdict, the worse. A
// failing figure is red. The section above shows the case the description's
// kh names.
#ifndef MORVEL_WALL_DESIGN_CASES_VIEW_HPP
#define MORVEL_WALL_DESIGN_CASES_VIEW_HPP

#include "description/wall_input.hpp"
#include "earth_pressure/wall_analysis.hpp"
#include "reports/svg_writer.hpp"

namespace morvel_wall {

void DrawDesignCases(SvgWriter& svg, const WallInput& input, const WallAnalysis& analysis);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_DESIGN_CASES_VIEW_HPP
