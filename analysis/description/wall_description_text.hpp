// The JSON text of a wall description built from values held in memory (a
// Python object, a row of a table). Every wall reaches the analysis as JSON
// text read by the command line's own reader, so a wall given from Python is
// checked, rounded to single precision and reported exactly as the same
// description in a file would be.
#ifndef MORVEL_WALL_WALL_DESCRIPTION_TEXT_HPP
#define MORVEL_WALL_WALL_DESCRIPTION_TEXT_HPP

#include <cstdint>
#include <string>
#include <vector>

#include "description/json_document.hpp"

namespace morvel_wall {

// A double as the shortest decimal that reads back as the same double. The
// reader then rounds that decimal once to single precision, which gives the
// float nearest the double. Whole numbers print without a fraction ("3"), so
// that a whole-valued float serves an integer field. NaN and infinities,
// which JSON lacks, become the strings "NaN", "Infinity" and "-Infinity"; the
// reader rejects them with a message naming the field.
void AppendJsonNumber(std::string& out, double value);
void AppendJsonInteger(std::string& out, int64_t value);
void AppendJsonBoolean(std::string& out, bool value);
void AppendJsonString(std::string& out, const std::string& value);

// A value the reader parsed, back as JSON text: numbers as they were written,
// members in their order. Taking a description apart and putting it back
// together this way changes no value.
void AppendJsonValue(std::string& out, const JsonValue& value);

// One member of the description: its name and its value already as JSON.
struct DescriptionMember {
    std::string name;
    std::string json;
};

// Opens, extends and closes the object; AppendMemberName writes the
// separator, the quoted name and the colon.
void AppendMemberName(std::string& out, bool first, const std::string& name);
std::string DescriptionText(const std::vector<DescriptionMember>& members);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_WALL_DESCRIPTION_TEXT_HPP
