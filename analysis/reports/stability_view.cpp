#include "reports/stability_view.hpp"

#include "reports/float_text.hpp"
#include "reports/svg_layout.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace morvel_wall {
namespace {

// Colours: the ground pressure green, the resultant and the middle third navy.
constexpr const char* kPressureFill =
    "fill=\"#548235\" fill-opacity=\"0.3\" stroke=\"#548235\" stroke-width=\"1.5\"";
constexpr const char* kPressureText = " fill=\"#548235\"";
constexpr const char* kResultantLine = "stroke=\"#1f3864\" stroke-width=\"2.5\"";
constexpr const char* kResultantHead = "fill=\"#1f3864\"";
constexpr const char* kResultantText = " fill=\"#1f3864\"";
constexpr const char* kMiddleThirdLine = "stroke=\"#1f3864\" stroke-width=\"2\"";
constexpr const char* kFailLine = "stroke=\"#c00000\" stroke-width=\"2.5\"";
constexpr const char* kFailHead = "fill=\"#c00000\"";
constexpr const char* kFailText = " fill=\"#c00000\" font-weight=\"bold\"";

}  // namespace

double StabilityView::DiagramDepth(const StabilityAnalysis& a, double wallHeight) {
    if (!a.checked || a.pressure.shape == BearingShape::None || !(a.pressure.q1 > 0)) return 0;
    return 0.2 * wallHeight;
}

// The pressure over the part of the underside that bears, linear between
// its ends: both ends for the trapezoid, the loaded end for the triangle
// (zero at the other end of the contact).
void StabilityView::DrawPressure() {
    const BearingPressure& p = a_.pressure;
    const double depth = DiagramDepth(a_, s_.stemTopBack.y);
    if (!(depth > 0)) return;
    const double perPressure = depth / p.q1;
    const bool towardsToe = p.shape == BearingShape::Trapezoid || a_.eccentricity >= 0;
    const double qFrom = towardsToe ? p.qToe : 0;
    const double qTo = p.shape == BearingShape::Trapezoid || !towardsToe ? p.qHeel : 0;
    const double from = X(p.contactFrom), to = X(p.contactTo);
    const SvgPoint fromBottom = Screen(from, -qFrom * perPressure);
    const SvgPoint toBottom = Screen(to, -qTo * perPressure);
    svg_.BeginGroup("bearing-pressure");
    svg_.Shape("polygon", "", {Screen(from, 0), fromBottom, toBottom, Screen(to, 0)},
               kPressureFill);
    // The toe end's label under the diagram from its left edge, the heel
    // end's to the right of the diagram, on one line below it.
    const std::string unit = " " + forceUnit_ + "/m²";
    const bool toeIsQ1 = qFrom >= qTo;
    const std::string q2 = "q2 = " + FixedText(p.q2, 1) + unit;
    const bool fails = a_.bearing.verdict == Verdict::Fail;
    // The check may take a larger q1 than the one drawn (with a variable
    // surcharge on the heel): the label gives the one checked.
    const bool drawnIsChecked = !a_.bearing.hasValue || a_.bearing.value == p.q1;
    const std::string verdict =
        !fails ? std::string()
        : drawnIsChecked
            ? " > qa = " + FixedText(a_.bearingLimit, 1) + ": FAILS"
            : "; checked " + FixedText(a_.bearing.value, 1) + " > qa = " +
                  FixedText(a_.bearingLimit, 1) + ": FAILS";
    const std::string q1 = "q1 = " + FixedText(p.q1, 1) + unit + verdict;
    const char* q1Style = fails ? kFailText : kPressureText;
    const double y = LabelLine(0);
    // Each end's label starts at its end, and yields sideways (q2 of a short
    // footing would otherwise sit on q1).
    svg_.Label(fromBottom.x, y, toeIsQ1 ? q1 : q2, "start", 12, kSectionLabelArea, kRight,
               toeIsQ1 ? "q1-label" : "q2-label", toeIsQ1 ? q1Style : kPressureText);
    svg_.Label(toBottom.x + 8, y, toeIsQ1 ? q2 : q1, "start", 12, kSectionLabelArea, kRight,
               toeIsQ1 ? "q2-label" : "q1-label", toeIsQ1 ? kPressureText : q1Style);
    svg_.EndGroup();
}

double StabilityView::LabelLine(int line) const {
    const double depth = DiagramDepth(a_, s_.stemTopBack.y);
    return Screen(0, -depth).y + 16 + 16 * line;
}

// The middle third of the underside (|e| <= B/6 keeps the whole underside
// bearing): a bar on the underside between two ticks.
void StabilityView::DrawMiddleThird() {
    const double B = a_.footingWidth;
    const SvgPoint a = Screen(X(B / 3), 0), b = Screen(X(2 * B / 3), 0);
    const std::string style = kMiddleThirdLine;
    svg_.BeginGroup("middle-third");
    svg_.Line("", {a.x, a.y + 3}, {b.x, b.y + 3}, style);
    svg_.Line("", {a.x, a.y - 5}, {a.x, a.y + 8}, style);
    svg_.Line("", {b.x, b.y - 5}, {b.x, b.y + 8}, style);
    svg_.EndGroup();
}

// The resultant of all loads, ΣV down and ΣH towards the toe, as it acts on
// the ground: from where it crosses the underside, d from the toe end, into
// the pressure diagram. Drawn above the underside it would run through the
// concrete and the labels of the section. It reaches 0.9 of the largest
// ordinate down, above the labels under the diagram.
void StabilityView::DrawResultant() {
    if (!a_.hasResultant) return;
    const double v = a_.sums.vertical, h = a_.sums.horizontal;
    const double n = std::sqrt(v * v + h * h);  // forces from floats: no overflow
    if (!(n > 0) || !AllFinite({a_.resultantFromToe, n})) return;
    const double ux = -h / n, uy = v / n;  // screen direction of the force (y down)
    const SvgPoint tail = Screen(X(a_.resultantFromToe), 0);
    const double depth = DiagramDepth(a_, s_.stemTopBack.y) * canvas_.scale;
    const double length = depth > 0 ? std::min(70.0, 0.9 * depth / uy) : 30.0;
    const SvgPoint head = {tail.x + length * ux, tail.y + length * uy};
    const bool fails = a_.overturning.verdict == Verdict::Fail;
    svg_.BeginGroup("resultant-arrow");
    svg_.Line("", tail, head, fails ? kFailLine : kResultantLine);
    const double barb = std::min(10.0, 0.5 * length);
    svg_.ArrowHead("", tail, head, barb, 0.4 * barb, fails ? kFailHead : kResultantHead);
    // Labelled on the line under the pressure labels, where no line runs.
    const std::string limit =
        fails ? ", |e| > " + FixedText(a_.eccentricityLimit, 2) + " m: FAILS" : std::string();
    svg_.Label(tail.x, LabelLine(1),
               "resultant: d = " + FixedText(a_.resultantFromToe, 2) + " m, e = " +
                   FixedText(a_.eccentricity, 2) + " m" + limit,
               "middle", 12, kSectionLabelArea, kRight, "resultant-label",
               fails ? kFailText : kResultantText);
    svg_.EndGroup();
}

}  // namespace morvel_wall
