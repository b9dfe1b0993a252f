// The text report's sections on the stability of the wall on its footing and
// the shear of the footing slabs, laid out as a calculation sheet: the loads
// in a table (force, lever arm, moment), each check with its value, limit and
// verdict, the bearing pressures, the conventions the results rest on, and
// one verdict for the wall.
#ifndef MORVEL_WALL_STABILITY_REPORT_HPP
#define MORVEL_WALL_STABILITY_REPORT_HPP

#include <string>

#include "description/wall_input.hpp"
#include "stability/stability_analysis.hpp"

namespace morvel_wall {

// Both sections and the verdict, separated by blank lines; without a Stability object a
// short section that says how to ask for the checks.
std::string StabilityReportText(const WallInput& input, const StabilityAnalysis& stability);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_STABILITY_REPORT_HPP
