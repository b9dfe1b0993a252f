/*
 * Turns the wall input and its finished analysis into the HTML of the calculation sheet. Verdicts,
 * limits and nearly all figures are read from WallAnalysis and set beside the formula they belong
 * to; hardly anything is computed here. CalculationSheet fills the title fields, has Sheet build a
 * list of blocks and hands both to PaginatedSheet. Inside Sheet the section methods append to one
 * shared list, so the order of calls in Build is the order of the sections. Cells and paragraphs
 * hold raw markup, which is why free text goes through EscapedXmlText before it is put into one.
 */
#include "reports/calculation_sheet.hpp"

#include <string>
#include <vector>

#include "reports/design_conventions.hpp"
#include "reports/float_text.hpp"
#include "reports/sha256_digest.hpp"
#include "reports/sheet_inputs.hpp"
#include "reports/sheet_pages.hpp"
#include "reports/svg_drawing.hpp"
#include "reports/xml_text.hpp"

namespace morvel_wall {
namespace {

// With both a double and a float overload an int argument is ambiguous and does not compile, so
// whole numbers go through std::to_string or are converted first.
std::string F(double v) { return SheetFigure(v); }
std::string F(float v) { return SheetFigure(static_cast<double>(v)); }
// A negative figure put into a formula stands in brackets.
std::string Put(double v) { return v < 0 ? "(" + F(v) + ")" : F(v); }

// Returns markup, not plain text: the result may go into a cell or paragraph as it stands but must
// not be escaped again.
std::string VerdictCell(Verdict v) {
    switch (v) {
        case Verdict::Pass: return "<span class=\"ok\">OK</span>";
        case Verdict::Fail: return "<span class=\"fail\">FAILS</span>";
        case Verdict::NotChecked: return "not checked";
    }
    // Reached only if v holds none of the three enumerators; the cell is then left blank.
    return "";
}

// One cell of a row: markup and whether it holds a figure (set right).
struct Cell {
    // Raw markup, written into the row unchanged, so whoever fills it has to escape any free text
    // first.
    std::string html;
    // The default lets a text cell be written {text} and a figure {text, true} in the row lists
    // below.
    bool figure = false;
};

// Wraps the cells in a table row and records its height and joined flag with it. The height is
// worked out from the cell texts against block.columns, so the columns must be set before the
// first row is added, and the cells must come in column order. A joined row belongs to the row
// before it.
void AddRow(SheetBlock& block, const std::vector<Cell>& cells, bool joined = false) {
    std::string row = "<tr>";
    std::vector<std::string> texts;
    for (const Cell& c : cells) {
        row += (c.figure ? "<td class=\"n\">" : "<td>") + c.html + "</td>";
        // The height is measured on the cell's content alone, without the td tags added around it.
        texts.push_back(c.html);
    }
    block.rows.push_back(row + "</tr>");
    block.rowHeights.push_back(RowHeight(texts, block.columns));
    block.rowJoined.push_back(joined);
}

// Counterpart of AddRow for blocks without columns: the height comes from the text alone. The html
// is inserted unescaped.
void AddParagraph(SheetBlock& block, const std::string& html) {
    block.rows.push_back("<p>" + html + "</p>");
    block.rowHeights.push_back(ParagraphHeight(html));
    block.rowJoined.push_back(false);
}

// A block with a title and no rows. It sets keepWithNext, which the table and paragraph blocks
// here leave at its default.
SheetBlock Heading(const std::string& text, int level, bool newPage = false) {
    SheetBlock b;
    b.heading = text;
    b.level = level;
    b.keepWithNext = true;
    b.newPage = newPage;
    return b;
}

// Starts an empty table. The columns are fixed here because AddRow measures each row against them;
// the column widths of the tables built in this file add up to 182, so widening one column means
// narrowing another.
SheetBlock Table(const std::string& heading, std::vector<SheetColumn> columns) {
    SheetBlock b;
    b.heading = heading;
    b.table = true;
    b.columns = std::move(columns);
    return b;
}

// Starts an empty block for AddParagraph. It has no columns, so it is not meant for AddRow.
// Without an argument the heading stays empty and the text follows on from the block before.
SheetBlock Paragraphs(const std::string& heading = std::string()) {
    SheetBlock b;
    b.heading = heading;
    return b;
}

// Shared by the stability, slab and member tables. CheckRow fills its six cells in exactly this
// order, so a column added or moved here has to be changed there as well.
const std::vector<SheetColumn> kCheckColumns = {{"Check", 22},  {"Formula", 40}, {"Numbers put in", 54},
                                                {"Result", 28}, {"Limit", 24},   {"Verdict", 14}};

// Collects the blocks of one sheet. It keeps references to the input and the analysis, so both
// must outlive it, and it serves for a single Build, which gives the collected blocks away.
class Sheet {
public:
    Sheet(const WallInput& input, const WallAnalysis& analysis)
        : in_(input), a_(analysis), kn_(EscapedXmlText(input.forceUnit)) {}

