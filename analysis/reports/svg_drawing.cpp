#include "reports/svg_drawing.hpp"
#include "numeric/elementary_functions.hpp"

#include "reports/float_text.hpp"
#include "reports/xml_text.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace morvel_wall {
namespace {

// Canvas and panels, in SVG user units (pixels).
constexpr double kWidth = 1240;
constexpr double kHeight = 640;
constexpr double kSectionLeft = 30, kSectionRight = 700, kSectionTop = 70, kSectionBottom = 610;
// The section is drawn below the legend, which takes the top of the panel.
constexpr double kLegendHeight = 64;
constexpr double kChartLeft = 810, kChartRight = 1200, kChartTop = 110, kChartBottom = 540;

struct Point {
    double x, y;
};

std::string Num(double v) { return FixedText(v, 2); }

// Drawing coordinates are doubles; the records hold floats.
double D(float value) { return static_cast<double>(value); }

std::string Escape(const std::string& text) {
    std::string out;
    for (const char c : XmlCharacters(text)) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
    }
    return out;
}

// Characters as shown: UTF-8 continuation bytes do not count.
std::size_t ShownLength(const std::string& text) {
    std::size_t shown = 0;
    for (const char c : text) shown += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return shown;
}

bool Finite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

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

class Drawing {
public:
    Drawing(const WallInput& input, const WallAnalysis& analysis) : in_(input), a_(analysis) {}

    std::string Build() {
        out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        out_ += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(kWidth) +
                "\" height=\"" + Num(kHeight) + "\" viewBox=\"0 0 " + Num(kWidth) + " " +
                Num(kHeight) + "\" font-family=\"DejaVu Sans, Helvetica, Arial, sans-serif\">\n";
        out_ += "<title>" + Escape(Title()) + "</title>\n";
        out_ += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
        Text(kWidth / 2, 30, Title(), "middle", 18, "title");
        Section();
        Chart();
        out_ += "</svg>\n";
        return out_;
    }

private:
    std::string Title() const {
        return in_.title.empty() ? std::string("Retaining wall: morvel-wall") : in_.title;
    }
    std::string ForcePerM() const { return in_.forceUnit + "/m"; }

    void Text(double x, double y, const std::string& text, const char* anchor, int size,
              const std::string& id = "", const char* extra = "") {
        out_ += "<text" + (id.empty() ? std::string() : " id=\"" + id + "\"") + " x=\"" + Num(x) +
                "\" y=\"" + Num(y) + "\" text-anchor=\"" + anchor + "\" font-size=\"" +
                std::to_string(size) +
                "\" stroke=\"white\" stroke-width=\"3\" paint-order=\"stroke\"" + extra + ">" + Escape(text) + "</text>\n";
    }

    void Line(const std::string& id, Point p, Point q, const char* style) {
        out_ += "<line" + (id.empty() ? std::string() : " id=\"" + id + "\"") + " x1=\"" +
                Num(p.x) + "\" y1=\"" + Num(p.y) + "\" x2=\"" + Num(q.x) + "\" y2=\"" + Num(q.y) +
                "\" " + style + "/>\n";
    }

    void Shape(const char* element, const std::string& id, const std::vector<Point>& points,
               const char* style) {
        out_ += std::string("<") + element + " id=\"" + id + "\" points=\"";
        for (const Point& p : points) out_ += Num(p.x) + "," + Num(p.y) + " ";
        out_ += "\" " + std::string(style) + "/>\n";
    }

    // --- The section -----------------------------------------------------
    // World frame: X horizontal from the virtual back face, positive away from
    // the wall (into the backfill), Y height above the footing underside.

    Point Screen(double X, double Y) const {
        return {originX_ + (X - minX_) * scale_, originY_ - (Y - minY_) * scale_};
    }

    double Ground(double X) const {
        const WallRecord& w = in_.wall;
        const double H = D(w.WallHeight);
        if (!in_.slope) return H;
        const double run = D(a_.shape.SlopeRun);
        const double rise = D(w.SlopeHeight);
        const double fromTop = X + static_cast<double>(a_.shape.BackDistance);
        if (fromTop >= run) return H + rise;
        return H + fromTop * (rise / run);
    }

