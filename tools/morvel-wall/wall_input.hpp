// The wall description a user gives morvel-wall, read from JSON and checked
// before anything reaches the library. The library validates nothing, so
// every field is checked here: its presence, its type, that it is a finite
// single-precision number, and the ranges the geometry and the sections need.
#ifndef MORVEL_WALL_WALL_INPUT_HPP
#define MORVEL_WALL_WALL_INPUT_HPP

#include "MorvelDLL.h"

#include <cstdint>
#include <string>
#include <vector>

namespace morvel_wall {

struct JsonValue;

struct WallInput {
    std::string title;             // optional "Title"
    std::string forceUnit = "kN";  // optional "ForceUnit": labels every force
    WallRecord wall{};             // the host bytes stay zero
    bool slope = false;            // "Slope": the backfill rises in a slope
    std::vector<BarRow> barTable;  // "BarTable": the area of one bar per row
    ShearSpanRecord shearSpans{};  // "ToeShearSpan", "HeelShearSpan"
    int16_t sectionWidth = 0;      // "SectionWidth", mm
    bool countGiven = false;       // "Count" present
    int16_t count = 0;
    std::vector<std::string> notes;  // remarks on consistent but unusual input
};

// How a WallRecord field is given and what it must satisfy.
enum class FieldRule {
    Any,                // any finite number
    Positive,           // > 0
    NonNegative,        // >= 0
    FrictionAngle,      // strictly between 0 and 90 degrees
    PositiveWithSlope,  // > 0 when "Slope" is true, any finite number otherwise
    BarNumber,          // a whole number naming a row of "BarTable"
    Flag,               // true or false
};

struct WallField {
    const char* name;
    const char* unit;  // "" when dimensionless; "F" stands for the force unit
    FieldRule rule;
    float WallRecord::*real;     // set for number fields
    int16_t WallRecord::*whole;  // set for bar numbers and flags
};

// Every WallRecord field a description must hold, in the library's record order.
const std::vector<WallField>& WallFields();

// A unit for display: "F" becomes the force unit ("kN/m^2" -> "kN/m²" style).
std::string UnitText(const char* unit, const std::string& forceUnit);

// Reads and checks a whole JSON text. source names it in messages (a file
// name). On failure returns false and sets error to a message that names the
// field and the value it holds, or for malformed JSON the line and column.
bool ReadWallInputText(const std::string& text, const std::string& source, WallInput& input,
                       std::string& error);

// The flag word the library expects for a yes/no input.
inline int32_t FlagWord(bool yes) { return yes ? -1 : 0; }

}  // namespace morvel_wall

#endif  // MORVEL_WALL_WALL_INPUT_HPP
