// The shear checks of the toe and heel slabs, each a cantilever from the
// stem. The toe is checked at the section taHose uses, T0/2 from the stem
// face (T0 the footing thickness at the stem): the ground pressure that
// loads it compresses the slab's root, so the first diagonal crack starts
// about half a depth out. The heel hangs from the stem: its root is in
// tension and gets no such help, so by default it is checked at the stem
// back face, with d, Ce and Cpt of that section (the analysis asks taHose for
// them on a heel without taper); HeelShearAtStemFace false takes T0/2 as for
// the toe.
//
// The shear force S is the net vertical force on the slab beyond the
// section, from the ground pressure under it and the loads on it; τ = |S| /
// (b d) with S on a strip b = 1000 mm wide (one metre of wall: kN/m x 1000 =
// N), d in mm; the sign of S only tells which face the shear cracks start
// from, and the allowable stress does not depend on it. The allowable stress
// is τa x Ce x Cpt x Cdc, with the factors taHose returned for that section.
// Where a variable surcharge lies on the heel, the slab is checked with and
// without it and the larger |S| governs.
#ifndef MORVEL_WALL_SLAB_SHEAR_HPP
#define MORVEL_WALL_SLAB_SHEAR_HPP

#include "MorvelDLL.h"
#include "description/wall_input.hpp"
#include "section/section_outline.hpp"
#include "section/section_values.hpp"
#include "stability/stability_analysis.hpp"

namespace morvel_wall {

// member is Member::ToeSlab or Member::HeelSlab; factors and values those of
// its check section. The bearing check must have run. record is the case's.
SlabShear CheckSlabShear(const WallInput& input, const WallRecord& record,
                         const SectionOutline& section, const StabilityAnalysis& analysis,
                         const PressureRecord& thrust, Member member,
                         const MemberFactors& factors, const SectionValues& values);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_SLAB_SHEAR_HPP
