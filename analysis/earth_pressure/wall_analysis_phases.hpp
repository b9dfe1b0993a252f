// AnalyseWall in its phases, for programs that time or check the wedge
// families against another way of forming them (the benchmark's baseline):
//
//   PrepareWallAnalysis(input, a, error) &&
//   (FormWedgeFamilies(input, a), true) &&     // wedge_families.hpp
//   AnalyseCriticalPair(input, a, error) &&
//   AnalyseDesignCases(input, a, error)        // cases/design_cases.hpp
//
// is AnalyseWall exactly; the first three are the chain of one record.
// Doors call AnalyseWall.
#ifndef MORVEL_WALL_WALL_ANALYSIS_PHASES_HPP
#define MORVEL_WALL_WALL_ANALYSIS_PHASES_HPP

#include "description/wall_input.hpp"
#include "earth_pressure/wall_analysis.hpp"

#include <string>

namespace morvel_wall {

// Starts a fresh analysis: the backfill geometry, both trial ranges, the
// count, the stem meeting angle and how far each family is scanned. Returns
// false, with a message, when a trial range cannot be scanned.
bool PrepareWallAnalysis(const WallInput& input, WallAnalysis& analysis, std::string& error);

// Marks the scanned inner wedges that meet the stem (innerMeetsStem, count
// entries), by the library's own test: an angle equal to the meeting angle,
// or NaN against it, is not flatter.
void MarkWedgesMeetingStem(WallAnalysis& analysis);

// Given both wedge families and the inner stem thrusts: the scan of every
// scanned inner wedge against the scanned outer wedges (innerScan), the
// critical pair and its row's records, and the counts of what the scan left
// out. AnalyseCriticalPair's first step. With ScanExtent::CriticalPairOnly
// only the critical pair (wall_analysis.hpp).
void ScanWedgePairs(const WallInput& input, WallAnalysis& analysis,
                    ScanExtent extent = ScanExtent::EveryRow);

// Given both wedge families and the inner stem thrusts: every scanned inner
// wedge against the scanned outer wedges, the critical pair, the notes, the
// member sections and their factors, the check that every reported value is
// finite, and the design warnings. Returns false, with a message, when a
// result is not finite. The design cases are not made here.
bool AnalyseCriticalPair(const WallInput& input, WallAnalysis& analysis, std::string& error,
                         ScanExtent extent = ScanExtent::EveryRow);

// The refusal of a wall whose scan left no pair of trial wedges (every wedge
// or pair excluded): the counts, and the fields that move the cause, quoted
// as the reader quotes field names so that a form can place the message.
std::string NoPairLeftMessage(const WallAnalysis& analysis);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_WALL_ANALYSIS_PHASES_HPP
