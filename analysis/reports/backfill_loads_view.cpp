#include "reports/backfill_loads_view.hpp"

#include "reports/float_text.hpp"
#include "reports/svg_layout.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace morvel_wall {
namespace {

constexpr const char* kSurchargeColour = "#7f6000";
constexpr const char* kThrustPartColour = "#00796b";
constexpr double kArrowSpacing = 28;  // px between surcharge arrows
constexpr double kArrowLength = 16;   // px
constexpr double kLongestPart = 90;   // px for the largest part of PH

// An arrow from tail to head, its shaft stopping under its filled head.
void Arrow(SvgWriter& svg, SvgPoint tail, SvgPoint head, const char* colour, double width) {
    const double dx = head.x - tail.x, dy = head.y - tail.y, n = std::sqrt(dx * dx + dy * dy);
    if (!(n > 0)) return;
    const double barb = std::min(7.0, 0.6 * n);
    svg.Line("", tail, {head.x - barb * dx / n, head.y - barb * dy / n},
             std::string("stroke=\"") + colour + "\" stroke-width=\"" + FixedText(width, 1) + "\"");
    const std::string fill = std::string("fill=\"") + colour + "\"";
    svg.ArrowHead("", tail, head, barb, 0.45 * barb, fill.c_str());
}

const DesignCase* ShownCase(const WallAnalysis& a) {
    for (const DesignCase& c : a.cases) {
        if (c.asDescribed) return &c;
    }
    return nullptr;
}

void DrawSurcharge(SvgWriter& svg, const SectionCanvas& canvas, const SectionOutline& s,
                   const WallInput& input, const DesignCase& shown) {
    const double q = static_cast<double>(shown.record.Surcharge);
    if (!shown.surchargeActs || !(q > 0)) return;
    // With SurchargeOn the surcharge acts on the inner wedges and the heel
    // too, from the stem's top back corner; without it on the outer wedges
    // only, behind the virtual back face.
    const bool overHeel = shown.record.SurchargeOn == -1;
    const double from = overHeel ? s.stemTopBack.x : 0.0;
    const double x0 = canvas.Screen(from, 0).x, x1 = canvas.Screen(canvas.maxX, 0).x;
    // Guarded: the count is converted only when it is a number within the panel's reach.
    const double count = std::floor((x1 - x0) / kArrowSpacing);
    if (!(count >= 1 && count <= 200)) return;
    const int arrows = static_cast<int>(count);
    svg.BeginGroup("surcharge");
    std::vector<SvgPoint> tails;
    for (int k = 0; k <= arrows; ++k) {
        const double sx = x0 + k * kArrowSpacing;
        const double x = from + (sx - x0) / canvas.scale;
        const SvgPoint head = canvas.Screen(x, GroundHeightAt(s, x));
        const SvgPoint tail{head.x, head.y - kArrowLength};
        Arrow(svg, tail, head, kSurchargeColour, 1.2);
        tails.push_back(tail);
    }
    svg.Shape("polyline", "", tails, "fill=\"none\" stroke=\"#7f6000\" stroke-width=\"1.2\"");
    const SvgPoint at = tails[tails.size() / 2];
    svg.Label(at.x, at.y - 5, "q = " + FixedText(q, 1) + " " + input.forceUnit + "/m²", "middle",
              12, kSectionLabelArea, kUp, "surcharge-label", " fill=\"#7f6000\"");
    svg.EndGroup();
}

std::string PartName(const ThrustPart& part) {
    return part.name.empty() ? std::string("PH") : part.name;
}

// Each part of PH at its height on the virtual back face, pointing at the
// wall; a part that pulls (a negative increment) points away from it.
void DrawThrustParts(SvgWriter& svg, const SectionCanvas& canvas, const WallInput& input,
                     const StabilityAnalysis& st) {
    double largest = 0;
    for (const ThrustPart& p : st.thrustParts) {
        if (AllFinite({p.force, p.height})) largest = std::max(largest, std::fabs(p.force));
    }
    if (!(largest > 0)) return;
    svg.BeginGroup("thrust-parts");
    for (const ThrustPart& p : st.thrustParts) {
        if (!AllFinite({p.force, p.height}) || p.force == 0) continue;
        const SvgPoint face = canvas.Screen(0, p.height);
        const double length = std::max(12.0, kLongestPart * std::fabs(p.force) / largest);
        const SvgPoint out{face.x + length, face.y};
        if (p.force > 0) {
            Arrow(svg, out, face, kThrustPartColour, 2);
        } else {
            Arrow(svg, face, out, kThrustPartColour, 2);
        }
        svg.Label(out.x + 6, face.y + 4,
                  PartName(p) + " " + FixedText(p.force, 1) + " " + input.forceUnit + "/m at " +
                      FixedText(p.heightRatio, 2) + " h",
                  "start", 12, kSectionLabelArea, kDown, "", " fill=\"#00796b\"");
    }
    svg.EndGroup();
}

}  // namespace

void DrawBackfillLoads(SvgWriter& svg, const SectionCanvas& canvas, const SectionOutline& s,
                       const WallInput& input, const WallAnalysis& a) {
    if (const DesignCase* shown = ShownCase(a)) DrawSurcharge(svg, canvas, s, input, *shown);
    if (a.stability.checked) DrawThrustParts(svg, canvas, input, a.stability);
}

}  // namespace morvel_wall
