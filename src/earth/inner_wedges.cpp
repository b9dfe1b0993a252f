#include "earth/inner_wedges.hpp"

#include "numeric/default_nan.hpp"
#include "numeric/numeric_rules.hpp"
#include "numeric/wide_elementary.hpp"
#include "earth/gathered_arguments.hpp"
#include "earth/level_ground_wedge.hpp"
#include "earth/stem_thrust_search.hpp"

namespace morvel {

namespace {

// Values of the inner family that do not change from wedge to wedge.
struct InnerValues {
    float halfPi;         // float quotient pi / 2
    float wallHeight;     // H
    float footingTop;     // F = ToeEndThickness + ToeHaunch, at the stem
    float heelLength;     // L
    float backBatter;     // n
    float slopeHeight;
    float unitWeight;     // gamma
    float surcharge;      // p: the wall's Surcharge only when SurchargeOn is -1
    float stemCrackAngle; // slip planes flatter than this meet the stem
    float tanBeta;        // the slope angle's functions, the same for every wedge
    float sinBeta;
    float cosBeta;
    std::uint8_t searchSlope;  // HasSlope of the stem search: 1 with a slope, else 0
};

// Level length from the virtual back face to the crest, B - hs / tan(beta).
// Formed from tan(beta) again rather than taken from SlopeRun: for a level
// frame SlopeRun is 0 while this quotient is infinite, and the formula is the
// one that holds.
float LevelLengthToCrest(const InnerValues& in, const WedgeFrame& frame) {
    return frame.backDistance - (in.slopeHeight / in.tanBeta);
}

// Which figure a wedge of the inner family is.
enum class InnerFigure { kStem, kSlopeFace, kPastCrest, kLevelGround };

InnerFigure FigureOf(const InnerValues& in, const WedgeFrame& frame, bool crestInFront,
                     float omega) {
    // An angle equal to StemCrackAngle does not meet the stem; a NaN
    // angle fails the test and is taken as meeting it.
    if (!(omega >= in.stemCrackAngle)) return InnerFigure::kStem;
    if (!crestInFront) return InnerFigure::kSlopeFace;
    // Also the angle equal to CrestAngle.
    if (frame.surface.crestAngle >= omega) return InnerFigure::kPastCrest;
    return InnerFigure::kLevelGround;
}

// The elementary functions of one wedge's angle that its figure takes.
struct InnerFunctions {
    float tanOmega;            // stem, past the crest, level ground
    float sinOmega;            // past the crest, level ground
    float cosOmega;            // slope face, past the crest
    float sinOmegaPlusBeta;    // slope face, past the crest: the sum rounded first
    float sinHalfPiLessOmega;  // stem: the difference rounded first
};

// Ground level at h from the virtual back face to the crest, falling at beta
// beyond it; the slip plane passes under the crest and comes to crack depth
// under the falling slope. Area: h^2 / (2 tan omega), less the triangle above
// the falling slope (base E on the level h), less the small triangle beyond
// the crack. omega + beta is rounded to float before each sine.
void FillPastCrestWedge(const InnerValues& in, const WedgeFrame& frame, const InnerFunctions& f,
                        WedgeRecord& wedge) {
    const float h = frame.surface.groundHeight;
    const float hc = frame.crackDepth;
    const float sinBeta = in.sinBeta;
    const float cosBeta = in.cosBeta;
    const float tanOmega = f.tanOmega;
    const float sinOmega = f.sinOmega;
    const float sinOmegaPlusBeta = f.sinOmegaPlusBeta;

    wedge.Run = LevelLengthToCrest(in, frame);
    const float e = (h / tanOmega) - wedge.Run;
    const float t = (cosBeta * hc) + (e * sinBeta);
    wedge.SlipLength = (h / sinOmega) - (t / sinOmegaPlusBeta);
    const float v = (((e * e) * sinOmega) * sinBeta) + (((hc * hc) * f.cosOmega) * cosBeta);
    wedge.Weight = ((in.unitWeight / 2.0f) * (((h * h) / tanOmega) - (v / sinOmegaPlusBeta))) +
                   (wedge.Run * in.surcharge);
}

// The ground falls at beta from h at the virtual back face towards the stem
// top; the slip plane comes to crack depth under it. No level ground on top,
// so no surcharge.
void FillInnerSlopeFaceWedge(const InnerValues& in, const WedgeFrame& frame,
                             const InnerFunctions& f, WedgeRecord& wedge) {
    const float h = frame.surface.groundHeight;
    const float hc = frame.crackDepth;
    const float cosBeta = in.cosBeta;
    const float sinOmegaPlusBeta = f.sinOmegaPlusBeta;
    wedge.Run = 0.0f;
    wedge.SlipLength = ((h - hc) * cosBeta) / sinOmegaPlusBeta;
    const float k = (f.cosOmega * cosBeta) / sinOmegaPlusBeta;
    wedge.Weight = ((in.unitWeight / 2.0f) * ((h * h) - (hc * hc))) * k;
}

// The slip plane meets the stem back face below the wall top. The wedge is the
// triangle under the meeting point plus the trapezoid between the virtual back
// face and the stem up to the wall top (widths D and B, height U), with no
// crack deduction and no surcharge; with the crest behind, the slope triangle
// above the wall top (B^2 tan(beta) / 2) is added. Run, SlipLength and Weight
// are stored before the search runs, then its thrust overwrites StemThrust.
void FillStemWedge(const InnerValues& in, const WedgeFrame& frame, bool crestInFront,
                   const WallRecord& wall, const InnerFunctions& f, WedgeRecord& wedge,
                   InnerWedgeInfo& info) {
    const float n = in.backBatter;
    const float b = frame.backDistance;
    const float tanOmega = f.tanOmega;
    // Meeting point of the slip plane with the line of the stem back face.
    // tan(omega) equal to 1 / n makes the denominator zero; the infinity or
    // NaN goes on as it comes.
    const float d = (n == 0.0f) ? in.heelLength
                                : (in.footingTop - (in.heelLength / n)) / (tanOmega - (1.0f / n));
    const float y = tanOmega * d;
    const float upperStemHeight = in.wallHeight - y;

    if (crestInFront) {
        // Run is the level length to the crest and does not enter Weight.
        wedge.Run = frame.hasSlope ? LevelLengthToCrest(in, frame) : b;
    } else {
        wedge.Run = 0.0f;
    }
    wedge.SlipLength = d / f.sinHalfPiLessOmega;
    const float area = ((d * y) / 2.0f) + (((b + d) / 2.0f) * upperStemHeight);
    wedge.Weight = crestInFront
                       ? in.unitWeight * area
                       : in.unitWeight * (area + (((b * b) * in.tanBeta) / 2.0f));

    info.StemThrust = SearchStemThrust(wall, upperStemHeight, in.searchSlope);
    // Written only when a wedge meets the stem, so its default NaN gets its
    // one bit pattern here (numeric/default_nan.hpp).
    WriteDefaultNaNWithSignBit(info.StemThrust);
}

// Records first .. first+size-1 (size <= kWedgeBlock): the angles and
// figures, the elementary functions each figure takes for all wedges
// together, then each record in order, so that the stem searches still
// overwrite StemThrust wedge by wedge.
void ComputeInnerBlock(const WallRecord& wall, const WedgeFrame& frame, const InnerValues& in,
                       float innerFrom, int first, int size, WedgeRecord* wedges,
                       InnerWedgeInfo& info) {
    const bool crestInFront = frame.backDistance >= frame.surface.slopeRun;
    float omega[kWedgeBlock];
    InnerFigure figure[kWedgeBlock];
    GatheredArguments tanOmega, sinOmega, cosOmega, sinOmegaPlusBeta, sinHalfPiLessOmega;
    for (int k = 0; k < size; ++k) {
        omega[k] = (static_cast<float>(first + k) * frame.oneDegree) + innerFrom;
        figure[k] = FigureOf(in, frame, crestInFront, omega[k]);
        switch (figure[k]) {
            case InnerFigure::kStem:
                tanOmega.Add(k, omega[k]);
                sinHalfPiLessOmega.Add(k, in.halfPi - omega[k]);
                break;
            case InnerFigure::kSlopeFace:
                cosOmega.Add(k, omega[k]);
                sinOmegaPlusBeta.Add(k, omega[k] + frame.slopeAngle);
                break;
            case InnerFigure::kPastCrest:
                tanOmega.Add(k, omega[k]);
                sinOmega.Add(k, omega[k]);
                cosOmega.Add(k, omega[k]);
                sinOmegaPlusBeta.Add(k, omega[k] + frame.slopeAngle);
                break;
            case InnerFigure::kLevelGround:
                tanOmega.Add(k, omega[k]);
                sinOmega.Add(k, omega[k]);
                break;
        }
    }
    InnerFunctions f[kWedgeBlock]{};  // fields a wedge's figure does not need stay unused
    tanOmega.EvaluateInto(TanOfEach, f, &InnerFunctions::tanOmega);
    sinOmega.EvaluateInto(SinOfEach, f, &InnerFunctions::sinOmega);
    cosOmega.EvaluateInto(CosOfEach, f, &InnerFunctions::cosOmega);
    sinOmegaPlusBeta.EvaluateInto(SinOfEach, f, &InnerFunctions::sinOmegaPlusBeta);
    sinHalfPiLessOmega.EvaluateInto(SinOfEach, f, &InnerFunctions::sinHalfPiLessOmega);

    for (int k = 0; k < size; ++k) {
        WedgeRecord& wedge = wedges[first + k];
        wedge.Angle = omega[k];
        switch (figure[k]) {
            case InnerFigure::kStem:
                FillStemWedge(in, frame, crestInFront, wall, f[k], wedge, info);
                break;
            case InnerFigure::kSlopeFace:
                FillInnerSlopeFaceWedge(in, frame, f[k], wedge);
                break;
            case InnerFigure::kPastCrest:
                FillPastCrestWedge(in, frame, f[k], wedge);
                break;
            case InnerFigure::kLevelGround:
                FillLevelGroundWedge(f[k].tanOmega, f[k].sinOmega, frame.surface.groundHeight,
                                     frame.crackDepth, in.unitWeight, in.surcharge, wedge);
                break;
        }
    }
}

}  // namespace

void ComputeInnerWedges(const WallRecord& wall, const WedgeFrame& frame, float innerFrom,
                        std::int16_t count, WedgeRecord* wedges, InnerWedgeInfo& info) {
    if (count <= 0) return;

    InnerValues in{};
    in.halfPi = frame.pi / 2.0f;
    in.wallHeight = wall.WallHeight;
    in.footingTop = wall.ToeEndThickness + wall.ToeHaunch;
    in.heelLength = wall.HeelLength;
    in.backBatter = wall.BackBatter;
    in.slopeHeight = wall.SlopeHeight;
    in.unitWeight = wall.UnitWeight;
    in.surcharge = FlagIsSet(wall.SurchargeOn) ? wall.Surcharge : 0.0f;
    in.stemCrackAngle = Atan((wall.WallHeight - frame.crackDepth) /
                             (frame.backDistance - (frame.crackDepth * wall.BackBatter)));
    in.searchSlope = frame.hasSlope ? 1 : 0;

    in.tanBeta = Tan(frame.slopeAngle);
    in.sinBeta = Sin(frame.slopeAngle);
    in.cosBeta = Cos(frame.slopeAngle);

    for (int first = 0; first < count; first += kWedgeBlock) {
        const int size = count - first < kWedgeBlock ? count - first : kWedgeBlock;
        ComputeInnerBlock(wall, frame, in, innerFrom, first, size, wedges, info);
    }
}

}  // namespace morvel
