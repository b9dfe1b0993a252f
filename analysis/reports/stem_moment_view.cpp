/*
 * Draws the stem's bending moment against depth as one filled curve per design case. Curves picks
 * the cases that have usable stem sections and orders their points from the top down; both public
 * functions start from it, so they leave out the same cases. The drawing first finds one moment
 * range and one depth for all curves, which gives them common axes. It then draws the key and
 * axes, next the areas and lines, and last the dots and values.
 */
#include "reports/stem_moment_view.hpp"

#include "reports/float_text.hpp"
#include "reports/svg_layout.hpp"
#include "reports/svg_text_extent.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace morvel_wall {
namespace {

constexpr const char* kFail = "#c00000";

struct StemPoint {
    double depth = 0;   // z below the wall top, m
    double moment = 0;  // kN·m/m
    bool fails = false;
    bool section = false;  // a checked section (not the wall top)
};

struct CaseCurve {
    const char* name;
    const char* colour;
    const char* dash;  // stroke-dasharray, or empty
    std::vector<StemPoint> points;  // from the top down
};

// A case yields a curve only if its members were checked and at least one stem section is usable.
// Each curve starts with a point at depth 0 and moment 0 that is not a section: the line runs
// through it, but it gets no dot, value or depth label.
std::vector<CaseCurve> Curves(const WallAnalysis& a) {
    std::vector<CaseCurve> curves;
    for (const DesignCase& c : a.cases) {
        if (!c.stability.memberChecks) continue;
        const bool seismic = c.kind == DesignCaseKind::Seismic;
        CaseCurve curve{DesignCaseKey(c.kind), seismic ? "#c55a11" : "#1f3864",
                        seismic ? "6,3" : "", {{0, 0, false, false}}};
        for (const MemberSection& m : c.stability.members) {
            // A value that is not finite would upset the scales, and a NaN depth would leave the
            // sort below without a valid order.
            if (m.member != Member::Stem || !AllFinite({m.position, m.moment})) continue;
            curve.points.push_back({m.position, m.moment, m.verdict == Verdict::Fail, true});
        }
        // The line joins the points in this order, and the last one is taken as the deepest when
        // the area is closed.
        std::sort(curve.points.begin(), curve.points.end(),
                  [](const StemPoint& p, const StemPoint& q) { return p.depth < q.depth; });
        // The wall top alone is no diagram, so a curve kept here has at least two points.
        if (curve.points.size() > 1) curves.push_back(curve);
    }
    return curves;
}

}  // namespace

bool HasStemMoments(const WallAnalysis& analysis) { return !Curves(analysis).empty(); }

