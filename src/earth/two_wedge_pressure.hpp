// Two-wedge earth pressure: one inner trial wedge against every outer trial
// wedge, and the outer wedge that gives the largest horizontal thrust.
#ifndef MORVEL_EARTH_TWO_WEDGE_PRESSURE_HPP
#define MORVEL_EARTH_TWO_WEDGE_PRESSURE_HPP

#include "MorvelDLL.h"

#include <cstdint>

namespace morvel {

// Clears pressures[0 .. count-1], copies the inner wedge's Angle, Run,
// SlipLength and Weight into info (StemThrust is read, never written), then
// fills one record per outer wedge in ascending order until the first outer
// Angle equal to 0 (either sign). Returns the index of the first wedge whose
// HorizontalThrust is strictly greater than every earlier one and than
// startingMaximum, 0 when there is none. A count of 0 or less clears and
// processes nothing; info still receives the four fields.
std::int16_t ComputeTwoWedgePressure(const WallRecord& wall, const WedgeRecord* outerWedges,
                                     const WedgeRecord& innerWedge, std::int16_t count,
                                     float startingMaximum, PressureRecord* pressures,
                                     InnerWedgeInfo& info);

}  // namespace morvel

#endif  // MORVEL_EARTH_TWO_WEDGE_PRESSURE_HPP
