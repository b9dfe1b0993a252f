// A sweep's rows read from their cells (numbers in binary, no description
// text) against the same rows read from their text, as a single wall is:
// every figure bit for bit and every message, verdict, warning and note the
// same, over the varied walls as the Python sweep hands them over, the
// examples taken apart into columns, and a table of rows the reader refuses
// (or nearly refuses) for every kind of reason.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "description/json_document.hpp"
#include "description/wall_description_text.hpp"
#include "sweep/row_document.hpp"
#include "sweep/sweep_rows.hpp"
#include "varied_wall_descriptions.hpp"

namespace {

using morvel_wall::DescriptionMember;
using morvel_wall::JsonValue;
using morvel_wall::RowReading;
using morvel_wall::SweepColumn;
using morvel_wall::SweepMessages;
using morvel_wall::SweepPlan;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Turns a parsed value back into JSON text, the form in which a plan's base members and fallbacks
// hold their values.
std::string Json(const JsonValue& v) {
    std::string out;
    morvel_wall::AppendJsonValue(out, v);
    return out;
}

// Uses EXPECT_TRUE because gtest's ASSERT macros need a void function. After a failed parse the
// test is marked as failed but goes on with whatever root holds.
JsonValue ParseFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    JsonValue root;
    std::string error;
    EXPECT_TRUE(morvel_wall::ParseJsonDocument(text.str(), root, error)) << path << ": " << error;
    return root;
}

// What one reading of a plan produced. The figures are kept as bit patterns because a comparison
// of floats would take 0 and -0 as equal and a NaN as different from itself.
struct Outcome {
    std::vector<uint32_t> bits;
    SweepMessages messages;
};

// Runs all rows of the plan in one call with the given reading. The figures lie row after row,
// kSweepValueCount to a row, so the buffer must hold rows times that count.
Outcome Sweep(const SweepPlan& plan, RowReading reading) {
    Outcome o;
    std::vector<float> values(plan.rows * morvel_wall::kSweepValueCount);
    morvel_wall::SweepRows(plan, 0, plan.rows, values.data(), o.messages, reading);
    o.bits.resize(values.size());
    // Copies the bits unchanged; assigning a float to an integer would convert its value instead.
    std::memcpy(o.bits.data(), values.data(), values.size() * sizeof(float));
    return o;
}

void ExpectSameMessages(const std::vector<morvel_wall::RowMessage>& cells,
                        const std::vector<morvel_wall::RowMessage>& text, const char* what) {
    // Unequal lengths end this helper only, before the loop could index past the shorter list; the
    // caller still compares its other lists.
    ASSERT_EQ(cells.size(), text.size()) << what;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        EXPECT_EQ(cells[k].row, text[k].row) << what;
        EXPECT_EQ(cells[k].text, text[k].text) << what << " of row " << text[k].row;
    }
}

// Both readings of every row give the same outcome; returns the cells'
// outcome.
Outcome ExpectSameSweep(const SweepPlan& plan) {
    const Outcome cells = Sweep(plan, RowReading::FromCells);
    const Outcome text = Sweep(plan, RowReading::FromText);
    for (std::size_t k = 0; k < cells.bits.size(); ++k) {
        // Position k belongs to row k / kSweepValueCount and to figure k % kSweepValueCount, which
        // is how a failure names its place.
        EXPECT_EQ(cells.bits[k], text.bits[k])
            << "row " << k / morvel_wall::kSweepValueCount << ", "
            << morvel_wall::kSweepValueNames[k % morvel_wall::kSweepValueCount];
    }
    ExpectSameMessages(cells.messages.errors, text.messages.errors, "errors");
    ExpectSameMessages(cells.messages.warnings, text.messages.warnings, "warnings");
    ExpectSameMessages(cells.messages.notes, text.messages.notes, "notes");
    const auto& a = cells.messages.verdicts;
    const auto& b = text.messages.verdicts;
    EXPECT_EQ(a.size(), b.size());
    // The size check above does not stop the function, since it returns a value and cannot use
    // ASSERT_EQ. The loop therefore ends at the shorter list.
    for (std::size_t k = 0; k < std::min(a.size(), b.size()); ++k) {
        SCOPED_TRACE(b[k].row);
        EXPECT_EQ(a[k].row, b[k].row);
        EXPECT_EQ(a[k].overturning, b[k].overturning);
        EXPECT_EQ(a[k].sliding, b[k].sliding);
        EXPECT_EQ(a[k].bearing, b[k].bearing);
        EXPECT_EQ(a[k].overall, b[k].overall);
        EXPECT_EQ(a[k].ordinary, b[k].ordinary);
        EXPECT_EQ(a[k].seismic, b[k].seismic);
        EXPECT_EQ(a[k].ordinaryMembers, b[k].ordinaryMembers);
        EXPECT_EQ(a[k].seismicMembers, b[k].seismicMembers);
    }
    return cells;
}

