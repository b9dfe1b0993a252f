// Every field of a wall description: its type, unit, meaning and accepted
// range. The reader checks input against this table and --print-schema
// publishes it as a JSON Schema, so the two cannot disagree.
//
// The ranges hold any real cantilever wall with room for exploration: lengths
// up to 100 m, unit weights up to 100 kN/m³, cohesion and surcharge up to
// 10,000 kN/m², seismic coefficients up to 1, and friction angles for which
// every scanned trial slip plane stays at or below the vertical. Values that
// design practice seldom uses inside these ranges draw warnings instead
// (design_warnings.hpp). Forces are in kN and lengths in m (covers, pitches
// and the section width in mm, bar areas in mm²).
#ifndef MORVEL_WALL_INPUT_FIELDS_HPP
#define MORVEL_WALL_INPUT_FIELDS_HPP

#include <cstdint>
#include <string>
#include <vector>

#include "MorvelDLL.h"
#include "description/stability_input.hpp"

namespace morvel_wall {

enum class FieldKind {
    SchemaLink,  // "$schema": the schema an editor checks the file with; ignored
    Text,        // a string without control characters ("Title")
    UnitLabel,   // the force unit's label: only "kN" ("ForceUnit")
    Boolean,     // true or false, not a WallRecord field ("Slope")
    Real,        // a number within its range, rounded once to single precision
    Number,      // a number within its range, read as the nearest double: the
                 // members of "Stability", which only the host's checks use
    Flag,        // a WallRecord flag given as true or false
    BarNumber,   // a whole number naming a row of "BarTable", counted from 0
    BarAreas,    // "BarTable": a non-empty array of bar areas within the range
    Whole,       // a whole number within its range (16-bit fields)
    Object,      // an object of its own fields, listed by members ("Stability")
};

// The accepted values: from minimum to maximum, either end excluded when it
// is open. Every limit of a Real field is exact in single precision.
struct FieldRange {
    double minimum = 0;
    bool minimumOpen = false;
    double maximum = 0;
    bool maximumOpen = false;
};

struct InputField {
    const char* name;
    FieldKind kind;
    bool required;
    const char* unit;  // "" when dimensionless
    FieldRange range;  // Real, Whole, and each BarTable entry
    const char* meaning;
    float WallRecord::*real;     // Real fields of the WallRecord
    int16_t WallRecord::*whole;  // Flag and BarNumber fields
    // An optional Number that has a value when left out.
    bool hasDefault = false;
    double defaultValue = 0;
    // Object: its fields, in documented order.
    const std::vector<InputField>& (*members)() = nullptr;
    double StabilityInput::*number = nullptr;  // Number fields
    bool StabilityInput::*flag = nullptr;      // Boolean members of an object
    // An optional Number without a default: set true when it is given.
    bool StabilityInput::*given = nullptr;
    // For the calculation sheet: a few words naming the quantity and its
    // symbol in the formulas ("" when it has none).
    const char* label = "";
    const char* symbol = "";
};

// Rules that join two fields.
// FrictionAngle must stay below this in the ordinary case (SeismicCoefficient
// 0), where the steepest trial slip plane of both families is 45° + φ.
constexpr float kOrdinaryFrictionAngleLimit = 45.0f;

// Every field in the documented order: $schema, Title, ForceUnit, Slope, the
// WallRecord fields in record order, then BarTable, the shear spans,
// SectionWidth, Count and the Stability object.
const std::vector<InputField>& InputFields();

// The fields of the optional "Stability" object: the ground under the
// footing, the concrete, where the thrust acts, the limits of the stability
// checks and the concrete's allowable shear stress.
const std::vector<InputField>& StabilityFields();

// The WallRecord fields alone, in record order.
const std::vector<InputField>& WallFields();

// The field of that name, or nullptr.
const InputField* FindInputField(const std::string& name);

// The field at a path as messages name it: "WallHeight", or an object's
// member as "Stability.BaseFriction"; nullptr when there is none.
const InputField* FindFieldByPath(const std::string& path);

bool InRange(const FieldRange& range, double value);

// The kind in words, as the Python package and the web page name it ("real",
// "bar number", ...).
const char* FieldKindName(FieldKind kind);

// Whether the field's values (or each entry, for BarTable) have a range.
bool HasRange(FieldKind kind);

// The range in words, e.g. "greater than 0 and at most 100".
std::string RangeText(const FieldRange& range);

// A limit as written in messages and in the schema: whole numbers without a
// fraction or exponent ("100000"), others as the shortest decimal.
std::string LimitText(double limit);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_INPUT_FIELDS_HPP
