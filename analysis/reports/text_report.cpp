/*
 * Turns a finished analysis into one string, section by section: input, geometry, trial ranges,
 * critical pair, member factors, design cases, stability, warnings and notes. Almost every figure
 * is read from the analysis; what is worked out here is unit conversion, the slope angle, the
 * section outline and the summary of the members. The sections append to one shared buffer and
 * none reads what another wrote, so their order is purely the reading order. Columns line up
 * because labels and cells go through the padding helpers, which count characters rather than
 * bytes.
 */
#include "reports/text_report.hpp"
#include "members/members_summary.hpp"
#include "numeric/elementary_functions.hpp"

#include "reports/float_text.hpp"
#include "reports/stability_report.hpp"
#include "reports/text_columns.hpp"
#include "section/section_outline.hpp"

#include <cmath>
#include <cstdio>
#include <string>

namespace morvel_wall {
namespace {

// Three decimals show a length to the millimetre: 0.35 gives "0.350 m".
std::string Len(double metres) { return FixedText(metres, 3) + " m"; }
std::string Len(float metres) { return Len(static_cast<double>(metres)); }

// Both units of one value: 0.5 gives "0.500000 rad = 28.65°".
std::string Angle(float radians) {
    return FixedText(static_cast<double>(radians), 6) + " rad = " +
           FixedText(Degrees(radians), 2) + "°";
}

// Keeps references to the input and the analysis, so both must outlive it. The buffer is never
// cleared, so a second Build on the same object would return the first text followed by the
// second; TextReport uses a fresh object for each report.
class Report {
public:
    // The outline is worked out once here because Heading and Members both print T0 from it. A
    // force unit of "kN" makes the label "kN/m".
    Report(const WallInput& input, const WallAnalysis& analysis)
        : in_(input),
          a_(analysis),
          section_(OutlineSection(input, analysis.shape)),
          force_(input.forceUnit + "/m") {}

    // Sections are separated by blank lines. Heading to Critical and Cases end with their own, on
    // the early return of Critical too; Warnings and Notes put theirs in front, so that an absent
    // section leaves no gap.
    std::string Build(const std::string& source) {
        Heading(source);
        Geometry();
        Ranges();
        Critical();
        Members();
        // Members ends on a line of text, so its blank line is added here.
        Line();
        Cases();
        // Without stability input there is one stability text, from the analysis itself, and no
        // verdict on the wall. With it, each design case gets its own text from its own results,
        // and the verdict comes after the last of them.
        if (!in_.stabilityGiven) {
            out_ += StabilityReportText(in_, a_.stability);
        } else {
            for (const DesignCase& c : a_.cases) {
                out_ += StabilityReportText(in_, c.stability);
                Line();
            }
            Verdict();
        }
        Warnings();
        Notes();
        return out_;
    }

private:
    void Line(const std::string& text = "") { out_ += text + "\n"; }
    // Values start after two spaces and 30 label columns. Pad does not cut, so a label of 30
    // characters or more would run straight into its value; keep new labels shorter.
    void Item(const std::string& label, const std::string& value) {
        Line("  " + Pad(label, 30) + value);
    }
    std::string Force(float value) const {
        return FixedText(static_cast<double>(value), 2) + " " + force_;
    }

