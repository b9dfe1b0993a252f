#include "description/wall_description_text.hpp"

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
    // to_chars without a format: the shortest text that round-trips, in
    // fixed or exponent form, whichever is shorter; never "inf" or "nan" here.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void AppendJsonInteger(std::string& out, int64_t value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void AppendJsonBoolean(std::string& out, bool value) { out += value ? "true" : "false"; }

void AppendJsonString(std::string& out, const std::string& value) {
    out += '"';
    for (const char c : value) {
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
        out += m.json;
        first = false;
    }
    out += first ? "{}" : "}";
    return out;
}

}  // namespace morvel_wall
