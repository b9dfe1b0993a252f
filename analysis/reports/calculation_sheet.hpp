// The calculation sheet: the document an engineer signs, one self-contained
// HTML page set for A4 (inline style with print rules, the drawing as inline
// SVG, no script, no external resource). Every printed page carries the
// title block (project, wall, engineer, checker, date, tool version, the
// SHA-256 of the description's bytes, sheet n of m); then the inputs in
// words with symbols and units, each design case with its thrust, its load
// table and Mr/Mo, each check written as formula, numbers put in, result,
// limit and verdict (sliding, overturning, bearing, slab shear, every member
// section in bending and shear), the conventions with their references, the
// warnings and notes, and the drawing. Figures are written to four
// significant digits (SheetFigure); --json holds every value in full. The
// same input gives the same bytes on every platform.
#ifndef MORVEL_WALL_CALCULATION_SHEET_HPP
#define MORVEL_WALL_CALCULATION_SHEET_HPP

#include <string>

#include "description/wall_input.hpp"
#include "earth_pressure/wall_analysis.hpp"

namespace morvel_wall {

// description is the wall description's bytes as read (the digest is theirs).
std::string CalculationSheet(const WallInput& input, const WallAnalysis& analysis,
                             const std::string& description);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_CALCULATION_SHEET_HPP