    // States the input as the analysis received it, so that a reader can check it before any
    // result. An empty title falls back to "retaining wall".
    void Heading(const std::string& source) {
        const WallRecord& w = in_.wall;
        Line("morvel-wall " + std::to_string(MORVEL_VERSION_MAJOR) + "." +
             std::to_string(MORVEL_VERSION_MINOR) + "." + std::to_string(MORVEL_VERSION_PATCH) +
             ": " + (in_.title.empty() ? std::string("retaining wall") : in_.title));
        Line("Input: " + source);
        Line("Forces in kN per metre run of wall, lengths in m.");
        Line();
        Line("Wall and soil");
        Item("Wall height H", Len(w.WallHeight));
        Item("Stem height", Len(w.StemHeight));
        Item("Stem base thickness", Len(w.StemBaseThickness));
        Item("Back face batter n", "1 : " + FixedText(static_cast<double>(w.BackBatter), 3));
        Item("Heel length / toe length", Len(w.HeelLength) + " / " + Len(w.ToeLength));
        Item("Footing at toe end", Len(w.ToeEndThickness) + " (heel end " +
                                       Len(w.HeelEndThickness) + ")");
        // The y of the stem's front foot is printed as a thickness, which holds only while the
        // outline measures y from the underside of the footing there.
        Item("Footing at the stem T0", Len(section_.stemFrontFoot.y) +
                                           " (ToeEndThickness + ToeHaunch)");
        Item("Soil φ, c, γ", FixedText(static_cast<double>(w.FrictionAngle), 2) + "°, " +
                                  FixedText(static_cast<double>(w.Cohesion), 2) + " " +
                                  in_.forceUnit + "/m², " +
                                  FixedText(static_cast<double>(w.UnitWeight), 2) + " " +
                                  in_.forceUnit + "/m³");
        // Only -1 extends the surcharge to the inner wedges and the stem; any other value is
        // reported as outer wedges only.
        Item("Surcharge q", FixedText(static_cast<double>(w.Surcharge), 2) + " " + in_.forceUnit +
                                "/m²" +
                                (w.SurchargeOn == -1 ? " (also on the inner wedges and the stem)"
                                                     : " (outer wedges only)"));
        // The case is named from kh alone: exactly 0 is ordinary, anything above it seismic.
        Item("Seismic coefficient kh", FixedText(static_cast<double>(w.SeismicCoefficient), 3) +
                                           (w.SeismicCoefficient > 0.0f ? " (seismic case)"
                                                                        : " (ordinary case)"));
        Line();
    }

    void Geometry() {
        const BackShape& s = a_.shape;
        const WallRecord& w = in_.wall;
        Line("Backfill geometry (HaimenKeijo)");
        if (in_.slope) {
            // The gradient is the horizontal run per unit of rise, so the angle is the arctangent
            // of its inverse: 1 : 2 gives atan(0.5), about 26.57°. The division stays inside the
            // slope branch because a level backfill has no gradient to divide by.
            const double beta = static_cast<double>(morvel::Atan(1.0f / w.SlopeGradient));
            Item("Backfill surface", "slope 1 : " + FixedText(static_cast<double>(w.SlopeGradient), 3) +
                                         " (β = " + FixedText(beta * (180.0 / kPi), 2) +
                                         "°), rising " + Len(w.SlopeHeight) + " to the crest");
            Item("Slope run", Len(s.SlopeRun));
            // The slope run and B are compared as horizontal distances: with B = 2 m and a run of
            // 3 m the crest lies behind the virtual back face. Equal distances read "in front of".
            const bool behind = s.BackDistance < s.SlopeRun;
            Item("Crest", Len(s.CrestDistance) + (behind ? " behind" : " in front of") +
                              " the virtual back face");
            Item("Crest angle", Angle(s.CrestAngle));
        } else {
            Item("Backfill surface", "level at the wall top");
        }
        Item("Back distance B", Len(s.BackDistance) + " (stem top back corner to virtual back face)");
        Item("Ground height at v.b.f.", Len(s.GroundHeight));
        Item("Slope remainder", Len(s.SlopeRemainder));
        Item("Tension crack depth hc", Len(s.CrackDepth));
        Item("Seismic angle", Angle(s.SeismicAngle));
        Line();
    }

    void Ranges() {
        Line("Trial slip planes from the heel bottom (whole degrees)");
        // Both ends are printed as whole degrees, and the number of angles is taken from the range
        // rather than recounted from its ends.
        const auto range = [](const TrialRange& r) {
            return std::to_string(r.fromDegrees) + "° to " + std::to_string(r.toDegrees) + "°, " +
                   std::to_string(r.angles) + " angles";
        };
        Item("Outer family (behind v.b.f.)", range(a_.outerRange));
        Item("Inner family (towards stem)", range(a_.innerRange));
        // One count serves both families; each scan stops at its own range.
        Item("Wedges computed", std::to_string(a_.count) + " per family (" +
                                    (in_.countGiven ? "as given by Count" : "the wider range") +
                                    "); scanned: outer " +
                                    std::to_string(a_.outerScanEnd - a_.outerScanFirst) +
                                    ", inner " + std::to_string(a_.innerScanEnd));
        Item("Stem meeting angle", Angle(a_.stemCrackAngle) +
                                        " (flatter inner planes meet the stem)");
        Line();
    }

