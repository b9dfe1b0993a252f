/*
 * Estimates the box of a line of text from its character count and font size alone, so that labels
 * can be placed without measuring a font.
 */
#include "reports/svg_text_extent.hpp"

namespace morvel_wall {
namespace {

constexpr double kCharacterWidth = 0.62;  // of the font size
constexpr double kAscent = 0.8, kDescent = 0.25;
constexpr double kHalo = 1.5;  // half the halo's stroke width

}  // namespace

TextAnchor AnchorOf(const std::string& name) {
    if (name == "middle") return TextAnchor::Middle;
    if (name == "end") return TextAnchor::End;
    return TextAnchor::Start;
}

std::size_t ShownLength(const std::string& text) {
    std::size_t shown = 0;
    // A continuation byte has 10 as its top two bits. "m²" is three bytes, 6D C2 B2, and counts as
    // 2.
    for (const char c : text) shown += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return shown;
}

double TextWidth(const std::string& text, double size) {
    return kCharacterWidth * size * static_cast<double>(ShownLength(text));
}

TextBox TextExtent(double x, double y, const std::string& text, TextAnchor anchor, double size,
                   bool upright) {
    const double width = TextWidth(text, size);
    if (upright) {
        // After the quarter turn the ascent points left and the descent right. At x = 100 and size
        // 12 the box runs from 88.9 to 104.5.
        return {x - kAscent * size - kHalo, y - width / 2 - kHalo, x + kDescent * size + kHalo,
                y + width / 2 + kHalo};
    }
    const double left = anchor == TextAnchor::Start    ? x
                        : anchor == TextAnchor::Middle ? x - width / 2
                                                       : x - width;
    return {left - kHalo, y - kAscent * size - kHalo, left + width + kHalo,
            y + kDescent * size + kHalo};
}

}  // namespace morvel_wall
