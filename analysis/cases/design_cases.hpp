// The design cases of a wall whose own chain has run: each case's record,
// its chain (reused where the record is one already run), the parts of its
// thrust, and its stability and slab checks.
//
// The parts of PH come from the library's chain run on records that differ
// only in the load they leave out:
//   soil          PH(no surcharge, kh = 0)                  at ThrustHeightRatio x h
//   surcharge     PH(case's surcharge, kh = 0) − soil        at h / 2
//   seismic inc.  PH(case) − PH(case's surcharge, kh = 0)    at SeismicThrustHeightRatio x h
// so that they add up to the case's PH exactly (each difference of two
// floats is exact in double). A surcharge spreads over the height as a
// rectangle, whose resultant lies at mid-height; the seismic increment acts
// higher than the soil's triangle. SingleThrustHeight puts the whole PH at
// ThrustHeightRatio x h instead, in one part.
#ifndef MORVEL_WALL_DESIGN_CASES_HPP
#define MORVEL_WALL_DESIGN_CASES_HPP

#include <string>

#include "description/wall_input.hpp"
#include "earth_pressure/wall_analysis.hpp"

namespace morvel_wall {

// Fills analysis.cases, analysis.stability (the case the description's kh
// names) and analysis.verdict. Returns false, with a message naming the
// case, when a case's chain has no finite result.
bool AnalyseDesignCases(const WallInput& input, WallAnalysis& analysis, std::string& error);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_DESIGN_CASES_HPP
