// Reading the single-valued fields of a wall description: each value by the
// kind its field has in the field table (input_fields.hpp), checked against
// the field's range and stored where the library or the analysis reads it.
#ifndef MORVEL_WALL_SCALAR_FIELD_READER_HPP
#define MORVEL_WALL_SCALAR_FIELD_READER_HPP

#include <string>
#include <string_view>

#include "description/input_fields.hpp"
#include "description/json_document.hpp"
#include "description/reading_context.hpp"

namespace morvel_wall {

// Fails on the first member that names no field.
bool CheckKnownFields(ReadingContext& context);

// Reads one field unless it is optional and left out. The bar table must be
// read first: the bar numbers are checked against its rows.
bool ReadScalarField(ReadingContext& context, const InputField& field);

// A number within range, rounded once to single precision. The range is
// checked on the rounded value, the one the library sees; positive adds the
// rule that a slope needs a height and a gradient greater than 0. name is
// the field as messages name it ("BarTable[2]" for a row of the table).
bool ReadRealValue(ReadingContext& context, std::string_view name, const JsonValue& value,
                   const char* unit, FieldRange range, bool positive, float& out);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_SCALAR_FIELD_READER_HPP
