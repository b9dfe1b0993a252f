// A design case of the wall: the loads one combination puts on it, its own
// critical wedge pair and thrust, and its stability and slab checks against
// its own limits. Every run checks the ordinary case (kh = 0, the surcharge
// as described); a wall with kh > 0 is checked in the seismic case as well
// (kh as given, the surcharge only when SurchargeInSeismicCase), and the
// wall's verdict is the worse of the two.
#ifndef MORVEL_WALL_DESIGN_CASE_HPP
#define MORVEL_WALL_DESIGN_CASE_HPP

#include <cstdint>
#include <vector>

#include "MorvelDLL.h"
#include "stability/stability_analysis.hpp"

namespace morvel_wall {

enum class DesignCaseKind { Ordinary, Seismic };

// "ordinary", "seismic": the key of --json, the Python results and the
// sweep columns.
const char* DesignCaseKey(DesignCaseKind kind);

struct DesignCase {
    DesignCaseKind kind = DesignCaseKind::Ordinary;
    // The case's own WallRecord: the description's, with its kh (0 in the
    // ordinary case) and its surcharge (0 when it does not act).
    WallRecord record{};
    bool surchargeActs = false;  // a surcharge acts in this case
    // The record is the description's: the case's pair is the one the
    // report's top level shows.
    bool asDescribed = false;

    // The case's critical pair (indices into its own families, which have
    // the description's trial ranges and count) and its pressure record.
    int32_t criticalOuter = -1;
    int32_t criticalInner = -1;
    float outerAngle = 0;  // rad
    float innerAngle = 0;  // rad
    PressureRecord critical{};

    // The checks; stability.thrustParts holds PH in its parts (empty without
    // a Stability object).
    StabilityAnalysis stability;
};

}  // namespace morvel_wall

#endif  // MORVEL_WALL_DESIGN_CASE_HPP
