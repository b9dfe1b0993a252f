/*
 * Turns a finished sizing result into two outputs: a text sheet of aligned columns and a JSON
 * object. Neither analyses the wall again: verdicts, governing checks, trial count and objective
 * value are printed as the result holds them. Each function builds one string from top to bottom,
 * so the order of the appends is the order of the output. The helpers supply units, the phrase for
 * what holds a dimension, and JSON members with their separators, where the caller must know which
 * member comes last.
 */
#include "reports/sizing_report.hpp"

#include "description/input_fields.hpp"
#include "description/wall_description_text.hpp"
#include "reports/float_text.hpp"
#include "reports/text_columns.hpp"

namespace morvel_wall {
namespace {

const char* Unit(SizingDimension d) { return IsPitch(d) ? "mm" : "m"; }

// The parameter stays a float so that its shortest decimal is the one the user wrote: 0.35 held as
// a float and widened to double would need 0.3499999940395355 to read back.
std::string Value(float value, SizingDimension d) {
    return ShortestText(value) + " " + Unit(d);
}

std::string Grid(const SizedDimension& d) {
    return LimitText(d.from) + " to " + LimitText(d.to) + " by " + LimitText(d.step) + " " +
           Unit(d.dimension);
}

// The separator depends on what has been written so far, not on the index: "a", "b" gives "a; b",
// an empty list gives an empty string, and empty items at the front leave no separator.
std::string Joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) out += (out.empty() ? "" : "; ") + item;
    return out;
}

// What holds a dimension where it is.
std::string Governing(const SizedDimension& d) {
    const bool pitch = IsPitch(d.dimension);
    // Tested first because the neighbour's fields describe a wall one step further on, and at the
    // bound the JSON gives that neighbour as null. A pitch is stepped upwards, so its bound is the
    // upper one.
    if (d.atBound) return pitch ? "its upper bound" : "its lower bound";
    const std::string at = Value(d.neighbour, d.dimension) + ": ";
    // An invalid neighbour is reported by its reason, before the list of failing checks is looked
    // at; otherwise an empty list would read as a wall that passes.
    if (!d.neighbourInvalid.empty()) return at + "no valid wall (" + d.neighbourInvalid + ")";
    if (d.governing.empty()) return at + "passes too (the search kept the other dimensions)";
    return at + Joined(d.governing) + (d.governing.size() > 1 ? " fail" : " fails");
}

// A check's figure as an engineer writes it: four significant digits.
std::string Figure(bool has, double value) { return has ? Fit(value, 3, 10) : "-"; }

// The comma follows the member, so the last member of an object must pass false: a comma before
// the closing brace is not valid JSON.
void AppendString(std::string& out, const char* name, const std::string& value, bool comma = true) {
    AppendJsonString(out, name);
    out += ": ";
    AppendJsonString(out, value);
    if (comma) out += ", ";
}

void AppendNumber(std::string& out, const char* name, double value, bool comma = true) {
    AppendJsonString(out, name);
    out += ": ";
    AppendJsonNumber(out, value);
    if (comma) out += ", ";
}

// Writes no comma after the array, unlike the two helpers above, so the caller adds the separator.
// An empty list gives [].
void AppendStrings(std::string& out, const char* name, const std::vector<std::string>& items) {
    AppendJsonString(out, name);
    out += ": [";
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (k > 0) out += ", ";
        AppendJsonString(out, items[k]);
    }
    out += "]";
}

}  // namespace

const char* SizingObjectiveWords(SizingObjective objective) {
    return objective == SizingObjective::FootingWidth
               ? "the least footing width B = toe + stem base + heel (m)"
               : "the least concrete area of the section, stem and footing (m² per metre)";
}

