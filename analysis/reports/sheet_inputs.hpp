// The calculation sheet's inputs: every field of the wall description in
// words, with its symbol, value and unit, from the field table (its labels,
// symbols and units), in the table's order; the bar table; and the values of
// the Stability object with its defaults filled in.
#ifndef MORVEL_WALL_SHEET_INPUTS_HPP
#define MORVEL_WALL_SHEET_INPUTS_HPP

#include <vector>

#include "description/wall_input.hpp"
#include "earth_pressure/wall_analysis.hpp"
#include "reports/sheet_pages.hpp"

namespace morvel_wall {

std::vector<SheetBlock> SheetInputs(const WallInput& input, const WallAnalysis& analysis);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_SHEET_INPUTS_HPP
