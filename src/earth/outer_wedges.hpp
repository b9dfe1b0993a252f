// The outer trial-wedge family: slip planes rising from the heel bottom away
// from the wall, behind the virtual back face.
#ifndef MORVEL_EARTH_OUTER_WEDGES_HPP
#define MORVEL_EARTH_OUTER_WEDGES_HPP

#include "MorvelDLL.h"
#include "earth/wedge_frame.hpp"

#include <cstdint>

namespace morvel {

// Writes records 0 .. count-1 (nothing for count <= 0): Angle
// (i * OneDegree) + outerFrom, then Run, SlipLength and Weight. The outer
// family always carries the wall's Surcharge, whatever SurchargeOn holds.
void ComputeOuterWedges(const WallRecord& wall, const WedgeFrame& frame, float outerFrom,
                        std::int16_t count, WedgeRecord* wedges);

}  // namespace morvel

#endif  // MORVEL_EARTH_OUTER_WEDGES_HPP
