// Trial-wedge search for the earth thrust on the part of the stem that stands
// above an inner slip plane.
#ifndef MORVEL_EARTH_STEM_THRUST_SEARCH_HPP
#define MORVEL_EARTH_STEM_THRUST_SEARCH_HPP

#include "MorvelDLL.h"

#include <cstdint>

namespace morvel {

// The terms of one trial angle, in the order of the work table's columns.
struct StemTrialRow {
    float SeismicAngle;  // rad: theta = atan(kh), the same in every row
    float Angle;         // rad: trial slip-plane angle omega
    float Run;           // m: level ground on top of the wedge; 0 under the slope face
    float CrackDepth;    // m: hc, the same in every row
    float SlipLength;    // m: slip plane from the meeting point to the foot of the crack
    float Weight;        // force/m: soil weight plus Run * q
    float WallFriction;  // rad: delta between soil and stem back face
    float Thrust;        // force/m: thrust on the upper stem for this angle
};

inline constexpr int kStemTrialRows = 90;

// The work table of one search. It lives on the stack of the search, so
// obtaining it cannot fail, and it is gone when the search returns.
struct StemTrialTable {
    std::int16_t MaxRow;                  // row with the largest Thrust so far in this pass
    StemTrialRow Rows[kStemTrialRows];
};

// A search makes at most this many passes (see the .cpp for why any bound is
// needed at all).
inline constexpr int kStemSearchMaxPasses = 1000;

// How a search came to its end.
enum class StemSearchEnd {
    PeakInside,       // the largest Thrust is not in row 0 of the last pass (or is NaN there)
    TableFull,        // a pass would have needed a 91st row
    StartNotLowered,  // omega_s - 10 degrees did not compare below omega_s
    PassLimit,        // kStemSearchMaxPasses passes were made
};

// What one pass did.
struct StemPassSummary {
    float FirstAngle;    // rad: omega_s of the pass
    float LastAngle;     // rad: omega_e, the same in every pass
    std::int16_t Rows;   // rows filled, 0 to 90
    std::int16_t MaxRow; // MaxRow at the end of the pass
};

// An account of one search, for tests and diagnostics; the production search
// fills none of it.
struct StemSearchTrace {
    static constexpr int kRecordedPasses = 16;
    int Passes = 0;                           // passes made in all
    StemSearchEnd End = StemSearchEnd::PeakInside;
    StemPassSummary Pass[kRecordedPasses]{};  // the first kRecordedPasses passes
    StemTrialTable FinalTable{};              // the table as the search left it
};

// The largest Thrust found for the stem part of height upperStemHeight above
// the meeting point. hasSlope exactly 1 means the backfill rises from the wall
// top at atan(1 / SlopeGradient) to SlopeHeight above it; any other value
// means level backfill. Reads FrictionAngle, Cohesion, UnitWeight,
// SeismicCoefficient, Surcharge, SurchargeOn, BackBatter and, with a slope,
// SlopeGradient and SlopeHeight; writes nothing outside its own table.
float SearchStemThrust(const WallRecord& wall, float upperStemHeight, std::uint8_t hasSlope);

// The same search, also reporting what it did. Returns the same value.
float SearchStemThrust(const WallRecord& wall, float upperStemHeight, std::uint8_t hasSlope,
                       StemSearchTrace& trace);

}  // namespace morvel

#endif  // MORVEL_EARTH_STEM_THRUST_SEARCH_HPP
