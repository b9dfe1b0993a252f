// The chain a host drives through the library's four entry points for one
// wall: HaimenKeijo for the backfill geometry and trial ranges, KusabiWeight
// for both wedge families and each inner wedge's own stem thrust
// (wedge_families.hpp), Kaidoatu once per inner wedge of the inner range
// against the outer wedges of the outer range (carrying the running maximum)
// to find the critical pair, and taHose for the shear correction factors.
#ifndef MORVEL_WALL_WALL_ANALYSIS_HPP
#define MORVEL_WALL_WALL_ANALYSIS_HPP

#include "section/section_values.hpp"
#include "description/wall_input.hpp"
#include "cases/design_case.hpp"
#include "earth_pressure/thrust_estimates.hpp"
#include "members/stem_earth_thrust.hpp"
#include "stability/stability_analysis.hpp"

#include "MorvelDLL.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace morvel_wall {

// A trial range of the BackShape in whole degrees, both ends included.
struct TrialRange {
    int32_t fromDegrees = 0;
    int32_t toDegrees = 0;
    int32_t angles = 0;  // toDegrees - fromDegrees + 1
};

// What the scan found for one inner wedge: its own largest horizontal thrust
// over the scanned outer wedges (first of equals), found by the host from the
// records Kaidoatu wrote, and whether it raised the running maximum.
struct InnerScanRow {
    int32_t inner = 0;       // index into innerWedges
    float stemThrust = 0;    // Ps handed to Kaidoatu
    int32_t bestOuter = -1;  // index into outerWedges, -1 when no thrust is a number
    float bestThrust = 0;    // its HorizontalThrust
    bool raisedMaximum = false;
};

// A value that the analysis accepts but design practice seldom uses. It is
// shown in the text report and in --json and is never an error: engineers
// explore. code is a stable identifier for programs; message is for people.
struct AnalysisWarning {
    std::string code;
    std::string message;
};

// What a scan of the wedge pairs forms. EveryRow: each inner wedge's own
// largest thrust (innerScan) and the critical row's records
// (criticalPressures) besides the critical pair, for the reports.
// CriticalPairOnly: the critical pair alone (critical, criticalInfo), for a
// chain whose rows nobody reads (a design case's record besides the
// described one, a sweep's row, a sizing trial): rows that cannot hold the
// critical pair are not asked of the library, their inner wedges are the
// host's own (innerProvisional), and innerScan and criticalPressures stay
// empty. The counts of what the scan left out are whole either way: a row
// with a noise divisor has a pair without a bound, so it is always asked.
enum class ScanExtent { EveryRow, CriticalPairOnly };

// Working storage of the pair scan: the chain's estimate terms and one
// row's estimates and bounds (thrust_estimates.hpp).
struct ThrustScanStorage {
    ThrustEstimateTerms terms;
    std::vector<double> estimate, bound;
    std::vector<double> rowTop;  // per inner wedge: the largest estimate plus bound of its row
};

