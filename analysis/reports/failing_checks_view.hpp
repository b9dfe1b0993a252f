// What fails in the case the section shows, marked on the section in red
// with a short label: each member section whose bending or shear check
// fails (a line across the member at the section, and which stresses
// exceed their limits), each slab whose shear check fails (at its check
// section), and a wall that slides (under the footing). The resultant
// outside its limit and a ground pressure over the allowable are marked by
// the stability view on its own figures.
#ifndef MORVEL_WALL_FAILING_CHECKS_VIEW_HPP
#define MORVEL_WALL_FAILING_CHECKS_VIEW_HPP

#include "reports/section_canvas.hpp"
#include "reports/svg_writer.hpp"
#include "section/section_outline.hpp"
#include "stability/stability_analysis.hpp"

namespace morvel_wall {

void DrawFailingChecks(SvgWriter& svg, const SectionCanvas& canvas, const SectionOutline& section,
                       const StabilityAnalysis& analysis);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_FAILING_CHECKS_VIEW_HPP
