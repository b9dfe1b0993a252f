/*
 * Turns a wall's input and its analysis into one JSON text. A small writer keeps a stack of open
 * objects and arrays and puts in commas, line breaks and indentation, so the functions below only
 * name keys and values in output order. JsonReport walks the analysis from top to bottom and hands
 * each part to its own function. Every Begin call needs its End call in the same nesting, and
 * values that do not exist are mostly written as null so that readers still find the key.
 */
#include "reports/json_report.hpp"

#include "members/members_summary.hpp"
#include "reports/float_text.hpp"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace morvel_wall {
namespace {

// A small streaming writer: two-space indentation, one member per line, and
// arrays of records with each record on one line so the tables stay readable.
class JsonWriter {
public:
    // A wall's report is some 30 KB: one allocation instead of a dozen.
    JsonWriter() { out_.reserve(std::size_t{1} << 15); }

    // Moves the buffer out, so the writer is finished after this call. Call it once all levels are
    // closed.
    std::string Take() { return std::move(out_) + "\n"; }

    // A null key is for the root object and for elements of an array; inside an object a key is
    // needed for valid JSON.
    void BeginObject(const char* key = nullptr) { Open(key, '{'); }
    void EndObject() { Close('}'); }
    void BeginArray(const char* key = nullptr) { Open(key, '['); }
    void EndArray() { Close(']'); }
    // Records of a table: the members of the next object stay on one line.
    void BeginRow() {
        // The flag is set after Open so that only this object and what is nested in it stay on the
        // line. EndObject closes a row like any other object.
        Open(nullptr, '{');
        levels_.back().inline_ = true;
    }

    void Number(const char* key, float value) {
        Key(key);
        // Infinities and NaN come out as quoted words, so a reader must accept a string where a
        // number is usual.
        AppendValue(std::isfinite(value), ShortestText(value));
    }
    // A result computed in double precision: the shortest decimal that reads
    // back as the same double.
    void Real(const char* key, double value) {
        Key(key);
        AppendValue(std::isfinite(value), ShortestDoubleText(value));
    }
    void Integer(const char* key, int64_t value) {
        Key(key);
        out_ += std::to_string(value);
    }
    void Boolean(const char* key, bool value) {
        Key(key);
        out_ += value ? "true" : "false";
    }
    void String(const char* key, const std::string& value) {
        Key(key);
        AppendQuoted(value.data(), value.size());
    }
    void Null(const char* key) {
        Key(key);
        out_ += "null";
    }

private:
    // The state of one open object or array.
    struct Level {
        // True until the first member is written; it decides whether a comma is due and whether
        // the closing bracket needs its own line.
        bool first = true;
        // Members stay on the line of the opening bracket.
        bool inline_ = false;
    };

    // A finite number as its text; NaN and infinities, which JSON lacks, as
    // strings.
    void AppendValue(bool finite, const std::string& text) {
        if (finite) {
            out_ += text;
        } else {
            AppendQuoted(text.data(), text.size());
        }
    }

    // The text as a JSON string, appended in place: runs of characters that
    // need no escape go in whole (reports are mostly such runs).
    void AppendQuoted(const char* text, std::size_t size) {
        static constexpr char kHex[] = "0123456789abcdef";
        out_ += '"';
        // Start of the stretch of text not yet copied to the output.
        std::size_t run = 0;
        for (std::size_t k = 0; k < size; ++k) {
            // Unsigned, so that the bytes of UTF-8 text such as "σ" count as 0x80 and above and
            // pass through unchanged; as signed chars they could be negative and look like control
            // characters.
            const auto u = static_cast<unsigned char>(text[k]);
            if (u != '"' && u != '\\' && u >= 0x20) continue;
            out_.append(text + run, k - run);
            run = k + 1;
            // Only the quote and the backslash get here with a value of 0x20 or more, and both are
            // escaped by a backslash alone.
            if (u >= 0x20) {
                out_ += '\\';
                out_ += static_cast<char>(u);
            } else {
                const char escape[] = {'\\', 'u', '0', '0', kHex[u >> 4], kHex[u & 15]};
                out_.append(escape, sizeof escape);
            }
        }
        // Copies what follows the last escape, or the whole text when there was none.
        out_.append(text + run, size - run);
        out_ += '"';
    }

