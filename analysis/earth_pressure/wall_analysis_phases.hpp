// AnalyseWall in its three phases, for programs that time or check one
// phase against another way of doing it (the benchmark's baseline):
//
//   AnalyseWedgeFamilies(input, a, error) &&
//   (FormInnerStemThrusts(input, a), true) &&     // inner_stem_thrusts.hpp
//   AnalyseCriticalPair(input, a, error)
//
// is AnalyseWall exactly. Doors call AnalyseWall.
#ifndef MORVEL_WALL_WALL_ANALYSIS_PHASES_HPP
#define MORVEL_WALL_WALL_ANALYSIS_PHASES_HPP

#include "description/wall_input.hpp"
#include "earth_pressure/wall_analysis.hpp"

#include <string>

namespace morvel_wall {

// Starts a fresh analysis: the backfill geometry, both trial ranges, the
// count, both wedge families, the stem meeting angle, the scanned parts of
// the families and which scanned inner wedges meet the stem. Returns false,
// with a message, when a trial range cannot be scanned.
bool AnalyseWedgeFamilies(const WallInput& input, WallAnalysis& analysis, std::string& error);

// Given the inner stem thrusts: every scanned inner wedge against the
// scanned outer wedges, the critical pair, the notes, the member sections
// and their factors, the check that every reported value is finite, and the
// design warnings. Returns false, with a message, when a result is not finite.
bool AnalyseCriticalPair(const WallInput& input, WallAnalysis& analysis, std::string& error);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_WALL_ANALYSIS_PHASES_HPP
