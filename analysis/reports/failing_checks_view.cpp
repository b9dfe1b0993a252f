/*
 * Draws a red line and a short label on the section for each failing member section, failing slab
 * shear check and failing sliding check. Positions come in the section's own frame, with y
 * measured up from the underside, and pass through the canvas to screen points. All marks go into
 * one group, which is opened and closed even when nothing fails.
 */
#include "reports/failing_checks_view.hpp"

#include "reports/float_text.hpp"
#include "reports/svg_layout.hpp"

#include <string>

namespace morvel_wall {
namespace {

constexpr const char* kFailLine = "stroke=\"#c00000\" stroke-width=\"3\"";
constexpr const char* kFailText = " fill=\"#c00000\" font-weight=\"bold\"";

// "σc, σs FAILS": the checks of the section over their limits.
std::string FailingStresses(const MemberSection& m) {
    // Collects the failing names in the order concrete, steel, shear, so two failures read "σc, τ
    // FAILS". If the section failed but none of the three checks did, the bare word remains.
    std::string names;
    const auto add = [&](const Check& c, const char* name) {
        if (c.verdict != Verdict::Fail) return;
        names += (names.empty() ? "" : ", ") + std::string(name);
    };
    add(m.concrete, "σc");
    add(m.steel, "σs");
    add(m.shearCheck, "τ");
    return names.empty() ? std::string("FAILS") : names + " FAILS";
}

// The ends of a line across the member at its section, in the section frame.
bool SectionLine(const SectionOutline& s, const MemberSection& m, SectionPoint& a,
                 SectionPoint& b) {
    // The return value says whether a and b were set.
    if (m.member == Member::Stem) {
        // z below the wall top; the stem's faces at that height, the back
        // face interpolated along its batter.
        const double y = s.stemTopBack.y - m.position;
        const double span = s.stemTopBack.y - s.stemBackFoot.y;
        // Written as a negation so that a NaN span is refused too, before the division below. The
        // 1e-9 margin keeps a section exactly at the stem's foot or top from being dropped by
        // rounding.
        if (!(span > 0) || y < s.stemBackFoot.y - 1e-9 || y > s.stemTopBack.y + 1e-9) return false;
        // With the foot at y = 0.5, the top at 4.5 and a section 3 below the top, y is 1.5 and t
        // is 0.25: a quarter of the way from the foot to the top.
        const double t = (y - s.stemBackFoot.y) / span;
        a = {s.stemFrontFoot.x, y};
        b = {s.stemBackFoot.x + t * (s.stemTopBack.x - s.stemBackFoot.x), y};
        return true;
    }
    // For the slabs the position is a distance from the toe end, and the line spans the footing
    // from its underside to the level of the stem's foot.
    const double x = s.toeEnd.x + m.position;
    a = {x, 0};
    b = {x, s.stemBackFoot.y};
    return true;
}

}  // namespace

void DrawFailingChecks(SvgWriter& svg, const SectionCanvas& canvas, const SectionOutline& s,
                       const StabilityAnalysis& st) {
    svg.BeginGroup("failing-checks");
    for (const MemberSection& m : st.members) {
        if (m.verdict != Verdict::Fail) continue;
        SectionPoint a{0, 0}, b{0, 0};
        // A failing section that cannot be placed on the stem gets no mark here.
        if (!SectionLine(s, m, a, b)) continue;
        const SvgPoint p = canvas.Screen(a), q = canvas.Screen(b);
        svg.Line("", p, q, kFailLine);
        const bool stem = m.member == Member::Stem;
        const std::string text = std::string(MemberName(m.member)) + " " +
                                 (stem ? m.section : std::string("at the ") + m.section) + ": " +
                                 FailingStresses(m);
        // The stem's label ends just left of the front face; a slab's label is centred on its
        // line, 6 above mid-height.
        if (stem) {
            svg.Label(p.x - 6, p.y + 4, text, "end", 12, kSectionLabelArea, kUp, "", kFailText);
        } else {
            svg.Label(p.x, p.y + 0.5 * (q.y - p.y) - 6, text, "middle", 12, kSectionLabelArea,
                      kUp, "", kFailText);
        }
    }
    if (st.slabChecks) {
        for (const SlabShear& slab : st.slabs) {
            // A slab whose check section lies off the slab has no place to draw the line, so it is
            // passed over even when its verdict is Fail.
            if (slab.check.verdict != Verdict::Fail || !slab.onSlab) continue;
            const SvgPoint p = canvas.Screen(s.toeEnd.x + slab.sectionFromToe, 0);
            const SvgPoint q = canvas.Screen(s.toeEnd.x + slab.sectionFromToe, slab.thickness);
            svg.Line("", p, q, kFailLine);
            svg.Label(q.x, q.y - 6,
                      std::string(MemberName(slab.member)) + " τ " + FixedText(slab.stress, 3) +
                          " > " + FixedText(slab.allowable, 3) + " FAILS",
                      "middle", 12, kSectionLabelArea, kUp, "", kFailText);
        }
    }
    // The red line runs along the whole underside. The label gives Fs against its limit, or says
    // that there is no value.
    if (st.sliding.verdict == Verdict::Fail) {
        const SvgPoint under = canvas.Screen(s.toeEnd.x + st.footingWidth / 2, 0);
        svg.Line("", canvas.Screen(s.toeEnd), canvas.Screen(s.heelEnd), kFailLine);
        svg.Label(under.x, under.y - 6,
                  "sliding: Fs " +
                      (st.sliding.hasValue ? "= " + FixedText(st.sliding.value, 2) + " < " +
                                                 FixedText(st.sliding.limit, 2)
                                           : std::string("has no value")) +
                      ": FAILS",
                  "middle", 12, kSectionLabelArea, kUp, "sliding-label", kFailText);
    }
    svg.EndGroup();
}

}  // namespace morvel_wall