    // Runs the sections in the order they appear on the sheet. The explicit move on return is
    // needed because blocks_ is a member and would otherwise be copied; afterwards the object has
    // no blocks left to hand out, so Build is called once.
    std::vector<SheetBlock> Build() {
        Summary();
        for (SheetBlock& b : SheetInputs(in_, a_)) blocks_.push_back(std::move(b));
        Geometry();
        for (const DesignCase& c : a_.cases) Case(c);
        Conventions();
        Remarks();
        Drawing();
        return std::move(blocks_);
    }

private:
    // The unit strings are built on kn_, which is already escaped, so they can be put into markup
    // directly.
    std::string Force() const { return kn_ + "/m"; }
    std::string Moment() const { return kn_ + "·m/m"; }
    std::string Pressure() const { return kn_ + "/m²"; }

    // Writes the title, the paragraph on units, the verdict in words and one table row per design
    // case. Without stability input it stops after the paragraphs, since there are no checks to
    // tabulate.
    void Summary() {
        blocks_.push_back(Heading("Calculation sheet: cantilever retaining wall", 1));
        SheetBlock intro = Paragraphs();
        AddParagraph(intro, "Forces per metre run of wall in " + Force() + ", lengths in m, pressures in " +
                                Pressure() + ", stresses in N/mm². Figures are written to four "
                                "significant digits; the JSON output of the analysis holds every "
                                "value in full.");
        if (!in_.stabilityGiven) {
            AddParagraph(intro, "The description has no Stability object: the earth pressure is "
                                "computed, the wall is not checked.");
        } else {
            // Joins the keys of the failing cases with " and ". The same separator is looked for
            // below to choose between "case" and "cases", so the two strings must stay alike.
            std::string failing;
            for (const DesignCase& c : a_.cases) {
                if (c.stability.overall == Verdict::Fail)
                    failing += (failing.empty() ? "" : " and ") + std::string(DesignCaseKey(c.kind));
            }
            AddParagraph(intro, a_.verdict == Verdict::Pass
                                    ? "<span class=\"ok\">Verdict of the wall: OK</span>, every check "
                                      "of every design case passes."
                                    : "<span class=\"fail\">Verdict of the wall: FAILS</span> in the " +
                                          failing + " case" +
                                          (failing.find(" and ") != std::string::npos ? "s" : "") +
                                          " (the failing checks are marked below).");
        }
        blocks_.push_back(intro);
        // The intro block has to be pushed before this return, or a sheet without checks would
        // lose its opening text.
        if (!in_.stabilityGiven) return;
        SheetBlock t = Table("Design cases", {{"Case", 18},
                                              {"kh", 12},
                                              {"q (" + Pressure() + ")", 16},
                                              {"PH (" + Force() + ")", 20},
                                              {"|e| (m)", 24},
                                              {"Fs", 18},
                                              {"q1 (" + Pressure() + ")", 24},
                                              {"Slabs", 16},
                                              {"Members", 19},
                                              {"Verdict", 15}});
        for (const DesignCase& c : a_.cases) {
            const StabilityAnalysis& s = c.stability;
            // Puts the governing figure in front of the verdict; a check that produced no value
            // shows its verdict alone.
            const auto check = [](const Check& k) {
                return (k.hasValue ? F(k.value) + " " : std::string()) + VerdictCell(k.verdict);
            };
            // NotChecked is the neutral start for Worse: any pass or failure met afterwards
            // replaces it, and it remains only if nothing was checked.
            Verdict slabs = Verdict::NotChecked, members = Verdict::NotChecked;
            if (s.slabChecks) slabs = Worse(s.slabs[0].check.verdict, s.slabs[1].check.verdict);
            for (const MemberSection& m : s.members) members = Worse(members, m.verdict);
            AddRow(t, {{DesignCaseKey(c.kind)},
                       {F(c.record.SeismicCoefficient), true},
                       {F(c.record.Surcharge), true},
                       {F(c.critical.HorizontalThrust), true},
                       {check(s.overturning), true},
                       {check(s.sliding), true},
                       {check(s.bearing), true},
                       {VerdictCell(slabs)},
                       {VerdictCell(members)},
                       {VerdictCell(s.overall)}});
        }
        blocks_.push_back(t);
    }

    // Combines two verdicts with the ranking Fail, then Pass, then NotChecked. A pass outranks an
    // unchecked part, so Pass with NotChecked gives Pass, while Fail with anything gives Fail.
    static Verdict Worse(Verdict a, Verdict b) {
        if (a == Verdict::Fail || b == Verdict::Fail) return Verdict::Fail;
        if (a == Verdict::Pass || b == Verdict::Pass) return Verdict::Pass;
        return Verdict::NotChecked;
    }

