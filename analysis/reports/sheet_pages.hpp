// The calculation sheet's pages: the renderer lays the sheet out into A4
// page blocks itself, so that every page carries the title block and its
// real "sheet n of m", and the same bytes print the same pages in any
// browser. Each block of the sheet comes with an upper bound of its printed
// height, from the style's fixed font sizes, line heights and column widths
// and the advances of DejaVu Sans (sheet_pages.cpp); a table longer than the
// room left is split between rows and its head repeated. The bounds leave
// white space at a page's foot rather than let a block run over it; the
// browser test checks that every block lies within its page.
#ifndef MORVEL_WALL_SHEET_PAGES_HPP
#define MORVEL_WALL_SHEET_PAGES_HPP

#include <string>
#include <vector>

namespace morvel_wall {

// What the title block of every page shows; empty fields are printed blank.
struct SheetTitle {
    std::string project, wall, engineer, checker, date;
    std::string tool;    // "morvel-wall 1.2.3"
    std::string digest;  // SHA-256 of the description's bytes, hex
};

// A column of a sheet table: its head (markup) and width in mm.
struct SheetColumn {
    std::string head;
    double width;
};

// A block of the sheet: a heading, then a table of rows or a run of
// paragraphs. Rows are whole: a page break falls between them.
struct SheetBlock {
    std::string heading;          // markup inside the heading, or empty
    int level = 3;                // 1, 2 or 3: <h1>, <h2>, <h3>
    bool table = false;
    std::vector<SheetColumn> columns;  // a table's columns, total the body width
    std::vector<std::string> rows;     // <tr> of a table, or <p>/<div> markup
    std::vector<double> rowHeights;    // mm, an upper bound for each row
    // Per row: true when a page break may not fall before it (the second
    // row of one check stays with its first).
    std::vector<bool> rowJoined;
    bool newPage = false;         // starts a page of its own
    bool keepWithNext = false;    // only a heading: never alone at a page's foot
    // A block with an A4 landscape page of its own (the drawing), set as
    // one row of at most kLandscapeBodyHeight.
    bool landscape = false;
};

// The body's width in mm (the page less its margins), and a landscape
// page's body.
constexpr double kSheetBodyWidth = 182;
constexpr double kLandscapeBodyWidth = 269;
constexpr double kLandscapeBodyHeight = 160;

// Upper bounds of the printed height in mm.
double HeadingHeight(int level);
// A paragraph of that markup over the body's width (or `width` mm).
double ParagraphHeight(const std::string& html, double width = kSheetBodyWidth);
// A table row with these cells (markup) in columns of these widths.
double RowHeight(const std::vector<std::string>& cells, const std::vector<SheetColumn>& columns);

// The whole document: head, style, and the pages.
std::string PaginatedSheet(const SheetTitle& title, const std::vector<SheetBlock>& blocks);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_SHEET_PAGES_HPP
