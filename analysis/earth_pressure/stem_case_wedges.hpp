// The inner wedges whose slip plane meets the stem, formed by the host.
//
// KusabiWeight runs the stem trial-wedge search for every such wedge, and a
// search of 25 to 50 angles with five correctly rounded functions each is
// most of what a count-1 call costs; a wall has a dozen to fifty of these
// wedges per chain. A chain that reads only its critical pair (a sweep's
// row, a design case's other record, a sizing trial) needs the library's
// record of only the few inner wedges whose rows can hold that pair. The
// pair scan chooses those rows from every row's thrust estimates, so it
// needs each wedge's Weight, SlipLength and stem thrust first: this is them,
// formed with the library's operands, grouping and functions (the numeric
// leaf), the stem thrust by the member design's port of the search
// (members/stem_earth_thrust.hpp), whose pass tables one chain shares.
//
// They only choose. A row the scan asks is asked of the library, and the
// library's record must equal this one bit for bit: a wedge that differed
// would make the choice unsafe, so the scan then takes every wedge from the
// library and starts again (wall_analysis.cpp).
#ifndef MORVEL_WALL_STEM_CASE_WEDGES_HPP
#define MORVEL_WALL_STEM_CASE_WEDGES_HPP

#include "description/wall_input.hpp"

#include "MorvelDLL.h"

namespace morvel_wall {

// The values of a wall that every stem-case inner wedge shares.
struct StemCaseTerms {
    float halfPi = 0;           // π / 2 in single precision
    float wallHeight = 0;       // H
    float footingTop = 0;       // F = ToeEndThickness + ToeHaunch
    float heelLength = 0;       // L
    float backBatter = 0;       // n
    float backDistance = 0;     // B
    float unitWeight = 0;       // γ
    bool crestInFront = false;  // BackDistance ≥ SlopeRun
    float run = 0;              // the crest-in-front Run: B − hs / tan β with a slope, else B
    float slopeTriangle = 0;    // crest behind: (B² tan β) / 2, the slope soil above the wall top
};

StemCaseTerms FormStemCaseTerms(const WallInput& input, const BackShape& shape);

// The wedge at angle omega, which meets the stem, and the height of the stem
// above its meeting point (the height the stem search runs on).
struct StemCaseWedge {
    WedgeRecord wedge{};
    float upperStemHeight = 0;
};

StemCaseWedge FormStemCaseWedge(const StemCaseTerms& terms, float omega);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_STEM_CASE_WEDGES_HPP
