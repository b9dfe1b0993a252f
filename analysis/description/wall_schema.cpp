/*
 * Builds the schema text by walking the InputFields table and joining strings. Each JSON object is
 * an ObjectText that collects its members and lays them out when Text is called; a nested object
 * is turned into text first and handed to its parent as a value, so the depth given to it must
 * match the place where it lands. PropertySchema and AddObjectMembers call each other, which
 * carries fields nested inside object fields down to their leaves. WallSchemaJson wraps the result
 * with the top-level keywords and two conditional rules. Members come out in the order they were
 * added, so moving an Add call changes the text.
 */
#include "description/wall_schema.hpp"

#include <cstdint>
#include <string>
#include <vector>

#include "description/input_fields.hpp"

namespace morvel_wall {
namespace {

// Escapes only the quote and the backslash, so the text must hold no control characters: a raw
// line break inside a JSON string is invalid. Other bytes pass through unchanged, which keeps
// UTF-8 signs such as ² intact.
std::string Quote(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// Members of one JSON object, written on separate lines at a given depth.
class ObjectText {
   public:
    explicit ObjectText(int depth) : depth_(depth) {}

    // The key is quoted here but valueText must already be JSON, so a string value has to go
    // through Quote first. Nothing looks for a repeated key; a second Add with the same one would
    // write it twice.
    ObjectText& Add(const std::string& key, const std::string& valueText) {
        members_.push_back(Quote(key) + ": " + valueText);
        return *this;
    }

    std::string Text() const {
        // Two spaces per level: at depth 1 the members are indented by 4 and the closing brace by
        // 2. The depth must not be negative, as the cast would turn it into a huge length.
        const std::string inner(static_cast<std::size_t>(2 * (depth_ + 1)), ' ');
        std::string out = "{";
        for (std::size_t k = 0; k < members_.size(); ++k) {
            out += (k == 0 ? "\n" : ",\n") + inner + members_[k];
        }
        return out + "\n" + std::string(static_cast<std::size_t>(2 * depth_), ' ') + "}";
    }

   private:
    int depth_;
    std::vector<std::string> members_;
};

// The range keywords of a number or integer schema.
void AddRange(ObjectText& schema, const FieldRange& r) {
    // The keyword carries the openness of the limit: an open minimum of 0 gives exclusiveMinimum
    // 0, which refuses 0 itself, while a closed one gives minimum 0, which accepts it.
    schema.Add(r.minimumOpen ? "exclusiveMinimum" : "minimum", LimitText(r.minimum));
    schema.Add(r.maximumOpen ? "exclusiveMaximum" : "maximum", LimitText(r.maximum));
}

std::string Describe(const InputField& field) {
    std::string text = field.meaning;
    // An empty unit marks a field without one, so the pointer must not be null. A meaning
    // "Height." with unit "m" becomes "Height. Unit: m."
    if (field.unit[0] != '\0') text += std::string(" Unit: ") + field.unit + ".";
    return Quote(text);
}

// Declared ahead because AddObjectMembers and PropertySchema call each other.
std::string PropertySchema(const InputField& field, int depth);

// An object of its own fields: their schemas, which are required, nothing
// else allowed.
void AddObjectMembers(ObjectText& schema, const InputField& field, int depth) {
    ObjectText properties(depth + 1);
    std::string required;
    for (const InputField& member : field.members()) {
        // The properties object sits one level below the schema and each member's schema one below
        // that, hence depth + 2.
        properties.Add(member.name, PropertySchema(member, depth + 2));
        if (member.required) required += (required.empty() ? "" : ", ") + Quote(member.name);
    }
    schema.Add("type", "\"object\"");
    schema.Add("additionalProperties", "false");
    schema.Add("required", "[" + required + "]");
    schema.Add("properties", properties.Text());
}

std::string PropertySchema(const InputField& field, int depth) {
    ObjectText schema(depth);
    schema.Add("description", Describe(field));
    // There is no default label: a kind without a case would get a description alone, which
    // accepts any value.
    switch (field.kind) {
        case FieldKind::SchemaLink:
            schema.Add("type", "\"string\"");
            break;
        case FieldKind::Text:
            schema.Add("type", "\"string\"");
            schema.Add("pattern", Quote("^[^\\u0000-\\u001f]*$"));
            break;
        case FieldKind::UnitLabel:
            schema.Add("const", "\"kN\"");
            break;
        case FieldKind::Boolean:
        case FieldKind::Flag:
            schema.Add("type", "\"boolean\"");
            // The default is held as a number; anything but 0 is written as true.
            if (field.hasDefault) schema.Add("default", field.defaultValue != 0 ? "true" : "false");
            break;
        case FieldKind::Real:
            schema.Add("type", "\"number\"");
            AddRange(schema, field.range);
            break;
        case FieldKind::Whole:
            schema.Add("type", "\"integer\"");
            AddRange(schema, field.range);
            break;
        case FieldKind::Number:
            schema.Add("type", "\"number\"");
            AddRange(schema, field.range);
            if (field.hasDefault) schema.Add("default", LimitText(field.defaultValue));
            break;
        case FieldKind::Object:
            AddObjectMembers(schema, field, depth);
            break;
        case FieldKind::BarNumber:
            schema.Add("type", "\"integer\"");
            // The limits come from the 16-bit integer type, not from the field's own range: 0 to
            // 32767, both ends included.
            AddRange(schema, FieldRange{0, false, INT16_MAX, false});
            break;
        case FieldKind::BarAreas: {
            // The range belongs to each entry of the array, so it goes into the items schema and
            // not onto the array itself.
            ObjectText item(depth + 1);
            item.Add("type", "\"number\"");
            AddRange(item, field.range);
            schema.Add("type", "\"array\"");
            schema.Add("minItems", "1");
            // The sum is formed as an int, so it gives 32768 and does not wrap.
            schema.Add("maxItems", std::to_string(INT16_MAX + 1));
            schema.Add("items", item.Text());
            break;
        }
    }
    return schema.Text();
}

// "if `name` is `value` then `then`": one rule joining two fields.
std::string Rule(const char* name, const char* value, const std::string& thenProperties) {
    ObjectText test(4), condition(3), then(3), rule(2);
    // The value goes in as raw JSON: "true" is the boolean and "0" the number, not strings.
    test.Add(name, ObjectText(5).Add("const", value).Text());
    condition.Add("properties", test.Text());
    // Without this the condition would also hold for a wall that leaves the name out, since
    // properties says nothing about absent members, and the then part would be applied to it.
    condition.Add("required", std::string("[") + Quote(name) + "]");
    then.Add("properties", thenProperties);
    rule.Add("if", condition.Text());
    rule.Add("then", then.Text());
    return rule.Text();
}

}  // namespace

std::string WallSchemaJson() {
    ObjectText properties(1);
    std::string required;
    for (const InputField& field : InputFields()) {
        properties.Add(field.name, PropertySchema(field, 2));
        if (field.required) required += (required.empty() ? "" : ", ") + Quote(field.name);
    }

    // These bounds act only on members that are present; the rule does not make SlopeHeight or
    // SlopeGradient required.
    ObjectText slopeRule(4);
    slopeRule.Add("SlopeHeight", ObjectText(5).Add("exclusiveMinimum", "0").Text());
    slopeRule.Add("SlopeGradient", ObjectText(5).Add("exclusiveMinimum", "0").Text());
    ObjectText frictionRule(4);
    frictionRule.Add(
        "FrictionAngle",
        ObjectText(5)
            .Add("exclusiveMaximum", LimitText(static_cast<double>(kOrdinaryFrictionAngleLimit)))
            .Text());

    ObjectText schema(0);
    schema.Add("$schema", Quote("https://json-schema.org/draft/2020-12/schema"));
    schema.Add("title", Quote("morvel-wall wall description"));
    schema.Add("description",
               Quote("A cantilever retaining wall for morvel-wall. Forces are in kN and lengths "
                     "in m; covers, bar pitches and the section width in mm, bar areas in mm². "
                     "Limits apply to each value rounded to single precision. morvel-wall also "
                     "checks what this schema cannot state: ToeEndThickness + ToeHaunch + "
                     "StemHeight must equal WallHeight to within single-precision rounding, a "
                     "left-out StemHeight being derived from the other three; the stem top, "
                     "StemBaseThickness − "
                     "BackBatter × StemHeight, must be thicker than 0; a backfill slope must not "
                     "be vertical; each cover must be less than its section's thickness; bar "
                     "numbers must name rows of BarTable."));
    schema.Add("type", "\"object\"");
    schema.Add("additionalProperties", "false");
    schema.Add("required", "[" + required + "]");
    schema.Add("properties", properties.Text());
    // The rules go into an allOf array because one object can hold only a single if and then.
    // Brackets and indents are written by hand here: the 4 spaces match the closing brace of a
    // Rule object at depth 2.
    schema.Add("allOf", "[\n    " + Rule("Slope", "true", slopeRule.Text()) + ",\n    " +
                            Rule("SeismicCoefficient", "0", frictionRule.Text()) + "\n  ]");
    return schema.Text() + "\n";
}

}  // namespace morvel_wall
