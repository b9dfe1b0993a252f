// The critical wedge pair drawn over the section: the two wedges lightly
// shaded, their slip planes from the heel bottom with the angles, the tension
// cracks, the thrust on the virtual back face, and the legend that names them.
#ifndef MORVEL_WALL_CRITICAL_WEDGES_VIEW_HPP
#define MORVEL_WALL_CRITICAL_WEDGES_VIEW_HPP

#include "description/wall_input.hpp"
#include "earth_pressure/wall_analysis.hpp"
#include "reports/section_canvas.hpp"
#include "reports/svg_writer.hpp"
#include "section/section_outline.hpp"

namespace morvel_wall {

// Where the critical slip planes end: the outer one at the foot of its crack
// behind the virtual back face, the inner one in front of it.
struct CriticalPlanes {
    bool haveOuter = false;  // found, and its end is a number within reach of the section
    bool haveInner = false;  // found, and its end is a number
    SectionPoint outerEnd{0, 0}, innerEnd{0, 0};
    bool Drawable() const { return haveOuter && haveInner; }
};

CriticalPlanes LocateCriticalPlanes(const WallAnalysis& analysis, const SectionOutline& section);

class CriticalWedgesView {
public:
    CriticalWedgesView(SvgWriter& svg, const SectionCanvas& canvas, const SectionOutline& section,
                       const WallInput& input, const WallAnalysis& analysis,
                       const CriticalPlanes& planes)
        : svg_(svg), canvas_(canvas), s_(section), in_(input), a_(analysis), planes_(planes) {}

    void DrawWedgeAreas();
    void DrawSlipPlanes();
    void DrawAngleLabels();
    void DrawThrustArrow();
    void DrawLegend();

private:
    const WedgeRecord& Outer() const;
    const WedgeRecord& Inner() const;
    bool InnerMeetsStem() const;
    SvgPoint Screen(double x, double y) const { return canvas_.Screen(x, y); }
    SvgPoint Screen(SectionPoint p) const { return canvas_.Screen(p); }

    SvgWriter& svg_;
    const SectionCanvas& canvas_;
    const SectionOutline& s_;
    const WallInput& in_;
    const WallAnalysis& a_;
    const CriticalPlanes& planes_;
};

}  // namespace morvel_wall

#endif  // MORVEL_WALL_CRITICAL_WEDGES_VIEW_HPP
