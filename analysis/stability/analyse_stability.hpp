// The stability and slab shear checks of one design case whose chain has
// run: the one entry that the design cases call with the pieces of the
// case's result (the backfill geometry, the critical pair's thrust in its
// parts, the shear correction factors and the section values).
#ifndef MORVEL_WALL_ANALYSE_STABILITY_HPP
#define MORVEL_WALL_ANALYSE_STABILITY_HPP

#include <vector>

#include "MorvelDLL.h"
#include "description/wall_input.hpp"
#include "section/section_values.hpp"
#include "stability/stability_analysis.hpp"

namespace morvel_wall {

// What a design case puts on the wall.
struct CaseLoading {
    bool seismic = false;   // the seismic limits apply
    WallRecord record{};    // the case's: its kh and its surcharge
    PressureRecord thrust{};
    std::vector<ThrustPart> thrustParts;  // PH in its parts, each at its height
};

// Without a Stability object in the input the result has checked false and
// nothing else. factors and sections hold the three members in the order
// stem, toe slab, heel slab, each at the section its shear is checked at.
StabilityAnalysis AnalyseStability(const WallInput& input, const BackShape& shape,
                                   const CaseLoading& loading, const MemberFactors* factors,
                                   const SectionValues* sections);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_ANALYSE_STABILITY_HPP
