#include "reports/reinforcement_view.hpp"

#include "reports/float_text.hpp"
#include "reports/svg_layout.hpp"

#include <cmath>
#include <vector>

namespace morvel_wall {
namespace {

constexpr const char* kBarLine =
    "fill=\"none\" stroke=\"#202020\" stroke-width=\"2.5\" stroke-linecap=\"round\"";
constexpr const char* kBarText = " fill=\"#202020\"";
constexpr double kPi = 3.14159265358979323846;

double D(float value) { return static_cast<double>(value); }

}  // namespace

std::string BarSetText(const WallInput& input, int barNo, float pitch, float cover) {
    if (barNo < 0 || static_cast<std::size_t>(barNo) >= input.barTable.size()) return {};
    const double area = D(input.barTable[static_cast<std::size_t>(barNo)].BarArea);
    if (!AllFinite({area, D(pitch), D(cover)}) || !(area > 0)) return {};
    return "⌀" + FixedText(std::sqrt(4.0 * area / kPi), 1) + " @ " + FixedText(D(pitch), 0) +
           ", c = " + FixedText(D(cover), 0);
}

void DrawReinforcement(SvgWriter& svg, const SectionCanvas& canvas, const SectionOutline& s,
                       const WallInput& input) {
    const WallRecord& w = input.wall;
    const double stemCover = D(w.StemCover) / 1000, toeCover = D(w.ToeCover) / 1000,
                 heelCover = D(w.HeelCover) / 1000;
    const std::string stemText = BarSetText(input, w.StemBarNo, w.StemBarPitch, w.StemCover);
    const std::string toeText = BarSetText(input, w.ToeBarNo, w.ToeBarPitch, w.ToeCover);
    const std::string heelText = BarSetText(input, w.HeelBarNo, w.HeelBarPitch, w.HeelCover);
    svg.BeginGroup("reinforcement");

    // The stem's bars: the back face moved in by the cover along its normal
    // (the face leans back by its batter), from the cover below the top,
    // then straight down into the footing.
    if (!stemText.empty()) {
        const double dx = s.stemTopBack.x - s.stemBackFoot.x, dy = s.stemTopBack.y - s.stemBackFoot.y;
        // √ rather than hypot: correctly rounded everywhere, so the bytes agree.
        const double length = std::sqrt(dx * dx + dy * dy);
        if (length > 0) {
            const double nx = -dy / length * stemCover, ny = dx / length * stemCover;
            const SectionPoint top{s.stemTopBack.x + nx - dx / length * stemCover,
                                   s.stemTopBack.y + ny - dy / length * stemCover};
            const SectionPoint foot{s.stemBackFoot.x + nx, s.stemBackFoot.y + ny};
            svg.Shape("polyline", "stem-bars",
                      {canvas.Screen(top), canvas.Screen(foot), canvas.Screen(foot.x, toeCover)},
                      kBarLine);
            // Upright along the stem, in the free air in front of it, in
            // its upper part, clear of the toe's label.
            const SvgPoint at = canvas.Screen(s.stemTopFront.x, 0.35 * s.stemFrontFoot.y +
                                                                   0.65 * s.stemTopFront.y);
            svg.UprightLabel(at.x - 6, at.y, "stem " + stemText, 12, kSectionLabelArea, kLeft,
                             "stem-bars-label");
        }
    }
    // The toe's bars, the cover above the underside.
    if (!toeText.empty()) {
        const SvgPoint a = canvas.Screen(s.toeEnd.x + toeCover, toeCover),
                       b = canvas.Screen(s.stemBackFoot.x - stemCover, toeCover);
        svg.Shape("polyline", "toe-bars", {a, b}, kBarLine);
        const SvgPoint top = canvas.Screen(s.toeEndTop);
        svg.Label(top.x, top.y - 8, "toe " + toeText, "start", 12, kSectionLabelArea, kUp,
                  "toe-bars-label", kBarText);
    }
    // The heel's bars, the cover below the slab's top, which falls from the
    // footing top at the stem to the heel end; level across under the stem.
    if (!heelText.empty()) {
        const SvgPoint end = canvas.Screen(s.heelEndTop.x - heelCover, s.heelEndTop.y - heelCover),
                       stem = canvas.Screen(s.stemBackFoot.x, s.stemBackFoot.y - heelCover),
                       front = canvas.Screen(s.stemFrontFoot.x + toeCover,
                                             s.stemBackFoot.y - heelCover);
        svg.Shape("polyline", "heel-bars", {end, stem, front}, kBarLine);
        const SvgPoint top = canvas.Screen((s.heelEndTop.x + s.stemBackFoot.x) / 2,
                                           std::max(s.heelEndTop.y, s.stemBackFoot.y));
        svg.Label(top.x, top.y - 10, "heel " + heelText, "middle", 12, kSectionLabelArea, kUp,
                  "heel-bars-label", kBarText);
    }
    svg.EndGroup();
}

}  // namespace morvel_wall
