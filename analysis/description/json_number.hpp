// A number of a wall description as the reader takes it: written as decimal
// text in a file, or given in binary by a cell of a table (a sweep's column),
// which then reaches the checks without being printed and parsed again. Both
// forms give the reader the same value and the same message text: a cell is
// read as if its shortest decimal (AppendJsonNumber, AppendJsonInteger) had
// been written in the description and parsed by the JSON reader.
#ifndef MORVEL_WALL_JSON_NUMBER_HPP
#define MORVEL_WALL_JSON_NUMBER_HPP

#include <cstdint>
#include <string>

#include "description/json_document.hpp"

namespace morvel_wall {

// A cell of a float column. NaN and the infinities, which JSON lacks,
// become the strings "NaN", "Infinity" and "-Infinity", as in the text; -0
// becomes 0, since the JSON reader reads "-0" as the integer 0.
void SetDoubleCell(JsonValue& value, double x);

// A cell of an integer column.
void SetWholeCell(JsonValue& value, int64_t x);

// The number's text as the JSON reader keeps it (what messages quote).
std::string NumberText(const JsonValue& number);

// The nearest float (double) to the number, as DecimalToFloat
// (DecimalToDouble) of its text gives it; false where that is false.
bool NumberToFloat(const JsonValue& number, float& out);
bool NumberToDouble(const JsonValue& number, double& out);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_JSON_NUMBER_HPP
