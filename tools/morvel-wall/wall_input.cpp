/*
 * Turns the JSON text of a wall description into a checked WallInput, or into one message about
 * the first problem found. ReadWallInputText parses the text and hands the document to a Reader,
 * which fills the input field by field and stops at the first failure. The table behind WallFields
 * drives both the reading and the check for unknown names. Order matters: the force unit, the
 * slope flag and the bar table are read before the wall fields, whose messages and ranges depend
 * on them. The section checks come last because they need the complete input.
 */
#include "wall_input.hpp"

#include "host_sections.hpp"
#include "json_document.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

namespace morvel_wall {
namespace {

constexpr int kInt16Max = 32767;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The JSON name is made from the member's own name, so the two cannot drift apart. Each macro sets
// one of the two member pointers and leaves the other null; the rule tells ReadWallField which one
// to use, so Flag and BarNumber belong only with the whole-number macro.
#define MORVEL_WALL_REAL(name, unit, rule) {#name, unit, FieldRule::rule, &WallRecord::name, nullptr}
#define MORVEL_WALL_WHOLE(name, rule) {#name, "", FieldRule::rule, nullptr, &WallRecord::name}

// Fields of the description that are not WallRecord fields.
const char* const kOtherFields[] = {"Title",        "ForceUnit",     "Slope",        "BarTable",
                                    "ToeShearSpan", "HeelShearSpan", "SectionWidth", "Count"};

// Rounds the decimal text of a JSON number once, directly to single
// precision. Returns false when the nearest float is infinite. A magnitude
// below the smallest subnormal rounds to a zero of its sign.
bool DecimalToFloat(const std::string& text, float& value) {
    const char* first = text.data();
    const char* last = first + text.size();
    const auto result = std::from_chars(first, last, value);
    // A successful parse must also have used the whole text; a partial match falls through to
    // false.
    if (result.ec == std::errc() && result.ptr == last) return std::isfinite(value);
    // from_chars reports the same error for a number too large and one too small, and leaves value
    // untouched. Reading it again as a double tells them apart: "1e-60" is below 1 and becomes 0,
    // "-1e-60" becomes -0, and "1e60" is refused.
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

// Reads one document into one input. It keeps references only, so all three arguments must outlive
// it, and it appends to barTable and notes, so the input must start out fresh. The helpers share
// one convention: false means that error_ already holds the message.
class Reader {
public:
    Reader(const JsonValue& document, WallInput& input, std::string& error)
        : doc_(document), in_(input), error_(error) {}

    bool Run() {
        if (doc_.kind != JsonValue::Kind::Object) {
            return Fail("the wall description must be a JSON object, got " +
                        DescribeJsonValue(doc_));
        }
        // Unknown names are refused before anything is read, so a misspelt optional field such as
        // "count" is reported instead of being silently ignored.
        if (!CheckKnownFields()) return false;
        if (!ReadOptionalString("Title", in_.title)) return false;
        // Must precede every number with a force unit, because ReadReal puts this label into its
        // messages.
        if (!ReadOptionalString("ForceUnit", in_.forceUnit)) return false;
        // Must precede the wall fields: PositiveWithSlope looks at in_.slope.
        if (!ReadBoolean("Slope", in_.slope)) return false;
        // Must precede the wall fields: a bar number is checked against the number of rows read
        // here.
        if (!ReadBarTable()) return false;
        for (const WallField& field : WallFields()) {
            if (!ReadWallField(field)) return false;
        }
        float span = 0;
        if (!ReadReal("ToeShearSpan", "m", FieldRule::Positive, span)) return false;
        in_.shearSpans.ToeShearSpan = span;
        if (!ReadReal("HeelShearSpan", "m", FieldRule::Positive, span)) return false;
        in_.shearSpans.HeelShearSpan = span;
        int32_t whole = 0;
        if (!ReadWhole("SectionWidth", whole)) return false;
        if (whole < 1) return OutOfRange("SectionWidth", "must be at least 1 mm");
        // ReadWhole has already limited the value to 16 bits, so this cast loses nothing; the same
        // holds for Count below.
        in_.sectionWidth = static_cast<int16_t>(whole);
        // Without "Count", countGiven stays false and count stays 0, so a reader of the input must
        // look at countGiven first.
        if (Find("Count") != nullptr) {
            if (!ReadWhole("Count", whole)) return false;
            if (whole < 1) return OutOfRange("Count", "must be at least 1");
            in_.countGiven = true;
            in_.count = static_cast<int16_t>(whole);
        }
        // Notes are added only to an input whose sections have been accepted.
        return CheckSections() && AddNotes();
    }

private:
    // Returns the first member of that name, or null. The pointer leads into the document and is
    // good as long as the document is.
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

    // Looks the field up again to quote its value and dereferences the result, so it may be called
    // only for a field known to be present.
    bool OutOfRange(const std::string& name, const std::string& requirement) {
        return Fail(Quoted(name) + " " + requirement + ", got " + DescribeJsonValue(*Find(name)));
    }

    bool CheckKnownFields() {
        for (const auto& member : doc_.members) {
            bool known = false;
            for (const char* other : kOtherFields) known = known || member.first == other;
            for (const WallField& field : WallFields()) known = known || member.first == field.name;
            if (!known) return Fail("unknown " + Quoted(member.first));
        }
        return true;
    }

    // Sets the error itself when the field is absent, so a caller only has to return false on
    // null. The message carries the unit, as in: missing field "Cohesion" (kN/m²).
    const JsonValue* Require(const std::string& name, const std::string& unit) {
        const JsonValue* value = Find(name);
        if (value == nullptr) {
            Fail("missing " + Quoted(name) + (unit.empty() ? "" : " (" + unit + ")"));
        }
        return value;
    }

    bool ReadOptionalString(const char* name, std::string& out) {
        const JsonValue* value = Find(name);
        // An absent field leaves the default in place, which for forceUnit is "kN".
        if (value == nullptr) return true;
        if (value->kind != JsonValue::Kind::String) {
            return Fail(Quoted(name) + " must be a string, got " + DescribeJsonValue(*value));
        }
        for (char c : value->text) {
            // Without the cast, the bytes of UTF-8 characters beyond ASCII would be negative where
            // char is signed, and would be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20) {
                return Fail(Quoted(name) + " must not hold control characters, got " +
                            DescribeJsonValue(*value));
            }
        }
        out = value->text;
        return true;
    }

    bool ReadBoolean(const char* name, bool& out) {
        const JsonValue* value = Require(name, "");
        if (value == nullptr) return false;
        if (value->kind != JsonValue::Kind::Boolean) {
            return Fail(Quoted(name) + " must be true or false, got " + DescribeJsonValue(*value));
        }
        out = value->boolean;
        return true;
    }

    // A number that must be finite in single precision and satisfy rule.
    bool CheckReal(const std::string& name, const JsonValue& value, const std::string& unit,
                   FieldRule rule, float& out) {
        const std::string unitNote = unit.empty() ? "" : " (" + unit + ")";
        if (value.kind != JsonValue::Kind::Number) {
            return Fail(Quoted(name) + " must be a number" + unitNote + ", got " +
                        DescribeJsonValue(value));
        }
        if (!DecimalToFloat(value.text, out)) {
            return Fail(Quoted(name) + " must be a finite single-precision number" + unitNote +
                        ", got " + value.text);
        }
        const char* requirement = nullptr;
        // The rules are applied to the rounded float, not to the decimal text. Thus "1e-60"
        // becomes 0 and fails Positive, "-1e-60" becomes -0 and passes NonNegative, and 89.9999999
        // rounds to 90 and fails FrictionAngle.
        switch (rule) {
            case FieldRule::Positive:
                if (!(out > 0.0f)) requirement = "must be greater than 0";
                break;
            case FieldRule::PositiveWithSlope:
                if (in_.slope && !(out > 0.0f)) {
                    requirement = "must be greater than 0 when \"Slope\" is true";
                }
                break;
            case FieldRule::NonNegative:
                if (!(out >= 0.0f)) requirement = "must not be negative";
                break;
            case FieldRule::FrictionAngle:
                if (!(out > 0.0f && out < 90.0f)) {
                    requirement = "must lie strictly between 0 and 90";
                }
                break;
            // Any asks for nothing beyond the finite value established above. ReadWallField
            // handles the other two itself and does not bring them here.
            case FieldRule::Any:
            case FieldRule::BarNumber:
            case FieldRule::Flag:
                break;
        }
        if (requirement != nullptr) {
            return Fail(Quoted(name) + " " + requirement + unitNote + ", got " + value.text);
        }
        return true;
    }

    bool ReadReal(const char* name, const char* unit, FieldRule rule, float& out) {
        const std::string unitText = UnitText(unit, in_.forceUnit);
        const JsonValue* value = Require(name, unitText);
        return value != nullptr && CheckReal(name, *value, unitText, rule, out);
    }

    // A whole number for a 16-bit field; callers check their own ranges.
    bool ReadWhole(const char* name, int32_t& out) {
        const JsonValue* value = Require(name, "");
        if (value == nullptr) return false;
        // A number is refused here unless the parser marked it as an integer.
        if (value->kind != JsonValue::Kind::Number || !value->integer) {
            return Fail(Quoted(name) + " must be a whole number, got " + DescribeJsonValue(*value));
        }
        const std::string& text = value->text;
        long long parsed = 0;
        // Parsing into a wider type first lets 40000 be reported instead of wrapping to a negative
        // number. Digits too many even for long long set result.ec and get the same message.
        const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
        if (result.ec != std::errc() || parsed < -32768 || parsed > kInt16Max) {
            return Fail(Quoted(name) + " does not fit in 16 bits (-32768 to 32767), got " + text);
        }
        out = static_cast<int32_t>(parsed);
        return true;
    }

    bool ReadBarTable() {
        const JsonValue* table = Require("BarTable", "mm²");
        if (table == nullptr) return false;
        if (table->kind != JsonValue::Kind::Array || table->items.empty()) {
            return Fail(Quoted("BarTable") +
                        " must be a non-empty array of bar areas (mm², one bar per row), got " +
                        DescribeJsonValue(*table));
        }
        // Row numbers start at 0, so the largest 16-bit number, 32767, names the last of 32768
        // rows.
        if (table->items.size() > static_cast<std::size_t>(kInt16Max) + 1) {
            return Fail(Quoted("BarTable") + " has " + std::to_string(table->items.size()) +
                        " rows; a 16-bit bar number reaches at most " +
                        std::to_string(kInt16Max + 1));
        }
        for (std::size_t row = 0; row < table->items.size(); ++row) {
            BarRow bar{};
            // The row index becomes part of the name, so a message points at the exact entry, such
            // as "BarTable[2]".
            if (!CheckReal("BarTable[" + std::to_string(row) + "]", table->items[row], "mm²",
                           FieldRule::Positive, bar.BarArea)) {
                return false;
            }
            in_.barTable.push_back(bar);
        }
        return true;
    }

    // Flags and bar numbers are stored through field.whole and all other rules through field.real;
    // the pointer not used is null in the table.
    bool ReadWallField(const WallField& field) {
        if (field.rule == FieldRule::Flag) {
            bool yes = false;
            if (!ReadBoolean(field.name, yes)) return false;
            // The flag is stored as the library's word: true becomes -1 and false 0.
            in_.wall.*field.whole = static_cast<int16_t>(FlagWord(yes));
            return true;
        }
        if (field.rule == FieldRule::BarNumber) {
            int32_t row = 0;
            if (!ReadWhole(field.name, row)) return false;
            const int32_t rows = static_cast<int32_t>(in_.barTable.size());
            // With three rows in the table, 0 to 2 are accepted. The table is never empty here,
            // since ReadBarTable refuses that.
            if (row < 0 || row >= rows) {
                return OutOfRange(field.name, "is outside the bar table (rows 0 to " +
                                                  std::to_string(rows - 1) + ")");
            }
            in_.wall.*field.whole = static_cast<int16_t>(row);
            return true;
        }
        float value = 0;
        if (!ReadReal(field.name, field.unit, field.rule, value)) return false;
        in_.wall.*field.real = value;
        return true;
    }

    // Each member must keep a positive effective depth and a countable number
    // of bars; otherwise its factors would be the tables' end values for a
    // section that does not exist.
    bool CheckSections() {
        // These arrays and kShapes below are indexed by the Member value, so their entries must
        // stay in the order of that enum, one for each member.
        static const char* const kCovers[] = {"StemCover", "ToeCover", "HeelCover"};
        static const char* const kPitches[] = {"StemBarPitch", "ToeBarPitch", "HeelBarPitch"};
        for (int m = 0; m < kMemberCount; ++m) {
            const Member member = static_cast<Member>(m);
            const SectionValues s = ComputeSectionValues(in_, member);
            const std::string where = std::string(" of the ") + MemberName(member);
            // Finite inputs can still combine to a thickness that is zero, negative or infinite.
            // Written as a negated test, the condition refuses NaN too, for which both comparisons
            // are false.
            if (!(s.thickness > 0.0f && s.thickness < kInfinity)) {
                static const char* const kShapes[] = {
                    "StemBaseThickness",
                    "ToeEndThickness, ToeHaunch and ToeLength",
                    "ToeEndThickness, ToeHaunch, HeelEndThickness and HeelLength"};
                return Fail(std::string("the ") + MemberName(member) +
                            " has no usable thickness at its check section (" +
                            Text(s.thickness) + " m); check " + kShapes[m]);
            }
            // Thickness is in metres and covers are in millimetres, hence the factor 1000 in the
            // message: 0.4 m is shown as 400 mm.
            if (!(s.depth > 0.0f)) {
                return Fail(Quoted(kCovers[m]) + " must be less than the thickness" + where +
                            " at its check section (" + Text(s.thickness * 1000.0f) +
                            " mm), got " + DescribeJsonValue(*Find(kCovers[m])));
            }
            // Members marked as slabs have a second depth, at the stem face, and the cover must
            // leave that one positive as well.
            if (s.slab && !(s.stemFaceDepth > 0.0f)) {
                return Fail(Quoted(kCovers[m]) + " must be less than the footing thickness at the stem, got " +
                            DescribeJsonValue(*Find(kCovers[m])));
            }
            if (!s.barsCounted) {
                return Fail(Quoted(kPitches[m]) + " is too small to count the bars in \"SectionWidth\", got " +
                            DescribeJsonValue(*Find(kPitches[m])));
            }
        }
        return true;
    }

    // A mismatch is only remarked on, not refused; the method returns true in either case so that
    // it can end the chain in Run.
    bool AddNotes() {
        const WallRecord& w = in_.wall;
        const float stemTop = (w.ToeEndThickness + w.ToeHaunch) + w.StemHeight;
        // Half a millimetre is allowed before the note appears. With 0.4 + 0.2 + 4.4 the stem top
        // is at 5.0 m: a WallHeight of 5.0002 passes quietly, 5.001 adds the note.
        if (std::fabs(stemTop - w.WallHeight) > 0.0005f) {
            in_.notes.push_back("WallHeight (" + Text(w.WallHeight) +
                                " m) differs from ToeEndThickness + ToeHaunch + StemHeight (" +
                                Text(stemTop) + " m); the library uses each as given");
        }
        return true;
    }

    // Without a precision, to_chars writes the shortest text that reads back as the same float, so
    // 0.4f appears as 0.4 and not as a long binary expansion. That text fits easily in 32
    // characters; it is not null-terminated, so the end comes from result.ptr.
    static std::string Text(float value) {
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        return std::string(buffer, result.ptr);
    }

    const JsonValue& doc_;
    WallInput& in_;
    std::string& error_;
};

}  // namespace

// The table is built on the first call and shared afterwards. Run reads the fields in this order,
// so it also decides which of several bad fields is reported.
const std::vector<WallField>& WallFields() {
    static const std::vector<WallField> fields = {
        MORVEL_WALL_REAL(WallHeight, "m", Positive),
        MORVEL_WALL_REAL(ToeEndThickness, "m", Positive),
        MORVEL_WALL_REAL(ToeHaunch, "m", NonNegative),
        MORVEL_WALL_REAL(StemHeight, "m", Positive),
        MORVEL_WALL_REAL(HeelEndThickness, "m", Positive),
        MORVEL_WALL_REAL(StemBaseThickness, "m", Positive),
        MORVEL_WALL_REAL(HeelLength, "m", Positive),
        MORVEL_WALL_REAL(ToeLength, "m", Positive),
        MORVEL_WALL_REAL(BackBatter, "", NonNegative),
        MORVEL_WALL_REAL(SlopeHeight, "m", PositiveWithSlope),
        MORVEL_WALL_REAL(SlopeGradient, "", PositiveWithSlope),
        MORVEL_WALL_REAL(Surcharge, "F/m²", NonNegative),
        MORVEL_WALL_REAL(FrictionAngle, "degrees", FrictionAngle),
        MORVEL_WALL_REAL(Cohesion, "F/m²", NonNegative),
        MORVEL_WALL_REAL(UnitWeight, "F/m³", Positive),
        MORVEL_WALL_WHOLE(StemBarNo, BarNumber),
        MORVEL_WALL_REAL(StemBarPitch, "mm", Positive),
        MORVEL_WALL_REAL(StemCover, "mm", Positive),
        MORVEL_WALL_WHOLE(ToeBarNo, BarNumber),
        MORVEL_WALL_REAL(ToeBarPitch, "mm", Positive),
        MORVEL_WALL_REAL(ToeCover, "mm", Positive),
        MORVEL_WALL_WHOLE(HeelBarNo, BarNumber),
        MORVEL_WALL_REAL(HeelBarPitch, "mm", Positive),
        MORVEL_WALL_REAL(HeelCover, "mm", Positive),
        MORVEL_WALL_REAL(SeismicCoefficient, "", NonNegative),
        MORVEL_WALL_WHOLE(SurchargeOn, Flag),
    };
    return fields;
}

std::string UnitText(const char* unit, const std::string& forceUnit) {
    std::string text = unit;
    // Only a leading F is replaced: with "kN", "F/m³" becomes "kN/m³", while "mm" and the empty
    // unit stay as they are. A new unit that begins with F for another reason would be changed
    // too.
    if (!text.empty() && text[0] == 'F') text.replace(0, 1, forceUnit);
    return text;
}

bool ReadWallInputText(const std::string& text, const std::string& source, WallInput& input,
                       std::string& error) {
    // Clears whatever the caller's input held, since the Reader appends rows and notes. After a
    // failure the input may be partly filled and should not be used.
    input = WallInput{};
    JsonValue document;
    std::string message;
    // The Reader runs only if parsing succeeded. Both steps write to the same message, which gets
    // the source name in front exactly once.
    if (!ParseJsonDocument(text, document, message) ||
        !Reader(document, input, message).Run()) {
        error = source + ": " + message;
        return false;
    }
    return true;
}

}  // namespace morvel_wall
