#include "reports/text_columns.hpp"

#include <cstdio>

#include "reports/float_text.hpp"

namespace morvel_wall {

std::string Fit(double value, int decimals, std::size_t width) {
    std::string text = FixedText(value, decimals);
    if (text.size() + 1 <= width) return text;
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

}  // namespace morvel_wall