std::string SizingTextReport(const SizingResult& r, const std::string& source) {
    std::string out = "Sizing of " + source;
    if (!r.input.title.empty()) out += ": " + r.input.title;
    out += "\nObjective: " + std::string(SizingObjectiveWords(r.objective)) + "\n";
    out += "Result: ";
    out += r.passes ? "passes every check in every case"
                    : "FAILS: no wall on the grid passes; the best found fails " +
                          Joined(r.failing);
    out += "\n";
    out += std::string(r.objective == SizingObjective::FootingWidth ? "Footing width B" : "Concrete area") +
           ": " + FixedText(r.objectiveValue, 3) +
           (r.objective == SizingObjective::FootingWidth ? " m" : " m²/m") + " (" +
           std::to_string(r.trials) + " walls analysed)\n\n";
    // The widths 19, 10 and 24 are repeated in the loop below; change both together or the columns
    // no longer line up with their heads.
    out += Pad("Dimension", 19) + Pad("Sized", 10) + Pad("Grid", 24) +
           "Holding it: one step smaller (a pitch: larger)\n";
    for (const SizedDimension& d : r.dimensions) {
        out += Pad(SizingDimensionName(d.dimension), 19) + Pad(Value(d.value, d.dimension), 10) +
               Pad(Grid(d), 24) + Governing(d) + "\n";
    }
    out += "\nChecks of the sized wall\n";
    out += Pad("Case", 10) + Pad("Check", 40) + Right("Value", 10) + Right("Limit", 10) +
           "  Verdict\n";
    // One flag covers both figures: a check without a value shows "-" for its limit too, and its
    // verdict is still printed.
    for (const CheckVerdict& c : r.checks) {
        out += Pad(c.caseKey, 10) + Pad(c.name, 40) + Right(Figure(c.hasValue, c.value), 10) +
               Right(Figure(c.hasValue, c.limit), 10) + "  " + VerdictText(c.verdict) + "\n";
    }
    return out;
}

std::string SizingJson(const SizingResult& r) {
    std::string out = "{";
    AppendJsonString(out, "passes");
    out += ": ";
    AppendJsonBoolean(out, r.passes);
    out += ", \"objective\": {";
    AppendString(out, "name", SizingObjectiveName(r.objective));
    AppendNumber(out, "value", r.objectiveValue);
    AppendString(out, "unit", r.objective == SizingObjective::FootingWidth ? "m" : "m²/m", false);
    out += "}, \"dimensions\": [";
    for (std::size_t k = 0; k < r.dimensions.size(); ++k) {
        const SizedDimension& d = r.dimensions[k];
        out += k > 0 ? ", {" : "{";
        AppendString(out, "name", SizingDimensionName(d.dimension));
        AppendString(out, "unit", Unit(d.dimension));
        AppendNumber(out, "from", d.from);
        AppendNumber(out, "to", d.to);
        AppendNumber(out, "step", d.step);
        // The floats go through their shortest decimal, so that they read
        // back as the floats the description holds.
        out += "\"value\": " + ShortestText(d.value) + ", \"atBound\": ";
        AppendJsonBoolean(out, d.atBound);
        out += ", \"neighbour\": ";
        // The key is kept and set to null at the bound, so that every dimension has the same
        // members for a reader to look up.
        if (d.atBound) out += "null";
        else out += ShortestText(d.neighbour);
        out += ", ";
        AppendStrings(out, "governing", d.governing);
        out += ", ";
        AppendString(out, "neighbourInvalid", d.neighbourInvalid, false);
        out += "}";
    }
    out += "], \"checks\": [";
    for (std::size_t k = 0; k < r.checks.size(); ++k) {
        const CheckVerdict& c = r.checks[k];
        out += k > 0 ? ", {" : "{";
        AppendString(out, "case", c.caseKey);
        AppendString(out, "check", c.name);
        AppendString(out, "verdict", VerdictKey(c.verdict));
        out += "\"value\": ";
        // The value and the limit are null together when the check has no value, matching the two
        // dashes of the text sheet.
        if (c.hasValue) AppendJsonNumber(out, c.value);
        else out += "null";
        out += ", \"limit\": ";
        if (c.hasValue) AppendJsonNumber(out, c.limit);
        else out += "null";
        out += "}";
    }
    out += "], ";
    AppendStrings(out, "failing", r.failing);
    out += ", \"trials\": ";
    AppendJsonInteger(out, r.trials);
    out += ", ";
    AppendString(out, "description", r.description, false);
    out += "}";
    return out;
}

}  // namespace morvel_wall
