// A JSON document read into a small tree that keeps every number exactly as
// it was written, so that each one can later be rounded once, directly from
// its decimal text, to the single-precision value the library will see.
// (Going through double first would round twice and can miss the nearest
// float by one unit in the last place.)
#ifndef MORVEL_WALL_JSON_DOCUMENT_HPP
#define MORVEL_WALL_JSON_DOCUMENT_HPP

#include <string>
#include <utility>
#include <vector>

namespace morvel_wall {

struct JsonValue {
    enum class Kind { Null, Boolean, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    // Number: the text as written (integers as their decimal value).
    // String: the string's value.
    std::string text;
    // Number written as an integer (no fraction, no exponent); a whole
    // table cell given in binary too.
    bool integer = false;
    // A number given in binary by a cell of a table rather than written as
    // text: the value, with text left empty until a message needs it
    // (json_number.hpp). Text numbers keep Source::Text.
    enum class Source { Text, Double, Whole };
    Source source = Source::Text;
    double binary = 0;
    std::vector<JsonValue> items;                             // Array
    std::vector<std::pair<std::string, JsonValue>> members;   // Object, in input order
};

// A number too large for the parser to hold (1e999): where it stands, as a
// member name or "name[index]", and its text.
struct JsonNumberOverflow {
    std::string field;
    std::string text;
};

// Parses text as one JSON value in UTF-8 with nothing but whitespace after
// it. Duplicate keys, NUL bytes and nesting deeper than a wall description
// ever needs are errors; UTF-16 text is named as such. On failure returns false and sets error to a
// message that starts with the position ("line 3, column 7: ..."); when the
// failure is a number beyond range and overflow is given, it is filled too.
bool ParseJsonDocument(const std::string& text, JsonValue& root, std::string& error,
                       JsonNumberOverflow* overflow = nullptr);

// The value as a short piece of JSON-like text for messages: numbers as
// written, strings quoted, containers summarised.
std::string DescribeJsonValue(const JsonValue& value);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_JSON_DOCUMENT_HPP
