// The wall description a user gives morvel-wall, read from JSON and checked
// before anything reaches the library. The library validates nothing, so
// every field is checked here: its presence, its type, that it is a number
// within its documented range (input_fields.hpp), and the geometry that the
// fields describe together: heights that agree, a stem with thickness from
// base to top, a slope that is not vertical, sections with a positive
// effective depth. A left-out StemHeight is derived from the other heights.
#ifndef MORVEL_WALL_WALL_INPUT_HPP
#define MORVEL_WALL_WALL_INPUT_HPP

#include <cstdint>
#include <string>
#include <vector>

#include "MorvelDLL.h"
#include "description/input_fields.hpp"
#include "description/json_document.hpp"
#include "description/stability_input.hpp"

namespace morvel_wall {

struct WallInput {
    std::string title;             // optional "Title"
    // Optional, for the calculation sheet's title block: blank when absent.
    std::string project;           // "Project"
    std::string engineer;          // "Engineer"
    std::string checker;           // "Checker"
    std::string date;              // "Date", free text
    std::string forceUnit = "kN";  // optional "ForceUnit": a label, always "kN"
    WallRecord wall{};             // the host bytes stay zero
    bool slope = false;            // "Slope": the backfill rises in a slope
    std::vector<BarRow> barTable;  // "BarTable": the area of one bar per row
    ShearSpanRecord shearSpans{};  // "ToeShearSpan", "HeelShearSpan"
    int16_t sectionWidth = 0;      // "SectionWidth", mm
    bool countGiven = false;       // "Count" present
    int16_t count = 0;
    std::vector<std::string> notes;  // remarks on consistent but unusual input
    bool stemHeightDerived = false;  // "StemHeight" left out: wall_heights.hpp
    bool stabilityGiven = false;     // "Stability" present: the checks run
    StabilityInput stability;        // its members, defaults filled in
};

// Reads and checks a whole JSON text. source names it in messages (a file
// name). On failure returns false and sets error to a message that starts
// with source and names the field, the value it holds and what was expected,
// or for malformed JSON the line and column.
bool ReadWallInputText(const std::string& text, const std::string& source, WallInput& input,
                       std::string& error);

// The place of a text field of the description (Title, Project, Engineer,
// Checker, Date) in the input, by its name; any other name is the title's.
std::string& TextFieldOf(WallInput& input, const std::string& name);
const std::string& TextFieldOf(const WallInput& input, const std::string& name);

// The same for a document already parsed (a sweep's row, built from its
// columns): the same checks in the same order, and the same message without
// the source in front.
bool ReadWallInputDocument(const JsonValue& document, WallInput& input, std::string& error);

// The flag word the library expects for a yes/no input.
inline int32_t FlagWord(bool yes) { return yes ? -1 : 0; }

}  // namespace morvel_wall

#endif  // MORVEL_WALL_WALL_INPUT_HPP
