// Where in a row of the trial-wedge scan the largest horizontal thrust can
// lie, known before the library is asked for the row.
//
// The scan needs, for each inner wedge, the largest horizontal thrust PH of
// its pairs with the outer wedges, exactly as Kaidoatu gives it. Kaidoatu's
// PH of a pair is Kaidoatu's float arithmetic on the two wedges alone, so the
// same pair gives the same bits whatever other outer wedges the call holds.
// The scan therefore asks Kaidoatu only for the outer wedges that can hold
// the row's maximum, and finds those from an estimate of every pair's PH in
// double precision with a bound on how far Kaidoatu's float value can lie
// from it:
//
//   D  = sin(ωo + ωi − 2φ) = sin(ωo − φ) cos(ωi − φ) + cos(ωo − φ) sin(ωi − φ)
//   cS = cos(ωo + ωi − φ)  = cos(ωo − φ) cos ωi − sin(ωo − φ) sin ωi
//   A  = sin(ωo − φ) + cos(ωo − φ) tan θ
//   F2 = (A (Wo + Wi − Ps sin(δs + α)) − cos φ · c Lo + cS · c Li) / D
//   PH = sin(ωi − φ) F2 − tan θ · Wi − cos ωi · c Li
//
// with the sines and cosines of ωo − φ (per outer wedge) and of ωi − φ and ωi
// (per inner wedge) taken from the numeric leaf, so that no function is
// evaluated per pair. The bound (thrust_estimates.cpp) follows Kaidoatu's
// operations one by one: each float operation adds at most one rounding u =
// 2^-24 of its result, each angle sum or difference rounded to float moves
// its sine or cosine by at most its own rounding, and the leaf's functions
// are correctly rounded; the sum of those terms is then doubled. A pair whose
// estimate cannot be bounded (a value that is not finite, a divisor too close
// to zero for the bound to hold, magnitudes near the float range) has no
// bound and is always asked of the library.
//
// A pair whose estimate plus bound lies below the largest estimate less bound
// of the row cannot be the row's maximum, nor equal it: Kaidoatu's value lies
// within the bound of the estimate. The scan therefore gets every row's
// maximum, its first of equals and the critical pair exactly as from all of
// the row's records.
#ifndef MORVEL_WALL_THRUST_ESTIMATES_HPP
#define MORVEL_WALL_THRUST_ESTIMATES_HPP

#include <cstddef>
#include <cstdint>
#include <vector>

#include "MorvelDLL.h"

namespace morvel_wall {

// What every row of one chain shares: the soil's terms and the outer
// wedges' columns, entry k for the k-th scanned outer wedge.
struct ThrustEstimateTerms {
    double tanTheta = 0;  // tan θ, θ = atan(kh)
    float phi = 0;        // φ as Kaidoatu forms it
    float cohesion = 0;
    float stemLoadFactor = 0;  // sin(δs + α)
    // Per outer wedge.
    std::vector<double> sinLessPhi, cosLessPhi;  // of ωo − φ
    std::vector<double> loadFactor;              // A
    std::vector<double> weight;                  // Wo
    std::vector<double> cohesionAcross;          // cos φ · c Lo
    std::vector<double> cohesionSize;            // |c Lo|
    // Per inner wedge.
    std::vector<double> sinInnerLessPhi, cosInnerLessPhi;  // of ωi − φ
    std::vector<double> sinInner, cosInner;                // of ωi
    // The bound's coefficients, from the largest angle of the chain.
    double divisorError = 0;    // on D and on cS, absolute
    double numeratorScale = 0;  // on the numerator, per unit of its magnitude
    double thrustScale = 0;     // on PH's last steps, per unit of magnitude
    // Working storage for the leaf's functions of a family.
    std::vector<float> floatAngles, floatValues;
};

// Forms the chain's terms for the outer wedges outer[0 .. count-1] (the
// scanned ones) and the inner wedges inner[0 .. innerCount-1].
void FormThrustEstimateTerms(const WallRecord& wall, const WedgeRecord* outer, std::size_t count,
                             const WedgeRecord* inner, std::size_t innerCount,
                             ThrustEstimateTerms& terms);

// For inner wedge j (`inner`, the record inner[j] the terms were formed
// with) with stem thrust Ps: each scanned outer wedge's estimate of PH and
// its bound, +infinity where there is none (the estimate is then 0). Both
// arrays hold terms.weight.size() entries.
//
// A pair whose divisor is rounding noise by the scan's rule
// (trial_wedge_validity.hpp), |D| <= 2^-23 (|ωo + ωi| + |ωo + ωi − 2φ|) <=
// 4uΩ(1 + u)², has |D_estimate| < u(10Ω + 6), below the 2 u(8Ω + 8) that a
// bound needs: it never has a bound.
void EstimateRowThrusts(const ThrustEstimateTerms& terms, std::size_t j, const WedgeRecord& inner,
                        float stemThrust, double* estimate, double* bound);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_THRUST_ESTIMATES_HPP
