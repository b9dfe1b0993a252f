// The SVG's text holds only characters XML 1.0 allows: every other
// character, and every byte that is not UTF-8, becomes U+FFFD.
#include "reports/xml_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kFFFD = "\xEF\xBF\xBD";

// A byte that is no part of valid UTF-8 is replaced singly, while a well-formed but forbidden
// character is replaced whole. So the three bytes ED A0 80 must give three U+FFFD, but EF BF BE,
// which decodes to U+FFFE, gives one.
TEST(XmlTextTest, ForbiddenCharactersBecomeReplacementCharacters) {
    struct Case {
        const char* what;
        // A std::string, not a pointer, so that a case can carry a NUL: built with the explicit
        // length 5, "a\0b\x01\x1F" keeps its bytes after the NUL, where a plain literal would end
        // at "a".
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"plain ASCII and markup, left to the escaper", "Wall <1> & \"2\"", "Wall <1> & \"2\""},
        {"tab, line feed and carriage return stay", "a\tb\nc\rd", "a\tb\nc\rd"},
        {"NUL and other C0 controls", std::string("a\0b\x01\x1F", 5), "a" + kFFFD + "b" + kFFFD + kFFFD},
        {"DEL and C1 controls are allowed", "\x7F\xC2\x80", "\x7F\xC2\x80"},
        {"U+FFFE and U+FFFF", "\xEF\xBF\xBE|\xEF\xBF\xBF", kFFFD + "|" + kFFFD},
        {"U+FFFD itself and the last BMP characters before it", "\xEF\xBF\xBD\xEF\xBF\xBC",
         "\xEF\xBF\xBD\xEF\xBF\xBC"},
        {"U+D7FF and U+E000 around the surrogates", "\xED\x9F\xBF\xEE\x80\x80",
         "\xED\x9F\xBF\xEE\x80\x80"},
        {"an encoded surrogate is no UTF-8", "\xED\xA0\x80", kFFFD + kFFFD + kFFFD},
        {"beyond the BMP, up to U+10FFFF", "\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF",
         "\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", kFFFD + kFFFD + kFFFD + kFFFD},
        {"an overlong form", "\xC0\xAF", kFFFD + kFFFD},
        {"a sequence cut short at the end", "ab\xE2\x82", "ab" + kFFFD + kFFFD},
        {"a stray continuation byte", "a\x80z", "a" + kFFFD + "z"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        // Names the failing row, since all rows share one expectation.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(morvel_wall::XmlCharacters(c.text), c.expected);
    }
}

}  // namespace
