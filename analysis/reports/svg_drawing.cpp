#include "reports/svg_drawing.hpp"

#include "reports/design_cases_view.hpp"
#include "reports/section_view.hpp"
#include "reports/svg_layout.hpp"
#include "reports/svg_writer.hpp"
#include "reports/thrust_chart.hpp"

#include <string>

namespace morvel_wall {

std::string SvgDrawing(const WallInput& input, const WallAnalysis& analysis) {
    const std::string title =
        input.title.empty() ? std::string("Retaining wall: morvel-wall") : input.title;
    SvgWriter svg;
    svg.Begin(kCanvasWidth, kCanvasHeight, title);
    svg.Text(kCanvasWidth / 2, 30, title, "middle", 18, "title");
    DrawSectionView(svg, input, analysis);
    DrawThrustChart(svg, input, analysis);
    DrawDesignCases(svg, input, analysis);
    svg.End();
    return svg.Document();
}

}  // namespace morvel_wall
