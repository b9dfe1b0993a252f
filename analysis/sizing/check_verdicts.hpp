// Every check of a wall in every design case as one flat list: the
// stability checks, the slab shear checks and each member section's
// bending and shear checks, each with its verdict, its value and its limit.
// A sizing judges trials by this list and reports it for the sized wall.
#ifndef MORVEL_WALL_CHECK_VERDICTS_HPP
#define MORVEL_WALL_CHECK_VERDICTS_HPP

#include <string>
#include <vector>

#include "earth_pressure/wall_analysis.hpp"

namespace morvel_wall {

// What a check looks at, so that a search knows which dimensions can mend
// it (size_wall.cpp).
enum class CheckFamily {
    Stability,  // overturning, sliding, bearing: the wall on its footing
    Stem,       // the stem in bending or shear
    ToeSlab,    // the toe slab in bending or shear
    HeelSlab,   // the heel slab in bending or shear
};

struct CheckVerdict {
    std::string caseKey;  // "ordinary", "seismic"
    std::string name;     // "sliding", "toe slab shear", "stem base concrete", ...
    CheckFamily family = CheckFamily::Stability;
    Verdict verdict = Verdict::NotChecked;
    bool hasValue = false;
    double value = 0;
    double limit = 0;
};

// The checks of every case in report order; checks not made are listed as
// not checked only where the case makes the check at all (a member without
// the bending checks is left out).
std::vector<CheckVerdict> ListCheckVerdicts(const WallAnalysis& analysis);

// "ordinary sliding"
std::string CheckLabel(const CheckVerdict& check);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_CHECK_VERDICTS_HPP
