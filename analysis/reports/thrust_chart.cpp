#include "reports/thrust_chart.hpp"

#include "reports/float_text.hpp"
#include "reports/stem_moment_view.hpp"
#include "reports/svg_layout.hpp"
#include "reports/svg_text_extent.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace morvel_wall {
namespace {

double D(float value) { return static_cast<double>(value); }

// Intervals between ticks from lo to hi, which are whole multiples of step
// apart; at most 100, whatever rounding did to the ends.
int TickCount(double lo, double hi, double step) {
    const double n = std::round((hi - lo) / step);
    return n >= 0 && n <= 100 ? static_cast<int>(n) : 0;
}

// A tick label short enough to stay left of the axis: fixed-point while it
// has at most seven digits, exponent form beyond.
std::string TickText(double value, double step) {
    if (std::fabs(value) < 1e7) return FixedText(value, step < 1 ? 2 : 0);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3g", value);
    return buffer;
}

// A thrust for a label: two decimals while that is short, exponent form for
// huge values.
std::string ThrustText(double value) {
    if (std::fabs(value) < 1e9) return FixedText(value, 2);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4e", value);
    return buffer;
}

// A step of 1, 2 or 5 times a power of ten giving about `target` intervals.
double NiceStep(double span, int target) {
    const double raw = span / target;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * power >= raw) return m * power;
    }
    return 10.0 * power;
}

// The axes' ranges, whole multiples of their tick steps around the data.
struct ChartFrame {
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    double xStep = 1, yStep = 1;
    double bottom = kChartBottom;  // screen y of the x axis

    double ScreenX(double x) const {
        return kChartLeft + (x - x0) / (x1 - x0) * (kChartRight - kChartLeft);
    }
    double ScreenY(double y) const {
        return bottom - (y - y0) / (y1 - y0) * (bottom - kChartTop);
    }
    SvgPoint Screen(SvgPoint p) const { return {ScreenX(p.x), ScreenY(p.y)}; }
};

class ThrustChart {
public:
    ThrustChart(SvgWriter& svg, const WallInput& input, const WallAnalysis& analysis)
        : svg_(svg),
          a_(analysis),
          forcePerM_(input.forceUnit + "/m"),
          bottom_(HasStemMoments(analysis) ? kChartBottomOverMoments : kChartBottom) {
        frame_.bottom = bottom_;
    }

    void Draw() {
        svg_.BeginGroup("chart");
        CollectPoints();
        DrawTitle();
        if (data_.size() < 2) {
            svg_.Text((kChartLeft + kChartRight) / 2, (kChartTop + bottom_) / 2,
                      "no thrust curve to draw", "middle", 13);
            svg_.EndGroup();
            return;
        }
        FitFrame();
        DrawAxes();
        DrawAxisLabels();
        DrawCurve();
        MarkMaximum();
        svg_.EndGroup();
    }

private:
    // (outer angle in degrees, horizontal thrust) of every processed outer
    // wedge whose figures are numbers.
    void CollectPoints() {
        for (const PressureRecord& p : a_.criticalPressures) {
            if (p.Angle == 0.0f) continue;  // not processed
            const double x = Degrees(p.Angle), y = D(p.HorizontalThrust);
            if (AllFinite({x, y})) data_.push_back({x, y});
        }
    }

    void DrawTitle() {
        const std::string title =
            a_.found
                ? "Horizontal thrust, inner wedge ωi = " +
                      FixedText(Degrees(a_.innerWedges[static_cast<std::size_t>(a_.criticalInner)]
                                            .Angle),
                                0) +
                      "°"
                : std::string("Horizontal thrust");
        svg_.Text((kChartLeft + kChartRight) / 2, kChartTop - 30, title, "middle", 14,
                  "chart-title");
    }

    void FitFrame() {
        ChartFrame& f = frame_;
        f.x0 = f.x1 = data_.front().x;
        f.y0 = f.y1 = data_.front().y;
        for (const SvgPoint& p : data_) {
            f.x0 = std::min(f.x0, p.x);
            f.x1 = std::max(f.x1, p.x);
            f.y0 = std::min(f.y0, p.y);
            f.y1 = std::max(f.y1, p.y);
        }
        // A flat curve still gets a span: a tenth of its size, at least 1.
        if (!(f.x1 > f.x0)) f.x1 = f.x0 + 1;
        if (!(f.y1 > f.y0)) {
            const double pad = std::max(std::fabs(f.y0) * 0.1, 1.0);
            f.y0 -= pad;
            f.y1 += pad;
        }
        f.xStep = NiceStep(f.x1 - f.x0, 6);
        f.yStep = NiceStep(f.y1 - f.y0, 6);
        f.x0 = std::floor(f.x0 / f.xStep) * f.xStep;
        f.x1 = std::ceil(f.x1 / f.xStep) * f.xStep;
        f.y0 = std::floor(f.y0 / f.yStep) * f.yStep;
        // Room above the maximum for its label.
        const double top = f.y1;
        f.y1 = std::ceil(f.y1 / f.yStep) * f.yStep;
        if (f.y1 - top < 0.12 * (f.y1 - f.y0)) f.y1 += f.yStep;
    }

