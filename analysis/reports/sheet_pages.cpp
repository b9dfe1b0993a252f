#include "reports/sheet_pages.hpp"

#include <cstddef>
#include <string>
#include <vector>

#include "reports/float_text.hpp"
#include "reports/xml_text.hpp"

namespace morvel_wall {
namespace {

// The page: A4 with a binding margin on the left. Every length is fixed in
// millimetres so that the heights below bound what the browser prints.
constexpr const char* kStyle = R"(@page { size: A4 portrait; margin: 0; }
@page landscape { size: A4 landscape; margin: 0; }
* { box-sizing: border-box; }
html, body { margin: 0; padding: 0; }
body { font-family: "DejaVu Sans", "Liberation Sans", Arial, Helvetica, sans-serif;
  font-size: 8pt; line-height: 3.8mm; color: #000; background: #fff;
  -webkit-print-color-adjust: exact; print-color-adjust: exact; }
.page { width: 210mm; height: 297mm; padding: 10mm 12mm 10mm 16mm; position: relative;
  background: #fff; break-after: page; page-break-after: always; }
.page:last-child { break-after: auto; page-break-after: auto; }
.page.landscape { page: landscape; width: 297mm; height: 210mm; }
@media screen { body { background: #777; } .page { margin: 6mm auto; box-shadow: 0 0 2mm #333; } }
table.title-block { width: 100%; border-collapse: collapse; table-layout: fixed; margin: 0 0 3mm; }
table.title-block td { border: 0.3mm solid #000; height: 5mm; padding: 0 1.2mm; line-height: 4.4mm;
  white-space: nowrap; overflow: hidden; text-overflow: ellipsis; }
table.title-block .l { font-size: 6pt; color: #444; margin-right: 1.5mm; }
table.title-block .digest { font-family: "DejaVu Sans Mono", "Liberation Mono", monospace; font-size: 6.5pt; }
.body { height: 250mm; }
.landscape .body { height: 163mm; }
h1 { font-size: 13pt; line-height: 6mm; margin: 0 0 2mm; }
h2 { font-size: 11pt; line-height: 5mm; margin: 2mm 0 1.5mm; }
h3 { font-size: 9pt; line-height: 4.2mm; margin: 1.5mm 0 1mm; }
p { margin: 0 0 1.2mm; }
table.t { width: 182mm; border-collapse: collapse; table-layout: fixed; margin: 0 0 2mm; }
table.t th, table.t td { border: 0.2mm solid #888; padding: 0.4mm 1.2mm; vertical-align: top;
  text-align: left; overflow-wrap: anywhere; }
table.t th { background: #eee; }
table.t td.n { text-align: right; }
.fail { color: #c00000; font-weight: bold; }
.ok { font-weight: bold; }
.drawing svg { display: block; width: 182mm; height: 120mm; }
.landscape .drawing svg { width: 269mm; height: 150mm; }
)";

// The room for blocks on a page, mm: the body's 250 mm less a margin for
// the first heading's top margin and rounding.
constexpr double kBodyBudget = 247;
// The cells' text is 8 pt (2.822 mm to the em), the heads bold; widths are
// those of DejaVu Sans, the widest of the fonts the style names, so that a
// line measured here is never shorter than printed, with a margin for
// kerning and rounding.
constexpr double kEm = 2.822;
constexpr double kWidthMargin = 1.06;
constexpr double kBoldWidening = 1.1;
constexpr double kLine = 3.8;            // line height, mm
constexpr double kCellPadding = 2.6;     // left and right padding and border, mm
constexpr double kRowExtra = 1.1;        // top and bottom padding and border, mm
// A table is split only where at least this many rows stay on each side.
constexpr std::size_t kLeastRowsApart = 3;
constexpr double kTableExtra = 2.5;      // the table's bottom margin, mm

// The text of a piece of markup as shown: tags left out, an entity one
// character (held as '?': only the count matters).
std::string ShownText(const std::string& html) {
    std::string text;
    bool inTag = false, inEntity = false;
    for (const char c : html) {
        if (inTag) {
            inTag = c != '>';
        } else if (inEntity) {
            inEntity = c != ';';
        } else if (c == '<') {
            inTag = true;
        } else if (c == '&') {
            inEntity = true;
            text += '?';
        } else {
            text += c;
        }
    }
    return text;
}

// The advance of one character of DejaVu Sans Book in em: the ASCII
// letters, digits and signs by their own widths, every other character
// (Greek, the mathematical signs, accented letters) as wide as the widest
// of them that the sheet writes (×, ≤, Σ: 0.84 em).
double CharWidth(unsigned char c) {
    if (c >= '0' && c <= '9') return 0.636;
    if (c >= 'A' && c <= 'Z') {
        switch (c) {
            case 'I': case 'J': return 0.295;
            case 'M': return 0.863;
            case 'W': return 0.989;
            default: return 0.77;
        }
    }
    switch (c) {
        case ' ': case '.': case ',': case ';': case ':': case '\'': case '|': return 0.337;
        case 'i': case 'j': case 'l': return 0.278;
        case 'f': return 0.352;
        case 't': return 0.392;
        case 'r': return 0.411;
        case 's': case 'z': return 0.525;
        case 'c': return 0.55;
        case 'm': return 0.974;
        case 'w': return 0.818;
        case '(': case ')': case '[': case ']': return 0.39;
        case '/': case '-': return 0.361;
        case '+': case '=': case '<': case '>': return 0.838;
        default: return c < 0x80 ? 0.635 : 0.84;
    }
}

// The width in mm of a word (UTF-8): a character is counted at its first byte.
double WordWidth(const std::string& text, std::size_t from, std::size_t to, double scale) {
    double em = 0;
    for (std::size_t k = from; k < to; ++k) {
        const auto c = static_cast<unsigned char>(text[k]);
        if ((c & 0xC0) != 0x80) em += CharWidth(c);
    }
    return em * kEm * kWidthMargin * scale;
}

// Lines that the markup takes in a column `width` mm wide, broken at spaces
// as the browser breaks them; a word longer than a line is broken anywhere
// (overflow-wrap), taken here as one line per line width it needs.
int Lines(const std::string& html, double width, double scale) {
    // Every column of the sheet is wider than its padding; a millimetre at
    // least keeps the count finite whatever the width.
    const double usable = width - kCellPadding > 1 ? width - kCellPadding : 1;
    const std::string text = ShownText(html);
    const double space = CharWidth(' ') * kEm * kWidthMargin * scale;
    int lines = 1;
    double line = 0;  // mm on the current line
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const double word = WordWidth(text, at, end, scale);
        at = end + 1;
        if (word == 0) continue;
        const double need = line == 0 ? word : line + space + word;
        if (need <= usable) {
            line = need;
            continue;
        }
        if (line > 0) ++lines;
        double rest = word;
        while (rest > usable) {
            ++lines;
            rest -= usable;
        }
        line = rest;
    }
    return lines;
}

std::string Heading(const SheetBlock& block, bool continued) {
    const std::string tag = "h" + std::to_string(block.level);
    return "<" + tag + ">" + block.heading + (continued ? " (continued)" : "") + "</" + tag +
           ">\n";
}

std::string TableOpen(const SheetBlock& block) {
    std::string html = "<table class=\"t\"><colgroup>";
    for (const SheetColumn& c : block.columns) {
        html += "<col style=\"width:" + FixedText(c.width, 1) + "mm\">";
    }
    html += "</colgroup>\n<thead><tr>";
    for (const SheetColumn& c : block.columns) html += "<th>" + c.head + "</th>";
    return html + "</tr></thead>\n<tbody>\n";
}

double TableHeadHeight(const SheetBlock& block) {
    int lines = 1;
    for (const SheetColumn& c : block.columns) {
        const int l = Lines(c.head, c.width, kBoldWidening);
        if (l > lines) lines = l;
    }
    return lines * kLine + kRowExtra;
}

// A title block field: its label and its value on the one line the block
// holds; a value too long for it ends in an ellipsis there (the inputs
// print it whole).
std::string TitleCell(const char* label, const std::string& value, int span,
                      const char* valueClass = nullptr) {
    std::string cell = "<td";
    if (span > 1) cell += " colspan=\"" + std::to_string(span) + "\"";
    cell += "><span class=\"l\">" + std::string(label) + "</span>";
    if (valueClass != nullptr) cell += "<span class=\"" + std::string(valueClass) + "\">";
    cell += EscapedXmlText(value);
    if (valueClass != nullptr) cell += "</span>";
    return cell + "</td>";
}

std::string TitleBlock(const SheetTitle& t, int page, int pages) {
    // Three columns, 70 + 70 + 42 mm on a portrait page, in proportion on
    // a landscape one.
    std::string html =
        "<table class=\"title-block\"><colgroup><col style=\"width:38.46%\"><col "
        "style=\"width:38.46%\"><col style=\"width:23.08%\"></colgroup>\n";
    html += "<tr>" + TitleCell("Project", t.project, 2) +
            "<td><span class=\"l\">Sheet</span><span class=\"sheet-number\">" +
            std::to_string(page) + " of " + std::to_string(pages) + "</span></td></tr>\n";
    html += "<tr>" + TitleCell("Wall", t.wall, 2) + TitleCell("Date", t.date, 1) +
            "</tr>\n";
    html += "<tr>" + TitleCell("By", t.engineer, 1) + TitleCell("Checked", t.checker, 1) +
            TitleCell("Tool", t.tool, 1) + "</tr>\n";
    html += "<tr>" + TitleCell("Input SHA-256", t.digest, 3, "digest") + "</tr>\n";
    return html + "</table>\n";
}

}  // namespace

double HeadingHeight(int level) {
    return level == 1 ? 9.0 : level == 2 ? 9.5 : 7.5;
}

double ParagraphHeight(const std::string& html, double width) {
    return Lines(html, width + kCellPadding, 1.0) * kLine + 1.6;
}

double RowHeight(const std::vector<std::string>& cells, const std::vector<SheetColumn>& columns) {
    int lines = 1;
    for (std::size_t k = 0; k < cells.size() && k < columns.size(); ++k) {
        const int l = Lines(cells[k], columns[k].width, 1.0);
        if (l > lines) lines = l;
    }
    return lines * kLine + kRowExtra;
}

std::string PaginatedSheet(const SheetTitle& title, const std::vector<SheetBlock>& blocks) {
    std::vector<std::string> pages(1);
    std::vector<bool> landscape(1, false);
    double used = 0;
    const auto newPage = [&]() {
        pages.emplace_back();
        landscape.push_back(false);
        used = 0;
    };
    // The least room a block needs to start on this page: its heading, its
    // table's head and its first row.
    const auto start = [&](const SheetBlock& b) {
        double need = b.heading.empty() ? 0 : HeadingHeight(b.level);
        if (b.table) need += TableHeadHeight(b) + kTableExtra;
        if (!b.rowHeights.empty()) need += b.rowHeights[0];
        return need;
    };
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const SheetBlock& b = blocks[i];
        if (b.landscape) {
            if (used > 0 || landscape.back()) newPage();
            landscape.back() = true;
            if (!b.heading.empty()) pages.back() += Heading(b, false);
            for (const std::string& row : b.rows) pages.back() += row + "\n";
            // Whatever follows starts a portrait page again.
            used = kBodyBudget;
            continue;
        }
        if (landscape.back()) newPage();
        if (b.newPage && used > 0) newPage();
        if (b.keepWithNext) {
            double need = HeadingHeight(b.level);
            if (i + 1 < blocks.size()) need += start(blocks[i + 1]);
            if (used > 0 && used + need > kBodyBudget) newPage();
            pages.back() += Heading(b, false);
            used += HeadingHeight(b.level);
            continue;
        }
        const double heading = b.heading.empty() ? 0 : HeadingHeight(b.level);
        const double overhead = heading + (b.table ? TableHeadHeight(b) + kTableExtra : 0);
        double whole = overhead;
        for (const double h : b.rowHeights) whole += h;
        const auto joined = [&](std::size_t r) { return r < b.rowJoined.size() && b.rowJoined[r]; };
        std::size_t r = 0;
        bool continued = false;
        do {
            // The rows that fit from r on, broken only before a row that
            // may start a page.
            const auto fitting = [&](double room) {
                std::size_t end = r, fit = r;
                double h = overhead;
                while (end < b.rows.size() && h + b.rowHeights[end] <= room) {
                    h += b.rowHeights[end];
                    ++end;
                    if (end == b.rows.size() || !joined(end)) fit = end;
                }
                return fit;
            };
            std::size_t end = fitting(kBodyBudget - used);
            const std::size_t left = b.rows.size() - end;
            const bool wholeFitsAPage = r == 0 && whole <= kBodyBudget;
            const bool poorSplit = left > 0 && (end - r < kLeastRowsApart || left < kLeastRowsApart);
            if (used > 0 && ((end == r && !b.rows.empty()) || (poorSplit && wholeFitsAPage) ||
                             (end - r < kLeastRowsApart && left > 0))) {
                newPage();
                end = fitting(kBodyBudget);
            }
            // At least one row, so that a row taller than a page still moves on.
            if (end == r && !b.rows.empty()) end = r + 1;
            std::string& page = pages.back();
            if (!b.heading.empty()) page += Heading(b, continued);
            if (b.table) page += TableOpen(b);
            used += overhead;
            for (; r < end; ++r) {
                page += b.rows[r] + "\n";
                used += b.rowHeights[r];
            }
            if (b.table) page += "</tbody></table>\n";
            continued = true;
        } while (r < b.rows.size());
    }
    const int count = static_cast<int>(pages.size());
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    html += "<title>Calculation sheet: " + EscapedXmlText(title.wall.empty() ? "retaining wall" : title.wall) +
            "</title>\n<style>\n" + std::string(kStyle) + "</style>\n</head>\n<body>\n";
    for (int p = 0; p < count; ++p) {
        const bool wide = landscape[static_cast<std::size_t>(p)];
        html += std::string("<div class=\"page") + (wide ? " landscape" : "") + "\" id=\"sheet-" +
                std::to_string(p + 1) + "\">\n" +
                TitleBlock(title, p + 1, count) + "<div class=\"body\">\n" +
                pages[static_cast<std::size_t>(p)] + "</div>\n</div>\n";
    }
    return html + "</body>\n</html>\n";
}

}  // namespace morvel_wall
