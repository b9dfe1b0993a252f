#include "reports/design_cases_view.hpp"

#include <string>
#include <vector>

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

const char* Style(Verdict verdict) { return verdict == Verdict::Fail ? kFailText : kPlainText; }

// "1.289 OK", "0.817 FAILS", or the verdict alone for a check with no number.
std::string CheckText(const Check& check, int decimals) {
    return (check.hasValue ? FixedText(check.value, decimals) + " " : std::string()) +
           VerdictText(check.verdict);
}

// The members' column: "OK", the failing members ("stem, heel FAILS"), or
// "-" without the member checks.
std::string MembersText(const StabilityAnalysis& s, Verdict& verdict) {
    verdict = Verdict::NotChecked;
    if (!s.memberChecks) return "-";
    bool fails[kMemberCount] = {false, false, false};
    for (const MemberSection& m : s.members) {
        if (m.verdict == Verdict::Fail) fails[static_cast<int>(m.member)] = true;
        if (m.verdict == Verdict::Pass && verdict == Verdict::NotChecked) verdict = Verdict::Pass;
    }
    static constexpr const char* kShort[kMemberCount] = {"stem", "toe", "heel"};
    std::string names;
    for (int k = 0; k < kMemberCount; ++k) {
        if (fails[k]) names += (names.empty() ? "" : ", ") + std::string(kShort[k]);
    }
    if (!names.empty()) {
        verdict = Verdict::Fail;
        return names + " FAILS";
    }
    return VerdictText(verdict);
}

}  // namespace

void DrawDesignCases(SvgWriter& svg, const WallInput& input, const WallAnalysis& a) {
    const bool checked = input.stabilityGiven;
    const std::string force = input.forceUnit + "/m";
    const std::vector<Column> columns =
        checked ? std::vector<Column>{{"case", kSectionLeft},
                                      {"kh", 170},
                                      {"q", 230},
                                      {"PH", 310},
                                      {"at (m)", 380},
                                      {"|e| (m)", 490},
                                      {"Fs", 590},
                                      {"q1", 700},
                                      {"toe τ", 790},
                                      {"heel τ", 880},
                                      {"members", 1060},
                                      {"verdict", 1200}}
                : std::vector<Column>{{"case", kSectionLeft}, {"kh", 170}, {"q", 230}, {"PH", 310}};
    svg.BeginGroup("design-cases");
    double y = kCasesTop;
    svg.Text(kSectionLeft, y, "Design cases (forces in " + force + ", pressures in " +
                                  input.forceUnit + "/m², τ in N/mm²)",
             "start", 13, "design-cases-title");
    y += 18;
    for (std::size_t k = 0; k < columns.size(); ++k) {
        svg.Text(columns[k].x, y, columns[k].head, k == 0 ? "start" : "end", 12);
    }
    for (const DesignCase& c : a.cases) {
        y += 16;
        const StabilityAnalysis& s = c.stability;
        const std::string id = std::string("case-") + DesignCaseKey(c.kind);
        svg.Text(kSectionLeft, y, DesignCaseKey(c.kind), "start", 12, id);
        svg.Text(170, y, FixedText(static_cast<double>(c.record.SeismicCoefficient), 2), "end", 12);
        svg.Text(230, y, FixedText(static_cast<double>(c.record.Surcharge), 1), "end", 12);
        svg.Text(310, y, FixedText(static_cast<double>(c.critical.HorizontalThrust), 1), "end", 12);
        if (!checked) continue;
        svg.Text(380, y, FixedText(s.thrustHeight, 2), "end", 12);
        svg.Text(490, y, CheckText(s.overturning, 3), "end", 12, "", Style(s.overturning.verdict));
        svg.Text(590, y, CheckText(s.sliding, 2), "end", 12, "", Style(s.sliding.verdict));
        svg.Text(700, y, CheckText(s.bearing, 1), "end", 12, "", Style(s.bearing.verdict));
        if (s.slabChecks) {
            svg.Text(790, y, CheckText(s.slabs[0].check, 3), "end", 12, "",
                     Style(s.slabs[0].check.verdict));
            svg.Text(880, y, CheckText(s.slabs[1].check, 3), "end", 12, "",
                     Style(s.slabs[1].check.verdict));
        } else {
            svg.Text(790, y, "-", "end", 12);
            svg.Text(880, y, "-", "end", 12);
        }
        Verdict members = Verdict::NotChecked;
        const std::string membersText = MembersText(s, members);
        svg.Text(1060, y, membersText, "end", 12, "", Style(members));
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
