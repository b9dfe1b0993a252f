#include "earth_pressure/wall_analysis.hpp"
#include "numeric/elementary_functions.hpp"
#include "numeric/numeric_rules.hpp"

#include "earth_pressure/design_warnings.hpp"
#include "earth_pressure/thrust_estimates.hpp"
#include "earth_pressure/trial_wedge_validity.hpp"
#include "earth_pressure/wall_analysis_phases.hpp"
#include "earth_pressure/wedge_families.hpp"
#include "reports/float_text.hpp"
#include "cases/design_cases.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <utility>

namespace morvel_wall {
namespace {

constexpr int32_t kInt16Max = 32767;

// A bound of HaimenKeijo is k * (pi / 180) for a whole k, formed in single
// precision. Recovers k and checks that the bound is exactly that product.
bool WholeDegrees(float bound, float oneDegree, int32_t& degrees) {
    const double quotient = static_cast<double>(bound) / static_cast<double>(oneDegree);
    if (!(std::fabs(quotient) < 1.0e6)) return false;
    degrees = static_cast<int32_t>(std::lround(quotient));
    return static_cast<float>(degrees) * oneDegree == bound;
}

bool MakeRange(const char* family, float from, float to, float oneDegree, TrialRange& range,
               std::string& error) {
    if (!WholeDegrees(from, oneDegree, range.fromDegrees) ||
        !WholeDegrees(to, oneDegree, range.toDegrees)) {
        error = std::string("the ") + family + " trial range from HaimenKeijo is not whole degrees";
        return false;
    }
    range.angles = range.toDegrees - range.fromDegrees + 1;
    if (range.angles < 1 || range.angles > kInt16Max) {
        error = std::string("the ") + family + " trial range from HaimenKeijo (" +
                std::to_string(range.fromDegrees) + " to " + std::to_string(range.toDegrees) +
                " degrees) cannot be scanned with a 16-bit count";
        return false;
    }
    return true;
}

struct NamedValue {
    const char* name;
    float value;
};

// The first of the values that is not finite, copied out (the list's own
// array ends with the call's full expression); its name is nullptr when
// every value is finite.
NamedValue FirstNonFinite(std::initializer_list<NamedValue> values) {
    for (const NamedValue& v : values) {
        if (!std::isfinite(v.value)) return v;
    }
    return {nullptr, 0.0f};
}

std::string WedgeName(const char* family, int32_t index, const WedgeRecord& wedge) {
    // Wedges are counted from 1 for people; --json keeps the 0-based index.
    return std::string(family) + " wedge #" + std::to_string(index + 1) + " (" +
           FixedText(Degrees(wedge.Angle), 0) + "°)";
}

// Why the force balance of a pair gave a value that is not finite.
std::string NonFiniteCause(const WallRecord& wall, float oneDegree, const WedgeRecord& outer,
                           const WedgeRecord& inner, const PressureRecord& p) {
    const float phi = oneDegree * wall.FrictionAngle;
    const float divisor = morvel::Sin((outer.Angle + inner.Angle) - (2.0f * phi));
    if (divisor == 0.0f) {
        return "the divisor sin(ωo + ωi − 2φ) of the two-wedge force balance is 0";
    }
    const NamedValue wedge = FirstNonFinite({{"", outer.Weight}, {"", outer.SlipLength},
                                             {"", inner.Weight}, {"", inner.SlipLength}});
    if (wedge.name != nullptr) {
        return "the weight or slip length of a wedge is not finite";
    }
    if (p.HorizontalThrust == 0.0f) {
        return "the horizontal thrust PH is 0, so ψ = atan(PV / PH) and R = PH / cos ψ are undefined";
    }
    return "a value of the force balance exceeds single precision";
}

// How many wedges and pairs the scan left out, and why, for messages.
std::string ExclusionSummary(const WallAnalysis& a) {
    return std::to_string(a.excludedOuterWedges) + " outer and " +
           std::to_string(a.excludedInnerWedges) +
           " inner wedges have a negative weight or slip length, and " +
           std::to_string(a.excludedPairs) +
           " pairs a force-balance divisor sin(ωo + ωi − 2φ) within rounding of zero";
}

}  // namespace

std::string NoPairLeftMessage(const WallAnalysis& a) {
    std::string message = "no pair of trial wedges is left to give a thrust: " +
                          ExclusionSummary(a) + ", and no other pair gave a thrust that is a number.";
    // The fields that move the cause: the crack depth 2c/γ · tan(45° + φ/2)
    // cuts wedges off below the ground, and φ sets the divisor's 2φ.
    if (a.excludedOuterWedges > 0 || a.excludedInnerWedges > 0) {
        message += " The tension crack cuts the wedges off: check \"Cohesion\" and \"UnitWeight\"";
        if (a.excludedPairs > 0) message += ", and \"FrictionAngle\", which sets the divisor's 2φ";
    } else {
        message += " Check \"FrictionAngle\": the divisor's 2φ matches the slip planes' angles";
    }
    return message;
}

namespace {

// Every value the reports print as a result must be a number. A value that
// is not finite means the analysis has no answer for this wall; the message
// names where it arose and why.
bool CheckResultsAreFinite(const WallInput& input, const WallAnalysis& a, std::string& error) {
    const BackShape& s = a.shape;
    const NamedValue geometry = FirstNonFinite(
        {{"OuterFrom", s.OuterFrom}, {"OuterTo", s.OuterTo}, {"InnerFrom", s.InnerFrom},
         {"InnerTo", s.InnerTo}, {"CrackDepth", s.CrackDepth},
         {"CrestDistance", s.CrestDistance}, {"CrestAngle", s.CrestAngle},
         {"SlopeRun", s.SlopeRun}, {"SeismicAngle", s.SeismicAngle},
         {"BackDistance", s.BackDistance}, {"GroundHeight", s.GroundHeight},
         {"SlopeRemainder", s.SlopeRemainder}, {"the stem meeting angle", a.stemCrackAngle}});
    if (geometry.name != nullptr) {
        error = std::string("the backfill geometry has no finite ") + geometry.name + " (" +
                ShortestText(geometry.value) + ")";
        return false;
    }
    if (!a.found && (a.excludedOuterWedges > 0 || a.excludedInnerWedges > 0 || a.excludedPairs > 0)) {
        error = NoPairLeftMessage(a);
        return false;
    }
    if (!a.found) {
        error = "no trial-wedge pair gave a horizontal thrust that is a finite number";
        if (a.innerScanEnd > 0 && a.outerScanEnd > a.outerScanFirst) {
            // The first pair of the scan, worked again, shows why.
            const WedgeRecord& outer = a.outerWedges[static_cast<std::size_t>(a.outerScanFirst)];
            const WedgeRecord& inner = a.innerWedges[0];
            PressureRecord p{};
            InnerWedgeInfo info{};
            info.StemThrust = a.innerStemThrust[0];
            Kaidoatu(&input.wall, &outer, &inner, 1, 0.0f, &p, &info);
            error += "; the first, " + WedgeName("outer", a.outerScanFirst, outer) + " with " +
                     WedgeName("inner", 0, inner) + ", gives " + ShortestText(p.HorizontalThrust) +
                     ": " + NonFiniteCause(input.wall, a.oneDegree, outer, inner, p);
        }
        return false;
    }
    const WedgeRecord& outer = a.outerWedges[static_cast<std::size_t>(a.criticalOuter)];
    const WedgeRecord& inner = a.innerWedges[static_cast<std::size_t>(a.criticalInner)];
    const PressureRecord& p = a.critical;
    const NamedValue pair = FirstNonFinite(
        {{"outer Weight", outer.Weight}, {"outer Run", outer.Run},
         {"outer SlipLength", outer.SlipLength}, {"inner Weight", inner.Weight},
         {"inner Run", inner.Run}, {"inner SlipLength", inner.SlipLength},
         {"StemThrust", a.criticalInfo.StemThrust}, {"TotalWeight", p.TotalWeight},
         {"OuterReaction F1", p.OuterReaction}, {"InnerReaction F2", p.InnerReaction},
         {"HorizontalThrust PH", p.HorizontalThrust}, {"VerticalThrust PV", p.VerticalThrust},
         {"ResultantThrust R", p.ResultantThrust}, {"ThrustAngle ψ", p.ThrustAngle}});
    if (pair.name != nullptr) {
        error = "the critical pair, " + WedgeName("outer", a.criticalOuter, outer) + " with " +
                WedgeName("inner", a.criticalInner, inner) + ", has no finite " + pair.name +
                " (" + ShortestText(pair.value) +
                "): " + NonFiniteCause(input.wall, a.oneDegree, outer, inner, p);
        return false;
    }
    for (int m = 0; m < kMemberCount; ++m) {
        const SectionValues& v = a.sections[m];
        const MemberFactors& f = a.factors[m];
        if (!v.withinSlab) continue;  // no section of this wall: never printed
        const NamedValue section = FirstNonFinite(
            {{"thickness", v.thickness}, {"effective depth d", v.depth},
             {"steel area As", v.steelArea}, {"steel ratio pt", v.steelRatio},
             {"depth at the stem face d0", v.stemFaceDepth}, {"shear span a", v.shearSpan},
             {"span ratio a/d0", v.spanRatio}, {"factor Ce", f.Ce}, {"factor Cpt", f.Cpt},
             {"factor Cdc", f.Cdc}, {"fixed factor", f.FixedFactor}});
        if (section.name != nullptr) {
            error = std::string("the ") + MemberName(static_cast<Member>(m)) +
                    " section has no finite " + section.name + " (" +
                    ShortestText(section.value) + ")";
            return false;
        }
    }
    return true;
}

// --- The steps of the analysis, in the order AnalyseWall takes them.

// Both trial ranges of the BackShape in whole degrees.
bool FormTrialRanges(WallAnalysis& a, std::string& error) {
    // pi as the library forms it (four times the double arc tangent of 1,
    // rounded once), then pi / 180 in single precision: the step between
    // trial angles.
    const float pi = morvel::kPi;
    a.oneDegree = pi / 180.0f;
    return MakeRange("outer", a.shape.OuterFrom, a.shape.OuterTo, a.oneDegree, a.outerRange,
                     error) &&
           MakeRange("inner", a.shape.InnerFrom, a.shape.InnerTo, a.oneDegree, a.innerRange,
                     error);
}

// One count serves both families: by default the wider of the two ranges.
void ChooseCount(const WallInput& input, WallAnalysis& a) {
    const int32_t needed = std::max(a.outerRange.angles, a.innerRange.angles);
    a.count = input.countGiven ? input.count : static_cast<int16_t>(needed);
    if (a.count < needed) {
        a.notes.push_back("Count " + std::to_string(a.count) + " does not cover both trial ranges (" +
                          std::to_string(needed) + " angles needed): only the first " +
                          std::to_string(a.count) + " angles of each family are scanned");
    }
}

// Inner slip planes flatter than the line from the heel bottom to the point
// CrackDepth below the top of the stem back face meet the stem. Formed as the
// library forms it, so that the host's stem cases are the library's: single
// precision, this grouping, atan in double rounded once.
float StemMeetingAngle(const WallRecord& wall, const BackShape& shape) {
    const float rise = wall.WallHeight - shape.CrackDepth;
    const float reach = shape.BackDistance - (shape.CrackDepth * wall.BackBatter);
    return morvel::Atan(rise / reach);
}

// The scanned parts of the families: the trial ranges, as far as the count
// reaches.
void FormScanEnds(WallAnalysis& a) {
    a.innerScanEnd = std::min(a.innerRange.angles, static_cast<int32_t>(a.count));
    a.outerScanEnd = std::min(a.outerRange.angles, static_cast<int32_t>(a.count));
}

// A horizontal slip plane bounds no wedge, and Kaidoatu stops at the first
// outer Angle of exactly 0; a range that starts at 0 degrees is scanned from
// its first inclined plane instead.
void SkipHorizontalOuterPlanes(WallAnalysis& a) {
    while (a.outerScanFirst < a.outerScanEnd &&
           a.outerWedges[static_cast<std::size_t>(a.outerScanFirst)].Angle == 0.0f) {
        ++a.outerScanFirst;
    }
}

// Wedge k of a family lies on the trial angle of the range's first degree
// plus k.
bool IsOuterTrialWedge(const WallAnalysis& a, int32_t k) {
    return IsTrialWedge(a.outerWedges[static_cast<std::size_t>(k)], a.outerRange.fromDegrees + k);
}

bool IsInnerTrialWedge(const WallAnalysis& a, int32_t j) {
    return IsTrialWedge(a.innerWedges[static_cast<std::size_t>(j)], a.innerRange.fromDegrees + j);
}

// Whether Kaidoatu's record k of inner wedge j is a result: both wedges are
// trial wedges, the record was worked (Kaidoatu stops at an outer Angle of
// 0), its divisor is more than rounding noise, and its thrust is a number.
enum class PairStatus { Result, NotAWedge, NoiseDivisor, NoNumber };

// The inner wedge's validity is the row's, checked once before its pairs.
PairStatus ClassifyPair(const WallAnalysis& a, const WedgeRecord& inner, float phi,
                        const PressureRecord& p, int32_t outerIndex) {
    const auto k = static_cast<std::size_t>(outerIndex);
    if (a.outerTrialWedge[k] == 0) return PairStatus::NotAWedge;
    if (p.Angle == 0.0f || std::isnan(p.HorizontalThrust)) return PairStatus::NoNumber;
    if (DivisorIsRoundingNoise(a.outerWedges[k].Angle, inner.Angle, phi)) {
        return PairStatus::NoiseDivisor;
    }
    return PairStatus::Result;
}

// What the estimates of the row in thrustScan say of its trial wedges that
// Kaidoatu works (outer wedges 0 .. workedEnd-1 of the scan): the largest
// estimate less bound, which some pair's thrust reaches, and the largest
// estimate plus bound, which no pair's thrust exceeds (+infinity when a pair
// has no bound; -infinity for both when the row has no trial wedge).
struct RowBounds {
    double floor = -std::numeric_limits<double>::infinity();
    double top = -std::numeric_limits<double>::infinity();
};

RowBounds RowBoundsOf(const WallAnalysis& a, int32_t workedEnd) {
    const ThrustScanStorage& s = a.thrustScan;
    const uint8_t* trialWedge = a.outerTrialWedge.data() + a.outerScanFirst;
    RowBounds r;
    for (int32_t k = 0; k < workedEnd; ++k) {
        const auto sk = static_cast<std::size_t>(k);
        if (trialWedge[sk] == 0) continue;
        const double lower = s.estimate[sk] - s.bound[sk];
        const double upper = s.estimate[sk] + s.bound[sk];
        if (lower > r.floor) r.floor = lower;
        if (upper > r.top) r.top = upper;
    }
    return r;
}

// Kaidoatu's records of inner wedge j for the scanned outer wedges first ..
// first + count - 1 of the scan, into records[0 .. count-1]. A pair's record
// is the same whatever other outer wedges the call holds.
void AskKaidoatu(const WallInput& input, const WallAnalysis& a, int32_t j, int32_t first,
                 int32_t count, float startingMaximum, PressureRecord* records,
                 InnerWedgeInfo& info) {
    const auto sj = static_cast<std::size_t>(j);
    info = InnerWedgeInfo{};
    info.StemThrust = a.innerStemThrust[sj];
    Kaidoatu(&input.wall, &a.outerWedges[static_cast<std::size_t>(a.outerScanFirst + first)],
             &a.innerWedges[sj], static_cast<int16_t>(count), startingMaximum, records, &info);
}

constexpr double kNoFloor = -std::numeric_limits<double>::infinity();

// Estimates row j into thrustScan; false for an inner wedge that is no
// trial wedge, which makes no pair a result.
bool EstimateRow(WallAnalysis& a, int32_t j) {
    if (!IsInnerTrialWedge(a, j)) return false;
    const auto sj = static_cast<std::size_t>(j);
    ThrustScanStorage& s = a.thrustScan;
    EstimateRowThrusts(s.terms, sj, a.innerWedges[sj], a.innerStemThrust[sj], s.estimate.data(),
                       s.bound.data());
    return true;
}

// The largest of the rows' floors: the thrust of some pair that is a result
// reaches it, so the critical pair's does. Keeps each row's top in
// thrustScan.rowTop: NaN for an inner wedge that is no trial wedge, so that
// no floor, not even -infinity, lets the row be asked.
double CriticalFloor(WallAnalysis& a, int32_t workedEnd) {
    double floor = kNoFloor;
    std::vector<double>& rowTop = a.thrustScan.rowTop;
    rowTop.assign(static_cast<std::size_t>(a.innerScanEnd),
                  std::numeric_limits<double>::quiet_NaN());
    for (int32_t j = 0; j < a.innerScanEnd; ++j) {
        if (!EstimateRow(a, j)) continue;
        const RowBounds r = RowBoundsOf(a, workedEnd);
        floor = std::max(floor, r.floor);
        rowTop[static_cast<std::size_t>(j)] = r.top;
    }
    return floor;
}

// The largest horizontal thrust of the pairs that are results, first of
// equals: for the inner wedge's own row, and for the running maximum of the
// whole scan, which a pair raises only when it beats it strictly. This is the
// library's maximum rule (Kaidoatu's index) restricted to the pairs that
// mean something, so a wall whose pairs all do gets Kaidoatu's choice.
//
// Only the outer wedges that can hold the row's maximum are asked of the
// library (thrust_estimates.hpp): those whose estimate plus bound reaches the
// largest estimate less bound of the row's trial wedges, and those without a
// bound (among them every pair whose divisor is rounding noise). Every other
// pair's thrust lies below that pair's, so the row's maximum, its first of
// equals and the running maximum are those of the whole row, and so is the
// count of pairs left out for a noise divisor.
//
// The row's estimates are in thrustScan (EstimateRow).
void ScanRow(const WallInput& input, int32_t j, float phi, int32_t workedEnd,
             float& runningMaximum, InnerScanRow& row, WallAnalysis& a) {
    const WedgeRecord& inner = a.innerWedges[static_cast<std::size_t>(j)];
    const ThrustScanStorage& s = a.thrustScan;
    const uint8_t* trialWedge = a.outerTrialWedge.data() + a.outerScanFirst;
    const double floor = RowBoundsOf(a, workedEnd).floor;
    const auto canHoldMaximum = [&](int32_t k) {
        const auto sk = static_cast<std::size_t>(k);
        return trialWedge[sk] != 0 && s.estimate[sk] + s.bound[sk] >= floor;
    };

    std::vector<PressureRecord>& pressures = a.scanPressures;
    int32_t raisedAt = -1;
    InnerWedgeInfo info;  // the same for every call of the row
    for (int32_t low = 0; low < workedEnd; ++low) {
        if (!canHoldMaximum(low)) continue;
        // A run of outer wedges that can, asked in one call.
        int32_t end = low + 1;
        while (end < workedEnd && canHoldMaximum(end)) ++end;
        AskKaidoatu(input, a, j, low, end - low, runningMaximum,
                    pressures.data() + static_cast<std::size_t>(low), info);
        for (int32_t k = low; k < end; ++k) {
            const int32_t outerIndex = a.outerScanFirst + k;
            const PressureRecord& p = pressures[static_cast<std::size_t>(k)];
            const PairStatus status = ClassifyPair(a, inner, phi, p, outerIndex);
            if (status == PairStatus::NoiseDivisor) ++a.excludedPairs;
            if (status != PairStatus::Result) continue;
            const float thrust = p.HorizontalThrust;
            if (row.bestOuter < 0 || thrust > row.bestThrust) {
                row.bestOuter = outerIndex;
                row.bestThrust = thrust;
            }
            if (thrust > runningMaximum) {
                runningMaximum = thrust;
                raisedAt = k;
            }
        }
        low = end;
    }
    if (raisedAt < 0) return;
    row.raisedMaximum = true;
    a.found = true;
    a.criticalOuter = a.outerScanFirst + raisedAt;
    a.criticalInner = j;
    // A pair's record is the same in any call that holds it.
    a.critical = pressures[static_cast<std::size_t>(raisedAt)];
    a.criticalInfo = info;
}

void MarkOuterTrialWedges(WallAnalysis& a) {
    a.outerTrialWedge.assign(a.outerWedges.size(), 0);
    for (int32_t k = a.outerScanFirst; k < a.outerScanEnd; ++k) {
        a.outerTrialWedge[static_cast<std::size_t>(k)] = IsOuterTrialWedge(a, k) ? 1 : 0;
    }
}

void CountExcludedWedges(WallAnalysis& a) {
    for (int32_t k = a.outerScanFirst; k < a.outerScanEnd; ++k) {
        if (a.outerTrialWedge[static_cast<std::size_t>(k)] == 0) ++a.excludedOuterWedges;
    }
    for (int32_t j = 0; j < a.innerScanEnd; ++j) {
        if (!IsInnerTrialWedge(a, j)) ++a.excludedInnerWedges;
    }
}

// Kaidoatu stops at the first outer Angle of exactly 0: the scanned wedges
// from there on are never worked, and their records stay zero.
int32_t WorkedOuterEnd(const WallAnalysis& a) {
    int32_t k = 0;
    while (a.outerScanFirst + k < a.outerScanEnd &&
           !(a.outerWedges[static_cast<std::size_t>(a.outerScanFirst + k)].Angle == 0.0f)) {
        ++k;
    }
    return k;
}

// What a scan found, cleared for a scan run again.
void ClearScanResults(WallAnalysis& a) {
    a.innerScan.clear();
    a.criticalPressures.clear();
    a.excludedPairs = 0;
    a.found = false;
    a.criticalOuter = -1;
    a.criticalInner = -1;
    a.critical = PressureRecord{};
    a.criticalInfo = InnerWedgeInfo{};
}

// The scan of ScanWedgePairs. False when a provisional inner wedge that a
// CriticalPairOnly scan asks for differs from the library's: the rows left
// out were chosen on values that are not the library's.
bool TryScanWedgePairs(const WallInput& input, WallAnalysis& a, ScanExtent extent) {
    const float phi = a.oneDegree * input.wall.FrictionAngle;
    const int32_t outerScanned = a.outerScanEnd - a.outerScanFirst;
    float runningMaximum = -std::numeric_limits<float>::infinity();
    std::vector<PressureRecord>& pressures = a.scanPressures;
    pressures.assign(static_cast<std::size_t>(std::max(outerScanned, 0)), PressureRecord{});
    if (outerScanned > 0) {
        ThrustScanStorage& s = a.thrustScan;
        FormThrustEstimateTerms(input.wall, &a.outerWedges[static_cast<std::size_t>(a.outerScanFirst)],
                                static_cast<std::size_t>(outerScanned), a.innerWedges.data(),
                                static_cast<std::size_t>(a.innerScanEnd), s.terms);
        s.estimate.resize(pressures.size());
        s.bound.resize(pressures.size());
        const int32_t workedEnd = WorkedOuterEnd(a);
        if (extent == ScanExtent::CriticalPairOnly) {
            const double floor = CriticalFloor(a, workedEnd);
            for (int32_t j = 0; j < a.innerScanEnd; ++j) {
                // A row whose every pair lies below the floor holds neither
                // the critical pair nor one equal to it. A row that is asked
                // is asked with the library's inner wedge.
                if (!(s.rowTop[static_cast<std::size_t>(j)] >= floor)) continue;
                if (!ConfirmInnerWedge(input, a, j)) return false;
                InnerScanRow row;
                EstimateRow(a, j);
                ScanRow(input, j, phi, workedEnd, runningMaximum, row, a);
            }
        } else {
            for (int32_t j = 0; j < a.innerScanEnd; ++j) {
                InnerScanRow row;
                row.inner = j;
                row.stemThrust = a.innerStemThrust[static_cast<std::size_t>(j)];
                if (EstimateRow(a, j)) ScanRow(input, j, phi, workedEnd, runningMaximum, row, a);
                a.innerScan.push_back(row);
            }
        }
    }
    if (a.found && extent == ScanExtent::EveryRow) {
        // The critical inner wedge's whole row, for the reports.
        AskKaidoatu(input, a, a.criticalInner, 0, outerScanned, runningMaximum, pressures.data(),
                    a.criticalInfo);
        a.criticalPressures = pressures;
    }
    return true;
}

}  // namespace

// Every scanned inner wedge against the scanned outer wedges, in inner, then
// outer order, so that the critical pair is the first pair with the largest
// thrust among those that are results. The maximum starts below every number.
void ScanWedgePairs(const WallInput& input, WallAnalysis& a, ScanExtent extent) {
    SkipHorizontalOuterPlanes(a);
    MarkOuterTrialWedges(a);
    if (!TryScanWedgePairs(input, a, extent)) {
        ConfirmEveryInnerWedge(input, a);
        ClearScanResults(a);
        TryScanWedgePairs(input, a, extent);  // nothing provisional is left to differ
    }
    CountExcludedWedges(a);
}

namespace {

void FormMemberSections(const WallInput& input, WallAnalysis& a) {
    taHose(&input.wall, input.barTable.data(), &input.shearSpans, input.sectionWidth, a.factors);
    for (int m = 0; m < kMemberCount; ++m) {
        a.sections[m] = ComputeSectionValues(input, static_cast<Member>(m));
    }
}

}  // namespace

double Degrees(float radians) { return static_cast<double>(radians) * (180.0 / kPi); }

namespace {

// A fresh analysis that keeps the storage of the one before (its arrays and
// the design cases' chains), so that wall after wall analysed into one
// object allocates nothing anew for them.
template <typename T>
void KeepStorage(std::vector<T>& from, std::vector<T>& to) {
    from.clear();
    to = std::move(from);
}

void ResetWallAnalysis(WallAnalysis& a) {
    WallAnalysis fresh;
    KeepStorage(a.outerWedges, fresh.outerWedges);
    KeepStorage(a.innerWedges, fresh.innerWedges);
    KeepStorage(a.innerMeetsStem, fresh.innerMeetsStem);
    KeepStorage(a.innerStemThrust, fresh.innerStemThrust);
    KeepStorage(a.innerProvisional, fresh.innerProvisional);
    fresh.provisionalStorage = std::move(a.provisionalStorage);
    KeepStorage(a.innerScan, fresh.innerScan);
    KeepStorage(a.outerTrialWedge, fresh.outerTrialWedge);
    KeepStorage(a.criticalPressures, fresh.criticalPressures);
    KeepStorage(a.scanPressures, fresh.scanPressures);
    fresh.thrustScan = std::move(a.thrustScan);
    KeepStorage(a.notes, fresh.notes);
    KeepStorage(a.cases, fresh.cases);
    // The chains keep their elements: each is reset when it is run again.
    fresh.caseChains = std::move(a.caseChains);
    fresh.caseChainInput = std::move(a.caseChainInput);
    fresh.stabilityStorage = std::move(a.stability);
    a = std::move(fresh);
}

}  // namespace

bool PrepareWallAnalysis(const WallInput& input, WallAnalysis& a, std::string& error) {
    ResetWallAnalysis(a);
    a.notes = input.notes;
    HaimenKeijo(&input.wall, FlagWord(input.slope), &a.shape);
    if (!FormTrialRanges(a, error)) return false;
    // A backfill with no active state has no trial wedge to scan; say so in
    // the engineer's terms before any wedge is worked.
    error = NoActiveStateReason(input.wall, a.shape, a.oneDegree * input.wall.FrictionAngle);
    if (!error.empty()) return false;
    ChooseCount(input, a);
    a.stemCrackAngle = StemMeetingAngle(input.wall, a.shape);
    FormScanEnds(a);
    return true;
}

void MarkWedgesMeetingStem(WallAnalysis& a) {
    a.innerMeetsStem.assign(static_cast<std::size_t>(a.count), false);
    for (int32_t j = 0; j < a.innerScanEnd; ++j) {
        const auto sj = static_cast<std::size_t>(j);
        a.innerMeetsStem[sj] = !(a.innerWedges[sj].Angle >= a.stemCrackAngle);
    }
}

bool AnalyseCriticalPair(const WallInput& input, WallAnalysis& a, std::string& error,
                         ScanExtent extent) {
    ScanWedgePairs(input, a, extent);
    FormMemberSections(input, a);
    if (!CheckResultsAreFinite(input, a, error)) return false;
    a.warnings = DesignWarnings(input, a);
    return true;
}

bool AnalyseWall(const WallInput& input, WallAnalysis& a, std::string& error,
                 ScanExtent extent) {
    if (!PrepareWallAnalysis(input, a, error)) return false;
    FormWedgeFamilies(input, a, extent);
    return AnalyseCriticalPair(input, a, error, extent) && AnalyseDesignCases(input, a, error);
}

}  // namespace morvel_wall