    void Critical() {
        Line("Critical pair: largest horizontal thrust on the virtual back face (Kaidoatu)");
        // This test must stay ahead of the lookups below: the critical indices name a pair only
        // when one was found, and they are used unchecked to index the wedge arrays.
        if (!a_.found) {
            Line("  none: no trial-wedge pair gave a horizontal thrust that is a number");
            Line();
            return;
        }
        const WedgeRecord& outer = a_.outerWedges[static_cast<std::size_t>(a_.criticalOuter)];
        const WedgeRecord& inner = a_.innerWedges[static_cast<std::size_t>(a_.criticalInner)];
        // The header widths 20, 9, 16, 11 and 14 are repeated in the wedge rows below; change both
        // together.
        Line("  " + Pad("", 20) + Right("angle", 9) + Right("weight", 16) + Right("run", 11) +
             Right("slip length", 14));
        // The Fit widths leave room for the unit. A weight takes at most 10 characters when Fit
        // succeeds, and with " kN/m" that makes 15 of its 16 columns; a run takes 8 plus " m", 10
        // of 11; a slip length 11 plus " m", 13 of 14.
        const auto wedge = [&](const std::string& label, const WedgeRecord& r) {
            Line("  " + Pad(label, 20) + Right(FixedText(Degrees(r.Angle), 2) + "°", 9) +
                 Right(Fit(static_cast<double>(r.Weight), 2, 11) + " " + force_, 16) +
                 Right(Fit(static_cast<double>(r.Run), 3, 9) + " m", 11) +
                 Right(Fit(static_cast<double>(r.SlipLength), 3, 12) + " m", 14));
        };
        // Counted from 1, the flattest plane of each family first; --json
        // keeps the 0-based index.
        wedge("Outer wedge #" + std::to_string(a_.criticalOuter + 1), outer);
        wedge("Inner wedge #" + std::to_string(a_.criticalInner + 1), inner);
        Line("  (wedges counted from 1, from the flattest trial plane of each family)");
        const PressureRecord& p = a_.critical;
        Item("Total weight", Force(p.TotalWeight));
        Item("Reaction F1 on outer plane", Force(p.OuterReaction));
        Item("Reaction F2 on inner plane", Force(p.InnerReaction));
        // The flag is stored for each inner wedge, so it is read at the same index as the critical
        // inner wedge. It only chooses the wording; the thrust printed is the one recorded with
        // the critical pair.
        const bool meets = a_.innerMeetsStem[static_cast<std::size_t>(a_.criticalInner)];
        Item("Stem thrust used Ps", Force(a_.criticalInfo.StemThrust) +
                                        (meets ? " (the inner plane meets the stem)"
                                               : " (the inner plane passes above the stem)"));
        Line();
        Line("Thrust on the virtual back face");
        Item("Horizontal PH", Force(p.HorizontalThrust) + " (towards the wall)");
        Item("Vertical PV", Force(p.VerticalThrust) + " (downward)");
        Item("Resultant R", Force(p.ResultantThrust));
        Item("Inclination ψ", Angle(p.ThrustAngle) + " below the horizontal");
        Line();
    }

