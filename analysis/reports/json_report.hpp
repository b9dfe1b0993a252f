// The --json output: every input and every result of the chain, including
// each wedge of both families and each pressure record of the critical inner
// wedge. Floats are written as the shortest decimal that reads back as the
// same single-precision value, so a reader that rounds each number once to
// float gets every bit back; NaN and infinities, which JSON lacks, are
// written as the strings "NaN", "Infinity" and "-Infinity". The stability
// checks, computed in double precision, are written as the shortest decimal
// that reads back as the same double; a check without a number has null.
#ifndef MORVEL_WALL_JSON_REPORT_HPP
#define MORVEL_WALL_JSON_REPORT_HPP

#include "earth_pressure/wall_analysis.hpp"
#include "description/wall_input.hpp"

#include <string>

namespace morvel_wall {

std::string JsonReport(const WallInput& input, const WallAnalysis& analysis);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_JSON_REPORT_HPP