    // Writes two tables that hold for the wall as a whole and not for one design case: the
    // backfill shape with the searched range of slip planes, and the section values with their
    // shear correction factors.
    void Geometry() {
        const BackShape& s = a_.shape;
        SheetBlock t = Table("Backfill geometry (the library's HaimenKeijo)",
                             {{"Quantity", 104}, {"Symbol", 18}, {"Value", 38}, {"Unit", 22}});
        // Serves the rows with one plain figure. The ranges of slip planes hold two numbers in a
        // cell and call AddRow directly.
        const auto row = [&](const std::string& what, const std::string& symbol, double v,
                             const std::string& unit) {
            AddRow(t, {{what}, {symbol}, {F(v), true}, {unit}});
        };
        row("Back distance, stem top back corner to the virtual back face", "B_v",
            static_cast<double>(s.BackDistance), "m");
        row("Ground height at the virtual back face", "h", static_cast<double>(s.GroundHeight), "m");
        // Run and crest describe a slope only, so level ground gets no such rows.
        if (in_.slope) {
            row("Run of the slope", "", static_cast<double>(s.SlopeRun), "m");
            row("Crest from the virtual back face", "", static_cast<double>(s.CrestDistance), "m");
        }
        row("Depth of the tension crack", "hc", static_cast<double>(s.CrackDepth), "m");
        AddRow(t, {{"Trial slip planes from the heel bottom, outer family"},
                   {""},
                   {std::to_string(a_.outerRange.fromDegrees) + " to " +
                        std::to_string(a_.outerRange.toDegrees), true},
                   {"°"}});
        AddRow(t, {{"Trial slip planes from the heel bottom, inner family"},
                   {""},
                   {std::to_string(a_.innerRange.fromDegrees) + " to " +
                        std::to_string(a_.innerRange.toDegrees), true},
                   {"°"}});
        blocks_.push_back(t);

        // Ten columns: the name takes 26 of the width and the other nine together 156. A member
        // without a check section spans those nine with one sentence, and its height is measured
        // with the same 26 and 156 split.
        SheetBlock f = Table("Member sections and shear correction factors (the library's taHose)",
                             {{"Member", 26}, {"t (m)", 16}, {"d (mm)", 18}, {"As (mm²)", 20},
                              {"pt (%)", 18}, {"d0 (mm)", 18}, {"a (mm)", 18}, {"Ce", 16},
                              {"Cpt", 16}, {"Cdc", 16}});
        // Sections and factors are indexed by the value of Member, so the loop counter serves both
        // as index and, after the cast, as the member whose name is printed.
        for (int m = 0; m < kMemberCount; ++m) {
            const SectionValues& v = a_.sections[m];
            const MemberFactors& k = a_.factors[m];
            const std::string name = MemberName(static_cast<Member>(m));
            if (!v.withinSlab) {
                f.rows.push_back("<tr><td>" + name + "</td><td colspan=\"9\">no check section: T0/2 "
                                 "from the stem lies beyond the slab's end</td></tr>");
                f.rowHeights.push_back(RowHeight({name, "no check section: T0/2 from the stem lies "
                                                        "beyond the slab's end"},
                                                 {{"", 26}, {"", 156}}));
                continue;
            }
            // Stem face depth and shear span are printed for slabs only; for other members the
            // cell shows a dash, so that no figure is read where none applies.
            AddRow(f, {{name}, {F(v.thickness), true}, {F(v.depth), true}, {F(v.steelArea), true},
                       {F(v.steelRatio), true}, {v.slab ? F(v.stemFaceDepth) : "–", true},
                       {v.slab ? F(v.shearSpan) : "–", true}, {F(k.Ce), true}, {F(k.Cpt), true},
                       {F(k.Cdc), true}});
        }
        blocks_.push_back(f);
    }

    // One design case from heading to verdict. The thrust is printed for every case; loads,
    // checks, slabs and members follow only when the stability of the case was checked, because
    // they read results that belong to that check.
    void Case(const DesignCase& c) {
        const StabilityAnalysis& s = c.stability;
        const bool seismic = c.kind == DesignCaseKind::Seismic;
        blocks_.push_back(Heading(std::string(seismic ? "Seismic" : "Ordinary") + " case (kh = " +
                                      F(c.record.SeismicCoefficient) + ")",
                                  2));
        SheetBlock intro = Paragraphs();
        AddParagraph(intro, (c.surchargeActs ? "The surcharge q = " + F(c.record.Surcharge) + " " +
                                                   Pressure() + " acts on the backfill."
                                             : std::string("No surcharge acts in this case.")) +
                                (s.checked ? std::string(seismic ? " The seismic limits apply."
                                                                 : " The ordinary limits apply.")
                                           : std::string()));
        blocks_.push_back(intro);
        Thrust(c);
        // Leaves a case without checks with its heading, intro and thrust table, and without a
        // verdict line.
        if (!s.checked) return;
        Loads(s);
        Checks(s);
        Slabs(s);
        Members(s);
        SheetBlock verdict = Paragraphs();
        AddParagraph(verdict, "Verdict of the " + std::string(DesignCaseKey(c.kind)) + " case: " +
                                  VerdictCell(s.overall));
        blocks_.push_back(verdict);
    }

