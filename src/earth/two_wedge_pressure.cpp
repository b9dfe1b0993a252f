#include "earth/two_wedge_pressure.hpp"

#include "numeric/numeric_rules.hpp"

#include <cstddef>
#include <cstring>

namespace morvel {

namespace {

// Copies of host values are made bit for bit. A float assignment can pass
// through the x87 unit on 32-bit targets, which turns a signalling NaN into a
// quiet one; a byte copy cannot change anything.
void CopyBits(float& to, const float& from) { std::memcpy(&to, &from, sizeof to); }

}  // namespace

std::int16_t ComputeTwoWedgePressure(const WallRecord& wall, const WedgeRecord* outerWedges,
                                     const WedgeRecord& innerWedge, std::int16_t count,
                                     float startingMaximum, PressureRecord* pressures,
                                     InnerWedgeInfo& info) {
    if (count > 0) {
        std::memset(pressures, 0, static_cast<std::size_t>(count) * sizeof(PressureRecord));
    }

    const float pi = PiFromDoubleAtan();
    const float phi = RadiansPerDegree(pi) * wall.FrictionAngle;
    const float twoPhi = 2.0f * phi;
    const float theta = Atan(wall.SeismicCoefficient);
    const float alpha = Atan(wall.BackBatter);
    // The stem thrust leans at delta_s to the normal of the stem back face:
    // phi / 2 in the seismic case, 0 otherwise. Written so that a NaN
    // coefficient takes the seismic branch.
    const float deltaS = (wall.SeismicCoefficient <= 0.0f) ? 0.0f : phi / 2.0f;
    const float cohesion = wall.Cohesion;
    const float innerCohesion = cohesion * innerWedge.SlipLength;
    const float innerAngle = innerWedge.Angle;
    const float innerWeight = innerWedge.Weight;

    // Note the different field order: the InnerWedgeInfo has Weight fourth.
    CopyBits(info.Angle, innerWedge.Angle);
    CopyBits(info.Run, innerWedge.Run);
    CopyBits(info.SlipLength, innerWedge.SlipLength);
    CopyBits(info.Weight, innerWedge.Weight);
    const float stemThrust = info.StemThrust;

    // Terms that depend on the inner wedge alone. Every angle sum or
    // difference is rounded to float before its function is taken.
    const float tanTheta = Tan(theta);
    const float cosPhi = Cos(phi);
    const float sinInnerLessPhi = Sin(innerAngle - phi);
    const float cosInnerLessPhi = Cos(innerAngle - phi);
    const float stemLoadFactor = Sin(deltaS + alpha);
    const float cosInner = Cos(innerAngle);
    const float sinInner = Sin(innerAngle);

    // The wedges are worked in three sweeps over the family: the reactions
    // and thrust components, then the thrust angles, then the resultants and
    // the maximum. Every value is the same expression as in one pass, but
    // within a sweep the wedges do not wait on each other, so the processor
    // overlaps them instead of waiting on each wedge's chain of divisions and
    // elementary functions in turn.
    int wedges = 0;
    for (; wedges < count; ++wedges) {
        const WedgeRecord& outer = outerWedges[wedges];
        const float outerAngle = outer.Angle;
        // A zero angle (+0 or -0) ends the family; a NaN angle does not.
        if (outerAngle == 0.0f) break;

        PressureRecord& p = pressures[wedges];
        CopyBits(p.Angle, outer.Angle);
        CopyBits(p.Run, outer.Run);
        CopyBits(p.SlipLength, outer.SlipLength);
        CopyBits(p.OuterWeight, outer.Weight);
        p.TotalWeight = outer.Weight + innerWeight;

        const float outerCohesion = cohesion * outer.SlipLength;
        // Both wedges' weight less the vertical component of the stem thrust.
        const float load = p.TotalWeight - (stemLoadFactor * stemThrust);

        // Balance of the two wedges together, solved for the reactions on the
        // two slip planes, each inclined at phi to its plane's normal. Both
        // share the determinant sin((wo + wi) - 2 phi).
        const float angleSum = outerAngle + innerAngle;
        const float divisor = Sin(angleSum - twoPhi);
        const float cosSumLessPhi = Cos(angleSum - phi);
        const float outerLessPhi = outerAngle - phi;
        p.OuterReaction = ((((sinInnerLessPhi - (cosInnerLessPhi * tanTheta)) * load) +
                            (cosSumLessPhi * outerCohesion)) -
                           (cosPhi * innerCohesion)) /
                          divisor;
        p.InnerReaction = ((((Sin(outerLessPhi) + (Cos(outerLessPhi) * tanTheta)) * load) -
                            (cosPhi * outerCohesion)) +
                           (cosSumLessPhi * innerCohesion)) /
                          divisor;

        // Balance of the inner wedge alone gives the thrust across the
        // virtual back face: horizontal towards the wall, vertical downward.
        p.HorizontalThrust = ((sinInnerLessPhi * p.InnerReaction) - (tanTheta * innerWeight)) -
                             (cosInner * innerCohesion);
        p.VerticalThrust =
            ((cosInnerLessPhi * p.InnerReaction) - innerWeight) + (sinInner * innerCohesion);
    }
    for (int i = 0; i < wedges; ++i) {
        PressureRecord& p = pressures[i];
        p.ThrustAngle = Atan(p.VerticalThrust / p.HorizontalThrust);
    }
    float maximum = startingMaximum;
    std::int16_t chosen = 0;
    for (int i = 0; i < wedges; ++i) {
        PressureRecord& p = pressures[i];
        p.ResultantThrust = p.HorizontalThrust / Cos(p.ThrustAngle);
        // Strictly greater: ties keep the earlier wedge, and a NaN never wins.
        if (p.HorizontalThrust > maximum) {
            maximum = p.HorizontalThrust;
            chosen = static_cast<std::int16_t>(i);
        }
    }
    return chosen;
}

}  // namespace morvel
