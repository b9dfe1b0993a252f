// Backfill geometry: trial-angle ranges, crack depth, seismic angle and the
// backfill surface seen from the virtual back face.
#ifndef MORVEL_EARTH_BACKFILL_GEOMETRY_HPP
#define MORVEL_EARTH_BACKFILL_GEOMETRY_HPP

#include "MorvelDLL.h"

namespace morvel {

// Writes all twelve fields of the shape; reads nothing the caller left there.
void ComputeBackShape(const WallRecord& wall, bool hasSlope, BackShape& shape);

// An angle in radians reduced to whole degrees by truncation toward zero of
// its float number of degrees, returned as k * (pi / 180).
float TruncateToWholeDegrees(float angle, float pi);

}  // namespace morvel

#endif  // MORVEL_EARTH_BACKFILL_GEOMETRY_HPP
