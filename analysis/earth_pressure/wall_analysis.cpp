#include "earth_pressure/wall_analysis.hpp"
#include "numeric/elementary_functions.hpp"
#include "numeric/numeric_rules.hpp"

#include "earth_pressure/design_warnings.hpp"
#include "reports/float_text.hpp"
#include "stability/analyse_stability.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace morvel_wall {
namespace {

constexpr int32_t kInt16Max = 32767;

// The library's low-16-bit result word, read as a signed 16-bit value.
int32_t LowSigned16(int32_t word) {
    const uint16_t low = static_cast<uint16_t>(static_cast<uint32_t>(word) & 0xFFFFu);
    return low >= 0x8000u ? static_cast<int32_t>(low) - 0x10000 : static_cast<int32_t>(low);
}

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

}  // namespace

double Degrees(float radians) { return static_cast<double>(radians) * (180.0 / kPi); }

bool AnalyseWall(const WallInput& input, WallAnalysis& a, std::string& error) {
    a = WallAnalysis{};
    a.notes = input.notes;
    const WallRecord& wall = input.wall;
    const int32_t slopeFlag = FlagWord(input.slope);

    HaimenKeijo(&wall, slopeFlag, &a.shape);
    const BackShape& shape = a.shape;

    // pi as the library forms it (four times the double arc tangent of 1,
    // rounded once), then pi / 180 in single precision: the step between
    // trial angles.
    const float pi = morvel::kPi;
    a.oneDegree = pi / 180.0f;
    if (!MakeRange("outer", shape.OuterFrom, shape.OuterTo, a.oneDegree, a.outerRange, error) ||
        !MakeRange("inner", shape.InnerFrom, shape.InnerTo, a.oneDegree, a.innerRange, error)) {
        return false;
    }

    // One count serves both families: by default the wider of the two ranges.
    const int32_t needed = std::max(a.outerRange.angles, a.innerRange.angles);
    a.count = input.countGiven ? input.count : static_cast<int16_t>(needed);
    if (a.count < needed) {
        a.notes.push_back("Count " + std::to_string(a.count) + " does not cover both trial ranges (" +
                          std::to_string(needed) + " angles needed): only the first " +
                          std::to_string(a.count) + " angles of each family are scanned");
    }
    const auto count = static_cast<std::size_t>(a.count);
    a.outerWedges.assign(count, WedgeRecord{});
    a.innerWedges.assign(count, WedgeRecord{});
    InnerWedgeInfo lastInfo{};
    KusabiWeight(&wall, slopeFlag, a.count, &shape, a.outerWedges.data(), a.innerWedges.data(),
                 &lastInfo);

    // Inner slip planes flatter than the line from the heel bottom to the
    // point CrackDepth below the top of the stem back face meet the stem.
    // Formed as the library forms it, so that the host's stem cases are the
    // library's: single precision, this grouping, atan in double rounded once.
    const float rise = wall.WallHeight - shape.CrackDepth;
    const float reach = shape.BackDistance - (shape.CrackDepth * wall.BackBatter);
    a.stemCrackAngle = morvel::Atan(rise / reach);

    // The scanned parts of the families: the trial ranges, as far as the count reaches.
    a.innerScanEnd = std::min(a.innerRange.angles, static_cast<int32_t>(a.count));
    a.outerScanEnd = std::min(a.outerRange.angles, static_cast<int32_t>(a.count));
    // A horizontal slip plane bounds no wedge, and Kaidoatu stops at the first
    // outer Angle of exactly 0; a range that starts at 0 degrees is scanned
    // from its first inclined plane instead.
    while (a.outerScanFirst < a.outerScanEnd &&
           a.outerWedges[static_cast<std::size_t>(a.outerScanFirst)].Angle == 0.0f) {
        ++a.outerScanFirst;
    }
    const int32_t outerScanned = a.outerScanEnd - a.outerScanFirst;

    // Each inner wedge needs its own stem thrust. KusabiWeight leaves only
    // the last stem case's in the InnerWedgeInfo, so the thrust of wedge j
    // comes from a call with count j + 1, which ends on wedge j.
    a.innerMeetsStem.assign(count, false);
    a.innerStemThrust.assign(count, 0.0f);
    std::vector<WedgeRecord> scratchOuter, scratchInner;
    for (int32_t j = 0; j < a.innerScanEnd; ++j) {
        const auto sj = static_cast<std::size_t>(j);
        a.innerMeetsStem[sj] = !(a.innerWedges[sj].Angle >= a.stemCrackAngle);
        if (!a.innerMeetsStem[sj]) continue;
        scratchOuter.assign(sj + 1, WedgeRecord{});
        scratchInner.assign(sj + 1, WedgeRecord{});
        InnerWedgeInfo own{};
        KusabiWeight(&wall, slopeFlag, j + 1, &shape, scratchOuter.data(), scratchInner.data(),
                     &own);
        a.innerStemThrust[sj] = own.StemThrust;
    }

    // Every scanned inner wedge against the scanned outer wedges, carrying the
    // running maximum of the horizontal thrust from call to call: a call
    // returns a new index only when it beats the maximum so far, so the
    // critical pair is the first pair (in inner, then outer order) with the
    // largest thrust. The maximum starts below every number.
    float runningMaximum = -std::numeric_limits<float>::infinity();
    std::vector<PressureRecord> pressures(static_cast<std::size_t>(std::max(outerScanned, 0)));
    for (int32_t j = 0; j < a.innerScanEnd && outerScanned > 0; ++j) {
        const auto sj = static_cast<std::size_t>(j);
        InnerWedgeInfo info{};
        info.StemThrust = a.innerStemThrust[sj];
        const int32_t chosen = LowSigned16(Kaidoatu(
            &wall, &a.outerWedges[static_cast<std::size_t>(a.outerScanFirst)], &a.innerWedges[sj],
            outerScanned, runningMaximum, pressures.data(), &info));

        InnerScanRow row;
        row.inner = j;
        row.stemThrust = info.StemThrust;
        for (int32_t k = 0; k < outerScanned; ++k) {
            const float thrust = pressures[static_cast<std::size_t>(k)].HorizontalThrust;
            if (row.bestOuter < 0 ? !std::isnan(thrust) : thrust > row.bestThrust) {
                row.bestOuter = a.outerScanFirst + k;
                row.bestThrust = thrust;
            }
        }
        if (chosen >= 0 && chosen < outerScanned) {
            const PressureRecord& best = pressures[static_cast<std::size_t>(chosen)];
            // Kaidoatu answers 0 both for "record 0 is the largest" and for
            // "nothing beat the maximum"; the record itself tells which.
            if (best.Angle != 0.0f && best.HorizontalThrust > runningMaximum) {
                runningMaximum = best.HorizontalThrust;
                row.raisedMaximum = true;
                a.found = true;
                a.criticalOuter = a.outerScanFirst + chosen;
                a.criticalInner = j;
                a.critical = best;
                a.criticalInfo = info;
                a.criticalPressures = pressures;
            }
        }
        a.innerScan.push_back(row);
    }
    if (!(shape.CrackDepth < shape.GroundHeight)) {
        a.notes.push_back("the tension crack (" + FixedText(static_cast<double>(shape.CrackDepth), 3) +
                          " m) is as deep as the ground at the virtual back face (" +
                          FixedText(static_cast<double>(shape.GroundHeight), 3) + " m)");
    }

    taHose(&wall, input.barTable.data(), &input.shearSpans, input.sectionWidth, a.factors);
    for (int m = 0; m < kMemberCount; ++m) {
        a.sections[m] = ComputeSectionValues(input, static_cast<Member>(m));
    }
    if (!CheckResultsAreFinite(input, a, error)) return false;
    a.warnings = DesignWarnings(input, a);
    a.stability = AnalyseStability(input, a.shape, a.critical, a.factors, a.sections);
    return true;
}

}  // namespace morvel_wall
