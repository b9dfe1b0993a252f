#include "description/wall_input.hpp"
#include "numeric/elementary_functions.hpp"
#include "numeric/numeric_rules.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

#include "section/section_values.hpp"
#include "description/json_document.hpp"

namespace morvel_wall {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Rounds the decimal text of a JSON number once, directly to single
// precision. Returns false when the nearest float is infinite. A magnitude
// below the smallest subnormal rounds to a zero of its sign.
bool DecimalToFloat(const std::string& text, float& value) {
    const char* first = text.data();
    const char* last = first + text.size();
    const auto result = std::from_chars(first, last, value);
    if (result.ec == std::errc() && result.ptr == last) return std::isfinite(value);
    if (result.ec == std::errc::result_out_of_range) {
        const double wide = std::strtod(text.c_str(), nullptr);
        if (std::fabs(wide) < 1.0) {
            value = std::signbit(wide) ? -0.0f : 0.0f;
            return true;
        }
    }
    return false;
}

std::string Quoted(const std::string& name) { return "field \"" + name + "\""; }

std::string UnitNote(const char* unit) {
    return unit[0] == '\0' ? std::string() : " (" + std::string(unit) + ")";
}

std::string Text(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

class Reader {
   public:
    Reader(const JsonValue& document, WallInput& input, std::string& error)
        : doc_(document), in_(input), error_(error) {}

    bool Run() {
        if (doc_.kind != JsonValue::Kind::Object) {
            return Fail("the wall description must be a JSON object, got " +
                        DescribeJsonValue(doc_));
        }
        if (!CheckKnownFields() || !ReadBarTable()) return false;
        for (const InputField& field : InputFields()) {
            if (!ReadField(field)) return false;
        }
        return CheckFrictionAngle() && CheckStem() && CheckSlope() && CheckSections() && AddNotes();
    }

   private:
    const JsonValue* Find(const std::string& name) const {
        for (const auto& member : doc_.members) {
            if (member.first == name) return &member.second;
        }
        return nullptr;
    }

    bool Fail(std::string message) {
        error_ = std::move(message);
        return false;
    }

    bool CheckKnownFields() {
        for (const auto& member : doc_.members) {
            if (FindInputField(member.first) == nullptr)
                return Fail("unknown " + Quoted(member.first));
        }
        return true;
    }

    const JsonValue* Require(const InputField& field) {
        const JsonValue* value = Find(field.name);
        if (value == nullptr) Fail("missing " + Quoted(field.name) + UnitNote(field.unit));
        return value;
    }

    bool ReadField(const InputField& field) {
        if (!field.required && Find(field.name) == nullptr) return true;
        switch (field.kind) {
            case FieldKind::SchemaLink: {
                std::string ignored;
                return ReadText(field, ignored);
            }
            case FieldKind::Text:
                return ReadText(field, in_.title);
            case FieldKind::UnitLabel:
                return ReadUnitLabel(field);
            case FieldKind::Boolean:
                return ReadBoolean(field, in_.slope);
            case FieldKind::Flag: {
                bool yes = false;
                if (!ReadBoolean(field, yes)) return false;
                in_.wall.*field.whole = static_cast<int16_t>(FlagWord(yes));
                return true;
            }
            case FieldKind::Real: {
                float value = 0;
                if (!ReadReal(field, value)) return false;
                if (field.real != nullptr) {
                    in_.wall.*field.real = value;
                } else if (std::string(field.name) == "ToeShearSpan") {
                    in_.shearSpans.ToeShearSpan = value;
                } else {
                    in_.shearSpans.HeelShearSpan = value;
                }
                return true;
            }
            case FieldKind::BarNumber: {
                const int32_t rows = static_cast<int32_t>(in_.barTable.size());
                int32_t row = 0;
                if (!ReadWhole(field, FieldRange{0, false, static_cast<double>(rows - 1), false},
                               " (a row of \"BarTable\")", row)) {
                    return false;
                }
                in_.wall.*field.whole = static_cast<int16_t>(row);
                return true;
            }
            case FieldKind::Whole: {
                int32_t whole = 0;
                if (!ReadWhole(field, field.range, UnitNote(field.unit), whole)) return false;
                if (std::string(field.name) == "SectionWidth") {
                    in_.sectionWidth = static_cast<int16_t>(whole);
                } else {
                    in_.countGiven = true;
                    in_.count = static_cast<int16_t>(whole);
                }
                return true;
            }
            case FieldKind::BarAreas:
                return true;  // read first: the bar numbers need it
        }
        return true;
    }

    bool ReadText(const InputField& field, std::string& out) {
        const JsonValue* value = Require(field);
        if (value == nullptr) return false;
        if (value->kind != JsonValue::Kind::String) {
            return Fail(Quoted(field.name) + " must be a string, got " + DescribeJsonValue(*value));
        }
        for (char c : value->text) {
            if (static_cast<unsigned char>(c) < 0x20) {
                return Fail(Quoted(field.name) + " must not hold control characters, got " +
                            DescribeJsonValue(*value));
            }
        }
        out = value->text;
        return true;
    }

    // The force unit is a label: every figure is in kN and m whatever it
    // says, so any other unit would mislabel the results.
    bool ReadUnitLabel(const InputField& field) {
        const JsonValue* value = Require(field);
        if (value == nullptr) return false;
        if (value->kind != JsonValue::Kind::String || value->text != "kN") {
            return Fail(Quoted(field.name) +
                        " must be \"kN\": forces are in kN and lengths in m, and the field only "
                        "labels them, got " +
                        DescribeJsonValue(*value));
        }
        in_.forceUnit = value->text;
        return true;
    }

    bool ReadBoolean(const InputField& field, bool& out) {
        const JsonValue* value = Require(field);
        if (value == nullptr) return false;
        if (value->kind != JsonValue::Kind::Boolean) {
            return Fail(Quoted(field.name) + " must be true or false, got " +
                        DescribeJsonValue(*value));
        }
        out = value->boolean;
        return true;
    }

    // A number within range, rounded once to single precision. The range is
    // checked on the rounded value, the one the library sees.
    bool CheckReal(const std::string& name, const JsonValue& value, const char* unit,
                   FieldRange range, bool positive, float& out) {
        const auto expected = [&] {
            return Quoted(name) + " must be a number " + RangeText(range) +
                   (positive ? " (greater than 0 when \"Slope\" is true)" : "") + UnitNote(unit);
        };
        if (value.kind != JsonValue::Kind::Number) {
            return Fail(expected() + ", got " + DescribeJsonValue(value));
        }
        if (!DecimalToFloat(value.text, out) || !InRange(range, static_cast<double>(out)) ||
            (positive && !(out > 0.0f))) {
            return Fail(expected() + ", got " + value.text);
        }
        return true;
    }

    bool ReadReal(const InputField& field, float& out) {
        const JsonValue* value = Require(field);
        if (value == nullptr) return false;
        const std::string name = field.name;
        const bool positiveWithSlope =
            in_.slope && (name == "SlopeHeight" || name == "SlopeGradient");
        return CheckReal(name, *value, field.unit, field.range, positiveWithSlope, out);
    }

    // A whole number within range (the value counts, not its spelling: 1000,
    // 1000.0 and 1e3 are the same width).
    bool ReadWhole(const InputField& field, const FieldRange& range, const std::string& note,
                   int32_t& out) {
        const JsonValue* value = Require(field);
        if (value == nullptr) return false;
        const std::string expected =
            Quoted(field.name) + " must be a whole number " + RangeText(range) + note + ", got ";
        if (value->kind != JsonValue::Kind::Number)
            return Fail(expected + DescribeJsonValue(*value));
        const double number = std::strtod(value->text.c_str(), nullptr);
        if (!(std::floor(number) == number) || !InRange(range, number)) {
            return Fail(expected + value->text);
        }
        out = static_cast<int32_t>(number);  // within a 16-bit range: exact
        return true;
    }

    bool ReadBarTable() {
        const InputField& field = *FindInputField("BarTable");
        const JsonValue* table = Require(field);
        if (table == nullptr) return false;
        if (table->kind != JsonValue::Kind::Array || table->items.empty()) {
            return Fail(Quoted("BarTable") +
                        " must be a non-empty array of bar areas (mm², one bar per row), got " +
                        DescribeJsonValue(*table));
        }
        if (table->items.size() > static_cast<std::size_t>(INT16_MAX) + 1) {
            return Fail(Quoted("BarTable") + " has " + std::to_string(table->items.size()) +
                        " rows; a 16-bit bar number reaches at most " +
                        std::to_string(INT16_MAX + 1));
        }
        for (std::size_t row = 0; row < table->items.size(); ++row) {
            BarRow bar{};
            if (!CheckReal("BarTable[" + std::to_string(row) + "]", table->items[row], field.unit,
                           field.range, false, bar.BarArea)) {
                return false;
            }
            in_.barTable.push_back(bar);
        }
        return true;
    }

    // In the ordinary case both trial ranges reach 45° + φ: at 45° and above
    // the steepest planes would pass the vertical, where wedges get negative
    // weights and the force balance can divide by zero.
    bool CheckFrictionAngle() {
        const WallRecord& w = in_.wall;
        if (w.SeismicCoefficient == 0.0f && !(w.FrictionAngle < kOrdinaryFrictionAngleLimit)) {
            return Fail(Quoted("FrictionAngle") +
                        " must be less than 45 (degrees) when \"SeismicCoefficient\" is 0, so that "
                        "the steepest trial slip plane, 45° + φ, stays below the vertical, got " +
                        DescribeJsonValue(*Find("FrictionAngle")));
        }
        return true;
    }

    // The back face leans towards the toe by the batter, so the stem narrows
    // from its base to its top; it must keep some thickness at the top.
    bool CheckStem() {
        const WallRecord& w = in_.wall;
        const float top = w.StemBaseThickness - (w.BackBatter * w.StemHeight);
        if (!(top > 0.0f)) {
            return Fail(
                "the stem has no thickness at its top: \"StemBaseThickness\" − "
                "\"BackBatter\" × \"StemHeight\" = " +
                Text(w.StemBaseThickness) + " − " + Text(w.BackBatter) + " × " +
                Text(w.StemHeight) + " = " + Text(top) +
                " m; expected a top thicker than 0, with \"BackBatter\" below " +
                Text(w.StemBaseThickness / w.StemHeight));
        }
        return true;
    }

    // The slope angle as the library forms it, atan(1 / SlopeGradient) in
    // single precision: a gradient so small that it rounds to 90 degrees
    // describes a vertical face, whose tangent comes out negative (an
    // overhang) in the library's slope run.
    bool CheckSlope() {
        if (!in_.slope) return true;
        const float gradient = in_.wall.SlopeGradient;
        const float angle = morvel::Atan(1.0f / gradient);
        const float rightAngle = morvel::kPi / 2.0f;
        if (!(angle < rightAngle)) {
            return Fail(Quoted("SlopeGradient") +
                        " must be large enough for the backfill slope 1 : n to rise less steeply "
                        "than the vertical (its angle atan(1 / n) rounds to 90° in single "
                        "precision), got " +
                        DescribeJsonValue(*Find("SlopeGradient")));
        }
        return true;
    }

    // Each member must keep a positive effective depth and a countable number
    // of bars; otherwise its factors would be the tables' end values for a
    // section that does not exist.
    bool CheckSections() {
        static const char* const kCovers[] = {"StemCover", "ToeCover", "HeelCover"};
        for (int m = 0; m < kMemberCount; ++m) {
            const Member member = static_cast<Member>(m);
            const SectionValues s = ComputeSectionValues(in_, member);
            const std::string where = std::string(" of the ") + MemberName(member);
            if (!(s.thickness > 0.0f && s.thickness < kInfinity)) {
                static const char* const kShapes[] = {
                    "StemBaseThickness", "ToeEndThickness, ToeHaunch and ToeLength",
                    "ToeEndThickness, ToeHaunch, HeelEndThickness and HeelLength"};
                return Fail(std::string("the ") + MemberName(member) +
                            " has no usable thickness at its check section (" + Text(s.thickness) +
                            " m); check " + kShapes[m]);
            }
            if (!(s.depth > 0.0f)) {
                return Fail(Quoted(kCovers[m]) + " must be less than the thickness" + where +
                            " at its check section (" + Text(s.thickness * 1000.0f) + " mm), got " +
                            DescribeJsonValue(*Find(kCovers[m])));
            }
            if (s.slab && !(s.stemFaceDepth > 0.0f)) {
                return Fail(Quoted(kCovers[m]) +
                            " must be less than the footing thickness at the stem, got " +
                            DescribeJsonValue(*Find(kCovers[m])));
            }
        }
        return true;
    }

    bool AddNotes() {
        const WallRecord& w = in_.wall;
        const float stemTop = (w.ToeEndThickness + w.ToeHaunch) + w.StemHeight;
        if (std::fabs(stemTop - w.WallHeight) > 0.0005f) {
            in_.notes.push_back("WallHeight (" + Text(w.WallHeight) +
                                " m) differs from ToeEndThickness + ToeHaunch + StemHeight (" +
                                Text(stemTop) + " m); the library uses each as given");
        }
        return true;
    }

    const JsonValue& doc_;
    WallInput& in_;
    std::string& error_;
};

// A number the JSON reader could not hold: the message names the field and
// what it accepts, as for any other value out of range.
std::string OverflowMessage(const JsonNumberOverflow& overflow) {
    std::string name = overflow.field;
    const std::size_t bracket = name.find('[');
    const InputField* field = FindInputField(name.substr(0, bracket));
    if (field == nullptr) {
        return Quoted(name) + " must be a finite number, got " + overflow.text;
    }
    const bool whole = field->kind == FieldKind::Whole || field->kind == FieldKind::BarNumber;
    const std::string range = field->kind == FieldKind::BarNumber
                                  ? std::string(" (a row of \"BarTable\")")
                                  : " " + RangeText(field->range) + UnitNote(field->unit);
    return Quoted(name) + " must be a " + (whole ? "whole " : "") + "number" + range + ", got " +
           overflow.text;
}

}  // namespace

bool ReadWallInputText(const std::string& text, const std::string& source, WallInput& input,
                       std::string& error) {
    input = WallInput{};
    JsonValue document;
    JsonNumberOverflow overflow;
    std::string message;
    if (!ParseJsonDocument(text, document, message, &overflow)) {
        if (!overflow.field.empty()) message = OverflowMessage(overflow);
        error = source + ": " + message;
        return false;
    }
    if (!Reader(document, input, message).Run()) {
        error = source + ": " + message;
        return false;
    }
    return true;
}

}  // namespace morvel_wall
