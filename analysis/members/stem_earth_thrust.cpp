#include "members/stem_earth_thrust.hpp"

#include "numeric/elementary_functions.hpp"
#include "numeric/float_representation.hpp"
#include "numeric/numeric_rules.hpp"
#include "numeric/wide_elementary.hpp"
#include "numeric/wide_paths.hpp"

#include <cstddef>

namespace morvel_wall {
namespace {

using morvel::Asin;
using morvel::Atan;
using morvel::Cos;
using morvel::Sin;
using morvel::Tan;

constexpr int kMaxPasses = 1000;  // a search makes at most 1000 passes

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

constexpr int kRows = StemThrustPass::kRows;

// The pass that starts at `start`: its angles ω = start + i × 1° while
// ω <= end, up to 90, and each angle's terms, formed with the library's
// grouping; the elementary functions for the whole pass at once (the numeric
// leaf's block functions give the bits of one call per angle).
void FormPass(const StemThrustSearch& v, float start, StemThrustPass& p) {
    p.full = false;
    int rows = 0;
    for (;; ++rows) {
        const float angle = (static_cast<float>(rows) * v.oneDegree) + start;
        if (!(v.end >= angle)) break;
        if (rows == kRows) {
            p.full = true;
            break;
        }
        p.omega[rows] = angle;
    }
    p.rows = rows;
    float omegaLessAlpha[kRows], lessPhiPlusTheta[kRows], inclination[kRows];
    for (int i = 0; i < rows; ++i) {
        const float omegaLessPhi = p.omega[i] - v.phi;
        omegaLessAlpha[i] = p.omega[i] - v.alpha;
        lessPhiPlusTheta[i] = omegaLessPhi + v.seismicAngle;
        inclination[i] = (omegaLessPhi - v.alpha) - v.wallFriction;
    }
    const auto n = static_cast<std::size_t>(rows);
    morvel::TanOfEach(p.omega, p.tanOmega, n);
    morvel::SinOfEach(p.omega, p.sinOmega, n);
    morvel::CosOfEach(omegaLessAlpha, p.cosOmegaLessAlpha, n);
    morvel::SinOfEach(lessPhiPlusTheta, p.sinOmegaLessPhiPlusTheta, n);
    morvel::CosOfEach(inclination, p.cosInclination, n);
    const float hc = v.crackDepth;
    if (!v.slope) {
        for (int i = 0; i < rows; ++i) {
            p.levelCrackTerm[i] = ((hc * hc) * v.cosAlpha) / p.tanOmega[i];
        }
        return;
    }
    float omegaLessBeta[kRows], cosOmega[kRows];
    for (int i = 0; i < rows; ++i) omegaLessBeta[i] = p.omega[i] - v.beta;
    morvel::SinOfEach(omegaLessBeta, p.sinOmegaLessBeta, n);
    morvel::CosOfEach(p.omega, cosOmega, n);
    for (int i = 0; i < rows; ++i) {
        p.cosOverSin[i] = p.cosOmegaLessAlpha[i] / p.sinOmega[i];
        p.slopeCrackTerm[i] = (v.cosAlpha / p.tanOmega[i]) * (hc * hc);
        p.faceWeightFactor[i] = v.unitWeight / (p.sinOmegaLessBeta[i] * 2.0f);
        p.faceDepthFactor[i] =
            (p.cosOmegaLessAlpha[i] * v.cosAlphaLessBeta) / (v.cosAlpha * v.cosAlpha);
        p.faceCrackTerm[i] = (cosOmega[i] * v.cosBeta) * (hc * hc);
    }
}

// The thrusts of every trial angle of the pass at the depth h, one loop over
// the angles for each kind of wedge, which the compiler gives to vector
// operations. Each angle gets the library's operations in the library's
// grouping; a regrouping would change the last bit. On a sloping backfill
// both kinds of wedge are worked for every angle and each angle keeps the
// one its slip plane makes (the other's value, whatever it is, is dropped).
MORVEL_ALWAYS_INLINE void PassThrustsBody(const StemThrustSearch& v, float h,
                                          const StemThrustPass& p, float* __restrict thrust) {
    const float hc = v.crackDepth;
    const float hs = v.slopeHeight;
    const float gamma = v.unitWeight;
    const float cosTheta = v.cosTheta;
    const float cohesion = v.cohesion;
    const float tanAlpha = v.tanAlpha;
    const float cosAlpha = v.cosAlpha;
    const float surcharge = v.surcharge;
    const int rows = p.rows;
    const auto thrustOf = [&](float weight, float slipLength, int i) {
        return (((weight / cosTheta) * p.sinOmegaLessPhiPlusTheta[i]) - (cohesion * slipLength)) /
               p.cosInclination[i];
    };
    if (!v.slope) {
        for (int i = 0; i < rows; ++i) {
            const float run = ((h - hc) / p.tanOmega[i]) + (tanAlpha * h);
            const float slipLength = (h - hc) / p.sinOmega[i];
            const float weight =
                (((gamma / 2.0f) *
                  ((((h * h) * p.cosOmegaLessAlpha[i]) / p.sinOmega[i]) - p.levelCrackTerm[i])) /
                 cosAlpha) +
                (run * surcharge);
            thrust[i] = thrustOf(weight, slipLength, i);
        }
        return;
    }
    const float tanBeta = v.tanBeta;
    const float slopeTerm = v.slopeTerm;
    const float riseToCrack = (h + hs) - hc;
    const float crestLevel = h + hs;
    const float crestWeightFactor = gamma / (cosAlpha * 2.0f);
    const float crestOffset = hs / tanBeta;
    // Under the slope face the slip length's numerator and the weight's
    // surcharge term (no level ground on the wedge: 0 × q, kept as the
    // library writes it) do not depend on the angle.
    const float faceSlipRise = ((v.cosAlphaLessBeta / cosAlpha) * h) - (v.cosBeta * hc);
    const float faceSurcharge = 0.0f * surcharge;
    for (int i = 0; i < rows; ++i) {
        const float tanOmega = p.tanOmega[i];
        // Whether the slip plane reaches the level hs − hc above the wall top
        // behind the crest.
        const float reach = (tanAlpha * h) + (riseToCrack / tanOmega);
        const bool behindCrest = (reach * tanBeta) >= hs;

        const float crestRun = ((riseToCrack / tanOmega) + (tanAlpha * h)) - crestOffset;
        const float crestSlip = riseToCrack / p.sinOmega[i];
        const float crestWeight =
            (crestWeightFactor * (((p.cosOverSin[i] * (crestLevel * crestLevel)) - slopeTerm) -
                                  p.slopeCrackTerm[i])) +
            (crestRun * surcharge);

        const float faceSlip = faceSlipRise / p.sinOmegaLessBeta[i];
        const float faceWeight =
            (p.faceWeightFactor[i] * ((p.faceDepthFactor[i] * (h * h)) - p.faceCrackTerm[i])) +
            faceSurcharge;

        const float weight = morvel::elementary::ChooseBits(behindCrest, crestWeight, faceWeight);
        const float slipLength = morvel::elementary::ChooseBits(behindCrest, crestSlip, faceSlip);
        thrust[i] = thrustOf(weight, slipLength, i);
    }
}

// The same loops for every processor, and for x86 processors with AVX2 eight
// floats a vector instead of four: the same operations on the same floats,
// without fused multiply-adds, so the same bits either way.
void PassThrustsBaseline(const StemThrustSearch& v, float h, const StemThrustPass& p,
                         float* __restrict thrust) {
    PassThrustsBody(v, h, p, thrust);
}

#if defined(MORVEL_WIDE_AVX2)
__attribute__((target("avx2"))) void PassThrustsAvx2(const StemThrustSearch& v, float h,
                                                     const StemThrustPass& p,
                                                     float* __restrict thrust) {
    PassThrustsBody(v, h, p, thrust);
}
#endif

void PassThrusts(const StemThrustSearch& v, float h, const StemThrustPass& p,
                 float* __restrict thrust) {
#if defined(MORVEL_WIDE_AVX2)
    if (morvel::elementary::WidePathAvailable(morvel::elementary::WidePath::kAvx2)) {
        PassThrustsAvx2(v, h, p, thrust);
        return;
    }
#endif
    PassThrustsBaseline(v, h, p, thrust);
}

}  // namespace

StemThrustSearch FormStemThrustSearch(const WallRecord& w, bool slope) {
    StemThrustSearch v;
    FormStemThrustSearch(w, slope, v);
    return v;
}

void FormStemThrustSearch(const WallRecord& w, bool slope, StemThrustSearch& v) {
    v.passesKept = 0;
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
    v.slopeTerm = (v.cosAlphaLessBeta / v.sinBeta) * (v.slopeHeight * v.slopeHeight);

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
    v.start = ToWholeDegrees(start, -0.5, v);
    v.end = ToWholeDegrees(end, 0.5, v);
}

float StemThrustAbove(StemThrustSearch& v, float h) {
    // Each pass tries ω = start + i × 1° while ω <= end, up to 90 angles;
    // the largest thrust wins, ties keeping the flatter angle and NaN never
    // winning. A pass whose largest thrust is its first (or that tried no
    // angle) starts again ten degrees lower, while that lowers the start and
    // fewer than 1000 passes were made; a pass that would need a 91st angle
    // ends the search with the 90 it has.
    float start = v.start;
    for (int passes = 1;; ++passes) {
        const int kept = passes - 1;
        StemThrustPass* pass = &v.scratch;
        if (kept < v.passesKept) {
            pass = &v.passes[kept];
        } else {
            if (kept == v.passesKept && kept < StemThrustSearch::kKeptPasses) {
                pass = &v.passes[v.passesKept++];
            }
            FormPass(v, start, *pass);
        }
        float thrusts[kRows];
        PassThrusts(v, h, *pass, thrusts);
        float best = 0.0f;  // the cleared table's zero when no angle is tried
        float first = 0.0f;
        for (int i = 0; i < pass->rows; ++i) {
            if (i == 0) {
                first = best = thrusts[i];
            } else if (thrusts[i] > best) {
                best = thrusts[i];
            }
        }
        if (pass->full || !(first >= best)) return best;
        const float lowered = start - (v.oneDegree * 10.0f);
        if (!(lowered < start) || passes >= kMaxPasses) return best;
        start = lowered;
    }
}

}  // namespace morvel_wall
