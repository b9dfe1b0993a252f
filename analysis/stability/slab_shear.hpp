// The shear checks of the toe and heel slabs, each a cantilever from the
// stem, at the check section taHose uses: T0/2 from the stem face, T0 the
// footing thickness at the stem. The shear force S is the net vertical force
// on the slab beyond the section, from the ground pressure under it and the
// loads on it; τ = S / (b d) with S on a strip b = 1000 mm wide (one metre of
// wall: kN/m x 1000 = N), d in mm. The allowable stress is τa x Ce x Cpt x
// Cdc, with the factors taHose returned for that slab.
#ifndef MORVEL_WALL_SLAB_SHEAR_HPP
#define MORVEL_WALL_SLAB_SHEAR_HPP

#include "MorvelDLL.h"
#include "description/wall_input.hpp"
#include "section/section_outline.hpp"
#include "section/section_values.hpp"
#include "stability/stability_analysis.hpp"

namespace morvel_wall {

// member is Member::ToeSlab or Member::HeelSlab. The bearing check must have
// run: the ground pressure is analysis.pressure.
SlabShear CheckSlabShear(const WallInput& input, const SectionOutline& section,
                         const StabilityAnalysis& analysis, const PressureRecord& thrust,
                         Member member, const MemberFactors& factors, const SectionValues& values);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_SLAB_SHEAR_HPP
