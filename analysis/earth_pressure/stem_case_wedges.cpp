#include "earth_pressure/stem_case_wedges.hpp"

#include "numeric/elementary_functions.hpp"
#include "numeric/numeric_rules.hpp"

namespace morvel_wall {

StemCaseTerms FormStemCaseTerms(const WallInput& input, const BackShape& shape) {
    const WallRecord& w = input.wall;
    StemCaseTerms t;
    t.halfPi = morvel::kPi / 2.0f;
    t.wallHeight = w.WallHeight;
    t.footingTop = w.ToeEndThickness + w.ToeHaunch;
    t.heelLength = w.HeelLength;
    t.backBatter = w.BackBatter;
    t.backDistance = shape.BackDistance;
    t.unitWeight = w.UnitWeight;
    // The frame's slope angle, and SlopeRun as the BackShape holds it (the
    // library derives the same bits from the same record and flag).
    const float beta = input.slope ? morvel::Atan(1.0f / w.SlopeGradient) : 0.0f;
    const float tanBeta = morvel::Tan(beta);
    t.crestInFront = shape.BackDistance >= shape.SlopeRun;
    const float b = shape.BackDistance;
    t.run = input.slope ? b - (w.SlopeHeight / tanBeta) : b;
    t.slopeTriangle = ((b * b) * tanBeta) / 2.0f;
    return t;
}

// The triangle under the meeting point (D × Y / 2) and the trapezoid between
// the virtual back face and the stem up to the wall top (widths D and B,
// height U); with the crest behind, the slope soil above the wall top. No
// crack deduction and no surcharge; with the crest in front Run is the level
// length to the crest and does not enter Weight.
StemCaseWedge FormStemCaseWedge(const StemCaseTerms& t, float omega) {
    const float n = t.backBatter;
    const float tanOmega = morvel::Tan(omega);
    // Where the slip plane meets the line of the stem back face.
    const float d =
        (n == 0.0f) ? t.heelLength : (t.footingTop - (t.heelLength / n)) / (tanOmega - (1.0f / n));
    const float y = tanOmega * d;
    StemCaseWedge s;
    s.upperStemHeight = t.wallHeight - y;
    s.wedge.Angle = omega;
    s.wedge.Run = t.crestInFront ? t.run : 0.0f;
    s.wedge.SlipLength = d / morvel::Sin(t.halfPi - omega);
    const float area = ((d * y) / 2.0f) + (((t.backDistance + d) / 2.0f) * s.upperStemHeight);
    s.wedge.Weight = t.crestInFront ? t.unitWeight * area : t.unitWeight * (area + t.slopeTriangle);
    return s;
}

}  // namespace morvel_wall
