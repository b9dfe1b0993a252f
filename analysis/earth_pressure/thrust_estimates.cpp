#include "earth_pressure/thrust_estimates.hpp"

#include <cmath>
#include <limits>

#include "numeric/elementary_functions.hpp"
#include "numeric/numeric_rules.hpp"
#include "numeric/wide_elementary.hpp"
#include "numeric/wide_paths.hpp"

namespace morvel_wall {
namespace {

// One rounding of a float operation, relative to its result.
constexpr double kU = 0x1p-24;
// Magnitudes below this stay far inside the float range through every step
// of Kaidoatu's balance, so none of its values overflows.
constexpr double kLargestBounded = 1.0e30;
// What a float result below the normal range can lose besides the relative
// rounding: 2^-150 an operation, far fewer than 2^10 operations.
constexpr double kSubnormalFloor = 0x1p-140;

// The largest finite |angle| of a family; a wedge whose angle is not finite
// gets no bound of its own (its sine is NaN), so it does not widen the others'.
double LargestAngle(const WedgeRecord* wedges, std::size_t count) {
    double largest = 0.0;
    for (std::size_t k = 0; k < count; ++k) {
        const double size = std::fabs(static_cast<double>(wedges[k].Angle));
        if (size > largest && std::isfinite(size)) largest = size;
    }
    return largest;
}

}  // namespace

void FormThrustEstimateTerms(const WallRecord& wall, const WedgeRecord* outer, std::size_t count,
                             const WedgeRecord* inner, std::size_t innerCount,
                             ThrustEstimateTerms& terms) {
    // The soil's values as Kaidoatu forms them.
    const float pi = morvel::PiFromDoubleAtan();
    terms.phi = morvel::RadiansPerDegree(pi) * wall.FrictionAngle;
    terms.cohesion = wall.Cohesion;
    const float alpha = morvel::Atan(wall.BackBatter);
    const float deltaS = (wall.SeismicCoefficient <= 0.0f) ? 0.0f : terms.phi / 2.0f;
    terms.stemLoadFactor = morvel::Sin(deltaS + alpha);
    terms.tanTheta = static_cast<double>(morvel::Tan(morvel::Atan(wall.SeismicCoefficient)));
    const double cosPhi = static_cast<double>(morvel::Cos(terms.phi));

    // The leaf's functions of a whole family at a time, through the terms'
    // float columns.
    std::vector<float>& angles = terms.floatAngles;
    std::vector<float>& values = terms.floatValues;
    const auto eachOf = [&](void (*function)(const float*, float*, std::size_t),
                            std::vector<double>& to) {
        values.resize(angles.size());
        function(angles.data(), values.data(), angles.size());
        to.assign(values.begin(), values.end());
    };
    angles.resize(count);
    for (std::size_t k = 0; k < count; ++k) angles[k] = outer[k].Angle - terms.phi;
    eachOf(morvel::SinOfEach, terms.sinLessPhi);
    eachOf(morvel::CosOfEach, terms.cosLessPhi);

    terms.loadFactor.resize(count);
    terms.weight.resize(count);
    terms.cohesionAcross.resize(count);
    terms.cohesionSize.resize(count);
    for (std::size_t k = 0; k < count; ++k) {
        const double s = terms.sinLessPhi[k];
        const double c = terms.cosLessPhi[k];
        terms.loadFactor[k] = s + c * terms.tanTheta;
        terms.weight[k] = static_cast<double>(outer[k].Weight);
        const double cohesion =
            static_cast<double>(terms.cohesion) * static_cast<double>(outer[k].SlipLength);
        terms.cohesionAcross[k] = cosPhi * cohesion;
        terms.cohesionSize[k] = std::fabs(cohesion);
    }

    angles.resize(innerCount);
    for (std::size_t j = 0; j < innerCount; ++j) angles[j] = inner[j].Angle - terms.phi;
    eachOf(morvel::SinOfEach, terms.sinInnerLessPhi);
    eachOf(morvel::CosOfEach, terms.cosInnerLessPhi);
    for (std::size_t j = 0; j < innerCount; ++j) angles[j] = inner[j].Angle;
    eachOf(morvel::SinOfEach, terms.sinInner);
    eachOf(morvel::CosOfEach, terms.cosInner);

    // Ω bounds every angle, sum and difference Kaidoatu forms: |ωo|, |ωi|,
    // |ωo + ωi|, |ωo + ωi − 2φ|. Rounding an argument x to float moves it by
    // at most u|x|, and its sine or cosine by no more. The errors, each
    // against the exact function of the exact angles:
    //  - Kaidoatu's D: two roundings of the argument (2uΩ) and the sine's
    //    own (1.01u, a correctly rounded float);
    //  - the estimate's D from four leaf values, each off by u(Ω + 1.01):
    //    4u(Ω + 1.01);
    // so |D_Kaidoatu − D_estimate| <= u(6Ω + 5.05) < u(8Ω + 8), and the same
    // for cS.
    const double omega = LargestAngle(outer, count) + LargestAngle(inner, innerCount) +
                         2.0 * std::fabs(static_cast<double>(terms.phi));
    terms.divisorError = kU * (8.0 * omega + 8.0);
    // The numerator A·load − cos φ·c Lo + cS·c Li: A off by u(1 + |tan θ|)
    // (2Ω + 5), the load by 3u of |Wo| + |Wi| + |Ps sin(δs + α)|, each
    // product and sum by one rounding, the cohesion terms by 3u, cS by the
    // divisor's error; all within u(8Ω + 16) times the sum of the terms'
    // magnitudes.
    terms.numeratorScale = kU * (8.0 * omega + 16.0);
    // PH = sin(ωi − φ) F2 − tan θ Wi − cos ωi c Li: the factors' own
    // roundings (up to u(2Ω + 3) on sin(ωi − φ)) and three operations, within
    // u(2Ω + 8) times the magnitudes.
    terms.thrustScale = kU * (2.0 * omega + 8.0);
}

namespace {

// What one inner wedge brings to each of its pairs.
struct RowTerms {
    double sinInnerLessPhi, cosInnerLessPhi, sinInner, cosInner;
    double innerCohesion, innerLoad, innerTerms;
    // Magnitudes for the bound.
    double innerLoadSize, innerTermsSize, innerCohesionSize, loadFactorSize;
    double divisorError, numeratorScale, thrustScale;
};

// The row's pairs, one outer wedge each. The columns are parameters that
// say they do not overlap, so that the compiler gives the loop to vector
// operations. Inlined into each instruction set's copy below.
MORVEL_ALWAYS_INLINE void EstimateColumnsBody(
    const RowTerms r, const double* __restrict sinLessPhi, const double* __restrict cosLessPhi,
    const double* __restrict loadFactor, const double* __restrict weight,
    const double* __restrict cohesionAcross, const double* __restrict cohesionSize,
    std::size_t count, double* __restrict estimate, double* __restrict bound) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    const double dD = r.divisorError;
    const double rowFactorSize = std::fabs(r.sinInnerLessPhi);
    for (std::size_t k = 0; k < count; ++k) {
        const double s = sinLessPhi[k];
        const double c = cosLessPhi[k];
        const double d = s * r.cosInnerLessPhi + c * r.sinInnerLessPhi;
        const double cS = c * r.cosInner - s * r.sinInner;
        const double n =
            loadFactor[k] * (weight[k] + r.innerLoad) - cohesionAcross[k] + cS * r.innerCohesion;
        const double reciprocal = 1.0 / d;
        const double f2 = n * reciprocal;
        const double absF2 = std::fabs(f2);
        const double ph = r.sinInnerLessPhi * f2 - r.innerTerms;

        const double numeratorSize = r.loadFactorSize * (std::fabs(weight[k]) + r.innerLoadSize) +
                                     cohesionSize[k] + r.innerCohesionSize;
        const double dN = r.numeratorScale * numeratorSize;
        // F2 = N / D with N off by dN and D by dD < |D| / 2, then rounded:
        // 1 / (|D| − dD) <= (1 / |D|)(1 + 2 dD / |D|).
        const double dF2 = (dN + absF2 * dD) * std::fabs(reciprocal) *
                               (1.0 + 2.0 * dD * std::fabs(reciprocal)) * (1.0 + 2.0 * kU) +
                           kU * absF2;
        const double dPH =
            2.0 * (rowFactorSize * dF2 + r.thrustScale * (absF2 + r.innerTermsSize)) +
            kSubnormalFloor;
        // Written so that a NaN anywhere leaves the pair without a bound.
        const bool bounded = (std::fabs(d) > 2.0 * dD) & (numeratorSize < kLargestBounded) &
                             (absF2 + dF2 < kLargestBounded) &
                             (std::fabs(ph) + dPH < kLargestBounded);
        estimate[k] = bounded ? ph : 0.0;
        bound[k] = bounded ? dPH : kInfinity;
    }
}

// The same loop for every processor, and for x86 processors with AVX2 four
// doubles a vector instead of two: the estimate takes the same operations
// either way, and only decides which pairs are asked of the library.
void EstimateColumns(const RowTerms r, const double* __restrict sinLessPhi,
                     const double* __restrict cosLessPhi, const double* __restrict loadFactor,
                     const double* __restrict weight, const double* __restrict cohesionAcross,
                     const double* __restrict cohesionSize, std::size_t count,
                     double* __restrict estimate, double* __restrict bound) {
    EstimateColumnsBody(r, sinLessPhi, cosLessPhi, loadFactor, weight, cohesionAcross, cohesionSize,
                        count, estimate, bound);
}

#if defined(MORVEL_WIDE_AVX2)
__attribute__((target("avx2"))) void EstimateColumnsAvx2(
    const RowTerms r, const double* __restrict sinLessPhi, const double* __restrict cosLessPhi,
    const double* __restrict loadFactor, const double* __restrict weight,
    const double* __restrict cohesionAcross, const double* __restrict cohesionSize,
    std::size_t count, double* __restrict estimate, double* __restrict bound) {
    EstimateColumnsBody(r, sinLessPhi, cosLessPhi, loadFactor, weight, cohesionAcross, cohesionSize,
                        count, estimate, bound);
}
#endif

}  // namespace

