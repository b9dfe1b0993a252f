#include "reports/svg_drawing.hpp"

#include "reports/design_cases_view.hpp"
#include "reports/section_view.hpp"
#include "reports/stem_moment_view.hpp"
#include "reports/svg_layout.hpp"
#include "reports/svg_text_extent.hpp"
#include "reports/svg_writer.hpp"
#include "reports/thrust_chart.hpp"

#include <string>

namespace morvel_wall {
namespace {

// The title cut to the canvas's width, whole characters, with an ellipsis.
std::string FittedTitle(const std::string& title) {
    const double room = kCanvasWidth - 20;
    if (TextWidth(title, 18) <= room) return title;
    const double perCharacter = TextWidth("x", 18);
    std::size_t keep = 0;  // characters before the ellipsis
    while (static_cast<double>(keep + 2) * perCharacter <= room) ++keep;
    std::string cut;  // whole characters: it stops only before a first byte
    std::size_t shown = 0;
    for (const char c : title) {
        const bool first = (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        if (first && shown++ == keep) break;
        cut += c;
    }
    return cut + "…";
}

}  // namespace

std::string SvgDrawing(const WallInput& input, const WallAnalysis& analysis) {
    const std::string title =
        input.title.empty() ? std::string("Retaining wall: morvel-wall") : input.title;
    SvgWriter svg;
    svg.Begin(kCanvasWidth, kCanvasHeight, title);
    svg.Text(kCanvasWidth / 2, 30, FittedTitle(title), "middle", 18, "title");
    // The fixed text first (the table, the chart's axes), then the section,
    // whose labels make way for it.
    DrawDesignCases(svg, input, analysis);
    DrawThrustChart(svg, input, analysis);
    DrawStemMoments(svg, input, analysis);
    DrawSectionView(svg, input, analysis);
    svg.End();
    return svg.Document();
}

}  // namespace morvel_wall
