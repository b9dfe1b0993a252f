// The drawing's canvas and its two panels, in SVG user units (pixels, y
// downward): the section on the left, the thrust chart on the right, and the
// design cases' table under them.
#ifndef MORVEL_WALL_SVG_LAYOUT_HPP
#define MORVEL_WALL_SVG_LAYOUT_HPP

namespace morvel_wall {

constexpr double kCanvasWidth = 1240;
constexpr double kCanvasHeight = 740;
// The design cases' table under both panels.
constexpr double kCasesTop = 648;
constexpr double kSectionLeft = 30, kSectionRight = 700, kSectionTop = 70, kSectionBottom = 610;
// The section is drawn below the legend, which takes the top of the panel.
constexpr double kLegendHeight = 64;
constexpr double kChartLeft = 810, kChartRight = 1200, kChartTop = 110, kChartBottom = 540;

}  // namespace morvel_wall

#endif  // MORVEL_WALL_SVG_LAYOUT_HPP