void EstimateRowThrusts(const ThrustEstimateTerms& terms, std::size_t j, const WedgeRecord& inner,
                        float stemThrust, double* estimate, double* bound) {
    RowTerms r{};
    r.sinInnerLessPhi = terms.sinInnerLessPhi[j];
    r.cosInnerLessPhi = terms.cosInnerLessPhi[j];
    r.sinInner = terms.sinInner[j];
    r.cosInner = terms.cosInner[j];
    // The inner wedge's float terms as Kaidoatu forms them.
    r.innerCohesion = static_cast<double>(terms.cohesion * inner.SlipLength);
    const double innerWeight = static_cast<double>(inner.Weight);
    const double stemLoad = static_cast<double>(terms.stemLoadFactor * stemThrust);
    r.innerLoad = innerWeight - stemLoad;
    r.innerTerms = terms.tanTheta * innerWeight + r.cosInner * r.innerCohesion;
    r.innerLoadSize = std::fabs(innerWeight) + std::fabs(stemLoad);
    r.innerTermsSize = std::fabs(terms.tanTheta * innerWeight) + std::fabs(r.innerCohesion);
    r.innerCohesionSize = std::fabs(r.innerCohesion);
    r.loadFactorSize = 1.0 + std::fabs(terms.tanTheta);
    r.divisorError = terms.divisorError;
    r.numeratorScale = terms.numeratorScale;
    r.thrustScale = terms.thrustScale;
    auto columns = &EstimateColumns;
#if defined(MORVEL_WIDE_AVX2)
    if (morvel::elementary::WidePathAvailable(morvel::elementary::WidePath::kAvx2)) {
        columns = &EstimateColumnsAvx2;
    }
#endif
    columns(r, terms.sinLessPhi.data(), terms.cosLessPhi.data(), terms.loadFactor.data(),
            terms.weight.data(), terms.cohesionAcross.data(), terms.cohesionSize.data(),
            terms.weight.size(), estimate, bound);
}

}  // namespace morvel_wall
