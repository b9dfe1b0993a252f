#include "earth/two_wedge_pressure.hpp"

#include "numeric/default_nan.hpp"
#include "numeric/numeric_rules.hpp"
#include "numeric/wide_elementary.hpp"

#include <cstddef>
#include <cstdint>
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

// A block is worked field by field: one array (a column) per quantity and
// one loop per step, each loop over whole groups of kGroupWedges wedges, a
// fixed count the compiler can give to vector operations. Each wedge still
// gets the same IEEE single operations in the same grouping, so the same
// bits; only several wedges go through an operation at once.
constexpr int kGroupWedges = 8;
static_assert(kBlockWedges % kGroupWedges == 0, "a block holds whole groups");

using Column = float[kBlockWedges];

// The wedges of a block rounded up to whole groups.
int GroupedCount(int count) { return (count + kGroupWedges - 1) / kGroupWedges * kGroupWedges; }

// Lanes count .. grouped-1 of a column hold 0, so that the loops over whole
// groups read only values that were written. What they compute there is
// never stored.
void ClearTail(float* column, int count, int grouped) {
    for (int i = count; i < grouped; ++i) column[i] = 0.0f;
}

// The values shared by every outer wedge of one call: the inner wedge's,
// the soil's and the stem thrust's, with the products that do not depend on
// the outer wedge formed once (the same operands, so the same bits as
// forming them for each wedge).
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
    // Formed from the above by FormSharedProducts.
    float stemLoad;              // stemLoadFactor * stemThrust
    float outerLoadFactor;       // sinInnerLessPhi - (cosInnerLessPhi * tanTheta)
    float innerCohesionAcross;   // cosPhi * innerCohesion
    float seismicInnerWeight;    // tanTheta * innerWeight
    float innerCohesionLevel;    // cosInner * innerCohesion
    float innerCohesionUp;       // sinInner * innerCohesion
};

void FormSharedProducts(FamilyTerms& f) {
    f.stemLoad = f.stemLoadFactor * f.stemThrust;
    f.outerLoadFactor = f.sinInnerLessPhi - (f.cosInnerLessPhi * f.tanTheta);
    f.innerCohesionAcross = f.cosPhi * f.innerCohesion;
    f.seismicInnerWeight = f.tanTheta * f.innerWeight;
    f.innerCohesionLevel = f.cosInner * f.innerCohesion;
    f.innerCohesionUp = f.sinInner * f.innerCohesion;
}

// The computed fields' default NaN gets its one bit pattern
// (numeric/default_nan.hpp), a whole column at a time.
void WriteDefaultNaNsOfColumn(float* column, int grouped) {
    for (int first = 0; first < grouped; first += kGroupWedges) {
        for (int i = first; i < first + kGroupWedges; ++i) {
            std::uint32_t bits;
            std::memcpy(&bits, &column[i], sizeof bits);
            bits = (bits == kPositiveDefaultNaNBits) ? kDefaultNaNBits : bits;
            std::memcpy(&column[i], &bits, sizeof bits);
        }
    }
}

