#include "earth/outer_wedges.hpp"

#include "numeric/numeric_rules.hpp"
#include "numeric/wide_elementary.hpp"
#include "earth/gathered_arguments.hpp"
#include "earth/level_ground_wedge.hpp"

namespace morvel {

namespace {

// Which figure a wedge of the outer family is.
enum class OuterFigure { kLevelGround, kBeyondCrest, kSlopeFace };

// Tests in this order; a NaN fails each one and falls to the slope face.
OuterFigure FigureOf(const WedgeFrame& frame, float omega) {
    const BackfillSurface& ground = frame.surface;
    if (frame.backDistance >= ground.slopeRun) {
        // Crest at or in front of the virtual back face (every level
        // backfill with B >= 0): level ground behind it at GroundHeight.
        return OuterFigure::kLevelGround;
    }
    if (ground.crestAngle == 0.0f || ground.crestAngle > omega) {
        return OuterFigure::kBeyondCrest;
    }
    // Also the wedge whose Angle equals CrestAngle.
    return OuterFigure::kSlopeFace;
}

// The elementary functions of one wedge's angle that its figure takes.
struct OuterFunctions {
    float tanOmega;          // level ground and beyond the crest
    float sinOmega;          // level ground and beyond the crest
    float cosOmega;          // slope face
    float sinOmegaLessBeta;  // slope face: sin(omega - beta), the difference rounded first
};

// The slope passes the virtual back face at h and reaches the crest r higher,
// r / tan(beta) behind it; the slip plane comes to crack depth beyond the crest.
// The area is the level-ground figure for ground at the crest level h + r, less
// the triangle between that level and the slope face. h + r is the float sum of
// GroundHeight and SlopeRemainder, not WallHeight + SlopeHeight: the two may
// differ in the last bit.
void FillBeyondCrestWedge(const OuterFunctions& f, float h, float r, float hc, float tanBeta,
                          float unitWeight, float surcharge, WedgeRecord& wedge) {
    const float crestLevel = h + r;
    const float tanOmega = f.tanOmega;
    wedge.Run = ((crestLevel - hc) / tanOmega) - (r / tanBeta);
    wedge.SlipLength = (crestLevel - hc) / f.sinOmega;
    wedge.Weight = ((unitWeight / 2.0f) * ((((crestLevel * crestLevel) - (hc * hc)) / tanOmega) -
                                           ((r * r) / tanBeta))) +
                   (wedge.Run * surcharge);
}

// The slip plane comes to crack depth under the slope face, short of the
// crest: no level ground on top, so no surcharge. omega equal to beta
// divides by zero and is stored as it comes.
void FillSlopeFaceWedge(const OuterFunctions& f, float h, float hc, float cosBeta,
                        float unitWeight, WedgeRecord& wedge) {
    const float sinOmegaLessBeta = f.sinOmegaLessBeta;
    wedge.Run = 0.0f;
    wedge.SlipLength = ((h - hc) * cosBeta) / sinOmegaLessBeta;
    wedge.Weight =
        ((((unitWeight / 2.0f) * ((h * h) - (hc * hc))) * f.cosOmega) * cosBeta) / sinOmegaLessBeta;
}

// Records first .. first+size-1 (size <= kWedgeBlock): the angles and
// figures, the elementary functions each figure takes for all wedges
// together, then each record.
void ComputeOuterBlock(const WallRecord& wall, const WedgeFrame& frame, float outerFrom,
                       int first, int size, WedgeRecord* wedges) {
    const BackfillSurface& ground = frame.surface;
    float omega[kWedgeBlock];
    OuterFigure figure[kWedgeBlock];
    GatheredArguments tanOmega, sinOmega, cosOmega, sinOmegaLessBeta;
    for (int k = 0; k < size; ++k) {
        omega[k] = (static_cast<float>(first + k) * frame.oneDegree) + outerFrom;
        figure[k] = FigureOf(frame, omega[k]);
        if (figure[k] == OuterFigure::kSlopeFace) {
            cosOmega.Add(k, omega[k]);
            sinOmegaLessBeta.Add(k, omega[k] - frame.slopeAngle);
        } else {
            tanOmega.Add(k, omega[k]);
            sinOmega.Add(k, omega[k]);
        }
    }
    OuterFunctions f[kWedgeBlock]{};  // fields a wedge's figure does not need stay unused
    tanOmega.EvaluateInto(TanOfEach, f, &OuterFunctions::tanOmega);
    sinOmega.EvaluateInto(SinOfEach, f, &OuterFunctions::sinOmega);
    cosOmega.EvaluateInto(CosOfEach, f, &OuterFunctions::cosOmega);
    sinOmegaLessBeta.EvaluateInto(SinOfEach, f, &OuterFunctions::sinOmegaLessBeta);

    // The slope angle's functions are the same for every wedge.
    const float tanBeta = Tan(frame.slopeAngle);
    const float cosBeta = Cos(frame.slopeAngle);
    for (int k = 0; k < size; ++k) {
        WedgeRecord& wedge = wedges[first + k];
        wedge.Angle = omega[k];
        switch (figure[k]) {
            case OuterFigure::kLevelGround:
                FillLevelGroundWedge(f[k].tanOmega, f[k].sinOmega, ground.groundHeight,
                                     frame.crackDepth, wall.UnitWeight, wall.Surcharge, wedge);
                break;
            case OuterFigure::kBeyondCrest:
                FillBeyondCrestWedge(f[k], ground.groundHeight, ground.slopeRemainder,
                                     frame.crackDepth, tanBeta, wall.UnitWeight, wall.Surcharge,
                                     wedge);
                break;
            case OuterFigure::kSlopeFace:
                FillSlopeFaceWedge(f[k], ground.groundHeight, frame.crackDepth, cosBeta,
                                   wall.UnitWeight, wedge);
                break;
        }
    }
}

}  // namespace

void ComputeOuterWedges(const WallRecord& wall, const WedgeFrame& frame, float outerFrom,
                        std::int16_t count, WedgeRecord* wedges) {
    for (int first = 0; first < count; first += kWedgeBlock) {
        const int size = count - first < kWedgeBlock ? count - first : kWedgeBlock;
        ComputeOuterBlock(wall, frame, outerFrom, first, size, wedges);
    }
}

}  // namespace morvel