    void Members() {
        Line("Shear correction factors (taHose), section width b = " +
             std::to_string(in_.sectionWidth) + " mm");
        // The rows below repeat these widths cell by cell, 104 columns in all with the two leading
        // spaces.
        Line("  " + Pad("member", 10) + Right("t (m)", 8) + Right("d (mm)", 9) + Right("n", 6) +
             Right("As (mm²)", 10) + Right("pt (%)", 9) + Right("d0 (mm)", 9) + Right("a (mm)", 9) +
             Right("a/d0", 8) + Right("Ce", 8) + Right("Cpt", 8) + Right("Cdc", 8));
        // Sections and factors are parallel arrays indexed by Member, so m selects the same member
        // in both and in MemberName.
        for (int m = 0; m < kMemberCount; ++m) {
            const SectionValues& s = a_.sections[m];
            const MemberFactors& f = a_.factors[m];
            // Each figure fits its column (exponent form when it is too wide).
            const auto cell = [](float v, int decimals, std::size_t width) {
                // Fit and Right share one width, so a fitted figure keeps at least one space
                // before it and cannot touch its neighbour.
                return Right(Fit(static_cast<double>(v), decimals, width), width);
            };
            // A slab too short to contain its check section has no figures to show, so the row
            // gives the reason instead of numbers.
            if (!s.withinSlab) {
                Line("  " + Pad(MemberName(static_cast<Member>(m)), 10) +
                     "no check section: T0/2 from the stem lies beyond the slab's end");
                continue;
            }
            // The stem has no face depth, shear span or ratio of its own here, so a section that
            // is not a slab shows a dash in those three columns and the later columns stay in
            // line.
            Line("  " + Pad(MemberName(static_cast<Member>(m)), 10) + cell(s.thickness, 3, 8) +
                 cell(s.depth, 1, 9) + Right(std::to_string(s.bars), 6) + cell(s.steelArea, 1, 10) +
                 cell(s.steelRatio, 4, 9) + (s.slab ? cell(s.stemFaceDepth, 1, 9) : Right("-", 9)) +
                 (s.slab ? cell(s.shearSpan, 1, 9) : Right("-", 9)) +
                 (s.slab ? cell(s.spanRatio, 3, 8) : Right("-", 8)) + cell(f.Ce, 4, 8) +
                 cell(f.Cpt, 4, 8) + cell(f.Cdc, 4, 8));
        }
        const WallRecord& w = in_.wall;
        const SectionValues& heel = a_.sections[static_cast<int>(Member::HeelSlab)];
        // Inputs are in metres and the table in millimetres: a HeelShearSpan of 0.8 becomes 800,
        // and a stem base of 0.4 gives a half thickness of 200. These serve only to write out the
        // sum below; its result is the analysis value, not a recalculation.
        const float given = in_.shearSpans.HeelShearSpan * 1000.0f;
        const float halfStem = w.StemBaseThickness * 1000.0f / 2.0f;
        Line("  t and d at the check section: the stem base, and in each slab T0/2 from the");
        Line("  stem face (T0 = " + Len(section_.stemFrontFoot.y) +
             ", the footing thickness at the stem); d0 at the stem face.");
        Line("  Heel slab a: HeelShearSpan lengthened by min(d0, stem base thickness / 2),");
        Line("  " + FixedText(static_cast<double>(given), 1) + " + min(" +
             FixedText(static_cast<double>(heel.stemFaceDepth), 1) + ", " +
             FixedText(static_cast<double>(halfStem), 1) + ") = " +
             FixedText(static_cast<double>(heel.shearSpan), 1) + " mm.");
        Line("  FixedFactor, the fourth factor taHose returns, is " +
             FixedText(static_cast<double>(a_.factors[0].FixedFactor), 1) + " for every member");
        Line("  whatever the input: it corrects nothing.");
    }