// The records of wedges 0 .. count-1 of a block (count <= kBlockWedges).
void WorkBlock(const FamilyTerms& f, const WedgeRecord* outer, int count,
               PressureRecord* pressures) {
    const auto n = static_cast<std::size_t>(count);
    const int grouped = GroupedCount(count);
    Column outerAngle, outerWeight, slipLength;
    for (int i = 0; i < count; ++i) {
        outerAngle[i] = outer[i].Angle;
        outerWeight[i] = outer[i].Weight;
        slipLength[i] = outer[i].SlipLength;
    }
    for (float* column : {&outerAngle[0], &outerWeight[0], &slipLength[0]}) {
        ClearTail(column, count, grouped);
    }

    // Every angle sum or difference is rounded to float before its function
    // is taken.
    Column divisorArgument, sumLessPhi, outerLessPhi;
    for (int first = 0; first < grouped; first += kGroupWedges) {
        for (int i = first; i < first + kGroupWedges; ++i) {
            const float angleSum = outerAngle[i] + f.innerAngle;
            divisorArgument[i] = angleSum - f.twoPhi;
            sumLessPhi[i] = angleSum - f.phi;
            outerLessPhi[i] = outerAngle[i] - f.phi;
        }
    }
    Column divisor, cosSumLessPhi, sinOuterLessPhi, cosOuterLessPhi;
    SinOfEach(divisorArgument, divisor, n);
    CosOfEach(sumLessPhi, cosSumLessPhi, n);
    SinOfEach(outerLessPhi, sinOuterLessPhi, n);
    CosOfEach(outerLessPhi, cosOuterLessPhi, n);
    for (float* column : {&divisor[0], &cosSumLessPhi[0], &sinOuterLessPhi[0], &cosOuterLessPhi[0]}) {
        ClearTail(column, count, grouped);
    }

    Column totalWeight, outerReaction, innerReaction, horizontal, vertical, thrustRatio;
    for (int first = 0; first < grouped; first += kGroupWedges) {
        for (int i = first; i < first + kGroupWedges; ++i) {
            totalWeight[i] = outerWeight[i] + f.innerWeight;
            const float outerCohesion = f.cohesion * slipLength[i];
            // Both wedges' weight less the vertical component of the stem thrust.
            const float load = totalWeight[i] - f.stemLoad;

            // Balance of the two wedges together, solved for the reactions on
            // the two slip planes, each inclined at phi to its plane's normal.
            // Both share the determinant sin((wo + wi) - 2 phi).
            outerReaction[i] = (((f.outerLoadFactor * load) + (cosSumLessPhi[i] * outerCohesion)) -
                                f.innerCohesionAcross) /
                               divisor[i];
            innerReaction[i] = ((((sinOuterLessPhi[i] + (cosOuterLessPhi[i] * f.tanTheta)) * load) -
                                 (f.cosPhi * outerCohesion)) +
                                (cosSumLessPhi[i] * f.innerCohesion)) /
                               divisor[i];

            // Balance of the inner wedge alone gives the thrust across the
            // virtual back face: horizontal towards the wall, vertical downward.
            horizontal[i] = ((f.sinInnerLessPhi * innerReaction[i]) - f.seismicInnerWeight) -
                            f.innerCohesionLevel;
            vertical[i] = ((f.cosInnerLessPhi * innerReaction[i]) - f.innerWeight) +
                          f.innerCohesionUp;
            thrustRatio[i] = vertical[i] / horizontal[i];
        }
    }
    Column thrustAngle, cosThrustAngle, resultant;
    AtanOfEach(thrustRatio, thrustAngle, n);
    CosOfEach(thrustAngle, cosThrustAngle, n);
    ClearTail(cosThrustAngle, count, grouped);
    for (int first = 0; first < grouped; first += kGroupWedges) {
        for (int i = first; i < first + kGroupWedges; ++i) {
            resultant[i] = horizontal[i] / cosThrustAngle[i];
        }
    }
    ClearTail(thrustAngle, count, grouped);
    for (float* column : {&totalWeight[0], &outerReaction[0], &innerReaction[0], &thrustAngle[0],
                          &resultant[0], &horizontal[0], &vertical[0]}) {
        WriteDefaultNaNsOfColumn(column, grouped);
    }

    for (int i = 0; i < count; ++i) {
        const WedgeRecord& o = outer[i];
        PressureRecord& p = pressures[i];
        CopyBits(p.Angle, o.Angle);
        CopyBits(p.Run, o.Run);
        CopyBits(p.SlipLength, o.SlipLength);
        CopyBits(p.OuterWeight, o.Weight);
        p.TotalWeight = totalWeight[i];
        p.OuterReaction = outerReaction[i];
        p.InnerReaction = innerReaction[i];
        p.ThrustAngle = thrustAngle[i];
        p.ResultantThrust = resultant[i];
        p.HorizontalThrust = horizontal[i];
        p.VerticalThrust = vertical[i];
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
    FormSharedProducts(f);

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
