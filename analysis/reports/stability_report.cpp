/*
 * Prints the stability analysis of one load case as a plain text sheet. A single object walks
 * through the finished analysis section by section, from the loads and their resultant through the
 * checks and bearing pressure to the slabs, the members and the verdict, and appends each line to
 * one shared string. The verdicts and limits come from the analysis; the sheet only formats them
 * and words the formulas beside them. Flags in the analysis decide which rows, dashes or
 * explanations appear, so a figure is printed only where its flag says it exists.
 */
#include "reports/stability_report.hpp"

#include <cmath>
#include <string>

#include "reports/design_conventions.hpp"
#include "reports/float_text.hpp"
#include "reports/text_columns.hpp"

namespace morvel_wall {
namespace {

std::string F(double value, int decimals) { return FixedText(value, decimals); }
// The width goes to Fit as well as to Right, so the number is formatted with its column in mind
// before it is aligned.
std::string Cell(double value, int decimals, std::size_t width) {
    return Right(Fit(value, decimals, width), width);
}

// Holds the analysis by reference, so the analysis must outlive the sheet; the force unit is
// copied. The section methods return nothing and communicate only through out_, which is never
// cleared: build a new sheet for each report, since a second Build would append the text again.
class StabilitySheet {
   public:
    StabilitySheet(const WallInput& input, const StabilityAnalysis& a)
        : a_(a), unit_(input.forceUnit) {}

    std::string Build() {
        // Without this early return the sections below would print figures of an analysis that was
        // not made.
        if (!a_.checked) {
            Line(
                "Stability and slab shear: not checked (the wall description has no \"Stability\"");
            Line("  object; give at least BaseFriction and AllowableBearing to check the wall)");
            return out_;
        }
        Heading();
        Loads();
        Resultant();
        Checks();
        Pressure();
        Conventions();
        Slabs();
        Members();
        Overall();
        return out_;
    }

   private:
    // Empty cells at the end of a row leave no trailing spaces.
    void Line(const std::string& text = "") {
        // For a text of spaces only, or an empty one, find_last_not_of returns npos, and npos + 1
        // wraps to 0, so just the newline is written. "ab  " has its last other character at 1 and
        // keeps 2 characters.
        out_ += text.substr(0, text.find_last_not_of(' ') + 1) + "\n";
    }
    void Item(const std::string& label, const std::string& value) {
        Line("  " + Pad(label, 30) + value);
    }
    std::string Force(double v) const { return F(v, 2) + " " + unit_ + "/m"; }
    // Formats one pressure as text. The overload without arguments, further down, prints the
    // section on bearing pressure instead.
    std::string Pressure(double v) const { return F(v, 2) + " " + unit_ + "/m²"; }
    std::string Len(double v) const { return F(v, 3) + " m"; }

    void Heading() {
        Line(std::string("Stability of the wall on its footing (") +
             (a_.seismic ? "seismic case, kh = " + F(a_.seismicCoefficient, 3) + ": seismic limits"
                         : std::string("ordinary case, kh = 0: ordinary limits")) +
             ")");
        Line("  Moments about the toe end of the footing underside; footing width B = " +
             Len(a_.footingWidth) + ".");
        Line("  Thrust PV on the virtual back face, B from the toe end; PH in parts, each at its");
        Line("  height above the underside (h = " + Len(a_.groundHeight) +
             ", the ground height at the virtual back face):");
        for (const ThrustPart& part : a_.thrustParts) {
            // The comparison is exact on purpose of wording: 0.5 is held exactly in binary and
            // prints as "h/2", while a ratio of 0.4 prints as "0.400 × h".
            const std::string ratio = part.heightRatio == 0.5 ? std::string("h/2")
                                                              : F(part.heightRatio, 3) + " × h";
            Line("    " + Pad(part.name.empty() ? "PH (whole)" : part.name, 20) +
                 Right(F(part.force, 2) + " " + unit_ + "/m", 16) + "  at " + ratio + " = " +
                 Len(part.height));
        }
        Line("  PH acts as one force at " + Len(a_.thrustHeight) + ".");
    }

