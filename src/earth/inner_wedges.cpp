#include "earth/inner_wedges.hpp"

#include "numeric/default_nan.hpp"
#include "numeric/numeric_rules.hpp"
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
    std::uint8_t searchSlope;  // HasSlope of the stem search: 1 with a slope, else 0
};

// Level length from the virtual back face to the crest, B - hs / tan(beta).
// Formed from tan(beta) again rather than taken from SlopeRun: for a level
// frame SlopeRun is 0 while this quotient is infinite, and the formula is the
// one that holds.
float LevelLengthToCrest(const WedgeFrame& frame, float slopeHeight) {
    return frame.backDistance - (slopeHeight / Tan(frame.slopeAngle));
}

// Ground level at h from the virtual back face to the crest, falling at beta
// beyond it; the slip plane passes under the crest and comes to crack depth
// under the falling slope. Area: h^2 / (2 tan omega), less the triangle above
// the falling slope (base E on the level h), less the small triangle beyond
// the crack. omega + beta is rounded to float before each sine.
void FillPastCrestWedge(const InnerValues& in, const WedgeFrame& frame, float omega,
                        WedgeRecord& wedge) {
    const float h = frame.surface.groundHeight;
    const float hc = frame.crackDepth;
    const float beta = frame.slopeAngle;
    const float sinBeta = Sin(beta);
    const float cosBeta = Cos(beta);
    const float tanOmega = Tan(omega);
    const float sinOmega = Sin(omega);
    const float sinOmegaPlusBeta = Sin(omega + beta);

    wedge.Run = LevelLengthToCrest(frame, in.slopeHeight);
    const float e = (h / tanOmega) - wedge.Run;
    const float t = (cosBeta * hc) + (e * sinBeta);
    wedge.SlipLength = (h / sinOmega) - (t / sinOmegaPlusBeta);
    const float v = (((e * e) * sinOmega) * sinBeta) + (((hc * hc) * Cos(omega)) * cosBeta);
    wedge.Weight = ((in.unitWeight / 2.0f) * (((h * h) / tanOmega) - (v / sinOmegaPlusBeta))) +
                   (wedge.Run * in.surcharge);
}

// The ground falls at beta from h at the virtual back face towards the stem
// top; the slip plane comes to crack depth under it. No level ground on top,
// so no surcharge.
void FillInnerSlopeFaceWedge(const InnerValues& in, const WedgeFrame& frame, float omega,
                             WedgeRecord& wedge) {
    const float h = frame.surface.groundHeight;
    const float hc = frame.crackDepth;
    const float cosBeta = Cos(frame.slopeAngle);
    const float sinOmegaPlusBeta = Sin(omega + frame.slopeAngle);
    wedge.Run = 0.0f;
    wedge.SlipLength = ((h - hc) * cosBeta) / sinOmegaPlusBeta;
    const float k = (Cos(omega) * cosBeta) / sinOmegaPlusBeta;
    wedge.Weight = ((in.unitWeight / 2.0f) * ((h * h) - (hc * hc))) * k;
}

// The slip plane meets the stem back face below the wall top. The wedge is the
// triangle under the meeting point plus the trapezoid between the virtual back
// face and the stem up to the wall top (widths D and B, height U), with no
// crack deduction and no surcharge; with the crest behind, the slope triangle
// above the wall top (B^2 tan(beta) / 2) is added. Run, SlipLength and Weight
// are stored before the search runs, then its thrust overwrites StemThrust.
void FillStemWedge(const InnerValues& in, const WedgeFrame& frame, bool crestInFront,
                   const WallRecord& wall, float omega, WedgeRecord& wedge,
                   InnerWedgeInfo& info) {
    const float n = in.backBatter;
    const float b = frame.backDistance;
    const float tanOmega = Tan(omega);
    // Meeting point of the slip plane with the line of the stem back face.
    // tan(omega) equal to 1 / n makes the denominator zero; the infinity or
    // NaN goes on as it comes.
    const float d = (n == 0.0f) ? in.heelLength
                                : (in.footingTop - (in.heelLength / n)) / (tanOmega - (1.0f / n));
    const float y = tanOmega * d;
    const float upperStemHeight = in.wallHeight - y;

    if (crestInFront) {
        // Run is the level length to the crest and does not enter Weight.
        wedge.Run = frame.hasSlope ? LevelLengthToCrest(frame, in.slopeHeight) : b;
    } else {
        wedge.Run = 0.0f;
    }
    wedge.SlipLength = d / Sin(in.halfPi - omega);
    const float area = ((d * y) / 2.0f) + (((b + d) / 2.0f) * upperStemHeight);
    wedge.Weight = crestInFront
                       ? in.unitWeight * area
                       : in.unitWeight * (area + (((b * b) * Tan(frame.slopeAngle)) / 2.0f));

    info.StemThrust = SearchStemThrust(wall, upperStemHeight, in.searchSlope);
    // Written only here, so its default NaN gets its one bit pattern here
    // (the entry point treats the records that every call writes).
    WriteDefaultNaNWithSignBit(info.StemThrust);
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

    const BackfillSurface& ground = frame.surface;
    const bool crestInFront = frame.backDistance >= ground.slopeRun;
    for (std::int16_t j = 0; j < count; ++j) {
        WedgeRecord& wedge = wedges[j];
        const float omega = (static_cast<float>(j) * frame.oneDegree) + innerFrom;
        wedge.Angle = omega;
        // An angle equal to StemCrackAngle does not meet the stem; a NaN
        // angle fails the test and is taken as meeting it.
        const bool meetsStem = !(omega >= in.stemCrackAngle);
        if (meetsStem) {
            FillStemWedge(in, frame, crestInFront, wall, omega, wedge, info);
        } else if (!crestInFront) {
            FillInnerSlopeFaceWedge(in, frame, omega, wedge);
        } else if (ground.crestAngle >= omega) {
            // Also the angle equal to CrestAngle.
            FillPastCrestWedge(in, frame, omega, wedge);
        } else {
            FillLevelGroundWedge(omega, ground.groundHeight, frame.crackDepth, in.unitWeight,
                                 in.surcharge, wedge);
        }
    }
}

}  // namespace morvel
