// The stability checks drawn on the section: the resultant of all loads on
// the wall crossing the footing underside, the middle third of the footing,
// and the ground pressure under the footing with q1 and q2. A resultant
// outside its limit and a pressure over the allowable are drawn red and say
// so.
#ifndef MORVEL_WALL_STABILITY_VIEW_HPP
#define MORVEL_WALL_STABILITY_VIEW_HPP

#include "reports/section_canvas.hpp"
#include "reports/svg_writer.hpp"
#include "section/section_outline.hpp"
#include "stability/stability_analysis.hpp"

#include <string>

namespace morvel_wall {

class StabilityView {
public:
    // The pressure diagram hangs below the underside, its largest ordinate a
    // fixed share of the wall height so that the section keeps its size.
    static double DiagramDepth(const StabilityAnalysis& a, double wallHeight);

    StabilityView(SvgWriter& svg, const SectionCanvas& canvas, const SectionOutline& section,
                  const StabilityAnalysis& analysis, const std::string& forceUnit)
        : svg_(svg), canvas_(canvas), s_(section), a_(analysis), forceUnit_(forceUnit) {}

    void DrawPressure();
    void DrawMiddleThird();
    void DrawResultant();

private:
    SvgPoint Screen(double x, double y) const { return canvas_.Screen(x, y); }
    // Screen y of the text lines under the pressure diagram, from 0.
    double LabelLine(int line) const;
    // x in the section frame of a point `fromToe` m from the toe end.
    double X(double fromToe) const { return s_.toeEnd.x + fromToe; }

    SvgWriter& svg_;
    const SectionCanvas& canvas_;
    const SectionOutline& s_;
    const StabilityAnalysis& a_;
    const std::string& forceUnit_;
};

}  // namespace morvel_wall

#endif  // MORVEL_WALL_STABILITY_VIEW_HPP