void DrawStemMoments(SvgWriter& svg, const WallInput& input, const WallAnalysis& a) {
    const std::vector<CaseCurve> curves = Curves(a);
    if (curves.empty()) return;
    // The moment range starts from 0 on both sides, so M = 0 lies on the axis whatever the signs.
    // With moments from -10 to 50 the zero line falls at 890 + 10/60 * 290 = 938.3; with none
    // negative it is the panel's left edge.
    double depth = 0, lo = 0, hi = 0;
    for (const CaseCurve& c : curves) {
        for (const StemPoint& p : c.points) {
            depth = std::max(depth, p.depth);
            lo = std::min(lo, p.moment);
            hi = std::max(hi, p.moment);
        }
    }
    // Y divides by the depth, so with no section below the top nothing is drawn, not even the
    // title.
    if (!(depth > 0)) return;
    if (!(hi > lo)) hi = lo + 1;  // no moment anywhere: the axis still has a span
    const auto X = [&](double m) { return kMomentLeft + (m - lo) / (hi - lo) * (kMomentRight - kMomentLeft); };
    // Depth grows down the page as SVG's y does: half the greatest depth falls at 440 + 0.5 * 210
    // = 545.
    const auto Y = [&](double z) { return kMomentTop + z / depth * (kMomentBottom - kMomentTop); };

    svg.BeginGroup("stem-moments");
    svg.Text((kMomentLeft + kMomentRight) / 2, kMomentTop - 34,
             "Stem bending moment M (" + input.forceUnit + "·m/m)", "middle", 14,
             "stem-moments-title");
    // The key: one short line per case.
    double keyX = kMomentLeft;
    for (const CaseCurve& c : curves) {
        // The dash attribute is written only for a case whose pattern is not empty; the curve
        // below follows the same rule, so key and curve match.
        svg.Line("", {keyX, kMomentTop - 18}, {keyX + 22, kMomentTop - 18},
                 std::string("stroke=\"") + c.colour + "\" stroke-width=\"2\"" +
                     (*c.dash ? std::string(" stroke-dasharray=\"") + c.dash + "\"" : ""));
        svg.Text(keyX + 28, kMomentTop - 14, std::string(c.name) + " case", "start", 12);
        keyX += 150;
    }
    // The stem back face, where M = 0, from the wall top to the base.
    const double zeroX = X(0);
    svg.Line("", {zeroX, Y(0)}, {zeroX, Y(depth)}, "stroke=\"#404040\" stroke-width=\"1.5\"");
    svg.Line("", {zeroX - 4, Y(depth)}, {kMomentRight, Y(depth)}, "stroke=\"#c0c0c0\"");
    svg.Text(zeroX - 6, Y(0) + 4, "top", "end", 12);
    svg.UprightText(kMomentLeft - 70, (kMomentTop + kMomentBottom) / 2,
                    "depth below the wall top z (m)", 12);

    // The depths of the sections, and each case's diagram with its values.
    for (const StemPoint& p : curves.front().points) {
        // The wall top already has its own label, "top".
        if (!p.section) continue;
        svg.Text(zeroX - 6, Y(p.depth) + 4, FixedText(p.depth, 2), "end", 12);
    }
    for (const CaseCurve& c : curves) {
        std::vector<SvgPoint> line;
        for (const StemPoint& p : c.points) line.push_back({X(p.moment), Y(p.depth)});
        std::vector<SvgPoint> area = line;
        // The line starts on the zero axis at the wall top, so one more point on that axis at the
        // last depth is enough to close the area under the curve.
        area.push_back({zeroX, Y(c.points.back().depth)});
        const std::string style = std::string("fill=\"") + c.colour +
                                  "\" fill-opacity=\"0.12\" stroke=\"none\"";
        svg.Shape("polygon", "", area, style.c_str());
        const std::string stroke = std::string("fill=\"none\" stroke=\"") + c.colour +
                                   "\" stroke-width=\"2\"" +
                                   (*c.dash ? std::string(" stroke-dasharray=\"") + c.dash + "\"" : "");
        svg.Shape("polyline", std::string("stem-moment-") + c.name, line, stroke.c_str());
    }
    // A second pass over the cases, because SVG paints in document order: in a single pass the
    // next case's area and line would cover the dots and values of the one before.
    for (const CaseCurve& c : curves) {
        for (const StemPoint& p : c.points) {
            if (!p.section) continue;
            const SvgPoint at{X(p.moment), Y(p.depth)};
            const char* colour = p.fails ? kFail : c.colour;
            svg.Circle("", at, p.fails ? "4.5" : "3", (std::string("fill=\"") + colour + "\"").c_str());
            const std::string text = FixedText(p.moment, 1) + (p.fails ? " FAILS" : "");
            const std::string fill = std::string(" fill=\"") + colour + "\"" +
                                     (p.fails ? " font-weight=\"bold\"" : "");
            // Right of the point, or above and left of it where the text
            // would run off the panel.
            const bool fits = at.x + 7 + TextWidth(text, 12) <= kMomentLabelArea.right - 2;
            // The text must end by 1236, the label area's right edge less 2. "123.4 FAILS" has 11
            // characters and is 81.84 wide at size 12, so it stays on the right for points up to x
            // = 1147.16. This is only the position asked for; the label may still be moved from
            // it.
            svg.Label(fits ? at.x + 7 : at.x - 4, fits ? at.y + 4 : at.y - 8, text,
                      fits ? "start" : "end", 12, kMomentLabelArea, kDown, "", fill.c_str());
        }
    }
    svg.EndGroup();
}

}  // namespace morvel_wall
