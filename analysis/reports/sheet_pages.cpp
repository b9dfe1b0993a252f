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
* { box-sizing: border-box; }
html, body { margin: 0; padding: 0; }
body { font-family: "DejaVu Sans", "Liberation Sans", Arial, Helvetica, sans-serif;
  font-size: 8pt; line-height: 3.8mm; color: #000; background: #fff;
  -webkit-print-color-adjust: exact; print-color-adjust: exact; }
.page { width: 210mm; height: 297mm; padding: 10mm 12mm 10mm 16mm; position: relative;
  background: #fff; break-after: page; page-break-after: always; }
.page:last-child { break-after: auto; page-break-after: auto; }
@media screen { body { background: #777; } .page { margin: 6mm auto; box-shadow: 0 0 2mm #333; } }
table.title-block { width: 182mm; border-collapse: collapse; table-layout: fixed; margin: 0 0 3mm; }
table.title-block td { border: 0.3mm solid #000; height: 5mm; padding: 0 1.2mm; line-height: 4.4mm;
  white-space: nowrap; overflow: hidden; text-overflow: ellipsis; }
table.title-block .l { font-size: 6pt; color: #444; margin-right: 1.5mm; }
table.title-block .digest { font-family: "DejaVu Sans Mono", "Liberation Mono", monospace; font-size: 6.5pt; }
.body { height: 250mm; }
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
)";

// The room for blocks on a page, mm: the body's 250 mm less a margin for
// the first heading's top margin and rounding.
constexpr double kBodyBudget = 247;
// 8 pt DejaVu Sans: digits are 0.64 em (1.8 mm) wide, lower-case letters
// about 0.55 em on average and spaces 0.32 em; 1.65 mm per character bounds
// the mixed text of the sheet's cells, bold heads take 1.85 mm.
constexpr double kCharWidth = 1.65;
constexpr double kBoldCharWidth = 1.85;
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

// Lines that the markup takes in a column `width` mm wide, broken at spaces
// as the browser breaks them (a word longer than a line broken anywhere),
// with every character taken as wide as charWidth.
int Lines(const std::string& html, double width, double charWidth) {
    const double usable = width - kCellPadding;
    const std::size_t perLine =
        usable > charWidth ? static_cast<std::size_t>(usable / charWidth) : 1;
    const std::string text = ShownText(html);
    int lines = 1;
    std::size_t line = 0;  // characters on the current line
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        std::size_t word = 0;
        for (std::size_t k = at; k < end; ++k) {
            word += (static_cast<unsigned char>(text[k]) & 0xC0) != 0x80;
        }
        at = end + 1;
        if (word == 0) continue;
        const std::size_t need = line == 0 ? word : line + 1 + word;
        if (need <= perLine) {
            line = need;
            continue;
        }
        if (line > 0) ++lines;
        // A word longer than a line fills whole lines and leaves the rest.
        lines += static_cast<int>((word - 1) / perLine);
        line = (word - 1) % perLine + 1;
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
        const int l = Lines(c.head, c.width, kBoldCharWidth);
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
    cell += HtmlText(value);
    if (valueClass != nullptr) cell += "</span>";
    return cell + "</td>";
}

std::string TitleBlock(const SheetTitle& t, int page, int pages) {
    // Four columns: 70 + 70 + 42 = 182 mm.
    std::string html =
        "<table class=\"title-block\"><colgroup><col style=\"width:70mm\"><col "
        "style=\"width:70mm\"><col style=\"width:42mm\"></colgroup>\n";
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

std::string HtmlText(const std::string& text) {
    std::string out;
    for (const char c : XmlCharacters(text)) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

double HeadingHeight(int level) {
    return level == 1 ? 9.0 : level == 2 ? 9.5 : 7.5;
}

double ParagraphHeight(const std::string& html, double width) {
    return Lines(html, width + kCellPadding, kCharWidth) * kLine + 1.6;
}

double RowHeight(const std::vector<std::string>& cells, const std::vector<SheetColumn>& columns) {
    int lines = 1;
    for (std::size_t k = 0; k < cells.size() && k < columns.size(); ++k) {
        const int l = Lines(cells[k], columns[k].width, kCharWidth);
        if (l > lines) lines = l;
    }
    return lines * kLine + kRowExtra;
}

std::string PaginatedSheet(const SheetTitle& title, const std::vector<SheetBlock>& blocks) {
    std::vector<std::string> pages(1);
    double used = 0;
    const auto newPage = [&]() {
        pages.emplace_back();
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
    html += "<title>Calculation sheet: " + HtmlText(title.wall.empty() ? "retaining wall" : title.wall) +
            "</title>\n<style>\n" + std::string(kStyle) + "</style>\n</head>\n<body>\n";
    for (int p = 0; p < count; ++p) {
        html += "<div class=\"page\" id=\"sheet-" + std::to_string(p + 1) + "\">\n" +
                TitleBlock(title, p + 1, count) + "<div class=\"body\">\n" +
                pages[static_cast<std::size_t>(p)] + "</div>\n</div>\n";
    }
    return html + "</body>\n</html>\n";
}

}  // namespace morvel_wall