    // Prints the thrust of the critical wedge pair. Angles are stored in radians and pass through
    // Degrees. For a checked case the table goes on with the parts of PH and their heights, from
    // which the height of the whole follows.
    void Thrust(const DesignCase& c) {
        const PressureRecord& p = c.critical;
        SheetBlock t = Table("Earth thrust on the virtual back face (critical wedge pair)",
                             {{"Quantity", 104}, {"Symbol", 18}, {"Value", 38}, {"Unit", 22}});
        AddRow(t, {{"Critical slip planes, outer / inner (from the heel bottom)"},
                   {"ωo / ωi"},
                   {F(Degrees(c.outerAngle)) + " / " + F(Degrees(c.innerAngle)), true},
                   {"°"}});
        AddRow(t, {{"Horizontal thrust, towards the wall"}, {"PH"},
                   {F(p.HorizontalThrust), true}, {Force()}});
        AddRow(t, {{"Vertical thrust, downward"}, {"PV"}, {F(p.VerticalThrust), true}, {Force()}});
        AddRow(t, {{"Resultant thrust"}, {"R"}, {F(p.ResultantThrust), true}, {Force()}});
        AddRow(t, {{"Inclination below the horizontal"}, {"ψ"},
                   {F(Degrees(p.ThrustAngle)), true}, {"°"}});
        const StabilityAnalysis& s = c.stability;
        // The parts and the combined height come from the stability results. With parts of 30 at 1
        // m and 10 at 2 m, the formula in the last row gives (30 × 1 + 10 × 2) / 40 = 1.25 m.
        if (s.checked) {
            for (const ThrustPart& part : s.thrustParts) {
                // The exact comparison works because 0.5 has an exact binary form. Other ratios
                // are printed as a figure followed by h.
                const std::string ratio =
                    part.heightRatio == 0.5 ? std::string("h/2") : F(part.heightRatio) + " h";
                AddRow(t, {{"Part of PH: " + EscapedXmlText(part.name.empty() ? "whole" : part.name) +
                            ", at " + ratio + " = " + F(part.height) + " m"},
                           {""},
                           {F(part.force), true},
                           {Force()}});
            }
            AddRow(t, {{"Height of PH above the footing underside, Σ(part × height) / PH"},
                       {"y_PH"},
                       {F(s.thrustHeight), true},
                       {"m"}});
        }
        blocks_.push_back(t);
    }

    // Lists each load once, with its force under V or H by direction and its moment under Mr or Mo
    // by whether it resists. The sums are taken from the analysis, not added up from the rounded
    // figures in the rows.
    void Loads(const StabilityAnalysis& s) {
        SheetBlock t = Table("Loads on the wall, moments about the toe end (B = " +
                                 F(s.footingWidth) + " m)",
                             {{"Load", 62}, {"V (" + Force() + ")", 24}, {"H (" + Force() + ")", 24},
                              {"Arm (m)", 20}, {"Mr (" + Moment() + ")", 26},
                              {"Mo (" + Moment() + ")", 26}});
        const auto load = [&](const WallLoad& l, const std::string& name) {
            const bool v = l.direction == LoadDirection::Vertical;
            // The sign is dropped because the column already tells which way the moment turns: an
            // overturning moment stored as -12 appears as 12 under Mo.
            const double m = l.moment < 0 ? -l.moment : l.moment;
            AddRow(t, {{name}, {v ? F(l.force) : "", true}, {v ? "" : F(l.force), true},
                       {F(l.arm), true}, {l.resisting ? F(m) : "", true},
                       {l.resisting ? "" : F(m), true}});
        };
        for (const WallLoad& l : s.loads) load(l, EscapedXmlText(l.name));
        AddRow(t, {{"<b>Sum</b>"}, {"ΣV = " + F(s.sums.vertical), true},
                   {"ΣH = " + F(s.sums.horizontal), true}, {""},
                   {"Mr = " + F(s.sums.resisting), true}, {"Mo = " + F(s.sums.overturning), true}});
        // Placed after the sum row on purpose: the variable surcharge is not part of the sums
        // above it, and a reader adding up the column must not count it.
        if (s.surcharge.present) {
            load(s.surcharge.load, "Surcharge on the heel (variable: apart from the sums; in "
                                   "bearing and the slabs when it governs)");
        }
        blocks_.push_back(t);
    }

    // Fills one row of a table with kCheckColumns. An empty name does two things: it leaves the
    // first cell blank and marks the row as joined to the one before, so the first row of a check
    // needs a name.
    void CheckRow(SheetBlock& t, const std::string& name, const std::string& formula,
                  const std::string& numbers, const std::string& result, const std::string& limit,
                  const std::string& verdict) {
        // A row without a name carries on the check above it.
        AddRow(t, {{name}, {formula}, {numbers}, {result, true}, {limit, true}, {verdict}},
               name.empty());
    }

    // Stands in for a check that has no value: the remark takes the place of the numbers and the
    // result is a dash. A limit of exactly 0 counts as no limit and is shown as a dash too.
    void RemarkRow(SheetBlock& t, const std::string& name, const std::string& formula,
                   const Check& c) {
        CheckRow(t, name, formula, EscapedXmlText(c.remark), "–", c.limit != 0 ? F(c.limit) : "–",
                 VerdictCell(c.verdict));
    }

