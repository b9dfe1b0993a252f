#include "earth/backfill_surface.hpp"

#include "numeric/numeric_rules.hpp"

namespace morvel {

float SlopeAngleOf(const WallRecord& wall, bool hasSlope) {
    return hasSlope ? Atan(1.0f / wall.SlopeGradient) : 0.0f;
}

BackfillSurface FormBackfillSurface(const WallRecord& wall, float slopeAngle, float crackDepth,
                                    float backDistance, float pi) {
    BackfillSurface s;
    const float crestHeight = wall.WallHeight + wall.SlopeHeight;
    if (slopeAngle == 0.0f) {
        // Level backfill, and also a slope whose angle rounds to exactly 0.
        s.groundHeight = wall.WallHeight;
    } else {
        // SlopeRun comes from tan(beta) while CrestDistance uses the gradient
        // itself; the two agree only up to rounding, and each is used exactly
        // where it is written here.
        s.slopeRun = wall.SlopeHeight / Tan(slopeAngle);
        if (backDistance >= s.slopeRun) {
            // Crest in front of, or exactly above, the virtual back face.
            s.groundHeight = crestHeight;
            s.crestDistance = backDistance - (wall.SlopeHeight * wall.SlopeGradient);
            s.crestAngle = (s.slopeRun == backDistance)
                               ? pi / 2.0f
                               : Atan((crestHeight - crackDepth) / s.crestDistance);
        } else {
            // The slope passes the virtual back face (also taken for NaN input).
            s.groundHeight = (Tan(slopeAngle) * backDistance) + wall.WallHeight;
            s.crestDistance = (wall.SlopeHeight * wall.SlopeGradient) - backDistance;
            s.crestAngle = Atan((crestHeight - crackDepth) / s.crestDistance);
        }
    }
    s.slopeRemainder = crestHeight - s.groundHeight;
    return s;
}

}  // namespace morvel
