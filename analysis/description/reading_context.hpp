// What every step of reading a wall description shares: the parsed document,
// the input it fills, the message of the first failure, and the phrases that
// every message is built from. The steps live in their own files: the
// single-valued fields (scalar_field_reader), the bar table
// (bar_table_reader), the heights (wall_heights) and the rules that join
// fields (cross_field_checks).
#ifndef MORVEL_WALL_READING_CONTEXT_HPP
#define MORVEL_WALL_READING_CONTEXT_HPP

#include <string>
#include <string_view>

#include "description/input_fields.hpp"
#include "description/json_document.hpp"
#include "description/wall_input.hpp"

namespace morvel_wall {

class ReadingContext {
   public:
    ReadingContext(const JsonValue& document, WallInput& input, std::string& error)
        : document_(document), input_(input), error_(error) {}

    const JsonValue& document() const { return document_; }
    WallInput& input() { return input_; }

    // The member of that name, or nullptr.
    const JsonValue* Find(std::string_view name) const;

    // The field's member; nullptr after failing with "missing field".
    const JsonValue* Require(const InputField& field);

    // Keeps the message and returns false, so that a step ends with
    // `return Fail(...)`.
    bool Fail(std::string message);

   private:
    const JsonValue& document_;
    WallInput& input_;
    std::string& error_;
};

// field "name"
std::string Quoted(const std::string& name);

// " (unit)", or nothing for a dimensionless field.
std::string UnitNote(const char* unit);

// The shortest decimal that reads back as the value, as messages quote the
// single-precision values the library would see ("inf" and "nan" as such).
std::string MessageNumber(float value);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_READING_CONTEXT_HPP
