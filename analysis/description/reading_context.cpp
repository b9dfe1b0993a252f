/*
 * Looks up members of the parsed document and builds the phrases shared by messages; a failure
 * goes straight into the caller's error string, where a later one replaces it.
 */
#include "description/reading_context.hpp"

#include <charconv>
#include <utility>

namespace morvel_wall {

const JsonValue* ReadingContext::Find(std::string_view name) const {
    for (const auto& member : document_.members) {
        if (member.first == name) return &member.second;
    }
    return nullptr;
}

const JsonValue* ReadingContext::Require(const InputField& field) {
    const JsonValue* value = Find(field.name);
    if (value == nullptr) Fail("missing " + Quoted(field.name) + UnitNote(field.unit));
    return value;
}

bool ReadingContext::Fail(std::string message) {
    error_ = std::move(message);
    return false;
}

std::string Quoted(const std::string& name) { return "field \"" + name + "\""; }

std::string UnitNote(const char* unit) {
    return unit[0] == '\0' ? std::string() : " (" + std::string(unit) + ")";
}

// Without a format or precision, to_chars writes the shortest form, such as "0.1"; no float needs
// 32 characters that way.
std::string MessageNumber(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace morvel_wall