    void Loads() {
        const std::string moment = unit_ + "·m/m";
        Line("  " + Pad("load", 30) + Right("V (" + unit_ + "/m)", 12) +
             Right("H (" + unit_ + "/m)", 12) + Right("arm (m)", 10) +
             Right("Mr (" + moment + ")", 15) + Right("Mo (" + moment + ")", 15));
        for (const WallLoad& load : a_.loads) {
            // A load fills either the V or the H column and leaves the other blank at the same
            // width, so that the arm and the moments stay in their columns.
            const bool vertical = load.direction == LoadDirection::Vertical;
            // The moment's sign is dropped because the column already tells its sense: a moment of
            // -12.5 with resisting false prints as 12.50 under Mo, with Mr left blank.
            const double magnitude = load.moment < 0 ? -load.moment : load.moment;
            Line("  " + Pad(load.name, 30) + (vertical ? Cell(load.force, 2, 12) : Right("", 12)) +
                 (vertical ? Right("", 12) : Cell(load.force, 2, 12)) + Cell(load.arm, 3, 10) +
                 (load.resisting ? Cell(magnitude, 2, 15) : Right("", 15)) +
                 (load.resisting ? Right("", 15) : Cell(magnitude, 2, 15)));
        }
        const LoadSums& s = a_.sums;
        Line("  " + Pad("sum", 30) + Cell(s.vertical, 2, 12) + Cell(s.horizontal, 2, 12) +
             Right("", 10) + Cell(s.resisting, 2, 15) + Cell(s.overturning, 2, 15));
        Line("  V downward, H towards the toe; the arm of V is its distance from the toe end,");
        Line("  the arm of H its height above the underside. A moment that holds the wall up");
        Line("  counts in Mr, one that turns it over the toe in Mo (a load against its usual");
        Line("  sense changes column).");
        const VariableSurcharge& v = a_.surcharge;
        // Printed after the sum row, and explained below it, because this load is not part of the
        // sums; a reader adding up the V column would otherwise not reach the total shown.
        if (v.present) {
            Line("  " + Pad("surcharge on the heel", 30) + Cell(v.load.force, 2, 12) + Right("", 12) +
                 Cell(v.load.arm, 3, 10) + Cell(v.load.moment, 2, 15));
            Line("  The surcharge on the heel is a variable load: it is in the thrust but not in");
            Line("  the sums above (it would hold the wall); bearing and the slabs take the larger");
            Line("  effect with and without it (SurchargeResists counts it as resisting).");
        }
    }

    void Resultant() {
        // Both d and e rest on a division by ΣV, so with no resultant there is no position to
        // print and a reason takes their place.
        if (!a_.hasResultant) {
            Item("Resultant", "none: ΣV <= 0, the loads lift the wall off the ground");
            return;
        }
        Item("d = (Mr − Mo) / ΣV", Len(a_.resultantFromToe) + " from the toe end");
        // The sign gives the side: with B = 3 m and d = 1.2 m, e = 1.5 − 1.2 = 0.3 m towards the
        // toe; d = 1.8 m gives −0.3 m towards the heel. Zero is worded as towards the toe.
        Item("e = B/2 − d", Len(a_.eccentricity) + (a_.eccentricity >= 0 ? " (towards the toe)"
                                                                         : " (towards the heel)"));
    }

    // Prints the row even when the check has no value, since the caller passes "-" for it; the
    // remark, if there is one, gets an indented line of its own.
    void CheckLine(const std::string& name, const std::string& value, const std::string& limit,
                   const Check& check) {
        Line("  " + Pad(name, 14) + Pad(value, 24) + Pad(limit, 26) + VerdictText(check.verdict));
        if (!check.remark.empty()) Line("      " + check.remark);
    }

