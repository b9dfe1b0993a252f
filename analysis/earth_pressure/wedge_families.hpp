// Both wedge families of a wall and the stem thrust of each inner wedge whose
// slip plane meets the stem.
//
// KusabiWeight runs the stem trial-wedge search for every inner wedge that
// meets the stem, but keeps only the last result in the InnerWedgeInfo. The
// analysis needs each wedge's own thrust (Kaidoatu takes it as a load), so it
// asks the library for the inner wedges one at a time: a call with count 1 on
// a copy of the BackShape whose first inner angle is wedge j's Angle computes
// wedge j, its stem search and nothing else of the inner family. Each stem
// search then runs once per wall.
#ifndef MORVEL_WALL_WEDGE_FAMILIES_HPP
#define MORVEL_WALL_WEDGE_FAMILIES_HPP

#include "description/wall_input.hpp"
#include "earth_pressure/wall_analysis.hpp"

#include "MorvelDLL.h"

#include <cstdint>

namespace morvel_wall {

// Inner wedge j of KusabiWeight's family for this wall: its angle formed as
// the library forms it, (j × OneDegree) + InnerFrom in single precision.
float InnerWedgeAngle(const WallAnalysis& analysis, int32_t j);

// Given the BackShape, the count and the stem meeting angle: fills
// outerWedges and innerWedges (count records each, the bits of one
// KusabiWeight call with that count), innerMeetsStem and innerStemThrust
// (for each scanned inner wedge that meets the stem its own thrust, 0 for the
// others).
//
// With ScanExtent::CriticalPairOnly the scanned inner wedges are the host's
// own (provisional_inner_wedges.hpp), marked in innerProvisional, and the
// library is asked for one only when the pair scan asks for its row
// (ConfirmInnerWedge).
void FormWedgeFamilies(const WallInput& input, WallAnalysis& analysis,
                       ScanExtent extent = ScanExtent::EveryRow);

// Replaces a provisional inner wedge j by the library's record and stem
// thrust. False when the two differ in any bit (counted in
// provisionalDisagreements): the choices made on the host's values are then
// void. True, and nothing asked, for a wedge that is already the library's.
bool ConfirmInnerWedge(const WallInput& input, WallAnalysis& analysis, int32_t j);

// Every inner wedge the library's.
void ConfirmEveryInnerWedge(const WallInput& input, WallAnalysis& analysis);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_WEDGE_FAMILIES_HPP
