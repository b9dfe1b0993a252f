// The default output of morvel-wall: a plain-text report an engineer can
// read and check by hand, with the unit on every figure. Figures are
// rounded for reading; --json gives every value exactly.
#ifndef MORVEL_WALL_TEXT_REPORT_HPP
#define MORVEL_WALL_TEXT_REPORT_HPP

#include "earth_pressure/wall_analysis.hpp"
#include "description/wall_input.hpp"

#include <string>

namespace morvel_wall {

// source names the input in the heading (a file name, or the bundled example).
std::string TextReport(const WallInput& input, const WallAnalysis& analysis,
                       const std::string& source);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_TEXT_REPORT_HPP
