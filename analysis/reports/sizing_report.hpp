// The reports of a sizing: a text sheet (the objective, each varied dimension
// with its grid and the check that holds it, every check of the sized wall in
// every case) and the same as JSON for the Python package and the page, with
// the sized description inside.
#ifndef MORVEL_WALL_SIZING_REPORT_HPP
#define MORVEL_WALL_SIZING_REPORT_HPP

#include <string>

#include "sizing/size_wall.hpp"

namespace morvel_wall {

// "the least concrete area (stem and footing)", "the least footing width B"
const char* SizingObjectiveWords(SizingObjective objective);

std::string SizingTextReport(const SizingResult& result, const std::string& source);

// {"passes", "objective": {"name", "value", "unit"}, "dimensions": [{"name",
// "unit", "from", "to", "step", "value", "atBound", "neighbour", "governing",
// "neighbourInvalid"}], "checks": [{"case", "check", "verdict", "value",
// "limit"}], "failing", "trials", "description"}; floats as the shortest
// decimals that read back, the description as a string.
std::string SizingJson(const SizingResult& result);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_SIZING_REPORT_HPP