    void Checks() {
        Line("  " + Pad("check", 14) + Pad("value", 24) + Pad("limit", 26) + "verdict");
        const Check& o = a_.overturning;
        CheckLine("overturning", o.hasValue ? "|e| = " + Len(o.value) : "-",
                  "B/" + DivisorText() + " = " + Len(o.limit), o);
        // Given for information only: no limit or verdict goes with this ratio, as overturning is
        // judged by the eccentricity in the row above. Without an overturning moment there is
        // nothing to divide by.
        Line("      Mr / Mo = " + (a_.hasMomentRatio ? F(a_.momentRatio, 3)
                                                     : std::string("none: no overturning moment")));
        const Check& s = a_.sliding;
        CheckLine("sliding", s.hasValue ? "Fs = " + F(s.value, 3) : "-", "Fs >= " + F(s.limit, 3),
                  s);
        Line("      Fs = (μ ΣV + cB B') / ΣH, μ = " + F(a_.given.baseFriction, 3) + ", cB = " +
             Pressure(a_.given.baseAdhesion) + ", B' = " + Len(a_.adhesionWidth) +
             " (the width that bears);");
        Line("      resistance " + Force(a_.slidingResistance));
        const Check& b = a_.bearing;
        // Only the label names the factor; the figure printed after it is the check's own limit
        // and is not multiplied here.
        const std::string qa = a_.seismic ? F(a_.given.seismicBearingFactor, 2) + " qa" : "qa";
        CheckLine("bearing", b.hasValue ? "q1 = " + Pressure(b.value) : "-",
                  qa + " = " + Pressure(b.limit), b);
    }

    // n of the limit B / n: whole when it is whole (6, 3), else to 3 decimals.
    std::string DivisorText() const {
        const double n =
            a_.seismic ? a_.given.seismicEccentricityDivisor : a_.given.eccentricityDivisor;
        // 6 prints as "6" and 3.5 as "3.500", so the limit reads "B/6" or "B/3.500".
        return F(n, std::floor(n) == n ? 0 : 3);
    }

    void Pressure() {
        PressureOf(a_.pressure);
        // The first pressure belongs to the sums without the surcharge on the heel. When there is
        // one, the second set is printed with its own ΣV, so both can be compared with the bearing
        // check.
        if (a_.surcharge.present) {
            Line("  With the surcharge on the heel (ΣV = " + Force(a_.surcharge.sums.vertical) +
                 "):");
            PressureOf(a_.surcharge.pressure);
        }
    }

    void PressureOf(const BearingPressure& p) {
        switch (p.shape) {
            case BearingShape::Trapezoid:
                // For example B = 3 m, ΣV = 150 kN/m and e = 0.2 m give 50 (1 ± 0.4), that is 70
                // kN/m² at the toe end and 30 at the heel end.
                Line("  Bearing pressure: trapezoid over the whole footing (|e| <= B/6),");
                Line("  q = ΣV / B (1 ± 6e / B): " + Pressure(p.qToe) + " at the toe end, " +
                     Pressure(p.qHeel) + " at the heel end.");
                break;
            case BearingShape::Triangle:
                // The contact length is the difference of the two contact ends, and a pressure
                // above zero at the toe tells which end bears. With B = 3 m and |e| = 0.7 m, d' =
                // 0.8 m and the triangle is 2.4 m long; ΣV = 120 kN/m then gives q1 = 240 / 2.4 =
                // 100 kN/m².
                Line("  Bearing pressure: triangle (B/6 < |e| < B/2) over 3 d' = " +
                     Len(p.contactTo - p.contactFrom) + " from the " +
                     (p.qToe > 0 ? "toe" : "heel") + " end, d' = B/2 − |e|;");
                Line("  q1 = 2 ΣV / (3 d') = " + Pressure(p.q1) + ", q2 = 0.");
                break;
            case BearingShape::None:
                Line("  Bearing pressure: none (the wall tips over or lifts off).");
                break;
        }
    }

    void Conventions() {
        Line("  Conventions (each with its reason or reference):");
        for (const DesignConvention& c : DesignConventions(a_)) {
            // Goes straight into out_ rather than through Line, because one convention may wrap
            // over several lines; the line breaks therefore have to come from Wrapped.
            out_ += Wrapped(c.statement + " [" + c.reference + "]", 88, "  - ", "    ");
        }
        Line();
    }

