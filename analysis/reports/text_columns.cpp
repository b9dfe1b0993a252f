/*
 * Widths are counted in characters by skipping UTF-8 continuation bytes, so a degree sign takes
 * one column; only Fit, whose output is a bare figure, counts bytes. Nothing is cut: text too wide
 * for its column comes back whole.
 */
#include "reports/text_columns.hpp"

#include <cstdio>

#include "reports/float_text.hpp"

namespace morvel_wall {

std::string Fit(double value, int decimals, std::size_t width) {
    std::string text = FixedText(value, decimals);
    if (text.size() + 1 <= width) return text;
    // Drops one mantissa decimal at a time: 123456789 at width 9 fails as 1.235e+08 (9 characters
    // plus the space) and passes as 1.23e+08. When no form fits, the shortest is returned
    // over-wide.
    for (int digits = 3; digits >= 0; --digits) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*e", digits, value);
        text = buffer;
        if (text.size() + 1 <= width) break;
    }
    return text;
}

std::string Pad(const std::string& text, std::size_t width) {
    std::size_t shown = 0;
    for (const char c : text) shown += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return shown >= width ? text : text + std::string(width - shown, ' ');
}

std::string Right(const std::string& text, std::size_t width) {
    std::size_t shown = 0;
    for (const char c : text) shown += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return shown >= width ? text : std::string(width - shown, ' ') + text;
}

std::string Wrapped(const std::string& text, std::size_t width, const std::string& first,
                    const std::string& next) {
    const auto shown = [](const std::string& s) {
        std::size_t n = 0;
        for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        return n;
    };
    std::string out, line = first;
    std::size_t lineWidth = shown(first), indent = lineWidth;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(at, end - at);
        at = end + 1;
        // Runs of spaces give empty words and so collapse to one.
        if (word.empty()) continue;
        const std::size_t w = shown(word);
        // A line still holding only its prefix is not broken, so an over-long word leaves no bare
        // prefix line before it. The 1 is the joining space.
        if (lineWidth > indent && lineWidth + 1 + w > width) {
            out += line + "\n";
            line = next;
            lineWidth = indent = shown(next);
        }
        if (lineWidth > indent) {
            line += ' ';
            ++lineWidth;
        }
        line += word;
        lineWidth += w;
    }
    return out + line + "\n";
}

}  // namespace morvel_wall
