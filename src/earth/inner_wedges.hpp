// The inner trial-wedge family: slip planes rising from the heel bottom
// towards the wall, between the virtual back face and the stem.
#ifndef MORVEL_EARTH_INNER_WEDGES_HPP
#define MORVEL_EARTH_INNER_WEDGES_HPP

#include "MorvelDLL.h"
#include "earth/wedge_frame.hpp"

#include <cstdint>

namespace morvel {

// Writes records 0 .. count-1 (nothing for count <= 0): Angle
// (j * OneDegree) + innerFrom, then Run, SlipLength and Weight. Every slip
// plane flatter than the line to the point CrackDepth below the stem top
// meets the stem; for each of them, right after its record, the stem thrust
// search runs on the stem part above the meeting point and its result
// overwrites info.StemThrust. No other field of info is touched.
void ComputeInnerWedges(const WallRecord& wall, const WedgeFrame& frame, float innerFrom,
                        std::int16_t count, WedgeRecord* wedges, InnerWedgeInfo& info);

}  // namespace morvel

#endif  // MORVEL_EARTH_INNER_WEDGES_HPP
