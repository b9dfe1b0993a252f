/*
 * Turns arbitrary bytes into text that an XML parser accepts. XmlCharacters walks the input one
 * UTF-8 sequence at a time: DecodeUtf8 judges the encoding, AllowedInXml the code point.
 * EscapedXmlText works on that result, so it meets only valid sequences.
 */
#include "reports/xml_text.hpp"

#include <cstddef>
#include <cstdint>

namespace morvel_wall {
namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// XML 1.0's Char production.
bool AllowedInXml(std::uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// The length of the well-formed UTF-8 sequence at text[at] and its code
// point, or 0 when the bytes there are none (overlong forms, surrogates,
// beyond U+10FFFF, cut short).
std::size_t DecodeUtf8(const std::string& text, std::size_t at, std::uint32_t& code) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    std::uint32_t min = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1Fu, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0Fu, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07u, min = 0x10000;
    } else {
        // Bytes 80 to BF only continue a sequence, C0 and C1 could start only overlong forms, and
        // F5 upwards would pass U+10FFFF.
        return 0;
    }
    // Must come before the loop, which reads up to length - 1 bytes further on. The subtraction
    // cannot wrap because the caller keeps at below text.size().
    if (text.size() - at < length) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        code = (code << 6) | (byte(k) & 0x3Fu);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

std::string XmlCharacters(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        std::uint32_t code = 0;
        const std::size_t length = DecodeUtf8(text, at, code);
        if (length == 0) {
            out += kReplacement;
            // Only one byte is skipped, so a good character after a broken sequence survives: E2
            // 82 41 gives two replacements, then "A".
            ++at;
            continue;
        }
        if (AllowedInXml(code)) {
            out.append(text, at, length);
        } else {
            out += kReplacement;
        }
        at += length;
    }
    return out;
}

std::string EscapedXmlText(const std::string& text) {
    std::string out;
    // Going byte by byte is enough: every byte of a multi-byte sequence is 0x80 or above and
    // cannot match a markup character.
    for (const char c : XmlCharacters(text)) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace morvel_wall
