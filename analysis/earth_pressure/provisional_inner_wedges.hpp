// The inner wedge family, formed by the host.
//
// The analysis asks the library for each inner wedge in its own count-1
// KusabiWeight call (wedge_families.hpp), for its own stem thrust; each call
// derives the frame again, works a scratch outer wedge, and for a wedge that
// meets the stem runs the stem trial-wedge search of 25 to 50 angles with
// five correctly rounded functions each. A chain that reads only its
// critical pair (a sweep's row, a design case's other record, a sizing
// trial) needs the library's record of only the few inner wedges whose rows
// can hold that pair. The pair scan chooses those rows from every row's
// thrust estimates, so it needs each wedge's Weight, SlipLength and stem
// thrust first: this is them, formed with the library's operands, grouping
// and functions (the numeric leaf's block functions give the bits of one
// call per angle), the stem thrust by the member design's port of the search
// (members/stem_earth_thrust.hpp), whose pass tables one chain shares.
//
// They only choose. A row the scan asks is asked of the library, and the
// library's record must equal this one bit for bit: a wedge that differed
// would make the choice unsafe, so the scan then takes every wedge from the
// library and starts again (wall_analysis.cpp).
#ifndef MORVEL_WALL_PROVISIONAL_INNER_WEDGES_HPP
#define MORVEL_WALL_PROVISIONAL_INNER_WEDGES_HPP

#include "description/wall_input.hpp"

#include "MorvelDLL.h"

#include <cstddef>

namespace morvel_wall {

// The values of a wall that every inner wedge shares: the frame as
// KusabiWeight derives it (the BackShape holds the same bits when the
// record and slope flag are those of HaimenKeijo's call), and the stem's.
struct InnerWedgeTerms {
    float halfPi = 0;          // π / 2 in single precision
    float stemCrackAngle = 0;  // planes flatter than this meet the stem
    bool crestInFront = false; // BackDistance ≥ SlopeRun (level backfill included)
    float crestAngle = 0;      // CrestAngle: past the crest at or below it
    float groundHeight = 0;    // h
    float crackDepth = 0;      // hc
    float slopeAngle = 0;      // β, 0 for level backfill
    float sinBeta = 0, cosBeta = 0;
    float unitWeight = 0;      // γ
    float surcharge = 0;       // p: Surcharge when SurchargeOn, else 0
    float levelToCrest = 0;    // B − hs / tan β: the level length to the crest
    // The stem cases.
    float wallHeight = 0;      // H
    float footingTop = 0;      // F = ToeEndThickness + ToeHaunch
    float heelLength = 0;      // L
    float backBatter = 0;      // n
    float backDistance = 0;    // B
    float stemRun = 0;         // crest in front: levelToCrest with a slope, else B
    float slopeTriangle = 0;   // crest behind: (B² tan β) / 2, the slope soil above the wall top
};

InnerWedgeTerms FormInnerWedgeTerms(const WallInput& input, const BackShape& shape,
                                    float stemCrackAngle);

// The inner wedges at the angles omega[0 .. count-1], as KusabiWeight forms
// them, into wedges[]; for each that meets the stem, upperStemHeight[k] is
// the height of the stem above its meeting point (the height its stem search
// runs on), and NaN for the others.
void FormProvisionalInnerWedges(const InnerWedgeTerms& terms, const float* omega,
                                std::size_t count, WedgeRecord* wedges, float* upperStemHeight);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_PROVISIONAL_INNER_WEDGES_HPP