    // Writes the stability table in the order the figures depend on each other: resultant,
    // eccentricity, overturning, then sliding and bearing. Each check has a second form for the
    // case in which the analysis could not give a value.
    void Checks(const StabilityAnalysis& s) {
        SheetBlock t = Table("Stability of the wall on its footing", kCheckColumns);
        const LoadSums& m = s.sums;
        if (s.hasResultant) {
            CheckRow(t, "Resultant", "d = (Mr − Mo) / ΣV",
                     "(" + F(m.resisting) + " − " + F(m.overturning) + ") / " + F(m.vertical),
                     "d = " + F(s.resultantFromToe) + " m", "", "");
            // d is measured from the toe, so a positive e lies on the toe side of the middle. With
            // B = 3 and d = 1.2, e = 1.5 − 1.2 = 0.3 m towards the toe; with d = 1.8, e = −0.3 m
            // towards the heel. A resultant beyond the toe end makes d negative, hence Put.
            CheckRow(t, "Eccentricity", "e = B/2 − d",
                     F(s.footingWidth) + " / 2 − " + Put(s.resultantFromToe),
                     "e = " + F(s.eccentricity) + " m " +
                         (s.eccentricity >= 0 ? "(towards the toe)" : "(towards the heel)"),
                     "", "");
        } else {
            CheckRow(t, "Resultant", "d = (Mr − Mo) / ΣV", "none: ΣV ≤ 0, the loads lift the wall",
                     "–", "", "");
        }
        const Check& o = s.overturning;
        // The divisor differs between seismic and ordinary cases. It is shown only to explain the
        // limit, which is printed from the check itself: B = 3 and n = 6 go with a limit of 0.5 m.
        const double n = s.seismic ? s.given.seismicEccentricityDivisor : s.given.eccentricityDivisor;
        if (o.hasValue) {
            CheckRow(t, "Overturning", "|e| ≤ B / n", "B / n = " + F(s.footingWidth) + " / " + F(n),
                     "|e| = " + F(o.value) + " m", "≤ " + F(o.limit) + " m", VerdictCell(o.verdict));
        } else {
            RemarkRow(t, "Overturning", "|e| ≤ B / n", o);
        }
        // Carries no verdict, because this ratio is shown for information and decides nothing.
        // Without an overturning moment there is nothing to divide by, and the row says so.
        CheckRow(t, "Mr / Mo", "Mr / Mo",
                 s.hasMomentRatio ? F(m.resisting) + " / " + F(m.overturning)
                                  : std::string("none: no overturning moment"),
                 s.hasMomentRatio ? F(s.momentRatio) : "–", "for information", "");
        const Check& sl = s.sliding;
        // Held in one place so that the row with figures and the row with a remark show the same
        // formula.
        const std::string slidingFormula = "Fs = (μ ΣV + cB B′) / ΣH";
        if (sl.hasValue) {
            CheckRow(t, "Sliding", slidingFormula,
                     "(" + F(s.given.baseFriction) + " × " + Put(m.vertical) + " + " +
                         F(s.given.baseAdhesion) + " × " + F(s.adhesionWidth) + ") / " +
                         Put(m.horizontal),
                     "Fs = " + F(sl.value), "≥ " + F(sl.limit), VerdictCell(sl.verdict));
        } else {
            RemarkRow(t, "Sliding", slidingFormula, sl);
        }
        Bearing(t, s);
        blocks_.push_back(t);
    }