    // Runs before every member or element and prepares its place: a comma unless it is the first,
    // then a new line with two spaces for each open level. In a row the comma is followed by a
    // space instead. The root has no level around it and gets nothing.
    void Separate() {
        if (levels_.empty()) return;
        Level& level = levels_.back();
        if (!level.first) out_ += level.inline_ ? ", " : ",";
        if (!level.inline_) {
            out_ += "\n";
            out_.append(2 * levels_.size(), ' ');
        }
        level.first = false;
    }

    // Array elements pass null and get the separator without a name.
    void Key(const char* key) {
        Separate();
        if (key == nullptr) return;
        AppendQuoted(key, std::strlen(key));
        out_ += ": ";
    }

    // The key goes first because its separator belongs to the enclosing level; pushing the new
    // level earlier would indent it too far and lose the comma.
    void Open(const char* key, char bracket) {
        Key(key);
        out_ += bracket;
        // Copied before push_back, which may move the stack's storage. An object inside a row
        // inherits the row's one-line layout.
        const bool parentInline = !levels_.empty() && levels_.back().inline_;
        levels_.push_back(Level{});
        levels_.back().inline_ = parentInline;
    }

    // Needs an open level. The level is popped before the indentation is written, so the bracket
    // lines up with the line that opened it. An empty array has no line break and prints as [].
    void Close(char bracket) {
        const Level level = levels_.back();
        levels_.pop_back();
        if (!level.first && !level.inline_) {
            out_ += "\n";
            out_.append(2 * levels_.size(), ' ');
        }
        out_ += bracket;
    }

