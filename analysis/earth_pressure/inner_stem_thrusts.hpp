// The stem thrust of each inner wedge whose slip plane meets the stem.
//
// KusabiWeight runs the stem trial-wedge search for every inner wedge that
// meets the stem, but keeps only the last result in the InnerWedgeInfo. The
// analysis needs each wedge's own thrust (Kaidoatu takes it as a load), so it
// asks the library for one wedge at a time: a call with count 1 on a copy of
// the BackShape whose first inner angle is that wedge's Angle computes that
// wedge, its stem search and nothing else of the inner family.
#ifndef MORVEL_WALL_INNER_STEM_THRUSTS_HPP
#define MORVEL_WALL_INNER_STEM_THRUSTS_HPP

#include "description/wall_input.hpp"
#include "earth_pressure/wall_analysis.hpp"

#include "MorvelDLL.h"

#include <cstdint>

namespace morvel_wall {

// The StemThrust that KusabiWeight stores for the inner wedge at innerAngle
// (an Angle it wrote for this wall, slope flag and shape): the same bits as
// the last StemThrust of a call whose inner family ends on that wedge. 0 when
// the library does not count that wedge as meeting the stem.
float OwnStemThrust(const WallRecord& wall, int32_t slopeFlag, const BackShape& shape,
                    float innerAngle);

// Fills analysis.innerStemThrust (count entries): for each scanned inner
// wedge marked in innerMeetsStem its own stem thrust, 0 for the others. One
// short library call per wedge that meets the stem.
void FormInnerStemThrusts(const WallInput& input, WallAnalysis& analysis);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_INNER_STEM_THRUSTS_HPP
