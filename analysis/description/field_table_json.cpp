/*
 * Writes the field tables as one JSON array, appending to a single string passed down by
 * reference. AppendFields supplies the brackets and commas and hands each entry to AppendField,
 * which calls back into AppendFields for an object's members, so the nesting of the JSON follows
 * that of the tables. The order of the array is the order of the table.
 */
#include "description/field_table_json.hpp"

#include <vector>

#include "description/input_fields.hpp"
#include "description/wall_description_text.hpp"

namespace morvel_wall {
namespace {

// Declared ahead because AppendField and AppendFields call each other.
void AppendFields(std::string& out, const std::vector<InputField>& fields);

void AppendRange(std::string& out, const FieldRange& range) {
    out += "{\"minimum\":";
    AppendJsonNumber(out, range.minimum);
    out += ",\"minimumOpen\":";
    AppendJsonBoolean(out, range.minimumOpen);
    out += ",\"maximum\":";
    AppendJsonNumber(out, range.maximum);
    out += ",\"maximumOpen\":";
    AppendJsonBoolean(out, range.maximumOpen);
    out += ",\"text\":";
    AppendJsonString(out, RangeText(range));
    out += "}";
}

void AppendField(std::string& out, const InputField& field) {
    // The name stays first: its call alone passes true, the later ones pass false.
    AppendMemberName(out, true, "name");
    AppendJsonString(out, field.name);
    AppendMemberName(out, false, "kind");
    AppendJsonString(out, FieldKindName(field.kind));
    AppendMemberName(out, false, "required");
    AppendJsonBoolean(out, field.required);
    AppendMemberName(out, false, "unit");
    AppendJsonString(out, field.unit);
    AppendMemberName(out, false, "meaning");
    AppendJsonString(out, field.meaning);
    if (HasRange(field.kind)) {
        AppendMemberName(out, false, "range");
        AppendRange(out, field.range);
    }
    if (field.hasDefault) {
        AppendMemberName(out, false, "default");
        // Defaults are stored as numbers, so a switch's 0 or 1 becomes false or true here.
        if (field.kind == FieldKind::Boolean) {
            AppendJsonBoolean(out, field.defaultValue != 0);
        } else {
            AppendJsonNumber(out, field.defaultValue);
        }
    }
    if (field.kind == FieldKind::Object) {
        AppendMemberName(out, false, "members");
        AppendFields(out, field.members());
    }
    out += "}";
}

void AppendFields(std::string& out, const std::vector<InputField>& fields) {
    out += "[";
    for (std::size_t k = 0; k < fields.size(); ++k) {
        if (k > 0) out += ",";
        AppendField(out, fields[k]);
    }
    out += "]";
}

}  // namespace

std::string FieldTableJson() {
    std::string out;
    AppendFields(out, InputFields());
    return out;
}

}  // namespace morvel_wall
