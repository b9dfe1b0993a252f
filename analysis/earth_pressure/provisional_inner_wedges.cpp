#include "earth_pressure/provisional_inner_wedges.hpp"

#include "numeric/elementary_functions.hpp"
#include "numeric/numeric_rules.hpp"
#include "numeric/wide_elementary.hpp"

#include <limits>

namespace morvel_wall {
namespace {

constexpr std::size_t kBlock = 64;

// The functions of a block of angles: each evaluated for every angle, so
// that each is one block call (a figure that does not take one ignores it).
struct BlockFunctions {
    float tanOmega[kBlock], sinOmega[kBlock], cosOmega[kBlock];
    float sinOmegaPlusBeta[kBlock];    // the sum rounded first
    float sinHalfPiLessOmega[kBlock];  // the difference rounded first
};

void FormBlockFunctions(const InnerWedgeTerms& t, const float* omega, std::size_t n,
                        BlockFunctions& f) {
    float plusBeta[kBlock], halfPiLess[kBlock];
    for (std::size_t k = 0; k < n; ++k) {
        plusBeta[k] = omega[k] + t.slopeAngle;
        halfPiLess[k] = t.halfPi - omega[k];
    }
    morvel::TanOfEach(omega, f.tanOmega, n);
    morvel::SinOfEach(omega, f.sinOmega, n);
    morvel::CosOfEach(omega, f.cosOmega, n);
    morvel::SinOfEach(plusBeta, f.sinOmegaPlusBeta, n);
    morvel::SinOfEach(halfPiLess, f.sinHalfPiLessOmega, n);
}

// The slip plane meets the stem back face below the wall top: the triangle
// under the meeting point (D × Y / 2) and the trapezoid between the virtual
// back face and the stem up to the wall top (widths D and B, height U);
// with the crest behind, the slope soil above the wall top. No crack
// deduction and no surcharge; with the crest in front Run is the level
// length to the crest and does not enter Weight.
void StemWedge(const InnerWedgeTerms& t, float tanOmega, float sinHalfPiLessOmega,
               WedgeRecord& wedge, float& upperStemHeight) {
    const float n = t.backBatter;
    // Where the slip plane meets the line of the stem back face.
    const float d =
        (n == 0.0f) ? t.heelLength : (t.footingTop - (t.heelLength / n)) / (tanOmega - (1.0f / n));
    const float y = tanOmega * d;
    upperStemHeight = t.wallHeight - y;
    wedge.Run = t.crestInFront ? t.stemRun : 0.0f;
    wedge.SlipLength = d / sinHalfPiLessOmega;
    const float area = ((d * y) / 2.0f) + (((t.backDistance + d) / 2.0f) * upperStemHeight);
    wedge.Weight =
        t.crestInFront ? t.unitWeight * area : t.unitWeight * (area + t.slopeTriangle);
}

// Ground level at h to the crest, falling at β beyond it; the slip plane
// passes under the crest and comes to crack depth under the falling slope.
void PastCrestWedge(const InnerWedgeTerms& t, const BlockFunctions& f, std::size_t k,
                    WedgeRecord& wedge) {
    const float h = t.groundHeight, hc = t.crackDepth;
    const float tanOmega = f.tanOmega[k], sinOmega = f.sinOmega[k];
    const float sinOmegaPlusBeta = f.sinOmegaPlusBeta[k];
    wedge.Run = t.levelToCrest;
    const float e = (h / tanOmega) - wedge.Run;
    const float tt = (t.cosBeta * hc) + (e * t.sinBeta);
    wedge.SlipLength = (h / sinOmega) - (tt / sinOmegaPlusBeta);
    const float v = (((e * e) * sinOmega) * t.sinBeta) + (((hc * hc) * f.cosOmega[k]) * t.cosBeta);
    wedge.Weight = ((t.unitWeight / 2.0f) * (((h * h) / tanOmega) - (v / sinOmegaPlusBeta))) +
                   (wedge.Run * t.surcharge);
}

// The slip plane comes to crack depth under level ground at h.
void LevelGroundWedge(const InnerWedgeTerms& t, const BlockFunctions& f, std::size_t k,
                      WedgeRecord& wedge) {
    const float h = t.groundHeight, hc = t.crackDepth;
    wedge.Run = (h - hc) / f.tanOmega[k];
    wedge.SlipLength = (h - hc) / f.sinOmega[k];
    wedge.Weight = (((t.unitWeight / 2.0f) * ((h * h) - (hc * hc))) / f.tanOmega[k]) +
                   (wedge.Run * t.surcharge);
}

// The ground falls at β from h towards the stem top; no level ground on top,
// so no surcharge.
void SlopeFaceWedge(const InnerWedgeTerms& t, const BlockFunctions& f, std::size_t k,
                    WedgeRecord& wedge) {
    const float h = t.groundHeight, hc = t.crackDepth;
    const float sinOmegaPlusBeta = f.sinOmegaPlusBeta[k];
    wedge.Run = 0.0f;
    wedge.SlipLength = ((h - hc) * t.cosBeta) / sinOmegaPlusBeta;
    const float kk = (f.cosOmega[k] * t.cosBeta) / sinOmegaPlusBeta;
    wedge.Weight = ((t.unitWeight / 2.0f) * ((h * h) - (hc * hc))) * kk;
}

}  // namespace

InnerWedgeTerms FormInnerWedgeTerms(const WallInput& input, const BackShape& shape,
                                    float stemCrackAngle) {
    const WallRecord& w = input.wall;
    InnerWedgeTerms t;
    t.halfPi = morvel::kPi / 2.0f;
    t.stemCrackAngle = stemCrackAngle;
    t.crestInFront = shape.BackDistance >= shape.SlopeRun;
    t.crestAngle = shape.CrestAngle;
    t.groundHeight = shape.GroundHeight;
    t.crackDepth = shape.CrackDepth;
    t.slopeAngle = input.slope ? morvel::Atan(1.0f / w.SlopeGradient) : 0.0f;
    const float tanBeta = morvel::Tan(t.slopeAngle);
    t.sinBeta = morvel::Sin(t.slopeAngle);
    t.cosBeta = morvel::Cos(t.slopeAngle);
    t.unitWeight = w.UnitWeight;
    t.surcharge = morvel::FlagIsSet(w.SurchargeOn) ? w.Surcharge : 0.0f;
    const float b = shape.BackDistance;
    t.levelToCrest = b - (w.SlopeHeight / tanBeta);
    t.wallHeight = w.WallHeight;
    t.footingTop = w.ToeEndThickness + w.ToeHaunch;
    t.heelLength = w.HeelLength;
    t.backBatter = w.BackBatter;
    t.backDistance = b;
    t.stemRun = input.slope ? t.levelToCrest : b;
    t.slopeTriangle = ((b * b) * tanBeta) / 2.0f;
    return t;
}

void FormProvisionalInnerWedges(const InnerWedgeTerms& t, const float* omega, std::size_t count,
                                WedgeRecord* wedges, float* upperStemHeight) {
    BlockFunctions f;
    for (std::size_t first = 0; first < count; first += kBlock) {
        const std::size_t n = count - first < kBlock ? count - first : kBlock;
        FormBlockFunctions(t, omega + first, n, f);
        for (std::size_t k = 0; k < n; ++k) {
            const float w = omega[first + k];
            WedgeRecord& wedge = wedges[first + k];
            float& height = upperStemHeight[first + k];
            wedge.Angle = w;
            height = std::numeric_limits<float>::quiet_NaN();
            // The library's figure tests, in its order: an angle equal to
            // the meeting angle misses the stem, one equal to CrestAngle
            // passes under the crest.
            if (!(w >= t.stemCrackAngle)) {
                StemWedge(t, f.tanOmega[k], f.sinHalfPiLessOmega[k], wedge, height);
            } else if (!t.crestInFront) {
                SlopeFaceWedge(t, f, k, wedge);
            } else if (t.crestAngle >= w) {
                PastCrestWedge(t, f, k, wedge);
            } else {
                LevelGroundWedge(t, f, k, wedge);
            }
        }
    }
}

}  // namespace morvel_wall