    void Slabs() {
        Line(std::string("Shear of the footing slabs: the toe at T0/2 from the stem face, the heel at ") +
             (a_.given.heelShearAtStemFace ? "the stem face" : "T0/2 from it"));
        if (!a_.slabChecks) {
            Line(
                "  not checked: give AllowableShearStress (τa, N/mm²) to check the toe and heel "
                "slabs.");
            Line();
            return;
        }
        Line("  τ = |S| / (b d), b = 1000 mm (one metre of wall); allowable τa × Ce × Cpt × Cdc,");
        Line("  τa = " + F(a_.given.allowableShearStress, 3) + " N/mm².");
        Line("  " + Pad("slab", 10) + Right("at (m)", 8) + Right("t (m)", 8) + Right("d (mm)", 9) +
             Right("S (" + unit_ + "/m)", 12) + Right("τ (N/mm²)", 11) + Right("Ce·Cpt·Cdc", 12) +
             Right("allowed", 10) + "  verdict");
        for (const SlabShear& slab : a_.slabs) {
            const Check& c = slab.check;
            // The section does not lie on the slab, so thickness, depth and stress have no meaning
            // here; the position and the verdict are still shown.
            if (!slab.onSlab) {
                Line("  " + Pad(MemberName(slab.member), 10) + Cell(slab.sectionFromToe, 3, 8) +
                     Right("-", 8) + Right("-", 9) + Right("-", 12) + Right("-", 11) +
                     Right("-", 12) + Right("-", 10) + "  " + VerdictText(c.verdict));
                continue;
            }
            Line("  " + Pad(MemberName(slab.member), 10) + Cell(slab.sectionFromToe, 3, 8) +
                 Cell(slab.thickness, 3, 8) + Cell(slab.depth, 1, 9) +
                 (c.hasValue ? Cell(slab.shear, 2, 12) : Right("-", 12)) +
                 (c.hasValue ? Cell(slab.stress, 4, 11) : Right("-", 11)) +
                 Cell(slab.ce * slab.cpt * slab.cdc, 4, 12) + Cell(slab.allowable, 4, 10) + "  " +
                 VerdictText(c.verdict));
        }
        for (const SlabShear& slab : a_.slabs) {
            // Which load set gave the larger |S|, when a variable surcharge
            // made two.
            const std::string which = slab.check.remark.empty() ? "" : " (" + slab.check.remark + ")";
            if (!slab.check.hasValue) {
                Line("  " + std::string(MemberName(slab.member)) + ": " + slab.check.remark);
            } else if (slab.member == Member::ToeSlab) {
                // The positive sense differs between the slabs: the ground pushes the toe up, so
                // its weight is taken off, while the heel is loaded downwards and the ground force
                // is taken off. A toe with 120 up and 15 down has S = 105.
                Line("  toe slab: S = ground " + F(slab.groundForce, 2) + " up − slab " +
                     F(slab.slabWeight, 2) + " down" + which);
            } else {
                Line("  heel slab: S = slab " + F(slab.slabWeight, 2) + " + soil " +
                     F(slab.soilWeight, 2) + " + surcharge " + F(slab.surcharge, 2) + " + PV " +
                     F(slab.verticalThrust, 2) + " down − ground " + F(slab.groundForce, 2) +
                     " up" + which);
            }
        }
        Line("  The section is measured from the toe end; t, d and the factors are those taHose");
        Line("  gives for that section. The heel hangs from the stem: its root is in tension,");
        Line("  so it is checked at the face (HeelShearAtStemFace), the toe half a depth out.");
        Line();
    }

    std::string Stress(double value) const { return F(value, 3); }

