/*
 * Writes a plain text table into the SVG, one row for each design case, under a title and a head
 * row. The cells sit at fixed x positions given twice, once in the column list and again in the
 * row code, so both must change together. Without stability input the table stops after PH and
 * gets no wall verdict. With it, each check's verdict sets both the words and the style of its
 * cell, and the last line gives the verdict of the whole wall.
 */
#include "reports/design_cases_view.hpp"

#include <string>
#include <vector>

#include "members/members_summary.hpp"
#include "reports/float_text.hpp"
#include "reports/svg_layout.hpp"

namespace morvel_wall {
namespace {

constexpr const char* kFailText = " fill=\"#c00000\" font-weight=\"bold\"";
constexpr const char* kPlainText = "";

struct Column {
    const char* head;
    double x;  // right edge of the column's figures
};

// Only Fail is styled; every other verdict is drawn as plain text.
const char* Style(Verdict verdict) { return verdict == Verdict::Fail ? kFailText : kPlainText; }

// "1.289 OK", "0.817 FAILS", or the verdict alone for a check with no number.
std::string CheckText(const Check& check, int decimals) {
    return (check.hasValue ? FixedText(check.value, decimals) + " " : std::string()) +
           VerdictText(check.verdict);
}

}  // namespace

void DrawDesignCases(SvgWriter& svg, const WallInput& input, const WallAnalysis& a) {
    // Decides both the head list and how far each row runs, so heads and cells end at the same
    // column.
    const bool checked = input.stabilityGiven;
    const std::string force = input.forceUnit + "/m";
    const std::vector<Column> columns =
        checked ? std::vector<Column>{{"case", kSectionLeft},
                                      {"kh", 200},
                                      {"q", 260},
                                      {"PH", 340},
                                      {"at (m)", 400},
                                      {"|e| (m)", 510},
                                      {"Fs", 610},
                                      {"q1", 720},
                                      {"toe τ", 830},
                                      {"heel τ", 940},
                                      {"members σ/σa", 1080},
                                      {"verdict", 1200}}
                : std::vector<Column>{{"case", kSectionLeft}, {"kh", 200}, {"q", 260}, {"PH", 340}};
    svg.BeginGroup("design-cases");
    // y runs down the page: with two cases the title is at kCasesTop, the heads 18 below it, the
    // rows at 34 and 50, and the wall verdict at 68.
    double y = kCasesTop;
    svg.Text(kSectionLeft, y, "Design cases (forces in " + force + ", pressures in " +
                                  input.forceUnit + "/m², τ in N/mm²)",
             "start", 13, "design-cases-title");
    y += 18;
    for (std::size_t k = 0; k < columns.size(); ++k) {
        // The case name is anchored at its left edge and the figures at their right edge, so the
        // decimals of one column line up.
        svg.Text(columns[k].x, y, columns[k].head, k == 0 ? "start" : "end", 12);
    }
    for (const DesignCase& c : a.cases) {
        y += 16;
        const StabilityAnalysis& s = c.stability;
        // The case key goes into the element id, so two cases of the same kind would give the same
        // id twice.
        const std::string id = std::string("case-") + DesignCaseKey(c.kind);
        svg.Text(kSectionLeft, y, DesignCaseKey(c.kind), "start", 12, id);
        svg.Text(200, y, FixedText(static_cast<double>(c.record.SeismicCoefficient), 2), "end", 12);
        svg.Text(260, y, FixedText(static_cast<double>(c.record.Surcharge), 1), "end", 12);
        svg.Text(340, y, FixedText(static_cast<double>(c.critical.HorizontalThrust), 1), "end", 12);
        // The four cells above match the short head list; the rest would have no heads.
        if (!checked) continue;
        svg.Text(400, y, FixedText(s.thrustHeight, 2), "end", 12);
        svg.Text(510, y, CheckText(s.overturning, 3), "end", 12, "", Style(s.overturning.verdict));
        svg.Text(610, y, CheckText(s.sliding, 2), "end", 12, "", Style(s.sliding.verdict));
        svg.Text(720, y, CheckText(s.bearing, 1), "end", 12, "", Style(s.bearing.verdict));
        // The first slab is printed under the toe head and the second under the heel head, so the
        // order of the slabs matters. Dashes keep the columns filled when the shear checks were
        // not made.
        if (s.slabChecks) {
            svg.Text(830, y, CheckText(s.slabs[0].check, 3), "end", 12, "",
                     Style(s.slabs[0].check.verdict));
            svg.Text(940, y, CheckText(s.slabs[1].check, 3), "end", 12, "",
                     Style(s.slabs[1].check.verdict));
        } else {
            svg.Text(830, y, "-", "end", 12);
            svg.Text(940, y, "-", "end", 12);
        }
        // The members' largest σ/σa or τ/τa and the verdict of them all.
        const MembersSummary members = SummariseMembers(s);
        // The ratio is left out when the summary has none, but the verdict is still printed.
        if (s.memberChecks) {
            svg.Text(1080, y,
                     (members.hasRatio ? FixedText(members.largestRatio, 3) + " " : std::string()) +
                         VerdictText(members.verdict),
                     "end", 12, "", Style(members.verdict));
        } else {
            svg.Text(1080, y, "-", "end", 12);
        }
        svg.Text(1200, y, VerdictText(s.overall), "end", 12, "", Style(s.overall));
    }
    if (checked) {
        y += 18;
        svg.Text(1200, y,
                 std::string("wall: ") + VerdictText(a.verdict) + " (the worse of its cases)",
                 "end", 13, "wall-verdict", Style(a.verdict));
    }
    svg.EndGroup();
}

}  // namespace morvel_wall
