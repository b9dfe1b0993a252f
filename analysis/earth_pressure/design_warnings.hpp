// Warnings for values that the analysis accepts but that lie outside what
// design practice uses. They never stop a run: an engineer exploring a design
// may well try them, and the warning says why the result deserves a second
// look.
#ifndef MORVEL_WALL_DESIGN_WARNINGS_HPP
#define MORVEL_WALL_DESIGN_WARNINGS_HPP

#include <vector>

#include "earth_pressure/wall_analysis.hpp"
#include "description/wall_input.hpp"

namespace morvel_wall {

// The limits behind the warnings.
constexpr float kUsualSeismicCoefficientMax = 0.5f;
constexpr float kUsualFrictionAngleMin = 15.0f;  // degrees
constexpr float kUsualFrictionAngleMax = 50.0f;  // degrees
constexpr float kUsualWallHeightMax = 30.0f;     // m

// The warnings for a finished analysis, in a fixed order. Codes:
//   "high-seismic-coefficient"     SeismicCoefficient above 0.5
//   "unusual-friction-angle"       FrictionAngle outside 15 to 50 degrees
//   "tall-wall"                    WallHeight above 30 m
//   "slope-steeper-than-friction"  a backfill slope steeper than FrictionAngle
//   "wedges-cannot-exist"          scanned wedges with a negative weight or slip
//                                  length, left out of the scan
//   "divisor-rounding-noise"       pairs whose force-balance divisor is rounding
//                                  noise, left out of the scan
//   "negative-reaction"            a negative soil reaction F1 or F2 in the
//                                  critical pair
std::vector<AnalysisWarning> DesignWarnings(const WallInput& input, const WallAnalysis& analysis);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_DESIGN_WARNINGS_HPP