    std::string out_;
    std::vector<Level> levels_;
};

// Writes members only; the caller opens and closes the object, so it can put an index before them
// or further members after them.
void WriteWedge(JsonWriter& json, const WedgeRecord& wedge) {
    json.Number("Angle", wedge.Angle);
    json.Number("Weight", wedge.Weight);
    json.Number("Run", wedge.Run);
    json.Number("SlipLength", wedge.SlipLength);
}

// Like WriteWedge, this expects an object already open. It serves the critical pair and the rows
// of criticalPressures alike.
void WritePressure(JsonWriter& json, const PressureRecord& p) {
    json.Number("Angle", p.Angle);
    json.Number("Run", p.Run);
    json.Number("SlipLength", p.SlipLength);
    json.Number("TotalWeight", p.TotalWeight);
    json.Number("OuterWeight", p.OuterWeight);
    json.Number("OuterReaction", p.OuterReaction);
    json.Number("InnerReaction", p.InnerReaction);
    json.Number("ThrustAngle", p.ThrustAngle);
    json.Number("ResultantThrust", p.ResultantThrust);
    json.Number("HorizontalThrust", p.HorizontalThrust);
    json.Number("VerticalThrust", p.VerticalThrust);
}

// Echoes the input. The field tables drive the loops, so a field added to a table appears here
// under its own name without a change to this function.
void WriteInput(JsonWriter& json, const WallInput& input) {
    json.BeginObject("input");
    if (!input.title.empty()) json.String("Title", input.title);
    json.String("ForceUnit", input.forceUnit);
    json.Boolean("Slope", input.slope);
    for (const InputField& field : WallFields()) {
        switch (field.kind) {
            // A flag is stored as a whole number and counts as true only at -1; any other value, 1
            // included, is written as false. The table entry holds a pointer to the member, picked
            // by the field's kind.
            case FieldKind::Flag: json.Boolean(field.name, input.wall.*field.whole == -1); break;
            case FieldKind::BarNumber: json.Integer(field.name, input.wall.*field.whole); break;
            default: json.Number(field.name, input.wall.*field.real); break;
        }
    }
    // Plain numbers without keys, in table order, so a bar's place in the array is what identifies
    // it.
    json.BeginArray("BarTable");
    for (const BarRow& row : input.barTable) json.Number(nullptr, row.BarArea);
    json.EndArray();
    json.Number("ToeShearSpan", input.shearSpans.ToeShearSpan);
    json.Number("HeelShearSpan", input.shearSpans.HeelShearSpan);
    json.Integer("SectionWidth", input.sectionWidth);
    // The key is missing, not null, when the input did not give a count.
    if (input.countGiven) json.Integer("Count", input.count);
    if (input.stabilityGiven) {
        // Every member, the defaults filled in: the values the checks used.
        json.BeginObject("Stability");
        for (const InputField& field : StabilityFields()) {
            if (field.flag != nullptr) {
                // A field is either a flag or a number; the flag pointer tells which, and the
                // number pointer is used only when it is null.
                json.Boolean(field.name, input.stability.*field.flag);
            } else if (field.given == nullptr || input.stability.*field.given) {
                // A field with a given pointer is written only when that marker is true; a field
                // without one is always written.
                json.Real(field.name, input.stability.*field.number);
            }
        }
        json.EndObject();
    }
    json.EndObject();
}

// A check: its value (null when the case has none), limit, verdict, and the
// remark that says why there is no value or how the verdict came.
void WriteCheck(JsonWriter& json, const char* key, const Check& check) {
    // The limit is written even when there is no value, unlike in WriteMemberCheck, which writes
    // null for both.
    json.BeginObject(key);
    if (check.hasValue) {
        json.Real("value", check.value);
    } else {
        json.Null("value");
    }
    json.Real("limit", check.limit);
    json.String("verdict", VerdictKey(check.verdict));
    if (!check.remark.empty()) json.String("remark", check.remark);
    json.EndObject();
}

// The switch names every shape it knows; the return after it covers a value outside them.
const char* ShapeKey(BearingShape shape) {
    switch (shape) {
        case BearingShape::Trapezoid: return "trapezoid";
        case BearingShape::Triangle: return "triangle";
        case BearingShape::None: return "none";
    }
    return "none";
}

// Written without a key, so it must be called inside an array.
void WriteSlab(JsonWriter& json, const SlabShear& slab) {
    json.BeginObject();
    json.String("member", MemberName(slab.member));
    json.Real("sectionFromToe", slab.sectionFromToe);
    json.Boolean("onSlab", slab.onSlab);
    // Off the slab there are no forces or stresses to show, so the object ends after the check.
    // Its EndObject must stay in step with the one at the end.
    if (!slab.onSlab) {
        WriteCheck(json, "check", slab.check);
        json.EndObject();
        return;
    }
    json.Real("thickness", slab.thickness);
    json.Real("effectiveDepth", slab.depth);
    json.Real("groundForce", slab.groundForce);
    json.Real("slabWeight", slab.slabWeight);
    // The toe slab's object lacks these three keys altogether; they are not written as null.
    if (slab.member == Member::HeelSlab) {
        json.Real("soilWeight", slab.soilWeight);
        json.Real("surcharge", slab.surcharge);
        json.Real("verticalThrust", slab.verticalThrust);
    }
    json.Real("shear", slab.shear);
    json.Real("stress", slab.stress);
    json.Real("Ce", slab.ce);
    json.Real("Cpt", slab.cpt);
    json.Real("Cdc", slab.cdc);
    json.Real("allowableStress", slab.allowable);
    json.Boolean("withSurcharge", slab.withSurcharge);
    WriteCheck(json, "check", slab.check);
    json.EndObject();
}

// A member check with a value; a check that could be made but was not (the
// stem base without AllowableShearStress) with its verdict and the reason,
// value and limit null; null where the section has no such check.
void WriteMemberCheck(JsonWriter& json, const char* key, const Check& check) {
    // Both this and the next branch open their own object under the key, so the caller must not
    // have written the key already.
    if (check.hasValue) {
        WriteCheck(json, key, check);
    } else if (!check.remark.empty()) {
        json.BeginObject(key);
        json.Null("value");
        json.Null("limit");
        json.String("verdict", VerdictKey(check.verdict));
        json.String("remark", check.remark);
        json.EndObject();
    } else {
        json.Null(key);
    }
}

// A number of a member section that exists only when `has`.
void RealOrNull(JsonWriter& json, const char* key, bool has, double value) {
    if (has) {
        json.Real(key, value);
    } else {
        json.Null(key);
    }
}

// The written keys depend on the member and on what could be worked out: some are null when a
// figure does not exist, others are left out where they have no meaning for the member.
void WriteMemberSection(JsonWriter& json, const MemberSection& m) {
    json.BeginObject();
    json.String("member", MemberName(m.member));
    json.String("section", m.section);
    // The same number has two meanings, a depth on the stem and a distance from the toe on the
    // slabs, so the key changes with the member.
    json.Real(m.member == Member::Stem ? "depthBelowTop" : "sectionFromToe", m.position);
    // A section with no loads has no moment or shear of its own; null keeps that apart from a true
    // zero.
    const bool loaded = !m.loads.empty();
    json.BeginArray("loads");
    for (const MemberLoad& load : m.loads) {
        json.BeginObject();
        json.String("name", load.name);
        json.Real("force", load.force);
        RealOrNull(json, "arm", load.hasArm, load.arm);
        json.Real("moment", load.moment);
        json.EndObject();
    }
    json.EndArray();
    RealOrNull(json, "moment", loaded, m.moment);
    RealOrNull(json, "shear", loaded, m.shear);
    // Slab sections only; the stem never gets this key.
    if (m.member != Member::Stem) json.Boolean("withSurcharge", m.withSurcharge);
    if (m.member == Member::Stem && loaded) {
        // Describes the numerical integration along the stem, so it is written only for a stem
        // section that carries loads.
        json.Integer("simpsonIntervals", m.intervals);
        json.Real("simpsonChange", m.integrationChange);
    }
    json.Real("thickness", m.thickness);
    json.Real("effectiveDepth", m.depth);
    json.Real("steelArea", m.steelArea);
    RealOrNull(json, "steelRatio", m.hasStresses, m.steelRatio);
    RealOrNull(json, "k", m.hasStresses, m.k);
    RealOrNull(json, "j", m.hasStresses, m.j);
    RealOrNull(json, "concreteStress", m.hasStresses, m.concreteStress);
    RealOrNull(json, "steelStress", m.hasStresses, m.steelStress);
    // The shear stress needs loads and a positive depth but not hasStresses, so it can be present
    // while the bending stresses are null.
    RealOrNull(json, "shearStress", loaded && m.depth > 0, m.shearStress);
    RealOrNull(json, "resistingMoment", m.hasStresses, m.resistingMoment);
    RealOrNull(json, "requiredSteelArea", m.hasStresses, m.requiredSteel);
    WriteMemberCheck(json, "concrete", m.concrete);
    WriteMemberCheck(json, "steel", m.steel);
    WriteMemberCheck(json, "shearCheck", m.shearCheck);
    json.String("verdict", VerdictKey(m.verdict));
    if (!m.remark.empty()) json.String("remark", m.remark);
    json.EndObject();
}

// Fills an object that the caller has opened, whether a one-line row of the load table or the
// surcharge's own object.
void WriteLoad(JsonWriter& json, const WallLoad& load) {
    json.String("name", load.name);
    json.String("direction", load.direction == LoadDirection::Vertical ? "vertical" : "horizontal");
    json.Real("force", load.force);
    json.Real("arm", load.arm);
    json.Real("moment", load.moment);
    json.Boolean("resisting", load.resisting);
}

void WriteBearingPressure(JsonWriter& json, const char* key, const BearingPressure& p) {
    json.BeginObject(key);
    json.String("shape", ShapeKey(p.shape));
    // Without a bearing shape only the shape itself is written, so readers must look at it before
    // asking for the pressures.
    if (p.shape != BearingShape::None) {
        json.Real("qToe", p.qToe);
        json.Real("qHeel", p.qHeel);
        json.Real("q1", p.q1);
        json.Real("q2", p.q2);
        json.Real("contactFrom", p.contactFrom);
        json.Real("contactTo", p.contactTo);
    }
    json.EndObject();
}

// Where the resultant crosses the underside, or nulls when the loads lift
// the wall (ΣV <= 0).
void WriteResultant(JsonWriter& json, bool exists, double fromToe, double eccentricity) {
    // Both keys are always written, so the object has the same members in either case.
    if (exists) {
        json.Real("resultantFromToe", fromToe);
        json.Real("eccentricity", eccentricity);
    } else {
        json.Null("resultantFromToe");
        json.Null("eccentricity");
    }
}

// The surcharge on the heel where it does not resist: its load row, and the
// resultant and ground pressure with it, which bearing and the slabs use.
void WriteVariableSurcharge(JsonWriter& json, const VariableSurcharge& v) {
    // Null stands for no such surcharge; otherwise the object repeats the sums, resultant and
    // pressure with that load added.
    if (!v.present) {
        json.Null("variableSurcharge");
        return;
    }
    json.BeginObject("variableSurcharge");
    json.BeginObject("load");
    WriteLoad(json, v.load);
    json.EndObject();
    json.Real("sumV", v.sums.vertical);
    json.Real("resistingMoment", v.sums.resisting);
    WriteResultant(json, v.hasResultant, v.resultantFromToe, v.eccentricity);
    WriteBearingPressure(json, "bearingPressure", v.pressure);
    json.Boolean("governsBearing", v.governsBearing);
    json.EndObject();
}

// Used for the wall's own result and again for each design case, always under the key "stability",
// so a change here alters both places.
void WriteStability(JsonWriter& json, const StabilityAnalysis& a) {
    // An analysis that was not checked becomes null, and none of its default figures reach the
    // output.
    if (!a.checked) {
        json.Null("stability");
        return;
    }
    json.BeginObject("stability");
    json.Boolean("seismic", a.seismic);
    json.Real("seismicCoefficient", a.seismicCoefficient);
    json.Real("footingWidth", a.footingWidth);
    json.Real("groundHeight", a.groundHeight);
    json.Real("thrustHeight", a.thrustHeight);
    json.BeginArray("thrustParts");
    for (const ThrustPart& part : a.thrustParts) {
        json.BeginRow();
        // An unnamed part is the thrust taken in one piece.
        json.String("name", part.name.empty() ? "whole" : part.name);
        json.Real("force", part.force);
        json.Real("heightRatio", part.heightRatio);
        json.Real("height", part.height);
        // The sign is turned because the thrust overturns: a force of 10 at a height of 2 gives
        // -20.
        json.Real("moment", -(part.force * part.height));
        json.EndObject();
    }
    json.EndArray();
    json.BeginArray("loads");
    for (const WallLoad& load : a.loads) {
        json.BeginRow();
        WriteLoad(json, load);
        json.EndObject();
    }
    json.EndArray();
    json.Real("sumV", a.sums.vertical);
    json.Real("sumH", a.sums.horizontal);
    json.Real("resistingMoment", a.sums.resisting);
    json.Real("overturningMoment", a.sums.overturning);
    WriteResultant(json, a.hasResultant, a.resultantFromToe, a.eccentricity);
    // The key stays with null when there is no ratio to give.
    if (a.hasMomentRatio) {
        json.Real("momentRatio", a.momentRatio);
    } else {
        json.Null("momentRatio");
    }
    json.Real("adhesionWidth", a.adhesionWidth);
    json.Real("slidingResistance", a.slidingResistance);
    WriteCheck(json, "overturning", a.overturning);
    WriteCheck(json, "sliding", a.sliding);
    WriteCheck(json, "bearing", a.bearing);
    WriteBearingPressure(json, "bearingPressure", a.pressure);
    WriteVariableSurcharge(json, a.surcharge);
    if (a.slabChecks) {
        json.BeginArray("slabShear");
        // Elements are written in the order the analysis holds them, each naming its member, so
        // readers need not rely on the position.
        for (const SlabShear& slab : a.slabs) WriteSlab(json, slab);
        json.EndArray();
    } else {
        json.Null("slabShear");
    }
    if (a.memberChecks) {
        // The stress factor, the members' verdict and the largest ratio come only with member
        // checks. Without them the single key "members" is null and the other three are absent.
        json.Real("stressFactor", a.stressFactor);
        json.BeginArray("members");
        for (const MemberSection& m : a.members) WriteMemberSection(json, m);
        json.EndArray();
        // The same summary that the drawing's case table uses, so both outputs show one verdict
        // and one ratio.
        const MembersSummary summary = SummariseMembers(a);
        json.String("membersVerdict", VerdictKey(summary.verdict));
        RealOrNull(json, "largestStressRatio", summary.hasRatio, summary.largestRatio);
    } else {
        json.Null("members");
    }
    json.String("verdict", VerdictKey(a.overall));
    json.EndObject();
}

// All figures are single precision here, so each is written as the shortest decimal for a float
// and not for a double.
void WriteBackShape(JsonWriter& json, const BackShape& s) {
    json.BeginObject("backShape");
    json.Number("OuterFrom", s.OuterFrom);
    json.Number("OuterTo", s.OuterTo);
    json.Number("InnerFrom", s.InnerFrom);
    json.Number("InnerTo", s.InnerTo);
    json.Number("CrackDepth", s.CrackDepth);
    json.Number("CrestDistance", s.CrestDistance);
    json.Number("CrestAngle", s.CrestAngle);
    json.Number("SlopeRun", s.SlopeRun);
    json.Number("SeismicAngle", s.SeismicAngle);
    json.Number("BackDistance", s.BackDistance);
    json.Number("GroundHeight", s.GroundHeight);
    json.Number("SlopeRemainder", s.SlopeRemainder);
    json.EndObject();
}

// The key is needed, since the outer and the inner range are written side by side in the same
// object.
void WriteRange(JsonWriter& json, const char* key, const TrialRange& range) {
    json.BeginObject(key);
    json.Integer("fromDegrees", range.fromDegrees);
    json.Integer("toDegrees", range.toDegrees);
    json.Integer("angles", range.angles);
    json.EndObject();
}

// One object per member, with sections and factors read at the same index; that index is also the
// value of the Member enum, so the arrays must keep the enum's order.
void WriteMembers(JsonWriter& json, const WallAnalysis& a) {
    json.BeginArray("members");
    for (int m = 0; m < kMemberCount; ++m) {
        const SectionValues& s = a.sections[m];
        const MemberFactors& f = a.factors[m];
        json.BeginObject();
        json.String("member", MemberName(static_cast<Member>(m)));
        json.Boolean("withinSlab", s.withinSlab);
        // Outside the slab every figure is null. This list of names must match the keys written
        // below, or readers would meet different members in the two cases.
        if (!s.withinSlab) {
            // taHose looked these up for a section beyond the slab's end.
            for (const char* key : {"Ce", "Cpt", "FixedFactor", "Cdc", "thickness",
                                    "effectiveDepth", "bars", "steelArea", "steelRatio",
                                    "stemFaceDepth", "shearSpan", "spanRatio"}) {
                json.Null(key);
            }
            json.EndObject();
            continue;
        }
        json.Number("Ce", f.Ce);
        json.Number("Cpt", f.Cpt);
        json.Number("FixedFactor", f.FixedFactor);
        json.Number("Cdc", f.Cdc);
        json.Number("thickness", s.thickness);
        json.Number("effectiveDepth", s.depth);
        json.Integer("bars", s.bars);
        json.Number("steelArea", s.steelArea);
        json.Number("steelRatio", s.steelRatio);
        // These three belong to slabs only, so the stem's object does not have them.
        if (s.slab) {
            json.Number("stemFaceDepth", s.stemFaceDepth);
            json.Number("shearSpan", s.shearSpan);
            json.Number("spanRatio", s.spanRatio);
        }
        json.EndObject();
    }
    json.EndArray();
}

// Each design case beside the top level: its record's kh and surcharge,
// its own critical pair and thrust, and its checks.
void WriteCases(JsonWriter& json, const WallAnalysis& a) {
    // The keys repeat some names of the top level, such as "critical" and "stability", but each
    // applies to its own case only.
    json.BeginArray("cases");
    for (const DesignCase& c : a.cases) {
        json.BeginObject();
        json.String("case", DesignCaseKey(c.kind));
        json.Number("seismicCoefficient", c.record.SeismicCoefficient);
        json.Number("surcharge", c.record.Surcharge);
        json.Boolean("asDescribed", c.asDescribed);
        json.BeginObject("critical");
        json.Integer("outerIndex", c.criticalOuter);
        json.Integer("innerIndex", c.criticalInner);
        json.Number("outerAngle", c.outerAngle);
        json.Number("innerAngle", c.innerAngle);
        json.BeginObject("pressure");
        WritePressure(json, c.critical);
        // Closes the pressure and the next call closes the critical pair; the stability that
        // follows belongs to the case itself.
        json.EndObject();
        json.EndObject();
        WriteStability(json, c.stability);
        json.EndObject();
    }
    json.EndArray();
}

}  // namespace