// Rows the document serves (the others are read from their text).
std::size_t RowsFromCells(const SweepPlan& plan) {
    // One document is refilled for row after row. Fill returns null for a row it does not serve,
    // so the sum counts the rows read from cells.
    morvel_wall::RowDocument document(plan);
    std::size_t served = 0;
    for (std::size_t row = 0; row < plan.rows; ++row) served += document.Fill(row) != nullptr;
    return served;
}

TEST(RowReading, VariedWallsFromCellsAsFromText) {
    const auto table = morvel_test::VariedWallColumns(MORVEL_VARIED_WALLS);
    ASSERT_EQ(table->plan.rows, 300u);
    // Numbers in every column kind: booleans, integers, doubles, text.
    ASSERT_FALSE(table->reals.empty() || table->wholes.empty() || table->booleans.empty());
    // Checked before the comparison: rows that fell back to their text would make both sweeps take
    // the same path, and their agreement would prove nothing.
    EXPECT_EQ(RowsFromCells(table->plan), table->plan.rows);
    const Outcome outcome = ExpectSameSweep(table->plan);
    EXPECT_TRUE(outcome.messages.errors.empty());
    EXPECT_EQ(outcome.messages.verdicts.size(), table->plan.rows);
}

// Each example with its numbers and booleans as one-row columns (whole
// numbers as integers, the others as doubles), the rest as its base.
TEST(RowReading, ExamplesTakenApartIntoColumns) {
    for (const char* name : {"cantilever-wall.json", "cantilever-wall-seismic.json"}) {
        SCOPED_TRACE(name);
        const JsonValue root = ParseFile(std::string(MORVEL_WALL_EXAMPLES "/") + name);
        // The three arrays are sized once and indexed by member, so the addresses stored in the
        // columns stay valid while the plan is in use. Elements of the other kinds are simply left
        // at zero. Flags are bytes because a vector<bool> has no addressable elements.
        std::vector<double> reals(root.members.size());
        std::vector<int64_t> wholes(root.members.size());
        std::vector<uint8_t> flags(root.members.size());
        SweepPlan plan;
        plan.rows = 1;
        for (std::size_t k = 0; k < root.members.size(); ++k) {
            const auto& [member, value] = root.members[k];
            SweepColumn c;
            c.name = member;
            if (value.kind == JsonValue::Kind::Boolean) {
                c.kind = SweepColumn::Kind::Boolean;
                flags[k] = value.boolean ? 1 : 0;
                c.boolean = &flags[k];
            } else if (value.kind == JsonValue::Kind::Number && value.integer) {
                c.kind = SweepColumn::Kind::Whole;
                // The parsed number still has its source text; converting that directly avoids a
                // detour through double, which cannot hold every 64-bit integer.
                wholes[k] = std::stoll(value.text);
                c.whole = &wholes[k];
            } else if (value.kind == JsonValue::Kind::Number) {
                c.kind = SweepColumn::Kind::Real;
                reals[k] = std::stod(value.text);
                c.real = &reals[k];
            } else {
                // Strings, arrays and objects stay in the base as JSON text. The continue skips
                // the push below, so each member ends up either in the base or in a column, not in
                // both.
                plan.base.push_back({member, Json(value)});
                continue;
            }
            plan.columns.push_back(c);
        }
        // Guards against an example that yields hardly any columns, for which the comparison would
        // say little.
        ASSERT_GT(plan.columns.size(), 20u);
        EXPECT_EQ(RowsFromCells(plan), 1u);
        EXPECT_TRUE(ExpectSameSweep(plan).messages.errors.empty());
    }
}

// One cell of a row: a column of one value of its kind.
struct Cell {
    // The kind decides which of the value members counts: real, whole or json. A boolean has no
    // member of its own and travels in whole as 0 or 1.
    const char* name;
    SweepColumn::Kind kind;
    double real = 0;
    int64_t whole = 0;
    std::string json;
};

Cell Real(const char* name, double x) { return {name, SweepColumn::Kind::Real, x, 0, ""}; }
Cell Whole(const char* name, int64_t x) { return {name, SweepColumn::Kind::Whole, 0, x, ""}; }
Cell Flag(const char* name, bool x) { return {name, SweepColumn::Kind::Boolean, 0, x ? 1 : 0, ""}; }
// Takes JSON text, not a plain string, so a title must bring its own quotes.
Cell Text(const char* name, std::string json) {
    return {name, SweepColumn::Kind::Json, 0, 0, std::move(json)};
}

