#include "reports/section_view.hpp"

#include "reports/backfill_loads_view.hpp"
#include "reports/critical_wedges_view.hpp"
#include "reports/failing_checks_view.hpp"
#include "reports/reinforcement_view.hpp"
#include "reports/section_dimensions_view.hpp"
#include "reports/float_text.hpp"
#include "reports/section_canvas.hpp"
#include "reports/stability_view.hpp"
#include "reports/svg_layout.hpp"
#include "section/section_outline.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace morvel_wall {
namespace {

// Pixels kept free around the section for the dimensions: left of the toe
// for the wall height and the footing thickness, and under the underside
// (and under the ground pressure diagram) for the labels of the stability
// checks, two dimension rows and the scale bar.
constexpr double kLeftMargin = 74;
constexpr double kCheckLabelRows = 34;
constexpr double kDimensionRows = 120;

class SectionView {
public:
    SectionView(SvgWriter& svg, const WallInput& input, const WallAnalysis& analysis)
        : svg_(svg),
          in_(input),
          a_(analysis),
          s_(OutlineSection(input, analysis.shape)),
          planes_(LocateCriticalPlanes(analysis, s_)),
          stabilityChecked_(analysis.stability.checked),
          wedges_(svg, canvas_, s_, input, analysis, planes_),
          stability_(svg, canvas_, s_, analysis.stability, input.forceUnit) {}

    void Draw() {
        if (!Fit()) {
            svg_.Text((kSectionLeft + kSectionRight) / 2, kCanvasHeight / 2,
                      "The section cannot be drawn: its dimensions are not finite.", "middle", 14,
                      "section");
            return;
        }
        svg_.BeginGroup("section");
        // The legend's text stays where it is: the labels below make way.
        if (planes_.Drawable()) wedges_.DrawLegend();
        DrawSoil();
        if (planes_.Drawable()) wedges_.DrawWedgeAreas();
        DrawGroundSurface();
        DrawConcrete();
        DrawReinforcement(svg_, canvas_, s_, in_);
        DrawVirtualBackFace();
        if (stabilityChecked_) {
            stability_.DrawPressure();
            stability_.DrawMiddleThird();
            stability_.DrawResultant();
            // What fails is labelled before the rest, nearest its place.
            DrawFailingChecks(svg_, canvas_, s_, a_.stability);
        }
        if (planes_.Drawable()) {
            wedges_.DrawSlipPlanes();
            wedges_.DrawThrustArrow();
        }
        DrawBackfillLoads(svg_, canvas_, s_, in_, a_);
        DrawCrest();
        if (planes_.Drawable()) wedges_.DrawAngleLabels();
        DrawSectionDimensions(svg_, canvas_, s_, in_);
        svg_.EndGroup();
    }

private:
    SvgPoint Screen(double x, double y) const { return canvas_.Screen(x, y); }
    SvgPoint Screen(SectionPoint p) const { return canvas_.Screen(p); }

    // The world window: the toe, the backfill past the crest and the outer
    // slip plane, the ground pressure diagram under the underside and room
    // above the ground for the labels, at one scale both ways that fits the
    // panel under the legend with the margins for the dimensions. False when
    // a dimension is not a number.
    bool Fit() {
        const double H = s_.stemTopBack.y;
        const double below =
            kDimensionRows + (stabilityChecked_ ? kCheckLabelRows : 0.0);
        canvas_.minX = s_.toeEnd.x - 0.1;
        canvas_.maxX = std::max(
            {s_.crest.x + 1.5, 0.7 * H, planes_.haveOuter ? planes_.outerEnd.x + 1.0 : 0.0});
        canvas_.minY = -StabilityView::DiagramDepth(a_.stability, H);
        canvas_.maxY = std::max({s_.crest.y, s_.backFaceTop.y, H}) + 0.9;
        const double spanX = canvas_.maxX - canvas_.minX, spanY = canvas_.maxY - canvas_.minY;
        canvas_.scale =
            std::min((kSectionRight - kSectionLeft - kLeftMargin) / spanX,
                     (kSectionBottom - kSectionTop - kLegendHeight - below) / spanY);
        canvas_.originX = kSectionLeft + kLeftMargin;
        canvas_.originY = kSectionBottom - below;
        canvas_.rowsTop = canvas_.originY + (stabilityChecked_ ? kCheckLabelRows : 0.0);
        return AllFinite({s_.toeEnd.x, s_.toeEndTop.y, s_.heelEndTop.y, s_.stemFrontFoot.x,
                          s_.stemBackFoot.x, s_.stemBackFoot.y, s_.stemTopBack.x, H,
                          s_.crest.x, s_.crest.y, s_.backFaceTop.y, canvas_.scale}) &&
               canvas_.scale > 0;
    }