    void Members() {
        Line("Members in bending and shear (allowable stresses; a cracked elastic section");
        Line("  b = 1000 mm wide, one metre of wall, with bars on its tension face only)");
        if (!a_.memberChecks) {
            Line("  not checked: give ConcreteAllowableStress (σca) and SteelAllowableStress (σsa),");
            Line("  N/mm², to check the stem, the toe slab and the heel slab in bending.");
            Line();
            return;
        }
        const StabilityInput& g = a_.given;
        // The allowable stresses are printed as given, with the seismic factor written beside
        // them, so the reader can follow the product.
        const std::string factor =
            a_.seismic ? " × " + F(a_.stressFactor, 3) + " (SeismicStressFactor, seismic case)" : "";
        Line("  σca = " + Stress(g.concreteAllowableStress) + ", σsa = " +
             Stress(g.steelAllowableStress) + " N/mm²" + factor + "; n = " +
             F(g.modularRatio, 2) + ".");
        Line("  Stem: the horizontal earth thrust P_h = P cos(α + δ) on the back face above the");
        Line("  section, P by the trial-wedge search at that depth (crack, slope, surcharge and");
        // This depends on kh itself, not on the seismic flag: with kh = 0 there is no inertia term
        // to describe.
        if (a_.seismicCoefficient > 0) {
            Line("  kh of the case); M = ∫ P_h dz by Simpson's rule, plus the stem's inertia");
            Line("  kh × W above the section at its centroid.");
        } else {
            Line("  kh of the case); M = ∫ P_h dz by Simpson's rule.");
        }
        const std::string moment = unit_ + "·m/m";
        Line("  " + Pad("member", 10) + Pad("section", 17) + Right("at (m)", 8) +
             Right("M (" + moment + ")", 13) + Right("S (" + unit_ + "/m)", 11) +
             Right("t (m)", 7) + Right("d (mm)", 8) + Right("As (mm²)", 10) + Right("k", 7) +
             Right("j", 7));
        for (const MemberSection& m : a_.members) {
            // An empty load list means that no moment or shear was found for the section.
            // Thickness, depth and steel are still printed, and k and j follow a flag of their
            // own.
            const bool values = !m.loads.empty();
            Line("  " + Pad(MemberName(m.member), 10) + Pad(m.section, 17) + Cell(m.position, 3, 8) +
                 (values ? Cell(m.moment, 2, 13) + Cell(m.shear, 2, 11) : Right("-", 13) + Right("-", 11)) +
                 Cell(m.thickness, 3, 7) + Cell(m.depth, 1, 8) + Cell(m.steelArea, 1, 10) +
                 (m.hasStresses ? Cell(m.k, 4, 7) + Cell(m.j, 4, 7) : Right("-", 7) + Right("-", 7)));
        }
        Line("  at: the stem's depth z below the wall top; the slabs' stem face from the toe end.");
        Line("  M > 0 puts the face with the bars in tension (stem back, toe bottom, heel top).");
        // By these formulas As = 1500 mm², d = 300 mm and n = 15 give p = 0.005 and np = 0.075, so
        // k = √0.155625 − 0.075 = 0.3195 and j = 0.8935.
        Line("  p = As / (b d), k = √(2np + (np)²) − np, j = 1 − k/3, σc = 2M / (k j b d²),");
        Line("  σs = M / (As j d), τ = |S| / (b d); Mr = min(σca k j b d² / 2, σsa As j d),");
        Line("  As,req = M / (σsa j d).");
        Line("  " + Pad("member", 10) + Pad("section", 17) + Right("σc", 8) + Right("≤", 8) +
             Right("σs", 9) + Right("≤", 9) + Right("τ", 7) + Right("≤", 7) +
             Right("Mr", 9) + Right("As,req", 9) + "  verdict");
        for (const MemberSection& m : a_.members) {
            // Value and limit are dashed together, so a missing check takes the same width as a
            // present one.
            const auto pair = [](const Check& c, int width) {
                return c.hasValue ? Cell(c.value, 3, static_cast<std::size_t>(width)) +
                                        Cell(c.limit, 3, static_cast<std::size_t>(width))
                                  : Right("-", static_cast<std::size_t>(width)) +
                                        Right("-", static_cast<std::size_t>(width));
            };
            // Where shear is not checked, the stress is still shown with a dash for its limit.
            // That needs a depth above zero, as τ = |S| / (b d) divides by it, and loads to give
            // S.
            const bool tau = m.depth > 0 && !m.loads.empty();
            Line("  " + Pad(MemberName(m.member), 10) + Pad(m.section, 17) + pair(m.concrete, 8) +
                 pair(m.steel, 9) +
                 (m.shearCheck.hasValue ? pair(m.shearCheck, 7)
                                        : (tau ? Cell(m.shearStress, 3, 7) : Right("-", 7)) + Right("-", 7)) +
                 (m.hasStresses ? Cell(m.resistingMoment, 2, 9) + Cell(m.requiredSteel, 1, 9)
                                : Right("-", 9) + Right("-", 9)) +
                 "  " + VerdictText(m.verdict));
        }
        Line("  Stresses in N/mm², Mr in " + moment + ", As,req in mm² per metre. τ is checked at the");
        Line("  stem base against τa Ce Cpt Cdc (the stem's factors); the slabs' shear is checked");
        Line("  at their own sections above.");
        for (const MemberSection& m : a_.members) {
            // Only the stem's base is explained here, because shear along the stem is checked at
            // that section alone and the slabs have their own table.
            if (m.member == Member::Stem && m.section == "base" && m.shearCheck.verdict ==
                    Verdict::NotChecked && !m.shearCheck.remark.empty()) {
                Line("  stem base: " + m.shearCheck.remark);
            }
            if (!m.remark.empty()) {
                Line("  " + std::string(MemberName(m.member)) + ", " + m.section + ": " + m.remark);
            }
        }
        MemberLoads();
        Line();
    }

