#include "reports/section_dimensions_view.hpp"

#include "reports/float_text.hpp"
#include "reports/svg_layout.hpp"

#include <string>

namespace morvel_wall {
namespace {

constexpr const char* kDimensionLine = "stroke=\"#404040\" stroke-width=\"1\"";
constexpr const char* kExtensionLine = "stroke=\"#808080\" stroke-width=\"0.75\"";

// Screen rows under the section, from canvas.rowsTop.
constexpr double kChainRow = 22, kWidthRow = 58, kScaleRow = 84;

std::string Metres(double value) { return FixedText(value, 2); }

class Dimensions {
public:
    explicit Dimensions(SvgWriter& svg) : svg_(svg) {}

    // From screen x a to b on the row at screen y, its extension lines up to
    // fromY, the value over the middle.
    void Horizontal(double a, double b, double y, double fromY, const std::string& text,
                    LabelDirection yield) {
        svg_.Line("", {a, fromY}, {a, y + 4}, kExtensionLine);
        svg_.Line("", {b, fromY}, {b, y + 4}, kExtensionLine);
        svg_.Line("", {a, y}, {b, y}, kDimensionLine);
        Slash(a, y);
        Slash(b, y);
        svg_.Label((a + b) / 2, y - 4, text, "middle", 12, kSectionLabelArea, yield);
    }

    // From screen y a to b on the column at screen x, its extension lines
    // from fromX, the value upright left of the line.
    void Vertical(double a, double b, double x, double fromX, const std::string& text) {
        svg_.Line("", {fromX, a}, {x - 4, a}, kExtensionLine);
        svg_.Line("", {fromX, b}, {x - 4, b}, kExtensionLine);
        svg_.Line("", {x, a}, {x, b}, kDimensionLine);
        Slash(x, a);
        Slash(x, b);
        svg_.UprightLabel(x - 5, (a + b) / 2, text, 12, kSectionLabelArea, kLeft);
    }

private:
    // The architectural end mark: a short 45° stroke through the end.
    void Slash(double x, double y) {
        svg_.Line("", {x - 4, y + 4}, {x + 4, y - 4}, "stroke=\"#404040\" stroke-width=\"1.5\"");
    }

    SvgWriter& svg_;
};

}  // namespace

void DrawSectionDimensions(SvgWriter& svg, const SectionCanvas& canvas, const SectionOutline& s,
                           const WallInput& input) {
    Dimensions dim(svg);
    const WallRecord& w = input.wall;
    const double under = canvas.Screen(0, 0).y + 2;
    const double toe = canvas.Screen(s.toeEnd).x, front = canvas.Screen(s.stemFrontFoot).x,
                 back = canvas.Screen(s.stemBackFoot).x, heel = canvas.Screen(s.heelEnd).x;
    svg.BeginGroup("dimensions");
    // The chain under the footing; a value too long for its member moves
    // down out of the chain's way, never onto the next member's value.
    const double chain = canvas.rowsTop + kChainRow;
    dim.Horizontal(toe, front, chain, under, Metres(s.stemFrontFoot.x - s.toeEnd.x), kDown);
    dim.Horizontal(front, back, chain, under, Metres(s.stemBackFoot.x - s.stemFrontFoot.x),
                   kDown);
    dim.Horizontal(back, heel, chain, under, Metres(s.heelEnd.x - s.stemBackFoot.x), kDown);
    dim.Horizontal(toe, heel, canvas.rowsTop + kWidthRow, chain + 4,
                   "B = " + Metres(s.footingWidth) + " m", kDown);

    // Left of the toe: the footing thickness at the toe end, at the stem
    // where a haunch raises it (its extension line across the toe), then
    // the height.
    const SvgPoint toeBottom = canvas.Screen(s.toeEnd), toeTop = canvas.Screen(s.toeEndTop);
    dim.Vertical(toeBottom.y, toeTop.y, toeBottom.x - 14, toeBottom.x - 2,
                 Metres(s.toeEndTop.y - s.toeEnd.y));
    if (w.ToeHaunch > 0.0f) {
        const SvgPoint stemFoot = canvas.Screen(s.stemFrontFoot);
        dim.Vertical(toeBottom.y, stemFoot.y, toeBottom.x - 34, stemFoot.x - 2,
                     Metres(s.stemFrontFoot.y - s.toeEnd.y));
    }
    const double H = s.stemTopBack.y;
    dim.Vertical(toeBottom.y, canvas.Screen(0, H).y, toeBottom.x - 56, toeBottom.x - 38,
                 "H = " + Metres(H) + " m");
    if (w.HeelEndThickness != w.ToeEndThickness) {
        const SvgPoint heelTop = canvas.Screen(s.heelEndTop);
        dim.Vertical(toeBottom.y, heelTop.y, heel + 22, heel + 2,
                     Metres(s.heelEndTop.y - s.heelEnd.y));
    }

    // The stem's top thickness, over its top.
    const SvgPoint topFront = canvas.Screen(s.stemTopFront), topBack = canvas.Screen(s.stemTopBack);
    dim.Horizontal(topFront.x, topBack.x, topFront.y - 14, topFront.y - 2,
                   Metres(s.stemTopBack.x - s.stemTopFront.x), kUp);

    // The scale bar under the rows, and what the figures are in.
    const double y = canvas.rowsTop + kScaleRow;
    const SvgPoint a{toe, y}, b{toe + canvas.scale, y};
    svg.BeginGroup("scale-bar");
    svg.Line("", a, b, "stroke=\"black\" stroke-width=\"3\"");
    svg.Label(b.x + 6, b.y + 4, "1 m (dimensions in m, bars in mm)", "start", 12, kSectionLabelArea, kRight);
    svg.EndGroup();
    svg.EndGroup();
}

}  // namespace morvel_wall