// Each case lays its cells over the example wall as a one-row plan. It then checks three things:
// which path read the row, that both readings agree, and whether the row was refused.
TEST(RowReading, RefusedRowsSayWhatTheTextSays) {
    struct Case {
        const char* what;
        std::vector<Cell> cells;
        // True when the row must give exactly one error message, false when it must give none.
        bool refused;
        bool fromCells;  // false: the row is read from its text
    };
    // Forty arrays inside one another: well-formed JSON, but nested deeper than the reader
    // accepts.
    const std::string deep = std::string(40, '[') + std::string(40, ']');
    // Several numbers sit at the edge of single precision. Near 10000 floats are 2^-10, about
    // 0.00098, apart: 10000.0004 rounds down onto the limit and is accepted, while 10000.001
    // rounds to about 10000.00098 and is refused. Between 4 and 8 the spacing is 2^-21, so 6 +
    // 2^-22 lies exactly halfway. 3.4028235677973366e38 is the largest float plus half a step,
    // where rounding goes to infinity. The width 40000 is above 32767, the largest signed 16-bit
    // integer.
    const Case cases[] = {
        {"NaN", {Real("FrictionAngle", kNaN)}, true, true},
        {"infinity", {Real("FrictionAngle", kInfinity)}, true, true},
        {"minus infinity", {Real("Cohesion", -kInfinity)}, true, true},
        {"an open end of the range", {Real("FrictionAngle", 0.0)}, true, true},
        {"minus zero, read as the integer 0", {Real("FrictionAngle", -0.0)}, true, true},
        {"minus zero where 0 is allowed", {Real("Surcharge", -0.0)}, false, true},
        {"the limit of the ordinary case", {Real("FrictionAngle", 45.0)}, true, true},
        {"a subnormal double, 0 in single precision", {Real("FrictionAngle", 5e-324)}, true, true},
        {"beyond the float range", {Real("Cohesion", 1e300)}, true, true},
        {"just beyond the float range", {Real("Cohesion", 3.4028235677973366e38)}, true, true},
        {"below its range", {Real("Cohesion", -1.0)}, true, true},
        {"rounds onto the limit", {Real("Surcharge", 10000.0004)}, false, true},
        {"rounds beyond the limit", {Real("Cohesion", 10000.001)}, true, true},
        // 1 + 2^-24 lies halfway between two floats: its decimal decides.
        {"halfway between floats", {Real("WallHeight", 1.0 + 0x1p-24)}, true, true},
        {"halfway, within the heights' tolerance",
         {Real("WallHeight", 6.0 + 0x1p-22)},
         false,
         true},
        {"heights that disagree", {Real("StemHeight", 5.0)}, true, true},
        {"a stem height that is no number", {Real("StemHeight", kNaN)}, true, true},
        {"a fractional width", {Real("SectionWidth", 1000.5)}, true, true},
        {"a width written as a double", {Real("SectionWidth", 1e3)}, false, true},
        {"a width beyond 16 bits", {Whole("SectionWidth", 40000)}, true, true},
        {"a width beyond double's integers", {Whole("SectionWidth", int64_t{1} << 60)}, true, true},
        {"a negative width", {Whole("SectionWidth", -1)}, true, true},
        {"a bar number before the table", {Whole("StemBarNo", -1)}, true, true},
        {"a bar number beyond the table", {Whole("StemBarNo", 99)}, true, true},
        {"a bar number as a double", {Real("ToeBarNo", 2.0)}, false, true},
        {"a number for a boolean", {Real("Slope", 1.0)}, true, true},
        {"an integer for a flag", {Whole("SurchargeOn", 1)}, true, true},
        {"a boolean for a number", {Flag("WallHeight", true)}, true, true},
        {"a slope that is vertical in single precision",
         {Flag("Slope", true), Real("SlopeHeight", 2.0), Real("SlopeGradient", 1e-30)},
         true,
         true},
        {"a slope without a height", {Flag("Slope", true), Real("SlopeHeight", 0.0)}, true, true},
        {"a cover thicker than the stem", {Real("StemCover", 5000.0)}, true, true},
        {"a stem without a top", {Real("BackBatter", 9.0)}, true, true},
        {"an unknown column", {Real("Colour", 1.0)}, true, true},
        {"a title", {Text("Title", "\"plain\"")}, false, true},
        {"a title with an escape", {Text("Title", "\"tab\\there\"")}, true, true},
        {"a title that is a number", {Text("Title", "42")}, true, true},
        {"a title in UTF-8", {Text("Title", "\"Stützwand\"")}, false, true},
        {"a bar table too short for the bar numbers", {Text("BarTable", "[100, 200]")}, true, true},
        {"an empty bar table", {Text("BarTable", "[]")}, true, true},
        {"a bar area beyond double", {Text("BarTable", "[1e999]")}, true, false},
        {"a bar table nested too deeply", {Text("BarTable", deep)}, true, false},
        {"a cell that is not one value", {Text("Count", "5, \"Colour\": 1")}, true, false},
        {"a count", {Text("Count", "90")}, false, true},
        {"no count, and none in the base", {Text("Count", "")}, false, false},
        {"stability out of range", {Text("Stability", "{\"BaseFriction\": 2}")}, true, true},
        {"stability with an unknown member", {Text("Stability", "{\"Foo\": 1}")}, true, true},
        {"stability half written",
         {Text(
             "Stability",
             "{\"BaseFriction\": 0.6, \"AllowableBearing\": 300, \"ConcreteAllowableStress\": 8}")},
         true,
         true},
        {"stability in full",
         {Text(
              "Stability",
              "{\"BaseFriction\": 0.55, \"AllowableBearing\": 250, \"AllowableShearStress\": 0.35, "
              "\"ConcreteAllowableStress\": 8, \"SteelAllowableStress\": 180}"),
          Real("SeismicCoefficient", 0.15)},
         false,
         true},
        {"a backfill that stands by its cohesion", {Real("Cohesion", 300.0)}, true, true},
    };
    // The example's members as name and JSON text, parsed once and shared by all cases; each case
    // copies what it does not replace.
    std::vector<DescriptionMember> example;
    for (const auto& [name, value] : ParseFile(MORVEL_WALL_EXAMPLE).members) {
        example.push_back({name, Json(value)});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<double> reals;
        std::vector<int64_t> wholes;
        std::vector<uint8_t> flags;
        // The columns below keep pointers into these vectors, so they must not reallocate while
        // being filled. The vertical slope case shows it: SlopeHeight's address is taken before
        // SlopeGradient is appended to the same vector. No kind can have more values than the case
        // has cells, so this capacity is enough.
        reals.reserve(c.cells.size());
        wholes.reserve(c.cells.size());
        flags.reserve(c.cells.size());
        SweepPlan plan;
        plan.rows = 1;
        for (const Cell& cell : c.cells) {
            SweepColumn column;
            column.name = cell.name;
            column.kind = cell.kind;
            switch (cell.kind) {
                case SweepColumn::Kind::Real:
                    // emplace_back returns a reference to the new element, whose address serves as
                    // a column of one row.
                    column.real = &reals.emplace_back(cell.real);
                    break;
                case SweepColumn::Kind::Whole:
                    column.whole = &wholes.emplace_back(cell.whole);
                    break;
                case SweepColumn::Kind::Boolean:
                    column.boolean = &flags.emplace_back(cell.whole != 0 ? 1 : 0);
                    break;
                case SweepColumn::Kind::Json:
                    // A JSON column holds its cells itself as a list of texts, one per row, so it
                    // needs no storage outside the plan.
                    column.json = {cell.json};
                    break;
            }
            plan.columns.push_back(column);
        }
        // Sorts the example's members around the case's columns. One that a column names becomes
        // that column's fallback; the others go to the base. Without this a replaced member would
        // stand in the plan twice, once as base and once as column.
        for (const DescriptionMember& m : example) {
            bool replaced = false;
            for (SweepColumn& column : plan.columns) {
                if (column.name == m.name) {
                    column.fallback = m.json;
                    replaced = true;
                }
            }
            // A column the example does not know, such as Colour, matches nothing here: it gets no
            // fallback, and the base stays whole.
            if (!replaced) plan.base.push_back(m);
        }
        // The path is checked on its own because the comparison below passes whichever way the row
        // was read. With one row the count is 1 or 0.
        EXPECT_EQ(RowsFromCells(plan), c.fromCells ? 1u : 0u);
        const Outcome outcome = ExpectSameSweep(plan);
        // The message is printed on failure to show why a row was refused; the test for empty
        // keeps errors[0] from being read when there is none.
        EXPECT_EQ(outcome.messages.errors.size(), c.refused ? 1u : 0u)
            << (outcome.messages.errors.empty() ? "" : outcome.messages.errors[0].text);
    }
}

}  // namespace
