// The reader's table of fields as JSON, for a door that builds its own form
// from it (the web page): each field's name, kind, unit, meaning and range,
// so that no door keeps a copy of a range or a meaning.
#ifndef MORVEL_WALL_FIELD_TABLE_JSON_HPP
#define MORVEL_WALL_FIELD_TABLE_JSON_HPP

#include <string>

namespace morvel_wall {

// An array of objects, one per field in the documented order:
//   {"name", "kind" (FieldKindName), "required", "unit", "meaning",
//    "range": {"minimum", "minimumOpen", "maximum", "maximumOpen", "text"}
//             for fields with a range, "default" for those that have one,
//    "members": [...] for an object's fields}
std::string FieldTableJson();

}  // namespace morvel_wall

#endif  // MORVEL_WALL_FIELD_TABLE_JSON_HPP