    void Section() {
        const WallRecord& w = in_.wall;
        const BackShape& s = a_.shape;
        const double L = D(w.HeelLength), Bs = D(w.StemBaseThickness), T = D(w.ToeLength);
        const double T0 = static_cast<double>(w.ToeEndThickness) + static_cast<double>(w.ToeHaunch);
        const double H = D(w.WallHeight), B = D(s.BackDistance);
        const double crestX = in_.slope ? -B + static_cast<double>(s.SlopeRun) : -B;
        const double top = in_.slope ? H + static_cast<double>(w.SlopeHeight) : H;

        // The outer slip plane ends at the foot of its crack.
        bool haveOuter = a_.found, haveInner = a_.found;
        Point outerEnd{0, 0}, innerEnd{0, 0};
        if (a_.found) {
            const WedgeRecord& o = a_.outerWedges[static_cast<std::size_t>(a_.criticalOuter)];
            const WedgeRecord& i = a_.innerWedges[static_cast<std::size_t>(a_.criticalInner)];
            outerEnd = {static_cast<double>(o.SlipLength) * D(morvel::Cos(o.Angle)),
                        static_cast<double>(o.SlipLength) * D(morvel::Sin(o.Angle))};
            innerEnd = {-static_cast<double>(i.SlipLength) * D(morvel::Cos(i.Angle)),
                        static_cast<double>(i.SlipLength) * D(morvel::Sin(i.Angle))};
            haveOuter = Finite({outerEnd.x, outerEnd.y}) && outerEnd.x > 0 && outerEnd.x < 50 * H;
            haveInner = Finite({innerEnd.x, innerEnd.y});
        }

        minX_ = -(L + Bs + T) - 0.4;
        maxX_ = std::max({crestX + 1.5, 0.7 * H, haveOuter ? outerEnd.x + 1.0 : 0.0});
        minY_ = -0.9;
        maxY_ = std::max({top, static_cast<double>(s.GroundHeight), H}) + 0.9;
        const double spanX = maxX_ - minX_, spanY = maxY_ - minY_;
        scale_ = std::min((kSectionRight - kSectionLeft) / spanX,
                          (kSectionBottom - kSectionTop - kLegendHeight) / spanY);
        if (!Finite({L, Bs, T, T0, H, B, crestX, top, scale_}) || !(scale_ > 0)) {
            Text((kSectionLeft + kSectionRight) / 2, kHeight / 2,
                 "The section cannot be drawn: its dimensions are not finite.", "middle", 14,
                 "section");
            return;
        }
        originX_ = kSectionLeft;
        originY_ = kSectionBottom;

        out_ += "<g id=\"section\">\n";
        // Backfill: from the stem top along the ground to the right edge, down
        // to the underside level, back to the heel end, along the heel slab top
        // and up the stem back face.
        std::vector<Point> ground = {Screen(-B, H)};
        if (in_.slope) ground.push_back(Screen(crestX, top));
        ground.push_back(Screen(maxX_, Ground(maxX_)));
        // The foundation ground under the footing, then the backfill above it.
        Shape("polygon", "foundation",
              {Screen(minX_, 0), Screen(maxX_, 0), Screen(maxX_, -0.3), Screen(minX_, -0.3)},
              "fill=\"#d8c8a8\" stroke=\"none\"");
        std::vector<Point> soil = ground;
        soil.push_back(Screen(maxX_, 0));
        soil.push_back(Screen(0, 0));
        soil.push_back(Screen(0, D(w.HeelEndThickness)));
        soil.push_back(Screen(-L, T0));
        Shape("polygon", "backfill", soil, "fill=\"#efe3c8\" stroke=\"none\"");

        if (a_.found && haveOuter && haveInner) {
            // The two critical wedges, lightly shaded.
            std::vector<Point> outerWedge = {Screen(0, 0), Screen(outerEnd.x, outerEnd.y),
                                             Screen(outerEnd.x, Ground(outerEnd.x))};
            if (in_.slope && crestX > 0 && crestX < outerEnd.x) outerWedge.push_back(Screen(crestX, top));
            outerWedge.push_back(Screen(0, Ground(0)));
            Shape("polygon", "outer-wedge", outerWedge, "fill=\"#f4b183\" fill-opacity=\"0.45\" stroke=\"none\"");
            std::vector<Point> innerWedge = {Screen(0, 0), Screen(innerEnd.x, innerEnd.y)};
            if (a_.innerMeetsStem[static_cast<std::size_t>(a_.criticalInner)]) {
                innerWedge.push_back(Screen(-B, H));
            } else {
                innerWedge.push_back(Screen(innerEnd.x, Ground(innerEnd.x)));
            }
            if (in_.slope && crestX < 0 && crestX > innerEnd.x) innerWedge.push_back(Screen(crestX, top));
            innerWedge.push_back(Screen(0, Ground(0)));
            Shape("polygon", "inner-wedge", innerWedge, "fill=\"#9dc3e6\" fill-opacity=\"0.5\" stroke=\"none\"");
        }

        Shape("polyline", "ground-surface", ground, "fill=\"none\" stroke=\"#7f6000\" stroke-width=\"2\"");
        const std::vector<Point> footing = {
            Screen(-(L + Bs + T), 0), Screen(0, 0), Screen(0, D(w.HeelEndThickness)),
            Screen(-L, T0), Screen(-(L + Bs), T0), Screen(-(L + Bs + T), D(w.ToeEndThickness))};
        Shape("polygon", "footing", footing, "fill=\"#d9d9d9\" stroke=\"#404040\" stroke-width=\"1.5\"");
        // The stem: front face vertical, back face leaning towards the toe by
        // the batter, from the footing top to the wall top.
        const std::vector<Point> stem = {Screen(-(L + Bs), T0), Screen(-L, T0), Screen(-B, H),
                                         Screen(-(L + Bs), H)};
        Shape("polygon", "stem", stem, "fill=\"#d9d9d9\" stroke=\"#404040\" stroke-width=\"1.5\"");

        const double vbfTop = std::max(static_cast<double>(s.GroundHeight), H) + 0.5;
        Line("virtual-back-face", Screen(0, 0), Screen(0, vbfTop),
             "stroke=\"#404040\" stroke-width=\"1.5\" stroke-dasharray=\"8,5\"");
        Text(Screen(0, vbfTop).x, Screen(0, vbfTop).y - 6, "virtual back face", "middle", 12);

        if (in_.slope) {
            const Point crest = Screen(crestX, top);
            out_ += "<circle id=\"crest\" cx=\"" + Num(crest.x) + "\" cy=\"" + Num(crest.y) +
                    "\" r=\"3.5\" fill=\"#7f6000\"/>\n";
            Text(crest.x, crest.y - 9, "crest", "middle", 12);
        }

        if (a_.found && haveOuter && haveInner) {
            Planes(outerEnd, innerEnd);
            Legend();
        }
        Dimensions(L, Bs, T, H);
        out_ += "</g>\n";
    }

