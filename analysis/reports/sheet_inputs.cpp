/*
 * Turns the wall input into blocks for the paginated sheet: a title, up to two tables from the
 * field table, and a stability table or a paragraph in its place. For each field, Value or
 * StabilityValue makes the cell's markup, and AddRow wraps it in a table row and records its
 * height, which the pagination relies on. Value's empty string means that the field gets no row.
 */
#include "reports/sheet_inputs.hpp"

#include <string>
#include <vector>

#include "reports/float_text.hpp"
#include "reports/xml_text.hpp"

namespace morvel_wall {
namespace {

// The widths add up to 182 mm, the table width in the sheet's style. RowHeight measures with the
// same columns, so a change here moves both the print and the measured heights.
const std::vector<SheetColumn> kInputColumns = {
    {"Quantity", 100}, {"Symbol", 18}, {"Value", 46}, {"Unit", 18}};

std::string Unit(const char* unit) {
    const std::string u = unit;
    return u == "degrees" ? std::string("°") : EscapedXmlText(u);
}

std::string YesNo(bool yes) { return yes ? "yes" : "no"; }

std::string Figure(double v) { return SheetFigure(v); }

// The value of a field as the analysis read it; empty when the sheet shows
// no row for it (the schema link, a blank text field).
std::string Value(const InputField& f, const WallInput& in, const WallAnalysis& a) {
    // Held as a string so that the comparisons below compare characters, not pointers.
    const std::string name = f.name;
    switch (f.kind) {
        case FieldKind::SchemaLink:
            return std::string();
        case FieldKind::Text:
            return EscapedXmlText(TextFieldOf(in, name));
        case FieldKind::UnitLabel:
            return EscapedXmlText(in.forceUnit);
        case FieldKind::Boolean:
            // The field's name is not consulted: a second Boolean field would need its own lookup
            // here.
            return YesNo(in.slope);
        case FieldKind::Flag:
            return YesNo(in.wall.*f.whole != 0);
        case FieldKind::BarNumber: {
            // The row counts from 0. A number outside the bar table is still printed, but without
            // an area; the sign is tested before the cast to an unsigned index.
            const int row = in.wall.*f.whole;
            const bool known = row >= 0 && static_cast<std::size_t>(row) < in.barTable.size();
            return "row " + std::to_string(row) +
                   (known ? " (" +
                                Figure(static_cast<double>(
                                    in.barTable[static_cast<std::size_t>(row)].BarArea)) +
                                " mm² a bar)"
                          : std::string());
        }
        case FieldKind::Real: {
            // A null real pointer marks a shear span, which is kept outside the wall record and
            // picked by name.
            if (f.real != nullptr) {
                const std::string v = Figure(static_cast<double>(in.wall.*f.real));
                return name == "StemHeight" && in.stemHeightDerived ? v + " (derived)" : v;
            }
            return Figure(static_cast<double>(name == "ToeShearSpan"
                                                  ? in.shearSpans.ToeShearSpan
                                                  : in.shearSpans.HeelShearSpan));
        }
        case FieldKind::Whole:
            if (name == "SectionWidth") return std::to_string(in.sectionWidth);
            // The count comes from the analysis, not the input, so the sheet shows the figure used
            // even when none was given.
            return std::to_string(a.count) + (in.countGiven ? "" : " (the wider trial range)");
        // An empty bar table gives an empty string, and so no row.
        case FieldKind::BarAreas: {
            std::string rows;
            for (std::size_t k = 0; k < in.barTable.size(); ++k) {
                rows += (k == 0 ? "" : ", ") + std::to_string(k) + ": " +
                        Figure(static_cast<double>(in.barTable[k].BarArea));
            }
            return rows;
        }
        case FieldKind::Number:
        case FieldKind::Object:
            return std::string();
    }
    return std::string();
}

// The order of the tests matters: a flag is answered first, then an optional figure that was not
// given, and only then is number read.
std::string StabilityValue(const InputField& f, const StabilityInput& s) {
    if (f.flag != nullptr) return YesNo(s.*f.flag);
    if (f.given != nullptr && !(s.*f.given)) return "not given";
    return Figure(s.*f.number);
}

// The value goes into the cell as it is, so callers must pass escaped markup; label and symbol are
// escaped here.
void AddRow(SheetBlock& block, const InputField& f, const std::string& value) {
    const std::vector<std::string> cells = {EscapedXmlText(f.label), EscapedXmlText(f.symbol), value,
                                            Unit(f.unit)};
    // Figures stand right in their column, words (a title, a name) left.
    const bool words = f.kind == FieldKind::Text || f.kind == FieldKind::UnitLabel;
    std::string row = "<tr>";
    for (std::size_t k = 0; k < cells.size(); ++k) {
        row += (k == 2 && !words ? "<td class=\"n\">" : "<td>") + cells[k] + "</td>";
    }
    // The three vectors run in parallel, one entry per row, because the pagination indexes them
    // together. False lets a page break fall before this row.
    block.rows.push_back(row + "</tr>");
    block.rowHeights.push_back(RowHeight(cells, kInputColumns));
    block.rowJoined.push_back(false);
}

// The heading is written into the page unescaped, so it must already be valid markup.
SheetBlock Table(const std::string& heading) {
    SheetBlock block;
    block.heading = heading;
    block.table = true;
    block.columns = kInputColumns;
    return block;
}

}  // namespace

std::vector<SheetBlock> SheetInputs(const WallInput& in, const WallAnalysis& a) {
    std::vector<SheetBlock> blocks;
    SheetBlock title;
    title.heading = "Inputs";
    title.level = 2;
    // Keeps the title on the same page as the start of the block after it.
    title.keepWithNext = true;
    blocks.push_back(title);

    SheetBlock description = Table("The wall description");
    SheetBlock wall = Table("Wall, backfill and reinforcement (lengths in m, covers and spacings in mm)");
    bool inWall = false;
    for (const InputField& f : InputFields()) {
        if (f.kind == FieldKind::Object) continue;
        const std::string value = Value(f, in, a);
        if (value.empty()) continue;
        // From Slope on, each row goes to the second table, Slope's own included. The split
        // therefore depends on the order of the field table.
        if (std::string(f.name) == "Slope") inWall = true;
        AddRow(inWall ? wall : description, f, value);
    }
    // Skipped when no field before Slope has a value, which avoids a heading over an empty table.
    if (!description.rows.empty()) blocks.push_back(description);
    blocks.push_back(wall);

    SheetBlock stability = Table("Stability and members (defaults filled in)");
    if (in.stabilityGiven) {
        for (const InputField& f : StabilityFields()) AddRow(stability, f, StabilityValue(f, in.stability));
    } else {
        const std::string text =
            "<p>No Stability object: the wall is not checked for sliding, overturning and "
            "bearing, nor its members.</p>";
        // Turns the block into a plain paragraph under the same heading; left as a table, it would
        // get column heads and their height.
        stability.table = false;
        stability.columns.clear();
        stability.rows.push_back(text);
        stability.rowHeights.push_back(ParagraphHeight(text));
        stability.rowJoined.push_back(false);
    }
    blocks.push_back(stability);
    return blocks;
}

}  // namespace morvel_wall
