// The conventions a design case's results rest on, each with the reason or
// the reference it follows: one list that the text report and the
// calculation sheet both print, so that the two never state them
// differently. The list depends on the case's choices (a resisting
// surcharge, the thrust at one height or in parts, the heel's shear
// section, seismic inertia).
#ifndef MORVEL_WALL_DESIGN_CONVENTIONS_HPP
#define MORVEL_WALL_DESIGN_CONVENTIONS_HPP

#include <string>
#include <vector>

#include "stability/stability_analysis.hpp"

namespace morvel_wall {

struct DesignConvention {
    std::string statement;
    std::string reference;  // the reason or the source
};

// The conventions of a checked case (analysis.checked), in a fixed order.
std::vector<DesignConvention> DesignConventions(const StabilityAnalysis& analysis);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_DESIGN_CONVENTIONS_HPP