    void Planes(Point outerEnd, Point innerEnd) {
        const std::size_t ci = static_cast<std::size_t>(a_.criticalInner);
        const WedgeRecord& o = a_.outerWedges[static_cast<std::size_t>(a_.criticalOuter)];
        const WedgeRecord& i = a_.innerWedges[ci];
        const double hc = D(a_.shape.CrackDepth);

        Line("outer-slip-plane", Screen(0, 0), Screen(outerEnd.x, outerEnd.y),
             "stroke=\"#c55a11\" stroke-width=\"2.5\"");
        Line("inner-slip-plane", Screen(0, 0), Screen(innerEnd.x, innerEnd.y),
             "stroke=\"#2e75b6\" stroke-width=\"2.5\"");
        // A cohesionless soil has no tension crack (hc = 0): nothing to draw.
        if (hc > 0) {
            const char* crackStyle = "stroke=\"#c00000\" stroke-width=\"3\"";
            Line("tension-crack-outer", Screen(outerEnd.x, outerEnd.y),
                 Screen(outerEnd.x, Ground(outerEnd.x)), crackStyle);
            const Point crackLabel = Screen(outerEnd.x, Ground(outerEnd.x) - hc / 2);
            Text(crackLabel.x - 6, crackLabel.y + 4, "hc", "end", 12, "", " fill=\"#c00000\"");
            if (!a_.innerMeetsStem[ci]) {
                Line("tension-crack-inner", Screen(innerEnd.x, innerEnd.y),
                     Screen(innerEnd.x, Ground(innerEnd.x)), crackStyle);
            }
        }
        const Point origin = Screen(0, 0);
        Text(origin.x + 34, origin.y - 6, "ωo = " + FixedText(Degrees(o.Angle), 0) + "°", "start",
             13, "outer-angle-label", " fill=\"#c55a11\"");
        // The inner angle is labelled beside its plane just above the heel
        // slab, whose top rises from the heel end to T0 at the stem, so that
        // the label never sits on the concrete.
        const WallRecord& w = in_.wall;
        const double T0 = static_cast<double>(w.ToeEndThickness) + static_cast<double>(w.ToeHaunch);
        const double labelHeight = std::max(T0, D(w.HeelEndThickness)) + 16.0 / scale_;
        const double tangent = D(morvel::Tan(i.Angle));
        const double labelX = tangent > 0.05 ? -labelHeight / tangent : -D(w.HeelLength) / 2;
        const Point innerLabel = Screen(std::max(labelX, -D(w.HeelLength)), labelHeight);
        Text(innerLabel.x - 8, innerLabel.y, "ωi = " + FixedText(Degrees(i.Angle), 0) + "°", "end",
             13, "inner-angle-label", " fill=\"#2e75b6\"");

        // The thrust on the wall side of the virtual back face, drawn at a
        // third of the ground height, inclined psi below the horizontal.
        const PressureRecord& p = a_.critical;
        const double psi = D(p.ThrustAngle);
        if (Finite({psi, static_cast<double>(p.ResultantThrust)})) {
            const double cosPsi = D(morvel::Cos(p.ThrustAngle)), sinPsi = D(morvel::Sin(p.ThrustAngle));
            const double y = static_cast<double>(a_.shape.GroundHeight) / 3.0;
            const double length = 110.0 / scale_;  // 110 px whatever the scale
            const Point head = Screen(0, y);
            const Point tail = Screen(length * cosPsi, y + length * sinPsi);
            out_ += "<g id=\"thrust-arrow\">\n";
            Line("", tail, head, "stroke=\"#7030a0\" stroke-width=\"3\"");
            const double dx = head.x - tail.x, dy = head.y - tail.y;
            const double n = std::hypot(dx, dy);
            const double ux = dx / n, uy = dy / n;
            const std::vector<Point> tip = {head, {head.x - 14 * ux + 6 * uy, head.y - 14 * uy - 6 * ux},
                                            {head.x - 14 * ux - 6 * uy, head.y - 14 * uy + 6 * ux}};
            Shape("polygon", "thrust-arrow-head", tip, "fill=\"#7030a0\"");
            Text(tail.x + 8, tail.y + 4, "R", "start", 13, "", " fill=\"#7030a0\"");
            out_ += "</g>\n";
        }
    }

