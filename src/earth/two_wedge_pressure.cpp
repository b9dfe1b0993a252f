#include "earth/two_wedge_pressure.hpp"

#include "numeric/default_nan.hpp"
#include "numeric/numeric_rules.hpp"
#include "numeric/wide_elementary.hpp"

#include <cstddef>
#include <cstring>
#include <initializer_list>

namespace morvel {

namespace {

// Copies of host values are made bit for bit. A float assignment can pass
// through the x87 unit on 32-bit targets, which turns a signalling NaN into a
// quiet one; a byte copy cannot change anything.
void CopyBits(float& to, const float& from) { std::memcpy(&to, &from, sizeof to); }

// Wedges whose elementary-function arguments are gathered at a time: enough
// to fill the vectors many times over, few enough for the stack.
constexpr int kBlockWedges = 64;

// The values shared by every outer wedge of one call: the inner wedge's,
// the soil's and the stem thrust's.
struct FamilyTerms {
    float phi;
    float twoPhi;
    float tanTheta;
    float cosPhi;
    float cohesion;
    float innerCohesion;
    float innerWeight;
    float innerAngle;
    float stemThrust;
    float stemLoadFactor;
    float cosInner;
    float sinInner;
    float sinInnerLessPhi;
    float cosInnerLessPhi;
};

// The records of wedges 0 .. count-1 of a block (count <= kBlockWedges).
void WorkBlock(const FamilyTerms& f, const WedgeRecord* outer, int count,
               PressureRecord* pressures) {
    const auto n = static_cast<std::size_t>(count);
    // Every angle sum or difference is rounded to float before its function
    // is taken.
    float divisorArgument[kBlockWedges];
    float sumLessPhi[kBlockWedges];
    float outerLessPhi[kBlockWedges];
    for (int i = 0; i < count; ++i) {
        const float outerAngle = outer[i].Angle;
        const float angleSum = outerAngle + f.innerAngle;
        divisorArgument[i] = angleSum - f.twoPhi;
        sumLessPhi[i] = angleSum - f.phi;
        outerLessPhi[i] = outerAngle - f.phi;
    }
    float divisor[kBlockWedges];
    float cosSumLessPhi[kBlockWedges];
    float sinOuterLessPhi[kBlockWedges];
    float cosOuterLessPhi[kBlockWedges];
    SinOfEach(divisorArgument, divisor, n);
    CosOfEach(sumLessPhi, cosSumLessPhi, n);
    SinOfEach(outerLessPhi, sinOuterLessPhi, n);
    CosOfEach(outerLessPhi, cosOuterLessPhi, n);

    float thrustRatio[kBlockWedges];
    for (int i = 0; i < count; ++i) {
        const WedgeRecord& o = outer[i];
        PressureRecord& p = pressures[i];
        CopyBits(p.Angle, o.Angle);
        CopyBits(p.Run, o.Run);
        CopyBits(p.SlipLength, o.SlipLength);
        CopyBits(p.OuterWeight, o.Weight);
        p.TotalWeight = o.Weight + f.innerWeight;

        const float outerCohesion = f.cohesion * o.SlipLength;
        // Both wedges' weight less the vertical component of the stem thrust.
        const float load = p.TotalWeight - (f.stemLoadFactor * f.stemThrust);

        // Balance of the two wedges together, solved for the reactions on the
        // two slip planes, each inclined at phi to its plane's normal. Both
        // share the determinant sin((wo + wi) - 2 phi).
        p.OuterReaction = ((((f.sinInnerLessPhi - (f.cosInnerLessPhi * f.tanTheta)) * load) +
                            (cosSumLessPhi[i] * outerCohesion)) -
                           (f.cosPhi * f.innerCohesion)) /
                          divisor[i];
        p.InnerReaction = ((((sinOuterLessPhi[i] + (cosOuterLessPhi[i] * f.tanTheta)) * load) -
                            (f.cosPhi * outerCohesion)) +
                           (cosSumLessPhi[i] * f.innerCohesion)) /
                          divisor[i];

        // Balance of the inner wedge alone gives the thrust across the
        // virtual back face: horizontal towards the wall, vertical downward.
        p.HorizontalThrust = ((f.sinInnerLessPhi * p.InnerReaction) -
                              (f.tanTheta * f.innerWeight)) -
                             (f.cosInner * f.innerCohesion);
        p.VerticalThrust = ((f.cosInnerLessPhi * p.InnerReaction) - f.innerWeight) +
                           (f.sinInner * f.innerCohesion);
        thrustRatio[i] = p.VerticalThrust / p.HorizontalThrust;
    }
    float thrustAngle[kBlockWedges];
    float cosThrustAngle[kBlockWedges];
    AtanOfEach(thrustRatio, thrustAngle, n);
    CosOfEach(thrustAngle, cosThrustAngle, n);
    for (int i = 0; i < count; ++i) {
        PressureRecord& p = pressures[i];
        p.ThrustAngle = thrustAngle[i];
        p.ResultantThrust = p.HorizontalThrust / cosThrustAngle[i];
        // The computed fields' default NaN gets its one bit pattern
        // (numeric/default_nan.hpp); the copied ones keep the input's bits.
        for (float* computed : {&p.TotalWeight, &p.OuterReaction, &p.InnerReaction,
                                &p.ThrustAngle, &p.ResultantThrust, &p.HorizontalThrust,
                                &p.VerticalThrust}) {
            WriteDefaultNaNWithSignBit(*computed);
        }
    }
}

}  // namespace

std::int16_t ComputeTwoWedgePressure(const WallRecord& wall, const WedgeRecord* outerWedges,
                                     const WedgeRecord& innerWedge, std::int16_t count,
                                     float startingMaximum, PressureRecord* pressures,
                                     InnerWedgeInfo& info) {
    if (count > 0) {
        std::memset(pressures, 0, static_cast<std::size_t>(count) * sizeof(PressureRecord));
    }

    const float pi = PiFromDoubleAtan();
    FamilyTerms f{};
    f.phi = RadiansPerDegree(pi) * wall.FrictionAngle;
    f.twoPhi = 2.0f * f.phi;
    const float theta = Atan(wall.SeismicCoefficient);
    const float alpha = Atan(wall.BackBatter);
    // The stem thrust leans at delta_s to the normal of the stem back face:
    // phi / 2 in the seismic case, 0 otherwise. Written so that a NaN
    // coefficient takes the seismic branch.
    const float deltaS = (wall.SeismicCoefficient <= 0.0f) ? 0.0f : f.phi / 2.0f;
    f.cohesion = wall.Cohesion;
    f.innerCohesion = f.cohesion * innerWedge.SlipLength;
    f.innerAngle = innerWedge.Angle;
    f.innerWeight = innerWedge.Weight;

    // Note the different field order: the InnerWedgeInfo has Weight fourth.
    CopyBits(info.Angle, innerWedge.Angle);
    CopyBits(info.Run, innerWedge.Run);
    CopyBits(info.SlipLength, innerWedge.SlipLength);
    CopyBits(info.Weight, innerWedge.Weight);
    f.stemThrust = info.StemThrust;

    // Terms that depend on the inner wedge alone. Every angle sum or
    // difference is rounded to float before its function is taken.
    f.tanTheta = Tan(theta);
    f.cosPhi = Cos(f.phi);
    f.sinInnerLessPhi = Sin(f.innerAngle - f.phi);
    f.cosInnerLessPhi = Cos(f.innerAngle - f.phi);
    f.stemLoadFactor = Sin(deltaS + alpha);
    f.cosInner = Cos(f.innerAngle);
    f.sinInner = Sin(f.innerAngle);

    // The wedges are worked in blocks of sweeps: the arguments of the
    // elementary functions of a block are gathered and evaluated together,
    // several in each vector operation (wide_elementary.hpp), then the
    // reactions and thrusts, then the thrust angles and their cosines, then
    // the resultants. Every value is the same expression as in one pass over
    // each wedge; only the order in which independent wedges are worked
    // changes, and the maximum is still taken wedge by wedge in order.
    float maximum = startingMaximum;
    std::int16_t chosen = 0;
    for (int first = 0; first < count; first += kBlockWedges) {
        const int size = count - first < kBlockWedges ? count - first : kBlockWedges;
        // A zero angle (+0 or -0) ends the family; a NaN angle does not.
        int wedges = 0;
        while (wedges < size && !(outerWedges[first + wedges].Angle == 0.0f)) ++wedges;
        WorkBlock(f, outerWedges + first, wedges, pressures + first);
        for (int i = 0; i < wedges; ++i) {
            const PressureRecord& p = pressures[first + i];
            // Strictly greater: ties keep the earlier wedge, and a NaN never wins.
            if (p.HorizontalThrust > maximum) {
                maximum = p.HorizontalThrust;
                chosen = static_cast<std::int16_t>(first + i);
            }
        }
        if (wedges < size) break;
    }
    return chosen;
}

}  // namespace morvel
