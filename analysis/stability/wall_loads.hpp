// The loads on the wall as a rigid body on its footing, per metre run, with
// their lever arms and moments about the toe end of the footing underside:
// the concrete of the stem and the footing and the soil on the heel (weights
// from the section outline), the surcharge on level ground over the heel, the
// thrust of the case's critical pair on the virtual back face (PH in its
// parts, each at its own height), and in the seismic case the inertia of the
// concrete and the soil on the heel.
#ifndef MORVEL_WALL_WALL_LOADS_HPP
#define MORVEL_WALL_WALL_LOADS_HPP

#include <string>
#include <vector>

#include "MorvelDLL.h"
#include "description/wall_input.hpp"
#include "section/section_outline.hpp"
#include "stability/stability_analysis.hpp"

namespace morvel_wall {

// The surcharge on the ground over the heel from x = from (in the section
// frame) to the virtual back face: it acts where the library puts it on the
// inner wedges, on level ground (beyond the crest) and only when the case's
// record sets SurchargeOn. force is 0 when none acts there.
struct SurchargeLoad {
    double force = 0;      // kN/m
    double centroidX = 0;  // section frame, m
};
SurchargeLoad SurchargeOverHeel(const WallRecord& record, const SectionOutline& section,
                                double from);

// A load with its signed moment about the toe end (wall_loads's sign rule:
// positive holds the wall up).
WallLoad MakeLoad(std::string name, LoadDirection direction, double force, double arm);

// The load table of one design case, in a fixed order: stem, footing, soil
// on the heel, the surcharge on the heel (when it acts and resists: pass
// nullptr otherwise), thrust PV, the parts of PH, then with kh > 0 the
// inertia of stem, footing and soil. record is the case's own (its kh).
std::vector<WallLoad> WallLoads(const WallInput& input, const WallRecord& record,
                                const SectionOutline& section, const PressureRecord& thrust,
                                const std::vector<ThrustPart>& thrustParts,
                                const WallLoad* resistingSurcharge);

// ΣV and ΣH of the forces; Mr the sum of the positive moments and Mo the
// magnitude of the sum of the negative ones, so that Mr − Mo is the sum of
// every row's moment.
LoadSums SumLoads(const std::vector<WallLoad>& loads);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_WALL_LOADS_HPP
