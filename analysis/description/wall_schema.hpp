// The wall description as a JSON Schema (draft 2020-12), made from the same
// field table the reader checks with (input_fields.hpp): every field's type,
// unit, meaning and accepted range, and the two rules that join fields.
// Editors that know JSON Schema check a wall file against it as it is typed.
// Checks that a schema cannot state (heights that add up, the stem's top
// thickness, a slope that is not vertical, covers within their sections, bar
// numbers within the bar table) stay with the reader and are named in the
// description.
#ifndef MORVEL_WALL_WALL_SCHEMA_HPP
#define MORVEL_WALL_WALL_SCHEMA_HPP

#include <string>

namespace morvel_wall {

// The schema text, as `morvel-wall --print-schema` prints it and as
// analysis/description/wall-description.schema.json holds it.
std::string WallSchemaJson();

}  // namespace morvel_wall

#endif  // MORVEL_WALL_WALL_SCHEMA_HPP
