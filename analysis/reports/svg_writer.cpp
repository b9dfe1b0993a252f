/*
 * Builds an SVG document by appending elements to one string in the order of the calls, which is
 * also the order of painting. Begin comes first and End last, with each group closed before its
 * parent. Fixed text has its box recorded with the label placer before it is written, while a
 * label asks the placer for its position and is written where that puts it. So text that must stay
 * put should be written before the labels that have to avoid it.
 */
#include "reports/svg_writer.hpp"

#include "reports/float_text.hpp"
#include "reports/xml_text.hpp"

#include <algorithm>
#include <cmath>

namespace morvel_wall {
namespace {

// Coordinates go through one format with two decimals, so steps finer than 0.01 units do not show
// in the drawing.
std::string Num(double v) { return FixedText(v, 2); }

std::string IdAttribute(const std::string& id) {
    return id.empty() ? std::string() : " id=\"" + id + "\"";
}

// Appends each piece in turn: no temporary for the whole element.
template <typename... Pieces>
void Append(std::string& out, const Pieces&... pieces) {
    ((out += pieces), ...);
}

// A whole drawing is some tens of kilobytes.
constexpr std::size_t kDocumentReserve = 64 * 1024;

}  // namespace

// True for an empty list. Callers use it to leave out values that cannot be drawn.
bool AllFinite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}


void SvgWriter::Begin(double width, double height, const std::string& title) {
    out_.reserve(kDocumentReserve);
    out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out_ += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(width) + "\" height=\"" +
            Num(height) + "\" viewBox=\"0 0 " + Num(width) + " " + Num(height) +
            "\" font-family=\"DejaVu Sans, Helvetica, Arial, sans-serif\">\n";
    out_ += "<title>" + EscapedXmlText(title) + "</title>\n";
    // A background over the whole canvas, written first so that everything else is painted on top
    // of it.
    out_ += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
}

void SvgWriter::End() { out_ += "</svg>\n"; }

// The id is written as given, without escaping, so it must hold no quotes or markup characters.
void SvgWriter::BeginGroup(const std::string& id) { out_ += "<g id=\"" + id + "\">\n"; }

void SvgWriter::EndGroup() { out_ += "</g>\n"; }

void SvgWriter::Text(double x, double y, const std::string& text, const char* anchor, int size,
                     const std::string& id, const char* extra) {
    placer_.Record(TextExtent(x, y, text, AnchorOf(anchor), size));
    WriteText(x, y, text, anchor, size, id, extra);
}

// The position given is a wish: the placer gets the text's box there, the area to keep to and the
// preferred direction, and the label is written where it answers. The caller gets that final
// position back.
PlacedLabel SvgWriter::Label(double x, double y, const std::string& text, const char* anchor,
                             int size, const SvgArea& area, LabelDirection preferred,
                             const std::string& id, const char* extra) {
    const PlacedLabel at = placer_.Place(x, y, TextExtent(x, y, text, AnchorOf(anchor), size),
                                         area.Box(), preferred);
    const double dx = at.x - x, dy = at.y - y;
    // Squares are compared, which saves the root: 2.25 is 1.5 squared, so at size 12 a label moved
    // by more than 18 units gets a leader. A shorter move still reads as belonging to its point.
    if (at.moved && dx * dx + dy * dy > 2.25 * size * size) {  // moved over 1.5 sizes
        // y is the baseline, so the leader starts 0.3 of the size above it, within the height of
        // the characters. It is written before the text, whose halo then covers the line where
        // they meet.
        Leader(x, y - 0.3 * size, TextExtent(at.x, at.y, text, AnchorOf(anchor), size));
    }
    WriteText(at.x, at.y, text, anchor, size, id, extra);
    return at;
}

PlacedLabel SvgWriter::UprightLabel(double x, double y, const std::string& text, int size,
                                    const SvgArea& area, LabelDirection preferred,
                                    const std::string& id) {
    // Unlike Label, this draws no leader, however far the text is moved.
    const PlacedLabel at = placer_.Place(
        x, y, TextExtent(x, y, text, TextAnchor::Middle, size, true), area.Box(), preferred);
    WriteUprightText(at.x, at.y, text, size, id);
    return at;
}

