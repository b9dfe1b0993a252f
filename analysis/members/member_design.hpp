// The stem and the footing slabs in bending and shear, by allowable
// stresses, in one design case: the bending moment M and shear force S per
// metre of wall at each check section, and the stresses of a singly
// reinforced rectangular section, cracked and elastic, against their limits.
//
// Sections and loads:
//   stem      at its base and at 1/4, 1/2 and 3/4 of its height (for bar
//             cut-off): the horizontal earth thrust on the back face above the
//             section, by the trial-wedge search at that depth (P_h = P cos(α
//             + δ)); M(z) = ∫₀^z P_h(s) ds by composite Simpson; in the
//             seismic case also the stem's own inertia kh × W above the
//             section at its centroid;
//   toe slab  at the stem front face: the ground pressure under it less its
//             own weight (the soil over the toe ignored, as in the stability
//             checks);
//   heel slab at the stem back face: its weight, the soil and the surcharge
//             on it and PV at its end, less the ground pressure under it.
// With a variable surcharge on the heel, the slabs are worked with and
// without it and the larger |M| governs.
//
// Section (b = 1000 mm): p = As/(b d), k = √(2np + (np)²) − np, j = 1 − k/3,
// σc = 2M/(k j b d²), σs = M/(As j d), τ = |S|/(b d). Everything is double
// precision with + − × ÷ and √ only (the search itself is the library's, in
// single precision), so the figures are the same bytes on every platform.
#ifndef MORVEL_WALL_MEMBER_DESIGN_HPP
#define MORVEL_WALL_MEMBER_DESIGN_HPP

#include "MorvelDLL.h"
#include "description/wall_input.hpp"
#include "section/section_outline.hpp"
#include "section/section_values.hpp"
#include "stability/stability_analysis.hpp"

namespace morvel_wall {

// The change of a stem moment allowed between the Simpson rule on the step h
// and on 2h, as a fraction of the base moment, before the step is taken as
// fine enough; the step is halved (up to kMaxStemIntervals intervals) until
// every section meets it.
constexpr double kStemIntegrationTolerance = 0.001;
constexpr int kMinStemIntervals = 16;
constexpr int kMaxStemIntervals = 1024;

// Fills analysis.members (and memberChecks, stressFactor) from the case's
// record and thrust, after the bearing check has run. factors and sections
// hold the three members in the order stem, toe slab, heel slab.
void DesignMembers(const WallInput& input, const WallRecord& record,
                   const SectionOutline& section, const PressureRecord& thrust,
                   const MemberFactors* factors, const SectionValues* sections,
                   StabilityAnalysis& analysis);

// The horizontal earth thrust P_h (kN/m) on the stem above the depth z (m)
// below the wall top in the case of `record`: 0 down to the tension crack's
// depth and wherever the search's thrust is negative (the soil does not pull
// on the stem).
double StemHorizontalThrust(const WallRecord& record, bool slope, double z);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_MEMBER_DESIGN_HPP
