// The --svg drawing: the wall section to scale with the backfill, the virtual
// back face, the tension cracks, the critical outer and inner slip planes and
// the thrust on the virtual back face; beside it, the horizontal thrust of the
// critical inner wedge against the outer slip angle, its maximum marked.
#ifndef MORVEL_WALL_SVG_DRAWING_HPP
#define MORVEL_WALL_SVG_DRAWING_HPP

#include "earth_pressure/wall_analysis.hpp"
#include "description/wall_input.hpp"

#include <string>

namespace morvel_wall {

std::string SvgDrawing(const WallInput& input, const WallAnalysis& analysis);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_SVG_DRAWING_HPP
