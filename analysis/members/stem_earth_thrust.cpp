#include "members/stem_earth_thrust.hpp"

#include "numeric/elementary_functions.hpp"
#include "numeric/numeric_rules.hpp"
#include "numeric/wide_elementary.hpp"

#include <cstddef>

namespace morvel_wall {
namespace {

using morvel::Asin;
using morvel::Atan;
using morvel::Cos;
using morvel::Sin;
using morvel::Tan;

constexpr int kRows = 90;        // the library's work table holds 90 trial angles
constexpr int kMaxPasses = 1000; // and a search makes at most 1000 passes

// Whole degrees of an end of the angle range: the float number of degrees,
// widened exactly, plus or minus half a degree in double (so that the half
// cannot round the float a second time), truncated with the guard that
// turns NaN and out-of-range values into INT32_MIN rather than undefined
// behaviour.
float ToWholeDegrees(float angle, double halfDegree, const StemThrustSearch& v) {
    const float x = v.degreesPerRadian * angle;
    const int whole = morvel::TruncateToInt32(static_cast<double>(x) + halfDegree);
    return static_cast<float>(whole) * v.oneDegree;
}

// Whether the slip plane at tan ω reaches the level hs − hc above the wall
// top behind the crest.
bool CrackBehindCrest(const StemThrustSearch& v, float h, float tanOmega) {
    const float riseToCrack = (h + v.slopeHeight) - v.crackDepth;
    const float reach = (v.tanAlpha * h) + (riseToCrack / tanOmega);
    const float slopeRise = reach * v.tanBeta;
    return slopeRise >= v.slopeHeight;
}

// The elementary functions of a pass's trial angles, each formed from ω
// with the library's grouping and evaluated for the whole pass at once (the
// numeric leaf's block functions give the bits of one call per angle).
struct PassFunctions {
    float tanOmega[kRows], sinOmega[kRows], cosOmegaLessAlpha[kRows];
    float sinOmegaLessPhiPlusTheta[kRows], cosInclination[kRows];
};

void FormPassFunctions(const StemThrustSearch& v, const float* omega, int rows,
                       PassFunctions& f) {
    float omegaLessAlpha[kRows], lessPhiPlusTheta[kRows], inclination[kRows];
    for (int i = 0; i < rows; ++i) {
        const float omegaLessPhi = omega[i] - v.phi;
        omegaLessAlpha[i] = omega[i] - v.alpha;
        lessPhiPlusTheta[i] = omegaLessPhi + v.seismicAngle;
        inclination[i] = (omegaLessPhi - v.alpha) - v.wallFriction;
    }
    const auto n = static_cast<std::size_t>(rows);
    morvel::TanOfEach(omega, f.tanOmega, n);
    morvel::SinOfEach(omega, f.sinOmega, n);
    morvel::CosOfEach(omegaLessAlpha, f.cosOmegaLessAlpha, n);
    morvel::SinOfEach(lessPhiPlusTheta, f.sinOmegaLessPhiPlusTheta, n);
    morvel::CosOfEach(inclination, f.cosInclination, n);
}

// The thrust of trial angle i of the pass, ω. Each grouping is the
// library's; a regrouping changes the last bit.
float RowThrust(const StemThrustSearch& v, float h, float omega, const PassFunctions& f, int i) {
    const float hc = v.crackDepth;
    const float hs = v.slopeHeight;
    const float gamma = v.unitWeight;
    const float tanOmega = f.tanOmega[i];
    const float sinOmega = f.sinOmega[i];
    const float cosOmegaLessAlpha = f.cosOmegaLessAlpha[i];
    const float sinOmegaLessPhiPlusTheta = f.sinOmegaLessPhiPlusTheta[i];
    const float cosInclination = f.cosInclination[i];

    float run = 0, slipLength = 0, weight = 0;
    if (!v.slope) {
        run = ((h - hc) / tanOmega) + (v.tanAlpha * h);
        slipLength = (h - hc) / sinOmega;
        weight = (((gamma / 2.0f) * ((((h * h) * cosOmegaLessAlpha) / sinOmega) -
                                     (((hc * hc) * v.cosAlpha) / tanOmega))) /
                  v.cosAlpha) +
                 (run * v.surcharge);
    } else if (CrackBehindCrest(v, h, tanOmega)) {
        const float riseToCrack = (h + hs) - hc;
        const float crestLevel = h + hs;
        run = ((riseToCrack / tanOmega) + (v.tanAlpha * h)) - (hs / v.tanBeta);
        slipLength = riseToCrack / sinOmega;
        weight = ((gamma / (v.cosAlpha * 2.0f)) *
                  ((((cosOmegaLessAlpha / sinOmega) * (crestLevel * crestLevel)) -
                    ((v.cosAlphaLessBeta / v.sinBeta) * (hs * hs))) -
                   ((v.cosAlpha / tanOmega) * (hc * hc)))) +
                 (run * v.surcharge);
    } else {
        // Under the slope face: no level ground on the wedge; 0 × q is kept
        // as the library writes it.
        const float sinOmegaLessBeta = Sin(omega - v.beta);
        run = 0.0f;
        slipLength =
            (((v.cosAlphaLessBeta / v.cosAlpha) * h) - (v.cosBeta * hc)) / sinOmegaLessBeta;
        weight = ((gamma / (sinOmegaLessBeta * 2.0f)) *
                  ((((cosOmegaLessAlpha * v.cosAlphaLessBeta) / (v.cosAlpha * v.cosAlpha)) *
                    (h * h)) -
                   ((Cos(omega) * v.cosBeta) * (hc * hc)))) +
                 (run * v.surcharge);
    }
    return (((weight / v.cosTheta) * sinOmegaLessPhiPlusTheta) - (v.cohesion * slipLength)) /
           cosInclination;
}

}  // namespace

StemThrustSearch FormStemThrustSearch(const WallRecord& w, bool slope) {
    StemThrustSearch v;
    v.pi = morvel::PiFromSingleAtan();
    v.oneDegree = morvel::RadiansPerDegree(v.pi);
    v.degreesPerRadian = morvel::DegreesPerRadian(v.pi);
    v.phi = v.oneDegree * w.FrictionAngle;
    // hc = ((2 c) / γ) tan(π/4 + φ/2), grouped as the library's backfill
    // geometry and stem search form it.
    v.crackDepth = ((2.0f * w.Cohesion) / w.UnitWeight) * Tan((v.pi / 4.0f) + (v.phi / 2.0f));
    v.seismicAngle = Atan(w.SeismicCoefficient);
    v.cosTheta = Cos(v.seismicAngle);
    // 0x1.555556p-1 is 0.6666667, the float nearest 2/3; a NaN kh counts as
    // seismic, as in the library.
    v.wallFriction = (w.SeismicCoefficient <= 0.0f) ? (0x1.555556p-1f * v.phi) : (v.phi / 2.0f);
    v.surcharge = morvel::FlagIsSet(w.SurchargeOn) ? w.Surcharge : 0.0f;
    v.alpha = Atan(w.BackBatter);
    v.tanAlpha = Tan(v.alpha);
    v.cosAlpha = Cos(v.alpha);
    v.slope = slope;
    v.beta = slope ? Atan(1.0f / w.SlopeGradient) : 0.0f;
    v.slopeHeight = slope ? w.SlopeHeight : 0.0f;
    v.tanBeta = Tan(v.beta);
    v.sinBeta = Sin(v.beta);
    v.cosBeta = Cos(v.beta);
    v.cosAlphaLessBeta = Cos(v.alpha - v.beta);
    v.unitWeight = w.UnitWeight;
    v.cohesion = w.Cohesion;
    v.horizontalShare = Cos(v.alpha + v.wallFriction);
    return v;
}

float StemThrustAbove(const StemThrustSearch& v, float h) {
    const float quarterPi = v.pi / 4.0f;
    float start;
    float end;
    if (v.seismicAngle == 0.0f && v.slope && v.phi >= v.beta) {
        start = quarterPi + (((v.phi + v.beta) - Asin(v.sinBeta / Sin(v.phi))) / 2.0f);
        end = quarterPi + v.phi;
    } else if (v.seismicAngle == 0.0f) {
        start = quarterPi;
        end = quarterPi + v.phi;
    } else {
        start = quarterPi;
        end = v.pi / 2.0f;
    }
    start = ToWholeDegrees(start, -0.5, v);
    end = ToWholeDegrees(end, 0.5, v);

    // Each pass tries ω = start + i × 1° while ω <= end, up to 90 angles;
    // the largest thrust wins, ties keeping the flatter angle and NaN never
    // winning. A pass whose largest thrust is its first (or that tried no
    // angle) starts again ten degrees lower, while that lowers the start and
    // fewer than 1000 passes were made; a pass that would need a 91st angle
    // ends the search with the 90 it has.
    float omega[kRows];
    PassFunctions functions;
    for (int passes = 1;; ++passes) {
        float best = 0.0f;  // the cleared table's zero when no angle is tried
        float first = 0.0f;
        bool full = false;
        int rows = 0;
        for (;; ++rows) {
            const float angle = (static_cast<float>(rows) * v.oneDegree) + start;
            if (!(end >= angle)) break;
            if (rows == kRows) {
                full = true;
                break;
            }
            omega[rows] = angle;
        }
        FormPassFunctions(v, omega, rows, functions);
        for (int i = 0; i < rows; ++i) {
            const float thrust = RowThrust(v, h, omega[i], functions, i);
            if (i == 0) {
                first = best = thrust;
            } else if (thrust > best) {
                best = thrust;
            }
        }
        if (full || !(first >= best)) return best;
        const float lowered = start - (v.oneDegree * 10.0f);
        if (!(lowered < start) || passes >= kMaxPasses) return best;
        start = lowered;
    }
}

}  // namespace morvel_wall
