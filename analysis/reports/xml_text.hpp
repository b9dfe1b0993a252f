// Text that XML 1.0 can hold. A wall's title comes from the user and may
// contain characters no XML document may contain (control characters other
// than tab, line feed and carriage return; U+FFFE and U+FFFF), which would
// make the whole drawing unreadable to an XML parser. Each of them, and each
// byte that is not part of valid UTF-8, becomes U+FFFD, the replacement
// character, so that the drawing stays well-formed and shows where
// something was left out.
#ifndef MORVEL_WALL_XML_TEXT_HPP
#define MORVEL_WALL_XML_TEXT_HPP

#include <string>

namespace morvel_wall {

// text as UTF-8 holding only characters that XML 1.0 allows. Markup
// characters (<, &) are left alone: escaping them is the caller's part.
std::string XmlCharacters(const std::string& text);

// The same text as character data or an attribute value of XML, SVG or
// HTML: XmlCharacters with the five markup characters escaped.
std::string EscapedXmlText(const std::string& text);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_XML_TEXT_HPP