    // Key to the lines, in the free corner above the toe.
    void Legend() {
        const PressureRecord& p = a_.critical;
        const WedgeRecord& o = a_.outerWedges[static_cast<std::size_t>(a_.criticalOuter)];
        const WedgeRecord& i = a_.innerWedges[static_cast<std::size_t>(a_.criticalInner)];
        const double x = kSectionLeft + 4, y0 = kSectionTop - 8;
        struct Entry {
            const char* colour;
            std::string text;
        };
        const Entry entries[] = {
            {"#c55a11", "critical outer slip plane, ωo = " + FixedText(Degrees(o.Angle), 0) + "°"},
            {"#2e75b6", "critical inner slip plane, ωi = " + FixedText(Degrees(i.Angle), 0) + "°" +
                            (a_.innerMeetsStem[static_cast<std::size_t>(a_.criticalInner)]
                                 ? ", meets the stem: stem thrust Ps = " +
                                       FixedText(D(a_.criticalInfo.StemThrust), 1) + " " + ForcePerM()
                                 : std::string())},
            {"#c00000", a_.shape.CrackDepth > 0.0f
                            ? "tension crack, hc = " + FixedText(D(a_.shape.CrackDepth), 2) + " m"
                            : std::string("no tension crack (hc = 0)")},
            {"#7030a0", "thrust R = " + FixedText(static_cast<double>(p.ResultantThrust), 1) + " " +
                            ForcePerM() + " at ψ = " + FixedText(Degrees(p.ThrustAngle), 1) +
                            "°, PH = " + FixedText(static_cast<double>(p.HorizontalThrust), 1) +
                            " " + ForcePerM()},
        };
        out_ += "<g id=\"legend\">\n";
        double y = y0;
        for (const Entry& e : entries) {
            Line("", {x, y - 4}, {x + 22, y - 4},
                 (std::string("stroke=\"") + e.colour + "\" stroke-width=\"3\"").c_str());
            Text(x + 30, y, e.text, "start", 12);
            y += 17;
        }
        out_ += "</g>\n";
    }

