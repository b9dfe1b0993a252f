/*
 * Runs a range of table rows through the wall analysis one after another and writes their figures
 * into a shared float array. A row's slots start as NaN, and its input comes from the parsed row
 * document or, where that yields nothing, from description text built here. After a successful run
 * the writers overwrite the slots for which the analysis has a figure. Rejections, warnings, notes
 * and verdicts go to separate lists, each entry carrying its row number.
 */
#include "sweep/sweep_rows.hpp"

#include "members/members_summary.hpp"
#include "sweep/row_document.hpp"
#include "sweep/wall_run.hpp"

#include <cfloat>
#include <limits>

namespace morvel_wall {

// Matched to SweepValue by position alone: index 15 is sliding_factor because kSlidingFactor is
// 15. A new figure must go in at the same place in both; a list left too short still compiles,
// with null names at its end.
const char* const kSweepValueNames[kSweepValueCount] = {
    "PH",      "PV",       "R",        "psi",     "outer_angle", "inner_angle",
    "stem_Ce", "stem_Cpt", "stem_Cdc", "toe_Ce",  "toe_Cpt",     "toe_Cdc",
    "heel_Ce", "heel_Cpt", "heel_Cdc", "sliding_factor", "moment_ratio", "eccentricity", "q1",
    "ordinary_PH", "ordinary_sliding_factor", "ordinary_moment_ratio", "ordinary_eccentricity",
    "ordinary_q1", "seismic_PH", "seismic_sliding_factor", "seismic_moment_ratio",
    "seismic_eccentricity", "seismic_q1", "ordinary_concrete_stress_ratio",
    "ordinary_steel_stress_ratio", "ordinary_shear_stress_ratio", "seismic_concrete_stress_ratio",
    "seismic_steel_stress_ratio", "seismic_shear_stress_ratio"};

// Base members come first, then the columns in plan order. RowDocument looks for column k at
// member base.size() + k, so another order here would put its cells under the wrong names.
void AppendRowText(const SweepPlan& plan, std::size_t row, bool placeholders, std::string& out) {
    out.clear();
    bool first = true;
    for (const DescriptionMember& m : plan.base) {
        AppendMemberName(out, first, m.name);
        out += m.json;
        first = false;
    }
    for (const SweepColumn& c : plan.columns) {
        // Taken before any cell is read, so the layout can be built with row 0 even for a plan
        // without rows. It also names columns that a real row may leave out, since RowDocument
        // expects one member per column.
        if (placeholders) {
            AppendMemberName(out, first, c.name);
            out += "null";
            first = false;
            continue;
        }
        // Has to come before the name is appended, or the text would hold a name without a value.
        if (c.kind == SweepColumn::Kind::Json && c.json[row].empty() && c.fallback.empty()) continue;
        AppendMemberName(out, first, c.name);
        first = false;
        switch (c.kind) {
            case SweepColumn::Kind::Real: AppendJsonNumber(out, c.real[row]); break;
            case SweepColumn::Kind::Whole: AppendJsonInteger(out, c.whole[row]); break;
            case SweepColumn::Kind::Boolean: AppendJsonBoolean(out, c.boolean[row] != 0); break;
            case SweepColumn::Kind::Json: out += c.json[row].empty() ? c.fallback : c.json[row]; break;
        }
    }
    // When no member was written the opening brace is still missing too, so both are added.
    out += first ? "{}" : "}";
}

namespace {

// A double rounded to single precision; beyond the float range (where the
// conversion would be undefined) the infinity of its sign.
float Single(double x) {
    constexpr double kLargest = static_cast<double>(FLT_MAX);
    // The comparison is made in double, before the cast: 1e39 becomes +infinity, and NaN fails
    // both tests and stays NaN.
    if (x > kLargest) return std::numeric_limits<float>::infinity();
    if (x < -kLargest) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(x);
}

// Fs, Mr / Mo, e and the checked q1 (the larger with and without a variable
// surcharge) into v[first], v[first + 1], ...
void WriteStabilityValues(const StabilityAnalysis& s, float* v, int first) {
    // The four figures lie next to each other in this order in each block of SweepValue. A figure
    // that is absent leaves its slot as it was.
    if (s.sliding.hasValue) v[first] = Single(s.sliding.value);
    if (s.hasMomentRatio) v[first + 1] = Single(s.momentRatio);
    if (s.hasResultant) v[first + 2] = Single(s.eccentricity);
    if (s.bearing.hasValue) v[first + 3] = Single(s.bearing.value);
}

// The largest σc/σca, σs/σsa and τ/τa over the member sections into
// v[first], v[first + 1], v[first + 2]: how near the case's members are to
// their limits, one figure per stress. A section without a check (M < 0, no
// bars, or τ above the stem base) adds nothing.
void WriteMemberRatios(const StabilityAnalysis& s, float* v, int first) {
    if (!s.memberChecks) return;
    for (const MemberSection& m : s.members) {
        // Same order as the three ratio slots, so k picks both the check and its slot. Concrete
        // ratios of 0.6, 0.8 and 0.7 leave 0.8.
        const Check* checks[] = {&m.concrete, &m.steel, &m.shearCheck};
        for (int k = 0; k < 3; ++k) {
            if (!checks[k]->hasValue) continue;
            const float ratio = Single(checks[k]->value / checks[k]->limit);
            // NaN compares false: the first ratio always goes in.
            if (!(v[first + k] >= ratio)) v[first + k] = ratio;
        }
    }
}

void WriteValues(const WallRun& run, float* v) {
    const morvel_wall::WallAnalysis& a = run.analysis;
    // The critical indices are used as subscripts only once a pair has been found.
    if (a.found) {
        v[kPH] = a.critical.HorizontalThrust;
        v[kPV] = a.critical.VerticalThrust;
        v[kR] = a.critical.ResultantThrust;
        v[kPsi] = a.critical.ThrustAngle;
        v[kOuterAngle] = a.outerWedges[static_cast<std::size_t>(a.criticalOuter)].Angle;
        v[kInnerAngle] = a.innerWedges[static_cast<std::size_t>(a.criticalInner)].Angle;
    }
    for (int m = 0; m < morvel_wall::kMemberCount; ++m) {
        // A slab shorter than T0/2 has no check section: taHose's factors
        // there belong to no section of the wall (null in --json).
        if (!a.sections[m].withinSlab) continue;
        // Three slots per member, in the order stem, toe, heel: for m = 2, Cdc goes to 8 + 6 = 14,
        // kHeelCdc.
        v[kStemCe + 3 * m] = a.factors[m].Ce;
        v[kStemCpt + 3 * m] = a.factors[m].Cpt;
        v[kStemCdc + 3 * m] = a.factors[m].Cdc;
    }
    if (a.stability.checked) WriteStabilityValues(a.stability, v, kSlidingFactor);
    for (const DesignCase& c : a.cases) {
        const int first = c.kind == DesignCaseKind::Seismic ? kSeismicPH : kOrdinaryPH;
        v[first] = c.critical.HorizontalThrust;
        // PH leads the case's block, so the checks start one slot later: the seismic PH is 24 and
        // its checks fill 25 to 28.
        if (c.stability.checked) WriteStabilityValues(c.stability, v, first + 1);
        WriteMemberRatios(c.stability, v,
                          c.kind == DesignCaseKind::Seismic ? kSeismicConcreteRatio
                                                            : kOrdinaryConcreteRatio);
    }
}

}  // namespace

std::string RowDescription(const SweepPlan& plan, std::size_t row) {
    std::string text;
    AppendRowText(plan, row, false, text);
    return text;
}

void SweepRows(const SweepPlan& plan, std::size_t first, std::size_t end, float* values,
               SweepMessages& messages, RowReading reading) {
    std::string text, error;
    WallRun run;
    RowDocument document(plan);
    for (std::size_t row = first; row < end; ++row) {
        // Counted from the start of the whole table, not from first: with 35 figures per row, row
        // 2 begins at 70.
        float* v = values + row * kSweepValueCount;
        for (int k = 0; k < kSweepValueCount; ++k) v[k] = std::numeric_limits<float>::quiet_NaN();
        const JsonValue* cells =
            reading == RowReading::FromCells ? document.Fill(row) : nullptr;
        bool ran = false;
        // A row's figures come from its critical pairs; no row of a scan is
        // read.
        if (cells != nullptr) {
            ran = RunWallDocument(*cells, run, error, ScanExtent::CriticalPairOnly);
        } else {
            AppendRowText(plan, row, false, text);
            // The empty source keeps the message free of a prefix, as on the document path.
            ran = RunWall(text, "", run, error, ScanExtent::CriticalPairOnly);
        }
        // A rejected row must not reach WriteValues, since run may still hold an earlier row's
        // results. The loop goes on with the next row.
        if (!ran) {
            messages.errors.push_back({row, error});
            continue;
        }
        WriteValues(run, v);
        std::string joined;
        for (const morvel_wall::AnalysisWarning& w : run.analysis.warnings) {
            joined += (joined.empty() ? "" : ";") + w.code;
        }
        if (!joined.empty()) messages.warnings.push_back({row, std::move(joined)});
        // The string may just have been moved from; clearing gives it a known state before the
        // notes are joined.
        joined.clear();
        for (const std::string& note : run.analysis.notes) {
            joined += (joined.empty() ? "" : "\n") + note;
        }
        if (!joined.empty()) messages.notes.push_back({row, std::move(joined)});
        const StabilityAnalysis& s = run.analysis.stability;
        if (s.checked) {
            const auto& cases = run.analysis.cases;
            // Filled by position in RowVerdicts. With a single case front() and back() are the
            // same element, so the size test keeps the ordinary verdict from being reported as the
            // seismic one. front() relies on a checked wall having at least one case.
            messages.verdicts.push_back(
                {row, s.overturning.verdict, s.sliding.verdict, s.bearing.verdict,
                 run.analysis.verdict, cases.front().stability.overall,
                 cases.size() > 1 ? cases.back().stability.overall : Verdict::NotChecked,
                 SummariseMembers(cases.front().stability).verdict,
                 cases.size() > 1 ? SummariseMembers(cases.back().stability).verdict : Verdict::NotChecked});
        }
    }
}

}  // namespace morvel_wall