    // Grid lines with their tick labels, then the two axes. Ticks are
    // counted in integers: adding a step to a large value can leave it
    // unchanged, and a float-stepped loop would never end.
    void DrawAxes() {
        const ChartFrame& f = frame_;
        svg_.BeginGroup("chart-axes");
        const int xTicks = TickCount(f.x0, f.x1, f.xStep), yTicks = TickCount(f.y0, f.y1, f.yStep);
        for (int k = 0; k <= xTicks; ++k) {
            const double x = f.x0 + k * f.xStep;
            svg_.Line("", {f.ScreenX(x), kChartTop}, {f.ScreenX(x), bottom_},
                      "stroke=\"#e0e0e0\"");
            svg_.Text(f.ScreenX(x), bottom_ + 20, FixedText(x, 0), "middle", 12);
        }
        for (int k = 0; k <= yTicks; ++k) {
            const double y = f.y0 + k * f.yStep;
            svg_.Line("", {kChartLeft, f.ScreenY(y)}, {kChartRight, f.ScreenY(y)},
                      "stroke=\"#e0e0e0\"");
            svg_.Text(kChartLeft - 6, f.ScreenY(y) + 4, TickText(y, f.yStep), "end", 12);
        }
        svg_.Line("", {kChartLeft, bottom_}, {kChartRight, bottom_}, "stroke=\"black\"");
        svg_.Line("", {kChartLeft, kChartTop}, {kChartLeft, bottom_}, "stroke=\"black\"");
        svg_.EndGroup();
    }

    void DrawAxisLabels() {
        svg_.Text((kChartLeft + kChartRight) / 2, bottom_ + 44,
                  "outer slip-plane angle ωo (°)", "middle", 13, "chart-x-label");
        svg_.UprightText(kChartLeft - 58, (kChartTop + bottom_) / 2,
                         "horizontal thrust PH (" + forcePerM_ + ")", 13, "chart-y-label");
    }

    void DrawCurve() {
        std::vector<SvgPoint> curve;
        for (const SvgPoint& p : data_) curve.push_back(frame_.Screen(p));
        svg_.Shape("polyline", "thrust-curve", curve,
                   "fill=\"none\" stroke=\"#c55a11\" stroke-width=\"2\"");
        for (const SvgPoint& p : curve) svg_.Circle("", p, "2", "fill=\"#c55a11\"");
    }

    // The critical outer wedge: a ring on the curve, a drop line to the axis
    // and its label above it, towards the wider side, between the axes.
    void MarkMaximum() {
        const PressureRecord& best = a_.critical;
        const double bx = Degrees(best.Angle), by = D(best.HorizontalThrust);
        if (!AllFinite({bx, by})) return;
        const SvgPoint m = frame_.Screen({bx, by});
        svg_.Line("", m, {m.x, bottom_}, "stroke=\"#7030a0\" stroke-dasharray=\"4,3\"");
        svg_.Circle("thrust-maximum", m, "6",
                    "fill=\"none\" stroke=\"#7030a0\" stroke-width=\"2\"");
        const std::string label = "max PH = " + ThrustText(by) + " " + forcePerM_ +
                                  " at ωo = " + FixedText(bx, 0) + "°";
        const bool right = m.x < (kChartLeft + kChartRight) / 2;
        svg_.Label(right ? m.x + 10 : m.x - 10, m.y - 12, label, right ? "start" : "end", 12,
                   {kChartLeft + 2, kChartTop - 18, kChartRight - 2, bottom_ - 2}, kUp,
                   "thrust-maximum-label", " fill=\"#7030a0\"");
    }

    SvgWriter& svg_;
    const WallAnalysis& a_;
    const std::string forcePerM_;
    const double bottom_;
    std::vector<SvgPoint> data_;  // degrees, force per metre
    ChartFrame frame_;
};

}  // namespace

void DrawThrustChart(SvgWriter& svg, const WallInput& input, const WallAnalysis& analysis) {
    ThrustChart(svg, input, analysis).Draw();
}

}  // namespace morvel_wall