    void Dimensions(double L, double Bs, double T, double H) {
        // Wall height beside the toe, and a one-metre scale bar.
        const double x = -(L + Bs + T) - 0.2;
        Line("", Screen(x, 0), Screen(x, H), "stroke=\"#404040\" stroke-width=\"1\"");
        Line("", Screen(x - 0.1, 0), Screen(x + 0.1, 0), "stroke=\"#404040\"");
        Line("", Screen(x - 0.1, H), Screen(x + 0.1, H), "stroke=\"#404040\"");
        const Point mid = Screen(x, H / 2);
        out_ += "<text x=\"" + Num(mid.x - 6) + "\" y=\"" + Num(mid.y) +
                "\" text-anchor=\"middle\" font-size=\"12\" transform=\"rotate(-90 " +
                Num(mid.x - 6) + " " + Num(mid.y) + ")\">H = " + FixedText(H, 2) + " m</text>\n";
        const Point a = Screen(-(L + Bs + T), -0.55), b = Screen(-(L + Bs + T) + 1.0, -0.55);
        out_ += "<g id=\"scale-bar\">\n";
        Line("", a, b, "stroke=\"black\" stroke-width=\"3\"");
        Text(b.x + 6, b.y + 4, "1 m", "start", 12);
        out_ += "</g>\n";
    }

    // --- The chart -------------------------------------------------------

