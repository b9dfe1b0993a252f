// The stability and slab shear checks of a wall whose earth-pressure chain
// has run: the one entry that the wall analysis calls with the pieces of its
// result (the backfill geometry, the critical pair's thrust, the shear
// correction factors and the section values).
#ifndef MORVEL_WALL_ANALYSE_STABILITY_HPP
#define MORVEL_WALL_ANALYSE_STABILITY_HPP

#include "MorvelDLL.h"
#include "description/wall_input.hpp"
#include "section/section_values.hpp"
#include "stability/stability_analysis.hpp"

namespace morvel_wall {

// Without a Stability object in the input the result has checked false and
// nothing else. factors and sections hold the three members in the order
// stem, toe slab, heel slab.
StabilityAnalysis AnalyseStability(const WallInput& input, const BackShape& shape,
                                   const PressureRecord& thrust, const MemberFactors* factors,
                                   const SectionValues* sections);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_ANALYSE_STABILITY_HPP
