#include "earth/outer_wedges.hpp"

#include "numeric/numeric_rules.hpp"
#include "earth/level_ground_wedge.hpp"

namespace morvel {

namespace {

// The slope passes the virtual back face at h and reaches the crest r higher,
// r / tan(beta) behind it; the slip plane comes to crack depth beyond the crest.
// The area is the level-ground figure for ground at the crest level h + r, less
// the triangle between that level and the slope face. h + r is the float sum of
// GroundHeight and SlopeRemainder, not WallHeight + SlopeHeight: the two may
// differ in the last bit.
void FillBeyondCrestWedge(float omega, float h, float r, float hc, float beta, float unitWeight,
                          float surcharge, WedgeRecord& wedge) {
    const float crestLevel = h + r;
    const float tanOmega = Tan(omega);
    const float tanBeta = Tan(beta);
    wedge.Run = ((crestLevel - hc) / tanOmega) - (r / tanBeta);
    wedge.SlipLength = (crestLevel - hc) / Sin(omega);
    wedge.Weight = ((unitWeight / 2.0f) * ((((crestLevel * crestLevel) - (hc * hc)) / tanOmega) -
                                           ((r * r) / tanBeta))) +
                   (wedge.Run * surcharge);
}

// The slip plane comes to crack depth under the slope face, short of the
// crest: no level ground on top, so no surcharge. omega - beta is rounded to
// float before its sine; omega equal to beta divides by zero and is stored as
// it comes.
void FillSlopeFaceWedge(float omega, float h, float hc, float beta, float unitWeight,
                        WedgeRecord& wedge) {
    const float cosBeta = Cos(beta);
    const float sinOmegaLessBeta = Sin(omega - beta);
    wedge.Run = 0.0f;
    wedge.SlipLength = ((h - hc) * cosBeta) / sinOmegaLessBeta;
    wedge.Weight =
        ((((unitWeight / 2.0f) * ((h * h) - (hc * hc))) * Cos(omega)) * cosBeta) / sinOmegaLessBeta;
}

}  // namespace

void ComputeOuterWedges(const WallRecord& wall, const WedgeFrame& frame, float outerFrom,
                        std::int16_t count, WedgeRecord* wedges) {
    const BackfillSurface& ground = frame.surface;
    for (std::int16_t i = 0; i < count; ++i) {
        WedgeRecord& wedge = wedges[i];
        const float omega = (static_cast<float>(i) * frame.oneDegree) + outerFrom;
        wedge.Angle = omega;
        // Tests in this order; a NaN fails each one and falls to the slope face.
        if (frame.backDistance >= ground.slopeRun) {
            // Crest at or in front of the virtual back face (every level
            // backfill with B >= 0): level ground behind it at GroundHeight.
            FillLevelGroundWedge(omega, ground.groundHeight, frame.crackDepth, wall.UnitWeight,
                                 wall.Surcharge, wedge);
        } else if (ground.crestAngle == 0.0f || ground.crestAngle > omega) {
            FillBeyondCrestWedge(omega, ground.groundHeight, ground.slopeRemainder,
                                 frame.crackDepth, frame.slopeAngle, wall.UnitWeight,
                                 wall.Surcharge, wedge);
        } else {
            // Also the wedge whose Angle equals CrestAngle.
            FillSlopeFaceWedge(omega, ground.groundHeight, frame.crackDepth, frame.slopeAngle,
                               wall.UnitWeight, wedge);
        }
    }
}

}  // namespace morvel
