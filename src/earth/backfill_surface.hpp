// The backfill surface as seen from the virtual back face.
#ifndef MORVEL_EARTH_BACKFILL_SURFACE_HPP
#define MORVEL_EARTH_BACKFILL_SURFACE_HPP

#include "MorvelDLL.h"

namespace morvel {

// The ground values that both the backfill geometry and the wedge weights use.
// The wedge calculation derives them again rather than trusting what a host
// left in its BackShape, so they must come from this one place to agree bit
// for bit.
struct BackfillSurface {
    float slopeRun = 0.0f;       // m: horizontal length of the slope; 0 for level ground
    float groundHeight = 0.0f;   // m: ground height at the virtual back face
    float crestDistance = 0.0f;  // m: crest to virtual back face; 0 for level ground
    float crestAngle = 0.0f;     // rad: heel bottom to the point crackDepth below the crest
    float slopeRemainder = 0.0f; // m: rise of the slope left behind the virtual back face
};

// Slope angle beta = atan(1 / SlopeGradient) when the backfill has a slope,
// else 0. The quotient is formed in float before the arc tangent.
float SlopeAngleOf(const WallRecord& wall, bool hasSlope);

// The surface for slope angle beta (0 = level), given the crack depth and the
// distance from the stem's top back corner to the virtual back face.
BackfillSurface FormBackfillSurface(const WallRecord& wall, float slopeAngle, float crackDepth,
                                    float backDistance, float pi);

}  // namespace morvel

#endif  // MORVEL_EARTH_BACKFILL_SURFACE_HPP