    void Chart() {
        out_ += "<g id=\"chart\">\n";
        std::vector<Point> data;
        for (const PressureRecord& p : a_.criticalPressures) {
            if (p.Angle == 0.0f) continue;  // not processed
            const double x = Degrees(p.Angle), y = D(p.HorizontalThrust);
            if (Finite({x, y})) data.push_back({x, y});
        }
        const std::string title =
            a_.found ? "Horizontal thrust, inner wedge ωi = " +
                           FixedText(Degrees(a_.innerWedges[static_cast<std::size_t>(a_.criticalInner)].Angle), 0) + "°"
                     : std::string("Horizontal thrust");
        Text((kChartLeft + kChartRight) / 2, kChartTop - 30, title, "middle", 14, "chart-title");
        if (data.size() < 2) {
            Text((kChartLeft + kChartRight) / 2, (kChartTop + kChartBottom) / 2,
                 "no thrust curve to draw", "middle", 13);
            out_ += "</g>\n";
            return;
        }
        double x0 = data.front().x, x1 = data.front().x, y0 = data.front().y, y1 = data.front().y;
        for (const Point& p : data) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        // A flat curve still gets a span: a tenth of its size, at least 1.
        if (!(x1 > x0)) x1 = x0 + 1;
        if (!(y1 > y0)) {
            const double pad = std::max(std::fabs(y0) * 0.1, 1.0);
            y0 -= pad;
            y1 += pad;
        }
        const double xStep = NiceStep(x1 - x0, 6), yStep = NiceStep(y1 - y0, 6);
        x0 = std::floor(x0 / xStep) * xStep;
        x1 = std::ceil(x1 / xStep) * xStep;
        y0 = std::floor(y0 / yStep) * yStep;
        // Room above the maximum for its label.
        const double top = y1;
        y1 = std::ceil(y1 / yStep) * yStep;
        if (y1 - top < 0.12 * (y1 - y0)) y1 += yStep;
        const auto cx = [&](double x) { return kChartLeft + (x - x0) / (x1 - x0) * (kChartRight - kChartLeft); };
        const auto cy = [&](double y) { return kChartBottom - (y - y0) / (y1 - y0) * (kChartBottom - kChartTop); };

        // Ticks are counted in integers: adding a step to a large value can
        // leave it unchanged, and a float-stepped loop would never end.
        out_ += "<g id=\"chart-axes\">\n";
        const int xTicks = TickCount(x0, x1, xStep), yTicks = TickCount(y0, y1, yStep);
        for (int k = 0; k <= xTicks; ++k) {
            const double x = x0 + k * xStep;
            Line("", {cx(x), kChartTop}, {cx(x), kChartBottom}, "stroke=\"#e0e0e0\"");
            Text(cx(x), kChartBottom + 18, FixedText(x, 0), "middle", 12);
        }
        for (int k = 0; k <= yTicks; ++k) {
            const double y = y0 + k * yStep;
            Line("", {kChartLeft, cy(y)}, {kChartRight, cy(y)}, "stroke=\"#e0e0e0\"");
            Text(kChartLeft - 6, cy(y) + 4, TickText(y, yStep), "end", 12);
        }
        Line("", {kChartLeft, kChartBottom}, {kChartRight, kChartBottom}, "stroke=\"black\"");
        Line("", {kChartLeft, kChartTop}, {kChartLeft, kChartBottom}, "stroke=\"black\"");
        out_ += "</g>\n";
        Text((kChartLeft + kChartRight) / 2, kChartBottom + 44, "outer slip-plane angle ωo (°)",
             "middle", 13, "chart-x-label");
        const double ly = (kChartTop + kChartBottom) / 2, lx = kChartLeft - 58;
        out_ += "<text id=\"chart-y-label\" x=\"" + Num(lx) + "\" y=\"" + Num(ly) +
                "\" text-anchor=\"middle\" font-size=\"13\" transform=\"rotate(-90 " + Num(lx) +
                " " + Num(ly) + ")\">horizontal thrust PH (" + Escape(ForcePerM()) + ")</text>\n";

        std::vector<Point> curve;
        for (const Point& p : data) curve.push_back({cx(p.x), cy(p.y)});
        Shape("polyline", "thrust-curve", curve, "fill=\"none\" stroke=\"#c55a11\" stroke-width=\"2\"");
        for (const Point& p : curve) {
            out_ += "<circle cx=\"" + Num(p.x) + "\" cy=\"" + Num(p.y) + "\" r=\"2\" fill=\"#c55a11\"/>\n";
        }

        const PressureRecord& best = a_.critical;
        const double bx = Degrees(best.Angle), by = D(best.HorizontalThrust);
        if (Finite({bx, by})) {
            const Point m{cx(bx), cy(by)};
            Line("", m, {m.x, kChartBottom}, "stroke=\"#7030a0\" stroke-dasharray=\"4,3\"");
            out_ += "<circle id=\"thrust-maximum\" cx=\"" + Num(m.x) + "\" cy=\"" + Num(m.y) +
                    "\" r=\"6\" fill=\"none\" stroke=\"#7030a0\" stroke-width=\"2\"/>\n";
            // The label stays between the axes: its width is estimated at
            // 7 px a character (12 px text), and it starts or ends where it fits.
            const std::string label = "max PH = " + ThrustText(by) + " " + ForcePerM() +
                                      " at ωo = " + FixedText(bx, 0) + "°";
            const double width = 7.0 * static_cast<double>(ShownLength(label));
            const bool right = m.x < (kChartLeft + kChartRight) / 2;
            double start = right ? m.x + 10 : m.x - 10 - width;
            start = std::min(std::max(start, kChartLeft + 4), kChartRight - 4 - width);
            start = std::max(start, kChartLeft + 4);
            Text(start, m.y - 12, label, "start", 12, "thrust-maximum-label", " fill=\"#7030a0\"");
        }
        out_ += "</g>\n";
    }

    const WallInput& in_;
    const WallAnalysis& a_;
    std::string out_;
    double minX_ = 0, maxX_ = 0, minY_ = 0, maxY_ = 0, scale_ = 1, originX_ = 0, originY_ = 0;
};

}  // namespace

std::string SvgDrawing(const WallInput& input, const WallAnalysis& analysis) {
    return Drawing(input, analysis).Build();
}

}  // namespace morvel_wall
