#include "earth_pressure/trial_wedge_validity.hpp"

#include <cmath>

#include "earth_pressure/wall_analysis.hpp"
#include "numeric/elementary_functions.hpp"
#include "reports/float_text.hpp"

namespace morvel_wall {

bool IsTrialWedge(const WedgeRecord& wedge, int32_t degrees) {
    constexpr int32_t kVertical = 90;
    const bool weightHolds =
        degrees == kVertical ? !std::isnan(wedge.Weight) : wedge.Weight >= 0.0f;
    return weightHolds && wedge.SlipLength >= 0.0f;
}

bool DivisorIsRoundingNoiseBySine(float sum, float argument) {
    const double divisor = static_cast<double>(morvel::Sin(argument));
    // The bound in double, where the sum of two floats is exact, and so is
    // the scaling: a float-sized sum times 2^-23 stays far above double's
    // subnormals.
    const double bound =
        (std::fabs(static_cast<double>(sum)) + std::fabs(static_cast<double>(argument))) * 0x1p-23;
    return !(std::fabs(divisor) > bound);
}

std::string NoActiveStateReason(const WallRecord& wall, const BackShape& shape, float phi) {
    if (wall.SeismicCoefficient > 0.0f && !(phi > shape.SeismicAngle)) {
        return "FrictionAngle " + ShortestText(wall.FrictionAngle) +
               "° does not exceed the seismic angle θ = atan(SeismicCoefficient) = atan(" +
               ShortestText(wall.SeismicCoefficient) + ") = " +
               FixedText(Degrees(shape.SeismicAngle), 2) +
               "°: under this seismic coefficient the backfill has no active state (the "
               "horizontal seismic load alone slides the soil on any plane, even under a level "
               "surface; φ > θ is needed), so there is no earth thrust to design for. Lower "
               "\"SeismicCoefficient\" below tan φ or check \"FrictionAngle\"";
    }
    // A crack depth or ground height that is no number is the geometry's
    // own failure, reported as such by the analysis.
    if (std::isfinite(shape.CrackDepth) && std::isfinite(shape.GroundHeight) &&
        !(shape.CrackDepth < shape.GroundHeight)) {
        return "the backfill stands by its cohesion: the tension crack depth hc = 2c/γ · tan(45° "
               "+ φ/2) = " +
               FixedText(static_cast<double>(shape.CrackDepth), 3) +
               " m reaches the ground at the virtual back face (" +
               FixedText(static_cast<double>(shape.GroundHeight), 3) +
               " m above the heel bottom), so no soil wedge slides and the trial-wedge method "
               "has no thrust to give. Check \"Cohesion\" and \"UnitWeight\": backfill is usually "
               "designed with little or no cohesion, since it is lost when the soil is wetted "
               "or disturbed";
    }
    return std::string();
}

}  // namespace morvel_wall
