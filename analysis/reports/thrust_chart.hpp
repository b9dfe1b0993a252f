// The chart panel of the drawing: the horizontal thrust of the critical inner
// wedge against the outer slip-plane angle, over the scanned outer wedges,
// with its maximum marked and labelled.
#ifndef MORVEL_WALL_THRUST_CHART_HPP
#define MORVEL_WALL_THRUST_CHART_HPP

#include "description/wall_input.hpp"
#include "earth_pressure/wall_analysis.hpp"
#include "reports/svg_writer.hpp"

namespace morvel_wall {

void DrawThrustChart(SvgWriter& svg, const WallInput& input, const WallAnalysis& analysis);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_THRUST_CHART_HPP