// From the point the label belongs to, to the nearest point of its box.
void SvgWriter::Leader(double x, double y, const TextBox& box) {
    // Clamping each coordinate to the box gives its nearest point. For a point level with the box
    // and left of it, the leader runs straight across to the left edge.
    const double nx = std::min(std::max(x, box.left), box.right);
    const double ny = std::min(std::max(y, box.top), box.bottom);
    Line("", {x, y}, {nx, ny}, "stroke=\"#808080\" stroke-width=\"0.75\"");
}

// Writes without telling the placer, so callers must have dealt with it first. The text is
// escaped, but extra is copied as it stands right after a closing quote and so has to begin with a
// space. The white stroke is painted under the fill and keeps the characters readable over lines.
void SvgWriter::WriteText(double x, double y, const std::string& text, const char* anchor,
                          int size, const std::string& id, const char* extra) {
    Append(out_, "<text", IdAttribute(id), " x=\"", Num(x), "\" y=\"", Num(y),
           "\" text-anchor=\"", anchor, "\" font-size=\"", std::to_string(size),
           "\" stroke=\"white\" stroke-width=\"3\" paint-order=\"stroke\"", extra, ">",
           EscapedXmlText(text), "</text>\n");
}

void SvgWriter::UprightText(double x, double y, const std::string& text, int size,
                            const std::string& id) {
    placer_.Record(TextExtent(x, y, text, TextAnchor::Middle, size, true));
    WriteUprightText(x, y, text, size, id);
}

void SvgWriter::WriteUprightText(double x, double y, const std::string& text, int size,
                                 const std::string& id) {
    // The rotation is about the text's own anchor point, so x and y keep their meaning in the
    // unturned drawing.
    Append(out_, "<text", IdAttribute(id), " x=\"", Num(x), "\" y=\"", Num(y),
           "\" text-anchor=\"middle\" font-size=\"", std::to_string(size),
           "\" stroke=\"white\" stroke-width=\"3\" paint-order=\"stroke\" transform=\"rotate(-90 ",
           Num(x), " ", Num(y), ")\">", EscapedXmlText(text), "</text>\n");
}

void SvgWriter::Line(const std::string& id, SvgPoint p, SvgPoint q, const std::string& style) {
    Append(out_, "<line", IdAttribute(id), " x1=\"", Num(p.x), "\" y1=\"", Num(p.y), "\" x2=\"",
           Num(q.x), "\" y2=\"", Num(q.y), "\" ", style, "/>\n");
}

// Serves for elements that take a points list, such as polygon and polyline. The style is a run of
// ready attributes, copied unescaped.
void SvgWriter::Shape(const char* element, const std::string& id,
                      const std::vector<SvgPoint>& points, const char* style) {
    Append(out_, "<", element, " id=\"", id, "\" points=\"");
    for (const SvgPoint& p : points) Append(out_, Num(p.x), ",", Num(p.y), " ");
    Append(out_, "\" ", style, "/>\n");
}

void SvgWriter::Circle(const std::string& id, SvgPoint centre, const char* radius,
                       const char* style) {
    Append(out_, "<circle", IdAttribute(id), " cx=\"", Num(centre.x), "\" cy=\"", Num(centre.y),
           "\" r=\"", radius, "\" ", style, "/>\n");
}

// The direction by √ rather than hypot: correctly rounded on every platform,
// so that the drawing's bytes agree.
void SvgWriter::ArrowHead(const std::string& id, SvgPoint tail, SvgPoint head, double length,
                          double halfWidth, const char* style) {
    const double dx = head.x - tail.x, dy = head.y - tail.y;
    const double n = std::sqrt(dx * dx + dy * dy);
    // With tail and head at the same point, or a NaN coordinate, there is no direction to divide
    // out, and no head is drawn.
    if (!(n > 0)) return;
    const double ux = dx / n, uy = dy / n;
    // The tip is at head and the two base corners lie length behind it, halfWidth to either side.
    // For an arrow straight down to (100, 100) with length 10 and half width 4, the corners are
    // (104, 90) and (96, 90).
    Shape("polygon", id,
          {head,
           {head.x - length * ux + halfWidth * uy, head.y - length * uy - halfWidth * ux},
           {head.x - length * ux - halfWidth * uy, head.y - length * uy + halfWidth * ux}},
          style);
}

}  // namespace morvel_wall
