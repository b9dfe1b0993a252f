#include "earth/backfill_geometry.hpp"

#include "numeric/default_nan.hpp"
#include "numeric/numeric_rules.hpp"
#include "earth/backfill_surface.hpp"
#include "earth/tension_crack.hpp"

namespace morvel {

float TruncateToWholeDegrees(float angle, float pi) {
    // The float product often lands just below a whole number (pi/4 + 30 deg
    // gives 74.9999924), and the truncation then drops a degree: that is the
    // intended bound. A NaN or a number of degrees beyond the 32-bit range has
    // no whole-degree value; it becomes INT32_MIN degrees (see TruncateToInt32),
    // a huge negative angle rather than undefined behaviour.
    const float degrees = DegreesPerRadian(pi) * angle;
    const std::int32_t whole = TruncateToInt32(degrees);
    return static_cast<float>(whole) * RadiansPerDegree(pi);
}

void ComputeBackShape(const WallRecord& wall, bool hasSlope, BackShape& shape) {
    shape = BackShape{};

    const float pi = PiFromDoubleAtan();
    const float quarterPi = pi / 4.0f;
    const float halfPi = pi / 2.0f;
    const float phi = RadiansPerDegree(pi) * wall.FrictionAngle;
    const float beta = SlopeAngleOf(wall, hasSlope);

    shape.CrackDepth = CrackDepthOf(wall.Cohesion, wall.UnitWeight, phi, pi);
    shape.SeismicAngle = Atan(wall.SeismicCoefficient);

    float outerFrom, outerTo, innerFrom, innerTo;
    if (shape.SeismicAngle == 0.0f && hasSlope && phi >= beta) {
        // Ordinary case with a slope no steeper than phi: the two critical
        // angles of a sloping backfill, symmetric about pi/4 + phi/2. Each sum
        // is grouped as written; the symmetric form would round differently.
        const float delta = Asin(Sin(beta) / Sin(phi));
        outerFrom = quarterPi + (((phi + beta) - delta) / 2.0f);
        outerTo = quarterPi + phi;
        innerFrom = quarterPi + (phi / 2.0f);
        innerTo = quarterPi + (((phi - beta) + delta) / 2.0f);
    } else if (shape.SeismicAngle == 0.0f) {
        outerFrom = quarterPi;
        outerTo = quarterPi + phi;
        innerFrom = quarterPi;
        innerTo = quarterPi + phi;
    } else {
        // Seismic, also when the seismic angle is NaN.
        outerFrom = phi;
        outerTo = halfPi;
        innerFrom = quarterPi + (phi / 2.0f);
        innerTo = halfPi;
    }
    shape.OuterFrom = TruncateToWholeDegrees(outerFrom, pi);
    shape.OuterTo = TruncateToWholeDegrees(outerTo, pi);
    shape.InnerFrom = TruncateToWholeDegrees(innerFrom, pi);
    shape.InnerTo = TruncateToWholeDegrees(innerTo, pi);

    shape.BackDistance = (wall.BackBatter * wall.StemHeight) + wall.HeelLength;

    const BackfillSurface surface =
        FormBackfillSurface(wall, beta, shape.CrackDepth, shape.BackDistance, pi);
    shape.CrestDistance = surface.crestDistance;
    shape.CrestAngle = surface.crestAngle;
    shape.SlopeRun = surface.slopeRun;
    shape.GroundHeight = surface.groundHeight;
    shape.SlopeRemainder = surface.slopeRemainder;
    WriteDefaultNaNsWithSignBit(&shape, 1);
}

}  // namespace morvel