    // Adds its rows to the table begun in Checks and does not push a block of its own. The formula
    // depends on the shape of the pressure: a trapezoid under the whole footing, or a triangle
    // under part of it.
    void Bearing(SheetBlock& t, const StabilityAnalysis& s) {
        const Check& b = s.bearing;
        // When the surcharge on the heel governs, pressure, vertical sum and eccentricity all have
        // to come from the surcharge set. Mixing the two sets would print numbers that do not lead
        // to the printed result.
        const bool withSurcharge = s.surcharge.present && s.surcharge.governsBearing;
        const BearingPressure& p = withSurcharge ? s.surcharge.pressure : s.pressure;
        const double sumV = withSurcharge ? s.surcharge.sums.vertical : s.sums.vertical;
        const double e = withSurcharge ? s.surcharge.eccentricity : s.eccentricity;
        // The formulas use the size of e only; the side on which the larger pressure lies makes no
        // difference to its value.
        const double absE = e < 0 ? -e : e;
        // A seismic limit is spelled out as factor × allowable pressure = limit, an ordinary one
        // simply as qa = limit.
        const std::string limit =
            (s.seismic ? F(s.given.seismicBearingFactor) + " × " + F(s.given.allowableBearing) + " = "
                       : std::string("qa = ")) +
            F(b.limit);
        const std::string name =
            std::string("Bearing") + (withSurcharge ? " (with the surcharge on the heel)" : "");
        // Without a pressure shape neither formula below applies, so the remark is all that can be
        // shown.
        if (!b.hasValue || p.shape == BearingShape::None) {
            RemarkRow(t, name, "q1 ≤ qa", b);
            return;
        }
        // With ΣV = 120, B = 3 and |e| = 0.25 the mean pressure is 40 and 6 |e| / B is 0.5, which
        // gives q1 = 60 and q2 = 20. At |e| = B/6 q2 reaches 0, and beyond that the triangle takes
        // over.
        if (p.shape == BearingShape::Trapezoid) {
            CheckRow(t, name, "q1 = ΣV / B × (1 + 6 |e| / B)",
                     F(sumV) + " / " + F(s.footingWidth) + " × (1 + 6 × " + F(absE) + " / " +
                         F(s.footingWidth) + ")",
                     "q1 = " + F(b.value) + " " + Pressure(), "≤ " + limit, VerdictCell(b.verdict));
            CheckRow(t, "", "q2 = ΣV / B × (1 − 6 |e| / B)", "", "q2 = " + F(p.q2) + " " + Pressure(),
                     "", "");
        } else {
            // Distance from the resultant to the nearer edge of the footing; the triangle is three
            // times as long. With B = 3, |e| = 0.9 and ΣV = 120, d′ = 0.6, the bearing width is
            // 1.8 m and q1 = 240 / 1.8 = 133.3.
            const double dPrime = s.footingWidth / 2 - absE;
            CheckRow(t, name, "q1 = 2 ΣV / (3 d′), d′ = B/2 − |e|",
                     "2 × " + F(sumV) + " / (3 × " + F(dPrime) + ")",
                     "q1 = " + F(b.value) + " " + Pressure(), "≤ " + limit, VerdictCell(b.verdict));
            CheckRow(t, "", "bearing width 3 d′", "", F(p.contactTo - p.contactFrom) + " m", "", "");
        }
    }

    // Gives each slab two rows, first the shear force from its parts, then the stress against its
    // limit. Without an allowable shear stress a paragraph says why there is no table.
    void Slabs(const StabilityAnalysis& s) {
        if (!s.slabChecks) {
            SheetBlock p = Paragraphs("Shear of the footing slabs");
            AddParagraph(p, "Not checked: the description gives no allowable shear stress τa.");
            blocks_.push_back(p);
            return;
        }
        SheetBlock t = Table("Shear of the footing slabs (τa = " +
                                 F(s.given.allowableShearStress) + " N/mm², b = 1000 mm)",
                             kCheckColumns);
        for (const SlabShear& slab : s.slabs) {
            const std::string name = std::string(MemberName(slab.member)) + " at " +
                                     F(slab.sectionFromToe) + " m from the toe end";
            const Check& c = slab.check;
            // A section that falls off the slab has no force to show, so one remark row replaces
            // both rows.
            if (!slab.onSlab || !c.hasValue) {
                RemarkRow(t, name, "τ = |S| / (b d)", c);
                continue;
            }
            // Goes into the verdict column of the force row, which has no verdict of its own; the
            // verdict stands in the stress row.
            const std::string which = slab.withSurcharge ? " (with the surcharge)" : "";
            // S is written so that its usual direction is positive on either side: upward ground
            // pressure less own weight at the toe, downward loads less ground pressure at the
            // heel. PV may be negative and is therefore bracketed by Put.
            if (slab.member == Member::ToeSlab) {
                CheckRow(t, name, "S = ground up − slab down",
                         F(slab.groundForce) + " − " + F(slab.slabWeight),
                         "S = " + F(slab.shear) + " " + Force(), "", which);
            } else {
                CheckRow(t, name, "S = slab + soil + surcharge + PV − ground",
                         F(slab.slabWeight) + " + " + F(slab.soilWeight) + " + " +
                             F(slab.surcharge) + " + " + Put(slab.verticalThrust) + " − " +
                             F(slab.groundForce),
                         "S = " + F(slab.shear) + " " + Force(), "", which);
            }
            // 10³ turns kN into N, and b is a 1000 mm strip. S = 80 and d = 400 give 80000 /
            // 400000 = 0.2 N/mm². The limit is printed from the check, so it can differ in the
            // last digit from the product of the rounded factors beside it.
            CheckRow(t, "", "τ = |S| / (b d) ≤ τa Ce Cpt Cdc",
                     "|" + F(slab.shear) + "| × 10³ / (1000 × " + F(slab.depth) + "); " +
                         F(s.given.allowableShearStress) + " × " + F(slab.ce) + " × " + F(slab.cpt) +
                         " × " + F(slab.cdc),
                     "τ = " + F(c.value), "≤ " + F(c.limit), VerdictCell(c.verdict));
        }
        blocks_.push_back(t);
    }