// The order of the calls is the order of the keys in the report. The two objects are only read,
// and the tables of wedges are expected to match the scan limits and critical indices kept beside
// them.
std::string JsonReport(const WallInput& input, const WallAnalysis& a) {
    JsonWriter json;
    json.BeginObject();
    json.Integer("morvelWallFormat", 2);
    WriteInput(json, input);
    WriteBackShape(json, a.shape);
    WriteRange(json, "outerRange", a.outerRange);
    WriteRange(json, "innerRange", a.innerRange);
    json.Integer("count", a.count);
    json.Number("stemCrackAngle", a.stemCrackAngle);

    json.BeginArray("outerWedges");
    for (std::size_t i = 0; i < a.outerWedges.size(); ++i) {
        json.BeginRow();
        // The index is the place in the full table, which later parts of the report refer to as
        // outerIndex and bestOuter.
        json.Integer("index", static_cast<int64_t>(i));
        WriteWedge(json, a.outerWedges[i]);
        // The scanned stretch includes its first index and excludes its end: with limits 2 and 5,
        // wedges 2, 3 and 4 are marked true.
        json.Boolean("scanned", static_cast<int32_t>(i) >= a.outerScanFirst &&
                                    static_cast<int32_t>(i) < a.outerScanEnd);
        json.EndObject();
    }
    json.EndArray();

    json.BeginArray("innerWedges");
    for (std::size_t j = 0; j < a.innerWedges.size(); ++j) {
        json.BeginRow();
        json.Integer("index", static_cast<int64_t>(j));
        WriteWedge(json, a.innerWedges[j]);
        // The inner scan starts at index 0, so only its end needs testing.
        const bool scanned = static_cast<int32_t>(j) < a.innerScanEnd;
        json.Boolean("scanned", scanned);
        // The two per-wedge arrays are read only for scanned wedges, so they need be no longer
        // than the scan. Unscanned rows lack both keys.
        if (scanned) {
            json.Boolean("meetsStem", a.innerMeetsStem[j]);
            json.Number("StemThrust", a.innerStemThrust[j]);
        }
        json.EndObject();
    }
    json.EndArray();

    json.BeginArray("innerScan");
    for (const InnerScanRow& row : a.innerScan) {
        json.BeginRow();
        json.Integer("inner", row.inner);
        json.Number("StemThrust", row.stemThrust);
        // A negative index means that no outer wedge was chosen for this inner one; both figures
        // are then null, since the thrust would have no wedge behind it.
        if (row.bestOuter >= 0) {
            json.Integer("bestOuter", row.bestOuter);
            json.Number("bestHorizontalThrust", row.bestThrust);
        } else {
            json.Null("bestOuter");
            json.Null("bestHorizontalThrust");
        }
        json.Boolean("raisedMaximum", row.raisedMaximum);
        json.EndObject();
    }
    json.EndArray();

    // The critical indices are used to look into the wedge tables only when a pair was found.
    if (a.found) {
        json.BeginObject("critical");
        json.Integer("outerIndex", a.criticalOuter);
        json.Integer("innerIndex", a.criticalInner);
        json.BeginObject("outerWedge");
        // Looked up in the table by the critical index, so these figures agree with the row of
        // outerWedges that has the same index.
        WriteWedge(json, a.outerWedges[static_cast<std::size_t>(a.criticalOuter)]);
        json.EndObject();
        json.BeginObject("innerWedge");
        WriteWedge(json, a.innerWedges[static_cast<std::size_t>(a.criticalInner)]);
        json.EndObject();
        // A second record of the inner wedge, which adds the stem's thrust to the figures of the
        // table.
        json.BeginObject("innerWedgeInfo");
        json.Number("Angle", a.criticalInfo.Angle);
        json.Number("Run", a.criticalInfo.Run);
        json.Number("SlipLength", a.criticalInfo.SlipLength);
        json.Number("Weight", a.criticalInfo.Weight);
        json.Number("StemThrust", a.criticalInfo.StemThrust);
        json.EndObject();
        json.BeginObject("pressure");
        WritePressure(json, a.critical);
        json.EndObject();
        json.EndObject();

        json.BeginArray("criticalPressures");
        for (std::size_t k = 0; k < a.criticalPressures.size(); ++k) {
            json.BeginRow();
            // The list starts at the first scanned outer wedge, so its place is shifted back to
            // the table's index: with a first index of 2, entry 0 is wedge 2.
            json.Integer("outerIndex", a.outerScanFirst + static_cast<int64_t>(k));
            WritePressure(json, a.criticalPressures[k]);
            json.EndObject();
        }
        json.EndArray();
    } else {
        // With no pair found the first key is null but the second is an empty array, so a reader
        // can loop over it without a test.
        json.Null("critical");
        json.BeginArray("criticalPressures");
        json.EndArray();
    }

    WriteMembers(json, a);
    // The wall's own stability result stands at the top level; the cases below carry theirs in the
    // same form.
    WriteStability(json, a.stability);
    WriteCases(json, a);
    // The verdict of the whole wall, apart from the one inside each stability object.
    json.String("verdict", VerdictKey(a.verdict));
    json.BeginArray("warnings");
    for (const AnalysisWarning& warning : a.warnings) {
        json.BeginRow();
        json.String("code", warning.code);
        json.String("message", warning.message);
        json.EndObject();
    }
    json.EndArray();
    json.BeginArray("notes");
    // Notes are plain strings without keys; the warnings above are objects with a code that
    // programs can test.
    for (const std::string& note : a.notes) json.String(nullptr, note);
    json.EndArray();
    json.EndObject();
    return json.Take();
}

}  // namespace morvel_wall
