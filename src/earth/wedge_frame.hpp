// The ground frame shared by both trial-wedge families of one call.
#ifndef MORVEL_EARTH_WEDGE_FRAME_HPP
#define MORVEL_EARTH_WEDGE_FRAME_HPP

#include "earth/backfill_surface.hpp"

namespace morvel {

// Formed once per call before either family, and read-only afterwards. The
// ground values come from FormBackfillSurface with the host's CrackDepth and
// BackDistance, so that they equal what the backfill geometry stored, bit for
// bit, when the host passes the same wall and slope flag to both calls.
struct WedgeFrame {
    float pi = 0.0f;            // 3.14159274, from 4 atan(1) in double, rounded once
    float oneDegree = 0.0f;     // pi / 180: the step between consecutive trial angles
    bool hasSlope = false;      // the call's own slope flag, not the one behind the BackShape
    float slopeAngle = 0.0f;    // rad: beta; 0 for level backfill
    float crackDepth = 0.0f;    // m: hc, as stored in the BackShape
    float backDistance = 0.0f;  // m: B, as stored in the BackShape
    BackfillSurface surface;    // SlopeRun, GroundHeight, CrestAngle, SlopeRemainder
};

}  // namespace morvel

#endif  // MORVEL_EARTH_WEDGE_FRAME_HPP