    std::vector<SvgPoint> GroundLine() const {
        std::vector<SvgPoint> line;
        for (const SectionPoint& p : GroundSurface(s_, canvas_.maxX)) line.push_back(Screen(p));
        return line;
    }

    // The foundation ground under the footing, then the backfill: from the
    // stem top along the ground to the right edge, down to the underside
    // level, back to the heel end, along the heel slab top and up the stem
    // back face.
    void DrawSoil() {
        svg_.Shape("polygon", "foundation",
                   {Screen(canvas_.minX, 0), Screen(canvas_.maxX, 0),
                    {Screen(canvas_.maxX, 0).x, Screen(0, 0).y + 12},
                    {Screen(canvas_.minX, 0).x, Screen(0, 0).y + 12}},
                   "fill=\"#d8c8a8\" stroke=\"none\"");
        std::vector<SvgPoint> soil = GroundLine();
        soil.push_back(Screen(canvas_.maxX, 0));
        soil.push_back(Screen(s_.heelEnd));
        soil.push_back(Screen(s_.heelEndTop));
        soil.push_back(Screen(s_.stemBackFoot));
        svg_.Shape("polygon", "backfill", soil, "fill=\"#efe3c8\" stroke=\"none\"");
    }

    void DrawGroundSurface() {
        svg_.Shape("polyline", "ground-surface", GroundLine(),
                   "fill=\"none\" stroke=\"#7f6000\" stroke-width=\"2\"");
    }

    std::vector<SvgPoint> OnScreen(const SectionRegion& region) const {
        std::vector<SvgPoint> points;
        for (const SectionPoint& p : region.outline) points.push_back(Screen(p));
        return points;
    }

    void DrawConcrete() {
        const char* concrete = "fill=\"#d9d9d9\" stroke=\"#404040\" stroke-width=\"1.5\"";
        svg_.Shape("polygon", "footing", OnScreen(s_.footing), concrete);
        svg_.Shape("polygon", "stem", OnScreen(s_.stem), concrete);
    }

    void DrawVirtualBackFace() {
        const SvgPoint top = Screen(0, std::max(s_.backFaceTop.y, s_.stemTopBack.y) + 0.5);
        svg_.Line("virtual-back-face", Screen(s_.heelEnd), top,
                  "stroke=\"#404040\" stroke-width=\"1.5\" stroke-dasharray=\"8,5\"");
        svg_.Label(top.x, top.y - 6, "virtual back face", "middle", 12, kSectionLabelArea, kUp);
    }

    void DrawCrest() {
        if (!s_.slope) return;
        const SvgPoint crest = Screen(s_.crest);
        svg_.Circle("crest", crest, "3.5", "fill=\"#7f6000\"");
        svg_.Label(crest.x, crest.y - 9, "crest", "middle", 12, kSectionLabelArea, kUp);
    }

    SvgWriter& svg_;
    const WallInput& in_;
    const WallAnalysis& a_;
    const SectionOutline s_;
    const CriticalPlanes planes_;
    const bool stabilityChecked_;
    SectionCanvas canvas_;
    CriticalWedgesView wedges_;
    StabilityView stability_;
};

}  // namespace

void DrawSectionView(SvgWriter& svg, const WallInput& input, const WallAnalysis& analysis) {
    SectionView(svg, input, analysis).Draw();
}

}  // namespace morvel_wall