    // Writes a chain of joined rows for each member section: loads with M and S, section
    // constants, concrete stress, steel stress, shear, and last the resisting moment with the
    // member's verdict. A section lacking loads or stresses ends its chain early with a remark.
    void Members(const StabilityAnalysis& s) {
        if (!s.memberChecks) {
            SheetBlock p = Paragraphs("Members in bending and shear");
            AddParagraph(p, "Not checked: the description gives no allowable stresses σca and σsa.");
            blocks_.push_back(p);
            return;
        }
        const StabilityInput& g = s.given;
        // Appears in the table heading only when it differs from 1. The stresses beside it are the
        // given ones, before the factor.
        const std::string factor = s.stressFactor != 1 ? " × " + F(s.stressFactor) : "";
        SheetBlock t = Table("Members in bending and shear (σca = " + F(g.concreteAllowableStress) +
                                 ", σsa = " + F(g.steelAllowableStress) + " N/mm²" + factor +
                                 ", n = " + F(g.modularRatio) + ", b = 1000 mm)",
                             kCheckColumns);
        for (const MemberSection& m : s.members) {
            const std::string name = std::string(MemberName(m.member)) + ", " + EscapedXmlText(m.section) +
                                     (m.member == Member::Stem ? " (z = " : " (at ") +
                                     F(m.position) + " m)";
            // Without loads there is neither M nor S, so the remark and the verdict make up the
            // whole entry.
            if (m.loads.empty()) {
                CheckRow(t, name, "", EscapedXmlText(m.remark), "–", "", VerdictCell(m.verdict));
                continue;
            }
            // The stem's moment comes from integrating the pressure over its height, a slab's from
            // summing the loads beyond the section. The inertia term is named only when the
            // seismic coefficient is above 0. The last cell marks loads that include the surcharge
            // and is not a verdict.
            CheckRow(t, name,
                     m.member == Member::Stem ? "M = ∫ P_h dz (Simpson)" + std::string(s.seismicCoefficient > 0 ? " + inertia" : "")
                                              : "M, S: Σ of the loads beyond the section",
                     LoadsText(m), "M = " + F(m.moment) + " " + Moment() + "; S = " + F(m.shear) +
                                       " " + Force(),
                     "", m.withSurcharge ? "with the surcharge" : "");
            // The rows below all build on k and j; without stresses the entry stops after the
            // forces, and this row carries the member's verdict.
            if (!m.hasStresses) {
                CheckRow(t, "", "", EscapedXmlText(m.remark), "–", "", VerdictCell(m.verdict));
                continue;
            }
            const double n = g.modularRatio;
            // The steel ratio is a fraction here, not a percentage. With As = 2000, d = 400 and n
            // = 15, p = 0.005 and np = 0.075, so k = √(0.15 + 0.005625) − 0.075 = 0.3195 and j = 1
            // − 0.3195 / 3 = 0.8935.
            CheckRow(t, "", "p = As / (b d); k = √(2np + (np)²) − np; j = 1 − k/3",
                     "p = " + F(m.steelArea) + " / (1000 × " + F(m.depth) + ") = " +
                         F(m.steelRatio) + ", np = " + F(n * m.steelRatio),
                     "k = " + F(m.k) + "; j = " + F(m.j), "", "");
            // 10⁶ turns kN·m into N·mm. With k = 0.3195, j = 0.8935 and d = 400, a moment of 100
            // gives 2 × 10⁸ / (0.3195 × 0.8935 × 1000 × 400²) = 4.38 N/mm².
            const Check& c = m.concrete;
            CheckRow(t, "", "σc = 2M / (k j b d²)",
                     "2 × " + Put(m.moment) + " × 10⁶ / (" + F(m.k) + " × " + F(m.j) + " × 1000 × " +
                         F(m.depth) + "²)",
                     c.hasValue ? "σc = " + F(c.value) : "–", "≤ " + F(c.limit),
                     VerdictCell(c.verdict));
            // For the same section with As = 2000, 10⁸ / (2000 × 0.8935 × 400) gives σs = 139.9
            // N/mm².
            const Check& st = m.steel;
            CheckRow(t, "", "σs = M / (As j d)",
                     Put(m.moment) + " × 10⁶ / (" + F(m.steelArea) + " × " + F(m.j) + " × " +
                         F(m.depth) + ")",
                     st.hasValue ? "σs = " + F(st.value) : "–", "≤ " + F(st.limit),
                     VerdictCell(st.verdict));
            // Three outcomes: a value gives a full row, a remark alone gives a row with the
            // reason, and with neither the shear row is left out.
            const Check& sh = m.shearCheck;
            if (sh.hasValue) {
                CheckRow(t, "", "τ = |S| / (b d) ≤ τa Ce Cpt Cdc",
                         "|" + F(m.shear) + "| × 10³ / (1000 × " + F(m.depth) + ")",
                         "τ = " + F(sh.value), "≤ " + F(sh.limit), VerdictCell(sh.verdict));
            } else if (!sh.remark.empty()) {
                CheckRow(t, "", "τ = |S| / (b d)", EscapedXmlText(sh.remark), "–", "", VerdictCell(sh.verdict));
            }
            // Closes the entry with the verdict for the member as a whole, where the rows above
            // give one per stress. With M = 100, σsa = 200, j = 0.8935 and d = 400, As,req = 10⁸ /
            // (200 × 0.8935 × 400) = 1399 mm².
            CheckRow(t, "", "Mr = min(σca k j b d² / 2, σsa As j d); As,req = M / (σsa j d)", "",
                     "Mr = " + F(m.resistingMoment) + " " + Moment() + "; As,req = " + F(m.requiredSteel) + " mm²", "",
                     VerdictCell(m.verdict));
        }
        blocks_.push_back(t);
    }