    // The cases side by side: what each puts on the wall, its thrust and
    // its verdicts; the working of each follows.
    void Cases() {
        Line("Design cases (each with its own critical pair; the wall's verdict is the worse)");
        // Each case adds a 16-column cell after the two spaces and the 34-column label, so two
        // cases make lines of 68 characters. The rows use the same widths and the same case order,
        // which keeps figures under their headings.
        std::string head = "  " + Pad("", 34);
        for (const DesignCase& c : a_.cases) head += Right(DesignCaseKey(c.kind), 16);
        Line(head);
        // Takes the cell as a function of the case and calls it once per case, so a new row needs
        // only a label and that function. Right does not shorten, so a cell of 16 characters or
        // more closes the gap to its neighbour.
        const auto row = [&](const std::string& label, auto cell) {
            std::string text = "  " + Pad(label, 34);
            for (const DesignCase& c : a_.cases) text += Right(cell(c), 16);
            Line(text);
        };
        const auto f = [](double v, int decimals) { return FixedText(v, decimals); };
        const auto F = [](float v, int decimals) { return FixedText(static_cast<double>(v), decimals); };
        row("kh", [&](const DesignCase& c) { return F(c.record.SeismicCoefficient, 3); });
        row("surcharge q (" + in_.forceUnit + "/m²)",
            [&](const DesignCase& c) { return F(c.record.Surcharge, 2); });
        // Zero decimals suit the trial planes, which are taken at whole degrees.
        row("critical pair: outer / inner", [&](const DesignCase& c) {
            return FixedText(Degrees(c.outerAngle), 0) + "° / " +
                   FixedText(Degrees(c.innerAngle), 0) + "°";
        });
        row("PH (" + force_ + ")", [&](const DesignCase& c) { return F(c.critical.HorizontalThrust, 2); });
        row("PV (" + force_ + ")", [&](const DesignCase& c) { return F(c.critical.VerticalThrust, 2); });
        row("R (" + force_ + ")", [&](const DesignCase& c) { return F(c.critical.ResultantThrust, 2); });
        row("ψ (°)", [&](const DesignCase& c) { return FixedText(Degrees(c.critical.ThrustAngle), 2); });
        if (in_.stabilityGiven) {
            row("height of PH (m)", [&](const DesignCase& c) { return f(c.stability.thrustHeight, 3); });
            // The number is shown only when the check produced one; otherwise the cell holds the
            // verdict text alone, so a meaningless value is never printed beside it.
            const auto verdict = [](const Check& check, const std::string& value) {
                return (check.hasValue ? value + " " : std::string()) + VerdictText(check.verdict);
            };
            row("overturning |e| (m)", [&](const DesignCase& c) {
                return verdict(c.stability.overturning, f(c.stability.overturning.value, 3));
            });
            row("sliding Fs", [&](const DesignCase& c) {
                return verdict(c.stability.sliding, f(c.stability.sliding.value, 3));
            });
            row("bearing q1 (" + in_.forceUnit + "/m²)", [&](const DesignCase& c) {
                return verdict(c.stability.bearing, f(c.stability.bearing.value, 1));
            });
            // Index 0 is the toe slab and 1 the heel slab, here and in the labels. The rows appear
            // only when an allowable shear stress was given.
            if (in_.stability.shearStressGiven) {
                for (int s = 0; s < 2; ++s) {
                    row(std::string(s == 0 ? "toe" : "heel") + " slab τ (N/mm²)",
                        [&](const DesignCase& c) {
                            return verdict(c.stability.slabs[s].check,
                                           f(c.stability.slabs[s].check.value, 3));
                        });
                }
            }
            // Needs both the concrete and the steel allowable stresses. The summary reduces all
            // members of a case to one ratio and one verdict, and the ratio is left out when no
            // member has one.
            if (in_.stability.concreteStressGiven && in_.stability.steelStressGiven) {
                row("members: largest σ/σa, τ/τa", [&](const DesignCase& c) {
                    const MembersSummary m = SummariseMembers(c.stability);
                    return (m.hasRatio ? f(m.largestRatio, 3) + " " : std::string()) +
                           VerdictText(m.verdict);
                });
            }
            row("verdict", [&](const DesignCase& c) { return std::string(VerdictText(c.stability.overall)); });
        }
        Line();
    }

    // Called only when stability input was given. Names the failing cases in the order they are
    // stored.
    void Verdict() {
        std::string failing;
        for (const DesignCase& c : a_.cases) {
            if (c.stability.overall == morvel_wall::Verdict::Fail) {
                failing += (failing.empty() ? "" : " and ") + std::string(DesignCaseKey(c.kind));
            }
        }
        // The joining " and " doubles as the plural test: one failing case gives "case", two give
        // "cases". A case key containing that text would upset the wording.
        Line(a_.verdict == morvel_wall::Verdict::Pass
                 ? "Verdict of the wall: OK, every check of every case passes"
                 : "Verdict of the wall: FAILS (the " + failing + " case" +
                       (failing.find(" and ") != std::string::npos ? "s" : "") + ")");
    }

    void Warnings() {
        // Returns before the blank line and the heading, so a report without warnings shows no
        // trace of the section.
        if (a_.warnings.empty()) return;
        Line();
        Line("Warnings (values outside design practice; the results stand, but check them)");
        for (const AnalysisWarning& warning : a_.warnings) {
            // The code in brackets follows the message, so a warning can be identified even if its
            // wording changes.
            Line("  - " + warning.message + " [" + warning.code + "]");
        }
    }

    void Notes() {
        if (a_.notes.empty()) return;
        Line();
        Line("Notes");
        for (const std::string& note : a_.notes) Line("  - " + note);
    }

    const WallInput& in_;
    const WallAnalysis& a_;
    // Initialisation follows declaration order, and both this and the unit label are built from
    // constructor arguments, not from other members.
    const SectionOutline section_;
    const std::string force_;
    std::string out_;
};

}  // namespace

// The Report lives only for this expression, so its references cannot outlast the arguments; the
// string is returned by value.
std::string TextReport(const WallInput& input, const WallAnalysis& analysis,
                       const std::string& source) {
    return Report(input, analysis).Build(source);
}

}  // namespace morvel_wall
