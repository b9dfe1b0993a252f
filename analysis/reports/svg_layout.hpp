// The drawing's canvas and its panels, in SVG user units (pixels, y
// downward): the section on the left, the thrust chart on the right (over
// the stem's moment diagram when the members are checked), and the design
// cases' table under them.
#ifndef MORVEL_WALL_SVG_LAYOUT_HPP
#define MORVEL_WALL_SVG_LAYOUT_HPP

#include "reports/svg_writer.hpp"

namespace morvel_wall {

constexpr double kCanvasWidth = 1240;
constexpr double kCanvasHeight = 800;
// The design cases' table under the panels.
constexpr double kCasesTop = 708;
constexpr double kSectionLeft = 30, kSectionRight = 700, kSectionTop = 70, kSectionBottom = 684;
// The section is drawn below the legend, which takes the top of the panel.
constexpr double kLegendHeight = 64;
// Where the section's labels may go: the panel, up to the chart's tick
// labels and down to the table's title.
constexpr SvgArea kSectionLabelArea{2, 40, 745, kCasesTop - 20};
constexpr double kChartLeft = 810, kChartRight = 1200, kChartTop = 110;
// The chart's bottom alone on the right, and above the moment diagram.
constexpr double kChartBottom = 560, kChartBottomOverMoments = 340;
constexpr double kMomentLeft = 890, kMomentRight = 1180, kMomentTop = 440, kMomentBottom = 650;
constexpr SvgArea kMomentLabelArea{760, 400, 1238, kCasesTop - 20};

}  // namespace morvel_wall

#endif  // MORVEL_WALL_SVG_LAYOUT_HPP
