#include "description/json_number.hpp"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>

#include "description/decimal_number.hpp"
#include "description/decimal_text.hpp"

namespace morvel_wall {
namespace {

// Whole cells up to 2^53 are held as doubles exactly; larger ones keep their
// text (rare: no field accepts them).
constexpr int64_t kExactInDouble = int64_t{1} << 53;

void SetString(JsonValue& value, const char* text) {
    value.kind = JsonValue::Kind::String;
    value.source = JsonValue::Source::Text;
    value.text = text;
}

void SetBinary(JsonValue& value, JsonValue::Source source, double x, bool integer) {
    value.kind = JsonValue::Kind::Number;
    value.source = source;
    value.binary = x;
    value.integer = integer;
    value.text.clear();
}

}  // namespace

void SetDoubleCell(JsonValue& value, double x) {
    if (std::isnan(x)) return SetString(value, "NaN");
    if (std::isinf(x)) return SetString(value, x > 0 ? "Infinity" : "-Infinity");
    // x + 0.0 turns -0 into +0 and leaves every other value as it is.
    SetBinary(value, JsonValue::Source::Double, x + 0.0, false);
}

void SetWholeCell(JsonValue& value, int64_t x) {
    if (x >= -kExactInDouble && x <= kExactInDouble) {
        return SetBinary(value, JsonValue::Source::Whole, static_cast<double>(x), true);
    }
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, x);
    value.kind = JsonValue::Kind::Number;
    value.source = JsonValue::Source::Text;
    value.integer = true;
    value.text.assign(buffer, result.ptr);
}

std::string NumberText(const JsonValue& number) {
    char buffer[32];
    switch (number.source) {
        case JsonValue::Source::Text:
            return number.text;
        case JsonValue::Source::Double: {
            // The shortest text that reads back as the double, as
            // AppendJsonNumber writes it.
            return ShortestDecimal(number.binary);
        }
        case JsonValue::Source::Whole: {
            const auto result =
                std::to_chars(buffer, buffer + sizeof buffer, static_cast<int64_t>(number.binary));
            return std::string(buffer, result.ptr);
        }
    }
    return number.text;
}

bool NumberToFloat(const JsonValue& number, float& out) {
    if (number.source == JsonValue::Source::Text) return DecimalToFloat(number.text, out);
    // The shortest decimal of x lies within half a unit in the last place of
    // x (it reads back as x), while every point halfway between two floats
    // is itself a double: unless x is such a point, the decimal and x lie on
    // the same side of each, and both round to the same float. At a halfway
    // point, and beyond the float range (where the conversion would not be
    // defined), the decimal decides, as it does for text.
    const double x = number.binary;
    if (std::fabs(x) < static_cast<double>(FLT_MAX)) {
        const float nearest = static_cast<float>(x);
        const double widened = static_cast<double>(nearest);
        if (widened == x) {
            out = nearest;
            return true;
        }
        const float other =
            std::nextafter(nearest, x > widened ? std::numeric_limits<float>::infinity()
                                                : -std::numeric_limits<float>::infinity());
        // Two neighbouring floats, their sum and its half: exact in double.
        const double halfway = (widened + static_cast<double>(other)) / 2.0;
        if (x != halfway) {
            out = nearest;
            return true;
        }
    }
    return DecimalToFloat(NumberText(number), out);
}

bool NumberToDouble(const JsonValue& number, double& out) {
    if (number.source == JsonValue::Source::Text) return DecimalToDouble(number.text, out);
    // The shortest decimal reads back as the double itself; whole cells are
    // exact.
    out = number.binary;
    return true;
}

}  // namespace morvel_wall