struct WallAnalysis {
    BackShape shape{};
    float oneDegree = 0;         // pi / 180 in single precision, as the library forms it
    TrialRange outerRange, innerRange;
    float stemCrackAngle = 0;    // inner slip planes flatter than this meet the stem
    int16_t count = 0;           // wedges per family handed to KusabiWeight
    std::vector<WedgeRecord> outerWedges, innerWedges;  // count records each
    std::vector<bool> innerMeetsStem;   // per inner wedge
    std::vector<float> innerStemThrust; // per inner wedge: its own stem thrust, 0 when it misses the stem
    // Per inner wedge: 1 while its record and stem thrust are the host's own
    // rather than the library's (a CriticalPairOnly chain; wedge_families.hpp).
    std::vector<uint8_t> innerProvisional;
    // Provisional wedges whose library record differed in a bit; the scan
    // then took every wedge from the library and ran again. 0 unless the
    // host's forms of the library's wedges are wrong.
    int32_t provisionalDisagreements = 0;
    struct ProvisionalStorage {
        std::vector<float> angles, upperStemHeights;
        std::vector<StemThrustSearch> search;  // one, on the heap
    } provisionalStorage;  // working storage of the provisional family
    int32_t outerScanFirst = 0;  // outer wedges scanned: [outerScanFirst, outerScanEnd)
    int32_t outerScanEnd = 0;
    int32_t innerScanEnd = 0;    // inner wedges scanned: [0, innerScanEnd)
    std::vector<InnerScanRow> innerScan;  // empty after a CriticalPairOnly scan
    // Per outer wedge: 1 when it is a trial wedge (trial_wedge_validity.hpp),
    // decided once for the whole scan.
    std::vector<uint8_t> outerTrialWedge;
    // What the scan left out as no result (trial_wedge_validity.hpp): scanned
    // wedges with a negative weight or slip length, and pairs of trial wedges
    // whose force-balance divisor is rounding noise.
    int32_t excludedOuterWedges = 0;
    int32_t excludedInnerWedges = 0;
    int32_t excludedPairs = 0;

    bool found = false;          // a finite critical pair exists
    int32_t criticalOuter = -1;  // index into outerWedges
    int32_t criticalInner = -1;  // index into innerWedges
    PressureRecord critical{};   // the critical pair's pressure record
    InnerWedgeInfo criticalInfo{};
    // The Kaidoatu records of the critical inner wedge against every scanned
    // outer wedge: entry k belongs to outer wedge outerScanFirst + k (empty
    // after a CriticalPairOnly scan).
    std::vector<PressureRecord> criticalPressures;
    // The records of the inner wedge being scanned (working storage).
    std::vector<PressureRecord> scanPressures;
    ThrustScanStorage thrustScan;

    MemberFactors factors[kMemberCount]{};
    SectionValues sections[kMemberCount];

    std::vector<std::string> notes;  // remarks for the report (input notes included)
    std::vector<AnalysisWarning> warnings;

    // The design cases (design_case.hpp): the ordinary case, and with
    // kh > 0 the seismic case, each with its own pair, thrust and checks.
    std::vector<DesignCase> cases;
    // The stability and slab shear checks of the case the description's kh
    // names (the seismic case when kh > 0), when the input asks for them
    // (stability.checked): a copy of that case's.
    StabilityAnalysis stability;
    // Storage only, never read: the checks of the wall analysed before, whose
    // strings and tables the next wall's copy is assigned into (every member
    // assigned, so nothing of that wall remains) instead of allocating them
    // anew.
    StabilityAnalysis stabilityStorage;
    // The wall's verdict: the worse of the cases' (not checked without a
    // Stability object).
    Verdict verdict = Verdict::NotChecked;

    // Working storage of the design cases (design_cases.cpp): the chains
    // they run besides the wall as described (another case's record, the
    // soil alone, the case without its seismic load) and the input those
    // run with. Only the first caseChainsUsed chains belong to this wall;
    // the storage stays for the next wall analysed into this object, so that
    // a sweep allocates no chain anew.
    std::vector<WallAnalysis> caseChains;
    std::size_t caseChainsUsed = 0;
    WallInput caseChainInput;
};

// Runs the whole chain. Returns false, with a message, when the trial ranges
// that HaimenKeijo returns cannot be scanned (not whole degrees, or wider
// than 16-bit counts allow; validated input never gives such ranges), or
// when a value that the reports print as a result is not finite: the message
// then names the wedge pair or the section and the cause. On success every
// such value is finite, the critical pair exists, and warnings holds the
// design warnings (design_warnings.hpp).
bool AnalyseWall(const WallInput& input, WallAnalysis& analysis, std::string& error,
                 ScanExtent extent = ScanExtent::EveryRow);

constexpr double kPi = 3.14159265358979323846;

// Degrees of an angle for display, in double precision.
double Degrees(float radians);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_WALL_ANALYSIS_HPP
