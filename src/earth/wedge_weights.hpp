// Weights of the outer and inner trial-wedge families of one wall.
#ifndef MORVEL_EARTH_WEDGE_WEIGHTS_HPP
#define MORVEL_EARTH_WEDGE_WEIGHTS_HPP

#include "MorvelDLL.h"

#include <cstdint>

namespace morvel {

// Forms the ground frame from the wall, the slope flag and the BackShape's
// CrackDepth and BackDistance, then writes records 0 .. count-1 of the outer
// family (from OuterFrom) and of the inner family (from InnerFrom), one degree
// apart. info.StemThrust is overwritten by every inner wedge that meets the
// stem, so it ends as the stem thrust of the last of them. Of the BackShape
// only OuterFrom, InnerFrom, CrackDepth and BackDistance are read. A count of
// zero or less writes nothing at all, StemThrust included.
void ComputeWedgeWeights(const WallRecord& wall, bool hasSlope, std::int16_t count,
                         const BackShape& shape, WedgeRecord* outerWedges,
                         WedgeRecord* innerWedges, InnerWedgeInfo& info);

}  // namespace morvel

#endif  // MORVEL_EARTH_WEDGE_WEIGHTS_HPP
