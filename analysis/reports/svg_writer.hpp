// The SVG primitives of the drawing: text, lines, polygons and polylines,
// circles and groups, written in the order they are called. Coordinates are
// SVG user units (pixels, y downward) printed with two decimals.
#ifndef MORVEL_WALL_SVG_WRITER_HPP
#define MORVEL_WALL_SVG_WRITER_HPP

#include "reports/label_placer.hpp"

#include <initializer_list>
#include <string>
#include <vector>

namespace morvel_wall {

struct SvgPoint {
    double x, y;
};

// A figure is placed only when every coordinate it needs is a number.
bool AllFinite(std::initializer_list<double> values);

// The whole canvas, and the room a label may take.
struct SvgArea {
    double left, top, right, bottom;
    TextBox Box() const { return {left, top, right, bottom}; }
};

class SvgWriter {
public:
    // The document head: the svg element of the given size, its title and a
    // white background.
    void Begin(double width, double height, const std::string& title);
    void End();
    void BeginGroup(const std::string& id);
    void EndGroup();

    // Text with a white halo, so that it stays legible over lines; extra adds
    // attributes (" fill=..."). It stays where it is given, and the label
    // placer keeps later labels off it.
    void Text(double x, double y, const std::string& text, const char* anchor, int size,
              const std::string& id = "", const char* extra = "");
    // Text that may move to keep clear of the text before it: from (x, y)
    // along `preferred` (and then the other ways), inside `area`. A label
    // moved well away from its point gets a thin leader line back to it.
    PlacedLabel Label(double x, double y, const std::string& text, const char* anchor, int size,
                      const SvgArea& area, LabelDirection preferred, const std::string& id = "",
                      const char* extra = "");
    // Text turned a quarter anticlockwise about its anchor, centred there.
    void UprightText(double x, double y, const std::string& text, int size,
                     const std::string& id = "");
    // Upright text that may move, as Label.
    PlacedLabel UprightLabel(double x, double y, const std::string& text, int size,
                             const SvgArea& area, LabelDirection preferred,
                             const std::string& id = "");
    void Line(const std::string& id, SvgPoint p, SvgPoint q, const std::string& style);
    // element is "polygon" or "polyline".
    void Shape(const char* element, const std::string& id, const std::vector<SvgPoint>& points,
               const char* style);
    void Circle(const std::string& id, SvgPoint centre, const char* radius, const char* style);
    // A filled arrow head at `head`, pointing from `tail`: `length` along the
    // shaft, `halfWidth` either side of it; nothing when the two points meet.
    void ArrowHead(const std::string& id, SvgPoint tail, SvgPoint head, double length,
                   double halfWidth, const char* style);

    const std::string& Document() const { return out_; }

private:
    void WriteText(double x, double y, const std::string& text, const char* anchor, int size,
                   const std::string& id, const char* extra);
    void WriteUprightText(double x, double y, const std::string& text, int size,
                          const std::string& id);
    void Leader(double x, double y, const TextBox& box);

    std::string out_;
    LabelPlacer placer_;
};

}  // namespace morvel_wall

#endif  // MORVEL_WALL_SVG_WRITER_HPP
