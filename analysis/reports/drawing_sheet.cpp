/*
 * Joins a fixed page head, one figure per entry and a fixed tail into a single HTML string. Title
 * and captions are escaped as text, while the drawings go in as markup.
 */
#include "reports/drawing_sheet.hpp"

#include "reports/svg_writer.hpp"
#include "reports/xml_text.hpp"

namespace morvel_wall {

std::string DrawingSheetHtml(const std::string& title,
                             const std::vector<std::pair<std::string, std::string>>& entries) {
    // XmlCharacters runs before the escaping; the result serves both the page title and the
    // heading.
    const std::string heading = EscapedXmlText(XmlCharacters(title));
    std::string out =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
        heading +
        "</title>\n<style>\n"
        "body { font-family: DejaVu Sans, Helvetica, Arial, sans-serif; margin: 1.5em; }\n"
        ".sheet { display: grid; grid-template-columns: repeat(auto-fill, minmax(30em, 1fr)); "
        "gap: 1em; }\n"
        "figure { margin: 0; break-inside: avoid; border: 1px solid #ccc; padding: 0.5em; }\n"
        "figure svg { width: 100%; height: auto; }\n"
        "figcaption { font-size: 0.9em; margin-bottom: 0.3em; }\n"
        "</style>\n</head>\n<body>\n<h1>" +
        heading + "</h1>\n<div class=\"sheet\">\n";
    for (const auto& entry : entries) {
        std::string svg = entry.second;
        // Only a declaration at the very start is cut, with the line breaks after it. If its
        // closing mark is missing, nothing is erased and the drawing stays whole.
        if (svg.compare(0, 5, "<?xml") == 0) {
            const std::size_t end = svg.find("?>");
            svg.erase(0, end == std::string::npos ? 0 : svg.find_first_not_of("\r\n", end + 2));
        }
        out += "<figure>\n<figcaption>" + EscapedXmlText(XmlCharacters(entry.first)) +
               "</figcaption>\n" + svg + "</figure>\n";
    }
    out += "</div>\n</body>\n</html>\n";
    return out;
}

}  // namespace morvel_wall