    // The loads on a member section: "name force × arm → moment", the
    // moment about the section.
    std::string LoadsText(const MemberSection& m) const {
        // Loads are separated by semicolons. A force of 40 at 1.2 m reads as its name followed by
        // "40 × 1.2 → 48"; a load without an arm ends after the force.
        std::string text;
        for (const MemberLoad& l : m.loads) {
            // A load without a line of action is 0 and has no moment.
            text += (text.empty() ? "" : "; ") + EscapedXmlText(l.name) + " " + F(l.force) +
                    (l.hasArm ? " × " + F(l.arm) + " → " + F(l.moment) : std::string());
        }
        return text;
    }

    // Gathers the conventions of all cases into one table. They depend on the stability results,
    // so without stability input the table is left out altogether.
    void Conventions() {
        if (!in_.stabilityGiven) return;
        SheetBlock t = Table("Conventions and assumptions", {{"Convention", 112}, {"Reason or reference", 70}});
        std::vector<std::string> seen;
        for (const DesignCase& c : a_.cases) {
            for (const DesignConvention& d : DesignConventions(c.stability)) {
                // Cases largely share the same kind of statement, so a repeated one is dropped.
                // Only the statement is compared: the first occurrence keeps its place and its
                // reference, and a later one with another reference is not shown.
                bool repeated = false;
                for (const std::string& s : seen) repeated = repeated || s == d.statement;
                if (repeated) continue;
                seen.push_back(d.statement);
                AddRow(t, {{EscapedXmlText(d.statement)}, {EscapedXmlText(d.reference)}});
            }
        }
        blocks_.push_back(t);
    }

    // Warnings come before notes, and each list gets a block only if it has entries, so no empty
    // heading is printed.
    void Remarks() {
        if (!a_.warnings.empty()) {
            SheetBlock w = Paragraphs("Warnings (values outside design practice: the results stand, "
                                      "but check them)");
            for (const AnalysisWarning& warning : a_.warnings) {
                AddParagraph(w, "– " + EscapedXmlText(warning.message));
            }
            blocks_.push_back(w);
        }
        if (!a_.notes.empty()) {
            SheetBlock n = Paragraphs("Notes");
            for (const std::string& note : a_.notes) AddParagraph(n, "– " + EscapedXmlText(note));
            blocks_.push_back(n);
        }
    }

    // Puts the drawing on a landscape page as a single row of inline SVG.
    void Drawing() {
        SheetBlock d = Paragraphs("Drawing");
        d.level = 2;
        d.landscape = true;
        // The step below removes everything up to and including the first line break. If the
        // declaration had no line break after it, find would return npos, npos + 1 wraps to 0, and
        // nothing would be erased.
        std::string svg = SvgDrawing(in_, a_);
        // Inline in HTML the drawing needs no XML declaration.
        if (svg.compare(0, 5, "<?xml") == 0) svg.erase(0, svg.find('\n') + 1);
        d.rows.push_back("<div class=\"drawing\">\n" + svg + "</div>");
        // The drawing claims the full body height of a landscape page, whatever its content,
        // instead of being measured like text.
        d.rowHeights.push_back(kLandscapeBodyHeight);
        blocks_.push_back(d);
    }

    // Both references are only read. They are bound in the constructor and must stay valid until
    // Build has returned.
    const WallInput& in_;
    const WallAnalysis& a_;
    // The force unit from the input, escaped once in the constructor so that it can be used in
    // headings and cells without further care.
    const std::string kn_;
    std::vector<SheetBlock> blocks_;
};

}  // namespace

// The digest is taken over description as passed, so it must be the bytes as read: a changed line
// ending or re-encoded text gives another digest. The temporary Sheet lives until the end of the
// full expression, long enough for Build to hand its blocks over.
std::string CalculationSheet(const WallInput& input, const WallAnalysis& analysis,
                             const std::string& description) {
    SheetTitle title;
    title.project = input.project;
    title.wall = input.title;
    title.engineer = input.engineer;
    title.checker = input.checker;
    title.date = input.date;
    title.tool = "morvel-wall " + std::to_string(MORVEL_VERSION_MAJOR) + "." +
                 std::to_string(MORVEL_VERSION_MINOR) + "." + std::to_string(MORVEL_VERSION_PATCH);
    title.digest = Sha256Hex(description);
    return PaginatedSheet(title, Sheet(input, analysis).Build());
}

}  // namespace morvel_wall
