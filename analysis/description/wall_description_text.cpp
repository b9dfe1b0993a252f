/*
 * Builds JSON text by appending to a caller's string, one function per kind of value.
 * DescriptionText joins members whose values are already JSON, while AppendJsonValue walks a
 * parsed value recursively and uses the same helpers for strings and booleans. Nothing clears the
 * output string, so pieces can be chained.
 */
#include "description/wall_description_text.hpp"

#include "description/decimal_text.hpp"
#include "description/json_number.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace morvel_wall {

void AppendJsonNumber(std::string& out, double value) {
    if (std::isnan(value)) {
        out += "\"NaN\"";
        return;
    }
    if (std::isinf(value)) {
        out += value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
        return;
    }
    // The shortest text that round-trips, in fixed or exponent form,
    // whichever is shorter; never "inf" or "nan" here.
    out += ShortestDecimal(value);
}

void AppendJsonInteger(std::string& out, int64_t value) {
    // The longest int64_t, -9223372036854775808, takes 20 characters, so the conversion cannot run
    // out of room. to_chars writes no terminator, hence the append up to result.ptr.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void AppendJsonBoolean(std::string& out, bool value) { out += value ? "true" : "false"; }

void AppendJsonString(std::string& out, const std::string& value) {
    out += '"';
    for (const char c : value) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the test below
        // 0x20; as unsigned they are copied unchanged, which keeps UTF-8 text intact.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", u);
            out += escape;
        } else {
            out += c;
        }
    }
    out += '"';
}

void AppendMemberName(std::string& out, bool first, const std::string& name) {
    out += first ? "{" : ", ";
    AppendJsonString(out, name);
    out += ": ";
}

std::string DescriptionText(const std::vector<DescriptionMember>& members) {
    std::string out;
    bool first = true;
    for (const DescriptionMember& m : members) {
        AppendMemberName(out, first, m.name);
        // Inserted unquoted and unchecked: m.json must already be valid JSON.
        out += m.json;
        first = false;
    }
    // The opening brace comes with the first member, so an empty list has to write both.
    out += first ? "{}" : "}";
    return out;
}

// Recursion goes as deep as the value is nested.
void AppendJsonValue(std::string& out, const JsonValue& value) {
    switch (value.kind) {
        case JsonValue::Kind::Null: out += "null"; return;
        case JsonValue::Kind::Boolean: AppendJsonBoolean(out, value.boolean); return;
        case JsonValue::Kind::Number: out += NumberText(value); return;
        case JsonValue::Kind::String: AppendJsonString(out, value.text); return;
        case JsonValue::Kind::Array:
            out += '[';
            for (std::size_t i = 0; i < value.items.size(); ++i) {
                if (i > 0) out += ", ";
                AppendJsonValue(out, value.items[i]);
            }
            out += ']';
            return;
        case JsonValue::Kind::Object:
            out += '{';
            for (std::size_t i = 0; i < value.members.size(); ++i) {
                if (i > 0) out += ", ";
                AppendJsonString(out, value.members[i].first);
                out += ": ";
                AppendJsonValue(out, value.members[i].second);
            }
            out += '}';
            return;
    }
}

}  // namespace morvel_wall
