// The stem's bending moment against depth, in a small panel under the thrust
// chart: M at the wall top (nothing above it, so 0), at 3/4, 1/2 and 1/4 of
// the stem's height above its base and at the base, as the member checks
// computed them, in every design case, each section's M labelled; a section
// that fails its check is marked red. Drawn only when the members were
// checked (ConcreteAllowableStress and SteelAllowableStress given).
#ifndef MORVEL_WALL_STEM_MOMENT_VIEW_HPP
#define MORVEL_WALL_STEM_MOMENT_VIEW_HPP

#include "description/wall_input.hpp"
#include "earth_pressure/wall_analysis.hpp"
#include "reports/svg_writer.hpp"

namespace morvel_wall {

// Some case checked its stem in bending.
bool HasStemMoments(const WallAnalysis& analysis);

void DrawStemMoments(SvgWriter& svg, const WallInput& input, const WallAnalysis& analysis);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_STEM_MOMENT_VIEW_HPP
