/*
 * Reads one single-valued field at a time from the parsed document into the WallInput.
 * ReadScalarField picks a reader by the field's kind; the reader fetches the member, checks its
 * JSON kind and its value, and stores it only once the checks pass, while a failure leaves its
 * message in the context and returns false. Order matters, because some checks use what earlier
 * steps stored: "Slope" has to be read before the slope's height and gradient, and the bar table
 * has to be filled before any bar number.
 */
#include "description/scalar_field_reader.hpp"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "description/json_number.hpp"
#include "description/stability_reader.hpp"

namespace morvel_wall {
namespace {

bool ReadText(ReadingContext& c, const InputField& field, std::string& out) {
    const JsonValue* value = c.Require(field);
    if (value == nullptr) return false;
    if (value->kind != JsonValue::Kind::String) {
        return c.Fail(Quoted(field.name) + " must be a string, got " + DescribeJsonValue(*value));
    }
    // The cast matters where char is signed: the bytes of a non-ASCII UTF-8 letter would be
    // negative there and count as control characters.
    for (char ch : value->text) {
        if (static_cast<unsigned char>(ch) < 0x20) {
            return c.Fail(Quoted(field.name) + " must not hold control characters, got " +
                          DescribeJsonValue(*value));
        }
    }
    out = value->text;
    return true;
}

// "$schema" only points an editor at the schema: checked as text, then
// dropped.
bool ReadSchemaLink(ReadingContext& c, const InputField& field) {
    std::string ignored;
    return ReadText(c, field, ignored);
}

// The force unit is a label: every figure is in kN and m whatever it
// says, so any other unit would mislabel the results.
bool ReadUnitLabel(ReadingContext& c, const InputField& field) {
    const JsonValue* value = c.Require(field);
    if (value == nullptr) return false;
    if (value->kind != JsonValue::Kind::String || value->text != "kN") {
        return c.Fail(Quoted(field.name) +
                      " must be \"kN\": forces are in kN and lengths in m, and the field only "
                      "labels them, got " +
                      DescribeJsonValue(*value));
    }
    c.input().forceUnit = value->text;
    return true;
}

bool ReadBoolean(ReadingContext& c, const InputField& field, bool& out) {
    const JsonValue* value = c.Require(field);
    if (value == nullptr) return false;
    if (value->kind != JsonValue::Kind::Boolean) {
        return c.Fail(Quoted(field.name) + " must be true or false, got " +
                      DescribeJsonValue(*value));
    }
    out = value->boolean;
    return true;
}

// A yes/no field of the WallRecord, stored as the library's flag word.
bool ReadFlag(ReadingContext& c, const InputField& field) {
    // field.whole selects the record's member, so a Flag entry in the field table must set that
    // pointer.
    bool yes = false;
    if (!ReadBoolean(c, field, yes)) return false;
    c.input().wall.*field.whole = static_cast<int16_t>(FlagWord(yes));
    return true;
}

// The real fields outside the WallRecord are the two shear spans.
void StoreReal(WallInput& in, const InputField& field, float value) {
    // A null real pointer marks a field outside the record. Any name other than "ToeShearSpan"
    // then lands in the heel span, so a further Real field of this sort needs its own branch.
    if (field.real != nullptr) {
        in.wall.*field.real = value;
    } else if (std::string_view(field.name) == "ToeShearSpan") {
        in.shearSpans.ToeShearSpan = value;
    } else {
        in.shearSpans.HeelShearSpan = value;
    }
}

bool ReadRealField(ReadingContext& c, const InputField& field) {
    const JsonValue* value = c.Require(field);
    if (value == nullptr) return false;
    const std::string_view name = field.name;
    // A slope that is switched on needs a real height and gradient, so zero is refused then even
    // where the field's own range admits it.
    const bool positiveWithSlope =
        c.input().slope && (name == "SlopeHeight" || name == "SlopeGradient");
    float number = 0;
    if (!ReadRealValue(c, name, *value, field.unit, field.range, positiveWithSlope, number)) {
        return false;
    }
    StoreReal(c.input(), field, number);
    return true;
}

// A whole number within range (the value counts, not its spelling: 1000,
// 1000.0 and 1e3 are the same width).
// note follows the range in the message; nullptr for the field's unit.
bool ReadWhole(ReadingContext& c, const InputField& field, const FieldRange& range,
               const char* note, int32_t& out) {
    const JsonValue* value = c.Require(field);
    if (value == nullptr) return false;
    // A lambda, so that the message is put together only when a check fails.
    const auto expected = [&] {
        return Quoted(field.name) + " must be a whole number " + RangeText(range) +
               (note != nullptr ? std::string(note) : UnitNote(field.unit)) + ", got ";
    };
    if (value->kind != JsonValue::Kind::Number) {
        return c.Fail(expected() + DescribeJsonValue(*value));
    }
    double number = 0;
    // The conversion comes first because the other two tests need its result. 1e3 gives 1000,
    // equals its floor and passes on to the range; 1000.5 has the floor 1000 and is refused.
    if (!NumberToDouble(*value, number) || !(std::floor(number) == number) ||
        !InRange(range, number)) {
        return c.Fail(expected() + NumberText(*value));
    }
    out = static_cast<int32_t>(number);  // within a 16-bit range: exact
    return true;
}

// A bar number names a row of the bar table, counted from 0.
bool ReadBarNumber(ReadingContext& c, const InputField& field) {
    // The upper limit follows the table already read: five rows allow 0 to 4. An empty table gives
    // a maximum of -1, below the minimum, so no row number fits.
    const int32_t rows = static_cast<int32_t>(c.input().barTable.size());
    const FieldRange tableRows{0, false, static_cast<double>(rows - 1), false};
    int32_t row = 0;
    if (!ReadWhole(c, field, tableRows, " (a row of \"BarTable\")", row)) return false;
    c.input().wall.*field.whole = static_cast<int16_t>(row);
    return true;
}

// The whole fields outside the WallRecord: the section width and the count.
bool ReadWholeField(ReadingContext& c, const InputField& field) {
    int32_t whole = 0;
    if (!ReadWhole(c, field, field.range, nullptr, whole)) return false;
    WallInput& in = c.input();
    if (std::string_view(field.name) == "SectionWidth") {
        in.sectionWidth = static_cast<int16_t>(whole);
    } else {
        // Records that the document gave a count, which the number alone could not show.
        in.countGiven = true;
        in.count = static_cast<int16_t>(whole);
    }
    return true;
}

}  // namespace

// Without this check a misspelt optional name would go unnoticed, since ReadScalarField treats an
// absent optional field as success.
bool CheckKnownFields(ReadingContext& c) {
    for (const auto& member : c.document().members) {
        if (FindInputField(member.first) == nullptr)
            return c.Fail("unknown " + Quoted(member.first));
    }
    return true;
}

bool ReadScalarField(ReadingContext& c, const InputField& field) {
    // An absent optional field leaves the input as it was. An absent required one goes on to its
    // reader, where Require reports it.
    if (!field.required && c.Find(field.name) == nullptr) return true;
    switch (field.kind) {
        case FieldKind::SchemaLink:
            return ReadSchemaLink(c, field);
        case FieldKind::Text:
            return ReadText(c, field, TextFieldOf(c.input(), field.name));
        case FieldKind::UnitLabel:
            return ReadUnitLabel(c, field);
        // Every top-level Boolean is stored in slope, so a second field of this kind would
        // overwrite it.
        case FieldKind::Boolean:
            return ReadBoolean(c, field, c.input().slope);
        case FieldKind::Flag:
            return ReadFlag(c, field);
        case FieldKind::Real:
            return ReadRealField(c, field);
        case FieldKind::BarNumber:
            return ReadBarNumber(c, field);
        case FieldKind::Whole:
            return ReadWholeField(c, field);
        case FieldKind::BarAreas:
            return true;  // an array: bar_table_reader
        case FieldKind::Object:
            return ReadStabilityObject(c, field);
        case FieldKind::Number:
            return true;  // only within an object
    }
    // The switch has no default, so a compiler can warn when a new kind lacks a case.
    return true;
}

bool ReadRealValue(ReadingContext& c, std::string_view name, const JsonValue& value,
                   const char* unit, FieldRange range, bool positive, float& out) {
    const auto expected = [&] {
        return Quoted(std::string(name)) + " must be a number " + RangeText(range) +
               (positive ? " (greater than 0 when \"Slope\" is true)" : "") + UnitNote(unit);
    };
    if (value.kind != JsonValue::Kind::Number) {
        return c.Fail(expected() + ", got " + DescribeJsonValue(value));
    }
    // The range applies to the rounded float, the value that is stored: with a maximum of 100,
    // 100.000001 rounds to 100 and passes. For the same reason 1e-50 does not count as positive.
    // The conversion may have written out before a later test fails, so a caller should use it
    // only after true.
    if (!NumberToFloat(value, out) || !InRange(range, static_cast<double>(out)) ||
        (positive && !(out > 0.0f))) {
        return c.Fail(expected() + ", got " + NumberText(value));
    }
    return true;
}

}  // namespace morvel_wall
