// A sheet of drawings: one HTML page holding the --svg drawing of each wall
// of a design table, each under its caption, in a grid that prints. The
// drawings are the analysis's own (svg_drawing.hpp), inlined as they are.
#ifndef MORVEL_WALL_DRAWING_SHEET_HPP
#define MORVEL_WALL_DRAWING_SHEET_HPP

#include <string>
#include <utility>
#include <vector>

namespace morvel_wall {

// entries: (caption, SVG drawing) in sheet order. Title and captions are
// escaped; each drawing's XML declaration is left out, as HTML wants.
std::string DrawingSheetHtml(const std::string& title,
                             const std::vector<std::pair<std::string, std::string>>& entries);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_DRAWING_SHEET_HPP