    void MemberLoads() {
        for (const MemberSection& m : a_.members) {
            // The loads above the base take in the whole stem, so its other sections are skipped
            // rather than repeating parts of the same list. Sections without loads have nothing to
            // show.
            if (m.loads.empty() || (m.member == Member::Stem && m.section != "base")) continue;
            Line("  Loads on the " + std::string(MemberName(m.member)) + " " +
                 (m.member == Member::Stem ? "above its base" : "beyond the " + m.section) +
                 " (moments about the section):");
            for (const MemberLoad& load : m.loads) {
                Line("    " + Pad(load.name, 34) + Right(F(load.force, 2) + " " + unit_ + "/m", 14) +
                     (load.hasArm ? Right("arm " + F(load.arm, 3) + " m", 16) : Right("", 16)) +
                     Right(F(load.moment, 2) + " " + unit_ + "·m/m", 18));
            }
            if (m.member == Member::Stem) {
                // The change is stored as a fraction: 0.0004 prints as 0.0400 %, which is within
                // the limit of 0.1 %.
                Line("    Simpson's rule on " + std::to_string(m.intervals) +
                     " intervals; on half as many, M differs by " +
                     F(m.integrationChange * 100, 4) + " % (limit 0.1 %).");
            }
        }
    }

    void Overall() {
        std::string failed;
        // Collects the names of failed checks only; a check that was not made is left out of the
        // list.
        const auto add = [&](const char* name, const Check& check) {
            if (check.verdict == Verdict::Fail)
                failed += (failed.empty() ? "" : ", ") + std::string(name);
        };
        add("overturning", a_.overturning);
        add("sliding", a_.sliding);
        add("bearing", a_.bearing);
        if (a_.slabChecks) {
            // The first two entries must be the toe and then the heel, since the names are fixed
            // here, and they are read only when the slabs were checked.
            add("toe slab shear", a_.slabs[0].check);
            add("heel slab shear", a_.slabs[1].check);
        }
        for (const MemberSection& m : a_.members) {
            if (m.verdict == Verdict::Fail) {
                failed += (failed.empty() ? "" : ", ") + std::string(MemberName(m.member)) + " " +
                          m.section;
            }
        }
        const std::string which = a_.seismic ? "seismic case" : "ordinary case";
        // The analysis's overall verdict decides the wording and the collected names only explain
        // it. A new check that can fail the wall must also be added to the list above, or the
        // brackets will not name it.
        Line(a_.overall == Verdict::Pass ? "Verdict of the " + which + ": OK, every check made passes"
                                         : "Verdict of the " + which + ": FAILS (" + failed + ")");
    }

    const StabilityAnalysis& a_;
    const std::string unit_;
    std::string out_;
};

}  // namespace

std::string StabilityReportText(const WallInput& input, const StabilityAnalysis& stability) {
    return StabilitySheet(input, stability).Build();
}

}  // namespace morvel_wall
