#include "description/wall_input.hpp"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "description/bar_table_reader.hpp"
#include "description/cross_field_checks.hpp"
#include "description/json_document.hpp"
#include "description/reading_context.hpp"
#include "description/scalar_field_reader.hpp"

namespace morvel_wall {
namespace {

// The steps in the order their messages take precedence: the document's
// shape, the bar table (the bar numbers are checked against it), every
// field on its own in the table's order, then the rules that join fields.
bool ReadDescription(ReadingContext& c) {
    if (c.document().kind != JsonValue::Kind::Object) {
        return c.Fail("the wall description must be a JSON object, got " +
                      DescribeJsonValue(c.document()));
    }
    if (!CheckKnownFields(c) || !ReadBarTable(c)) return false;
    for (const InputField& field : InputFields()) {
        if (!ReadScalarField(c, field)) return false;
    }
    return CheckAcrossFields(c);
}

// A number the JSON reader could not hold: the message names the field and
// what it accepts, as for any other value out of range.
std::string OverflowMessage(const JsonNumberOverflow& overflow) {
    std::string name = overflow.field;
    const std::size_t bracket = name.find('[');
    const InputField* field = FindFieldByPath(name.substr(0, bracket));
    if (field == nullptr) {
        return Quoted(name) + " must be a finite number, got " + overflow.text;
    }
    const bool whole = field->kind == FieldKind::Whole || field->kind == FieldKind::BarNumber;
    if (field->kind == FieldKind::Object) {
        return Quoted(name) + " must be an object, got " + overflow.text;
    }
    const std::string range = field->kind == FieldKind::BarNumber
                                  ? std::string(" (a row of \"BarTable\")")
                                  : " " + RangeText(field->range) + UnitNote(field->unit);
    return Quoted(name) + " must be a " + (whole ? "whole " : "") + "number" + range + ", got " +
           overflow.text;
}

// A fresh input that keeps the storage of the one before: a sweep reads
// wall after wall into the same WallInput without allocating anew.
void ResetWallInput(WallInput& input) {
    std::vector<BarRow> barTable = std::move(input.barTable);
    std::vector<std::string> notes = std::move(input.notes);
    std::string title = std::move(input.title);
    barTable.clear();
    notes.clear();
    title.clear();
    input = WallInput{};
    input.barTable = std::move(barTable);
    input.notes = std::move(notes);
    input.title = std::move(title);
}

}  // namespace

bool ReadWallInputText(const std::string& text, const std::string& source, WallInput& input,
                       std::string& error) {
    ResetWallInput(input);
    JsonValue document;
    JsonNumberOverflow overflow;
    std::string message;
    if (!ParseJsonDocument(text, document, message, &overflow)) {
        if (!overflow.field.empty()) message = OverflowMessage(overflow);
        error = source + ": " + message;
        return false;
    }
    if (!ReadWallInputDocument(document, input, message)) {
        error = source + ": " + message;
        return false;
    }
    return true;
}

bool ReadWallInputDocument(const JsonValue& document, WallInput& input, std::string& error) {
    ResetWallInput(input);
    ReadingContext context(document, input, error);
    return ReadDescription(context);
}

namespace {

// One lookup for both the reader (which fills the field) and the reports.
template <class Input>
auto& TextFieldIn(Input& input, const std::string& name) {
    if (name == "Project") return input.project;
    if (name == "Engineer") return input.engineer;
    if (name == "Checker") return input.checker;
    if (name == "Date") return input.date;
    return input.title;
}

}  // namespace

std::string& TextFieldOf(WallInput& input, const std::string& name) {
    return TextFieldIn(input, name);
}

const std::string& TextFieldOf(const WallInput& input, const std::string& name) {
    return TextFieldIn(input, name);
}

}  // namespace morvel_wall
