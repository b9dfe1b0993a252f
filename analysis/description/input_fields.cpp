/*
 * Holds the one description of the input's fields: name, kind, unit, range, meaning, default,
 * printed label and, for many of them, a pointer to the matching struct member. Two tables are
 * built from literals, the top level and the members of Stability, and get their labels from
 * Labelled; WallFields filters the finished top-level table. Each table is made on the first call
 * of its accessor and then stays unchanged, so references and pointers into it hold until the
 * program ends. The lookups walk these tables, and the range functions test a value against a
 * FieldRange or put the range into words.
 */
#include "description/input_fields.hpp"

#include "description/decimal_text.hpp"

#include <cmath>
#include <cstdio>
#include <string>

namespace morvel_wall {
namespace {

// Ranges shared by many fields.
constexpr FieldRange kLength{0, true, 100, false};         // m
// Closed at 0, unlike kLength, for dimensions that may be absent: a footing without a haunch or a
// backfill without a slope.
constexpr FieldRange kLengthOrZero{0, false, 100, false};  // m
constexpr FieldRange kMillimetres{0, true, 100000, false};
// Starts at a closed 1, so a spacing of 1 mm is accepted and 0.5 mm is not; kMillimetres accepts
// anything above 0.
constexpr FieldRange kPitch{1, false, 100000, false};    // mm
constexpr FieldRange kPressure{0, false, 10000, false};  // kN/m²
// 32767 is 2^15 − 1, the largest signed 16-bit integer. The closed minimum of 1 keeps out a zero
// width or a zero count.
constexpr FieldRange kSixteenBits{1, false, 32767, false};
// For kinds without a range. HasRange is false for them, so the JSON writer leaves these limits
// out.
constexpr FieldRange kNone{};

// A required real field whose name in the input is the spelling of its WallRecord member: #name
// makes the string and &WallRecord::name the pointer, so the two cannot drift apart, and renaming
// the member renames the field in the input. A range written in place needs parentheses around it,
// as in (FieldRange{0, true, 90, true}), because the preprocessor splits arguments at commas
// inside braces.
#define MORVEL_REAL(name, unit, range, meaning) \
    { #name, FieldKind::Real, true, unit, range, meaning, &WallRecord::name, nullptr }
// The same pairing for whole-number members, with the pointer in the second slot and null in the
// first. The kind is passed as a bare enumerator, Flag or BarNumber, and gets its FieldKind::
// here.
#define MORVEL_WHOLE(name, kind, meaning) \
    { #name, FieldKind::kind, true, "", kNone, meaning, nullptr, &WallRecord::name }

// Builds the top-level table without labels. The order of the rows is the order of the JSON array,
// and WallFields keeps it too. StemHeight is written out instead of using MORVEL_REAL because it
// may be left out, while the macro makes a field required. ToeShearSpan, HeelShearSpan,
// SectionWidth and Count have null member pointers, so WallFields passes over them although their
// kinds are Real and Whole.
std::vector<InputField> MakeInputFields() {
    // The initialisers go by position: after the meaning come the real and whole pointers, then
    // hasDefault, defaultValue and members. A new member of InputField placed among these shifts
    // the later values in each row and macro. The Stability row stores only the address of
    // StabilityFields and does not call it, so building this table does not build the other.
    return {
        {"$schema", FieldKind::SchemaLink, false, "", kNone,
         "The JSON Schema this file follows (a path or URL), for editors that check the file "
         "as it is typed; morvel-wall ignores it.",
         nullptr, nullptr},
        {"Title", FieldKind::Text, false, "", kNone,
         "A name for the wall, shown in the report and the drawing.", nullptr, nullptr},
        {"Project", FieldKind::Text, false, "", kNone,
         "The project the wall belongs to, for the title block of the calculation sheet.",
         nullptr, nullptr},
        {"Engineer", FieldKind::Text, false, "", kNone,
         "Who designed the wall (\"by\" in the calculation sheet's title block).", nullptr,
         nullptr},
        {"Checker", FieldKind::Text, false, "", kNone,
         "Who checked the design (\"checked\" in the calculation sheet's title block).",
         nullptr, nullptr},
        {"Date", FieldKind::Text, false, "", kNone,
         "The date of the design as it is to be printed in the calculation sheet's title block "
         "(free text, e.g. 2026-12-19).",
         nullptr, nullptr},
        {"ForceUnit", FieldKind::UnitLabel, false, "", kNone,
         "The label of the force unit. Forces are in kN and lengths in m; the field only "
         "labels the output and, when given, must be \"kN\".",
         nullptr, nullptr},
        {"Slope", FieldKind::Boolean, true, "", kNone,
         "true: the backfill rises from the wall top in a slope (SlopeHeight, SlopeGradient) "
         "and is level beyond its crest; false: the backfill is level at the wall top.",
         nullptr, nullptr},
        MORVEL_REAL(WallHeight, "m", kLength,
                    "Height of the wall top above the footing underside."),
        MORVEL_REAL(ToeEndThickness, "m", kLength, "Thickness of the footing at the toe end."),
        MORVEL_REAL(ToeHaunch, "m", kLengthOrZero,
                    "Rise of the footing top from the toe end to the stem; the footing is "
                    "ToeEndThickness + ToeHaunch thick at the stem."),
        {"StemHeight", FieldKind::Real, false, "m", kLength,
         "Height of the stem above the footing top, which is ToeEndThickness + ToeHaunch above "
         "the footing underside; the stem reaches the wall top, so ToeEndThickness + ToeHaunch + "
         "StemHeight must equal WallHeight to within single-precision rounding (2^-21 × "
         "WallHeight, about 0.5 µm per metre). When left out, it is derived as "
         "WallHeight − (ToeEndThickness + ToeHaunch) and must then be greater than 0.",
         &WallRecord::StemHeight, nullptr},
        MORVEL_REAL(HeelEndThickness, "m", kLength, "Thickness of the footing at the heel end."),
        MORVEL_REAL(StemBaseThickness, "m", kLength, "Thickness of the stem at its base."),
        MORVEL_REAL(
            HeelLength, "m", kLength,
            "Length of the heel slab, from the stem back face at its base to the heel end."),
        MORVEL_REAL(ToeLength, "m", kLength,
                    "Length of the toe slab, from the toe end to the stem front face."),
        MORVEL_REAL(BackBatter, "", (FieldRange{0, false, 10, false}),
                    "Batter n of the stem back face (1 : n, horizontal per unit height); the front "
                    "face is vertical. The stem top, StemBaseThickness − BackBatter × StemHeight, "
                    "must be thicker than 0."),
        MORVEL_REAL(SlopeHeight, "m", kLengthOrZero,
                    "Height of the backfill slope from the wall top to its crest; greater than 0 "
                    "when Slope is true."),
        MORVEL_REAL(SlopeGradient, "", (FieldRange{0, false, 1000, false}),
                    "Gradient n of the backfill slope (1 : n, horizontal per unit height); greater "
                    "than 0 when Slope is true, and not so small that the slope is vertical in "
                    "single precision."),
        MORVEL_REAL(Surcharge, "kN/m²", kPressure, "Uniform surcharge on the backfill surface."),
        MORVEL_WHOLE(SurchargeOn, Flag,
                     "true: the surcharge acts on the inner wedges and the stem as well; false: on "
                     "the outer wedges only."),
        MORVEL_REAL(FrictionAngle, "degrees", (FieldRange{0, true, 90, true}),
                    "Angle of internal friction of the backfill. Less than 45 when "
                    "SeismicCoefficient is 0, so that the steepest trial slip plane, 45 + "
                    "FrictionAngle degrees, stays below the vertical."),
        MORVEL_REAL(Cohesion, "kN/m²", kPressure,
                    "Cohesion of the backfill; a cohesive backfill has a tension crack."),
        MORVEL_REAL(UnitWeight, "kN/m³", (FieldRange{0, true, 100, false}),
                    "Unit weight of the backfill."),
        MORVEL_WHOLE(
            StemBarNo, BarNumber,
            "Row of BarTable (counted from 0) with the area of one tension bar of the stem."),
        MORVEL_REAL(StemBarPitch, "mm", kPitch, "Spacing of the stem's tension bars."),
        MORVEL_REAL(StemCover, "mm", kMillimetres,
                    "Distance from the stem's tension face to the centre of its bars; less than "
                    "the stem base thickness."),
        MORVEL_WHOLE(
            ToeBarNo, BarNumber,
            "Row of BarTable (counted from 0) with the area of one tension bar of the toe slab."),
        MORVEL_REAL(ToeBarPitch, "mm", kPitch, "Spacing of the toe slab's tension bars."),
        MORVEL_REAL(ToeCover, "mm", kMillimetres,
                    "Distance from the toe slab's tension face to the centre of its bars; less "
                    "than the slab's thickness."),
        MORVEL_WHOLE(
            HeelBarNo, BarNumber,
            "Row of BarTable (counted from 0) with the area of one tension bar of the heel slab."),
        MORVEL_REAL(HeelBarPitch, "mm", kPitch, "Spacing of the heel slab's tension bars."),
        MORVEL_REAL(HeelCover, "mm", kMillimetres,
                    "Distance from the heel slab's tension face to the centre of its bars; less "
                    "than the slab's thickness."),
        MORVEL_REAL(SeismicCoefficient, "", (FieldRange{0, false, 1, false}),
                    "Horizontal seismic coefficient kh; 0 for the ordinary case."),
        {"BarTable", FieldKind::BarAreas, true, "mm²", FieldRange{0, true, 100000, false},
         "Area of one bar, one row per bar size; the bar numbers name rows counted from 0.",
         nullptr, nullptr},
        {"ToeShearSpan", FieldKind::Real, true, "m", kLength, "Shear span of the toe slab.",
         nullptr, nullptr},
        {"HeelShearSpan", FieldKind::Real, true, "m", kLength,
         "Shear span of the heel slab, as given; the analysis lengthens it by the smaller of "
         "the effective depth at the stem face and half the stem base thickness.",
         nullptr, nullptr},
        {"SectionWidth", FieldKind::Whole, true, "mm", kSixteenBits,
         "Width b of the design section (1000 for one metre of wall).", nullptr, nullptr},
        {"Count", FieldKind::Whole, false, "", kSixteenBits,
         "Trial wedges per family; by default the wider of the two trial ranges.", nullptr,
         nullptr},
        {"Stability", FieldKind::Object, false, "", kNone,
         "The stability checks of the wall on its footing (overturning, sliding, bearing) and "
         "the shear checks of the toe and heel slabs; left out, no check is made.",
         nullptr, nullptr, false, 0, &StabilityFields},
    };
}

// The members of "Stability". Numbers are read in double precision: the
// checks are the host's own statics, not the library's.
#define MORVEL_NUMBER(name, member, required, unit, range, meaning)                           \
    {                                                                                         \
#name, FieldKind::Number, required, unit, range, meaning, nullptr, nullptr, false, 0, \
            nullptr, &StabilityInput::member                                                  \
    }
// A number that may be left out and has no default: hasDefault stays false, so the JSON shows
// none. The last slot points to a second StabilityInput member, named by `given`, since no number
// in the field itself could say that it was absent. The shear stress, for example, pairs
// allowableShearStress with shearStressGiven, and its check depends on whether the value was
// given.
#define MORVEL_OPTIONAL(name, member, given, unit, range, meaning)                            \
    {                                                                                         \
#name, FieldKind::Number, false, unit, range, meaning, nullptr, nullptr, false, 0,    \
            nullptr, &StabilityInput::member, nullptr, &StabilityInput::given                 \
    }
// A number that may be left out and then has the value stated here. That value also appears as
// text in most of the meanings (\"Default 24.5.\"), so change both together, and keep it inside
// the range beside it.
#define MORVEL_DEFAULTED(name, member, unit, range, value, meaning)                           \
    {                                                                                         \
#name, FieldKind::Number, false, unit, range, meaning, nullptr, nullptr, true, value, \
            nullptr, &StabilityInput::member                                                  \
    }

// A true or false member, in the slot after the one for numbers. The value is 0 for false and 1
// for true, because defaults of every kind share one numeric field.
#define MORVEL_SWITCH(name, member, value, meaning)                                          \
    {                                                                                       \
#name, FieldKind::Boolean, false, "", kNone, meaning, nullptr, nullptr, true, value, \
            nullptr, nullptr, &StabilityInput::member                                        \
    }

// Builds the members of Stability, also without labels. Only BaseFriction and AllowableBearing are
// required; the others have a default or may be absent. The input name and the StabilityInput
// member are separate macro arguments because they differ in their first letter, so a wrong
// pairing of two numbers would still compile.
std::vector<InputField> MakeStabilityFields() {
    // Two values here depend on exact form. The default 1.0 / 3.0 must stay a floating-point
    // division: 1 / 3 would give 0, outside the range from 0.2 to 0.7. The eccentricity divisors
    // are open at 2 so that the limit B / n stays inside the footing's edge: for B = 3 m, n = 6
    // allows 0.5 m from the middle, while n = 2 would allow 1.5 m, which is the edge itself.
    return {
        MORVEL_NUMBER(BaseFriction, baseFriction, true, "", (FieldRange{0, false, 1.5, false}),
                      "Coefficient of friction μ between the footing underside and the ground."),
        MORVEL_DEFAULTED(BaseAdhesion, baseAdhesion, "kN/m²", kPressure, 0,
                         "Adhesion cB between the footing underside and the ground, acting over "
                         "the width that bears: B, or 3 d' when the pressure is a triangle. "
                         "Default 0."),
        MORVEL_NUMBER(AllowableBearing, allowableBearing, true, "kN/m²",
                      (FieldRange{0, true, 10000, false}),
                      "Allowable bearing pressure qa of the ground in the ordinary case."),
        MORVEL_DEFAULTED(ConcreteUnitWeight, concreteUnitWeight, "kN/m³",
                         (FieldRange{0, true, 100, false}), 24.5,
                         "Unit weight of the reinforced concrete of the stem and the footing. "
                         "Default 24.5."),
        MORVEL_DEFAULTED(ThrustHeightRatio, thrustHeightRatio, "",
                         (FieldRange{0.2, false, 0.7, false}), 1.0 / 3.0,
                         "Height at which the thrust of the soil alone acts on the virtual back "
                         "face, as a fraction of the ground height there, measured from the "
                         "footing underside (the whole thrust's height with SingleThrustHeight). "
                         "Default 1/3, the triangular distribution of the trial-wedge method."),
        MORVEL_DEFAULTED(SlidingFactor, slidingFactor, "", (FieldRange{0, true, 10, false}), 1.5,
                         "Least factor of safety against sliding in the ordinary case. Default "
                         "1.5."),
        MORVEL_DEFAULTED(SeismicSlidingFactor, seismicSlidingFactor, "",
                         (FieldRange{0, true, 10, false}), 1.2,
                         "Least factor of safety against sliding in the seismic case "
                         "(SeismicCoefficient greater than 0). Default 1.2."),
        MORVEL_DEFAULTED(EccentricityDivisor, eccentricityDivisor, "",
                         (FieldRange{2, true, 100, false}), 6,
                         "n of the eccentricity limit B / n in the ordinary case: the resultant "
                         "must cross the footing underside within B / n of its middle. Default "
                         "6, the middle third."),
        MORVEL_DEFAULTED(SeismicEccentricityDivisor, seismicEccentricityDivisor, "",
                         (FieldRange{2, true, 100, false}), 3,
                         "n of the eccentricity limit B / n in the seismic case. Default 3, the "
                         "middle two thirds."),
        MORVEL_DEFAULTED(SeismicBearingFactor, seismicBearingFactor, "",
                         (FieldRange{0, true, 10, false}), 1.5,
                         "The allowable bearing pressure in the seismic case is this factor times "
                         "AllowableBearing. Default 1.5."),
        MORVEL_OPTIONAL(AllowableShearStress, allowableShearStress, shearStressGiven, "N/mm²",
                        (FieldRange{0, true, 100, false}),
                        "Allowable shear stress τa of the concrete, before the correction factors "
                        "Ce, Cpt and Cdc. When given, the toe and heel slabs are checked in shear, "
                        "and the stem at its base with the member checks; left out, they are not."),
        MORVEL_OPTIONAL(ConcreteAllowableStress, concreteAllowableStress, concreteStressGiven,
                        "N/mm²", (FieldRange{0, true, 100, false}),
                        "Allowable compressive stress σca of the concrete in bending, ordinary "
                        "case. Given with SteelAllowableStress, the stem, the toe slab and the "
                        "heel slab are checked in bending; left out with it, they are not."),
        MORVEL_OPTIONAL(SteelAllowableStress, steelAllowableStress, steelStressGiven, "N/mm²",
                        (FieldRange{0, true, 1000, false}),
                        "Allowable tensile stress σsa of the reinforcement, ordinary case. Given "
                        "with ConcreteAllowableStress, the members are checked in bending."),
        MORVEL_DEFAULTED(ModularRatio, modularRatio, "", (FieldRange{0, true, 100, false}), 15,
                         "Modular ratio n = Es / Ec of the cracked elastic section. Default 15, "
                         "the long-term ratio of allowable-stress design."),
        MORVEL_DEFAULTED(SeismicStressFactor, seismicStressFactor, "",
                         (FieldRange{0, true, 10, false}), 1.5,
                         "The allowable stresses of the member checks (σca, σsa and τa of the "
                         "stem) are multiplied by this factor in the seismic case. Default 1.5."),
        MORVEL_SWITCH(SurchargeInSeismicCase, surchargeInSeismicCase, 0,
                      "true: the surcharge (when SurchargeOn) acts in the seismic case as in the "
                      "ordinary case; false: the seismic case has no surcharge, a variable load "
                      "being commonly left out of a seismic combination. Default false."),
        MORVEL_SWITCH(SurchargeResists, surchargeResists, 0,
                      "true: the surcharge on the heel counts as a load that holds the wall in "
                      "sliding and overturning; false: it acts on the wedges (in the thrust) but "
                      "not on the heel in those checks, and bearing takes the larger pressure "
                      "with and without it. Default false."),
        MORVEL_SWITCH(SingleThrustHeight, singleThrustHeight, 0,
                      "true: the whole thrust PH acts at ThrustHeightRatio × h; false: PH is split "
                      "into the soil's part at ThrustHeightRatio × h, the surcharge's part at "
                      "h / 2 and the seismic increment at SeismicThrustHeightRatio × h. Default "
                      "false."),
        MORVEL_DEFAULTED(SeismicThrustHeightRatio, seismicThrustHeightRatio, "",
                         (FieldRange{0.2, false, 1, false}), 0.6,
                         "Height of the seismic increment of the thrust on the virtual back face, "
                         "as a fraction of the ground height there. Default 0.6."),
        MORVEL_SWITCH(HeelShearAtStemFace, heelShearAtStemFace, 1,
                      "true: the heel slab is checked in shear at the stem back face, where it "
                      "hangs from the stem; false: T0/2 from it, as the toe. Default true."),
    };
}

#undef MORVEL_NUMBER
#undef MORVEL_OPTIONAL
#undef MORVEL_DEFAULTED
#undef MORVEL_SWITCH

#undef MORVEL_REAL
#undef MORVEL_WHOLE

// The words and symbols the calculation sheet prints for each field, kept
// beside the meanings above so that a new field gets its label here.
struct FieldLabel {
    // Must match InputField::name letter for letter. A misspelt row matches nothing and is passed
    // over without a message.
    const char* name;
    const char* label;
    // Empty where the field has no symbol. Symbols are not unique, so they cannot serve as a key:
    // \"n\" stands for both eccentricity divisors and the modular ratio, and \"Fs,min\" for both
    // sliding factors.
    const char* symbol;
};

// One list serves both the top-level table and the members of Stability, so a name used in both
// would get the same label in each. The order of the rows has no effect on the result. $schema and
// Stability have no row here.
constexpr FieldLabel kFieldLabels[] = {
    {"Title", "Wall", ""},
    {"Project", "Project", ""},
    {"Engineer", "Designed by", ""},
    {"Checker", "Checked by", ""},
    {"Date", "Date", ""},
    {"ForceUnit", "Force unit", ""},
    {"Slope", "Backfill rises in a slope", ""},
    {"WallHeight", "Wall height", "H"},
    {"ToeEndThickness", "Footing thickness at the toe end", "t_toe"},
    {"ToeHaunch", "Haunch of the footing top at the stem", "t_h"},
    {"StemHeight", "Stem height above the footing top", "H_s"},
    {"HeelEndThickness", "Footing thickness at the heel end", "t_heel"},
    {"StemBaseThickness", "Stem thickness at its base", "t_s"},
    {"HeelLength", "Heel length (stem back face to heel end)", "L_heel"},
    {"ToeLength", "Toe length (toe end to stem front face)", "L_toe"},
    {"BackBatter", "Batter of the stem back face, 1 : n", "n_b"},
    {"SlopeHeight", "Height of the backfill slope", "H_sl"},
    {"SlopeGradient", "Gradient of the backfill slope, 1 : n", "n_sl"},
    {"Surcharge", "Surcharge on the backfill", "q"},
    {"SurchargeOn", "Surcharge also on the inner wedges and the stem", ""},
    {"FrictionAngle", "Angle of internal friction of the backfill", "φ"},
    {"Cohesion", "Cohesion of the backfill", "c"},
    {"UnitWeight", "Unit weight of the backfill", "γ"},
    {"StemBarNo", "Stem: bar (row of the bar table)", ""},
    {"StemBarPitch", "Stem: bar spacing", "s_s"},
    {"StemCover", "Stem: tension face to bar centre", "c_s"},
    {"ToeBarNo", "Toe slab: bar (row of the bar table)", ""},
    {"ToeBarPitch", "Toe slab: bar spacing", "s_t"},
    {"ToeCover", "Toe slab: tension face to bar centre", "c_t"},
    {"HeelBarNo", "Heel slab: bar (row of the bar table)", ""},
    {"HeelBarPitch", "Heel slab: bar spacing", "s_h"},
    {"HeelCover", "Heel slab: tension face to bar centre", "c_h"},
    {"SeismicCoefficient", "Horizontal seismic coefficient", "kh"},
    {"BarTable", "Bar areas, one bar per row", "A_bar"},
    {"ToeShearSpan", "Shear span of the toe slab", "a_toe"},
    {"HeelShearSpan", "Shear span of the heel slab, as given", "a_heel"},
    {"SectionWidth", "Width of the design section", "b"},
    {"Count", "Trial wedges per family", ""},
    {"BaseFriction", "Friction coefficient, footing on ground", "μ"},
    {"BaseAdhesion", "Adhesion, footing on ground", "cB"},
    {"AllowableBearing", "Allowable bearing pressure, ordinary case", "qa"},
    {"ConcreteUnitWeight", "Unit weight of reinforced concrete", "γc"},
    {"ThrustHeightRatio", "Height of the soil's thrust, fraction of h", ""},
    {"SlidingFactor", "Least factor against sliding, ordinary case", "Fs,min"},
    {"SeismicSlidingFactor", "Least factor against sliding, seismic case", "Fs,min"},
    {"EccentricityDivisor", "Eccentricity limit B / n, ordinary case", "n"},
    {"SeismicEccentricityDivisor", "Eccentricity limit B / n, seismic case", "n"},
    {"SeismicBearingFactor", "Factor on qa in the seismic case", ""},
    {"AllowableShearStress", "Allowable shear stress of the concrete", "τa"},
    {"ConcreteAllowableStress", "Allowable compressive stress of the concrete", "σca"},
    {"SteelAllowableStress", "Allowable tensile stress of the steel", "σsa"},
    {"ModularRatio", "Modular ratio Es / Ec", "n"},
    {"SeismicStressFactor", "Factor on the member allowables, seismic case", ""},
    {"SurchargeInSeismicCase", "Surcharge acts in the seismic case", ""},
    {"SurchargeResists", "Surcharge on the heel resists", ""},
    {"SingleThrustHeight", "Whole thrust at one height", ""},
    {"SeismicThrustHeightRatio", "Height of the seismic increment, fraction of h", ""},
    {"HeelShearAtStemFace", "Heel slab shear checked at the stem face", ""},
};

// Takes the table by value, fills in the labels and returns it, so the accessors can store a
// finished table as const. It compares each field with every row, which is affordable because it
// runs once per table.
std::vector<InputField> Labelled(std::vector<InputField> fields) {
    for (InputField& field : fields) {
        for (const FieldLabel& l : kFieldLabels) {
            // The std::string makes this a comparison of characters; == between two char pointers
            // would compare addresses. The loop does not stop at a match, so if a name had two
            // rows the later one would win.
            if (std::string(field.name) == l.name) {
                field.label = l.label;
                // A field without a row never gets here and keeps the label and symbol it was
                // built with.
                field.symbol = l.symbol;
            }
        }
    }
    return fields;
}

// Copies the top-level fields that have a WallRecord member, in the order of the table. It starts
// from InputFields() and not MakeInputFields(), so the copies already carry their labels.
std::vector<InputField> MakeWallFields() {
    std::vector<InputField> fields;
    for (const InputField& field : InputFields()) {
        // The test is on the pointers, not on the kind: StemHeight stays although it is optional,
        // while Slope and BarTable drop out because they have neither pointer.
        if (field.real != nullptr || field.whole != nullptr) fields.push_back(field);
    }
    return fields;
}

}  // namespace

// The static is initialised once, on the first call, and C++ makes other threads wait for it.
// MakeInputFields and Labelled must not call back into this function, since re-entering a static's
// initialisation is undefined behaviour.
const std::vector<InputField>& InputFields() {
    static const std::vector<InputField> fields = Labelled(MakeInputFields());
    return fields;
}

// The first call builds the InputFields table too, if it is not there yet. The entries are copies,
// so a pointer into this table differs from the one FindInputField returns for the same name.
const std::vector<InputField>& WallFields() {
    static const std::vector<InputField> fields = MakeWallFields();
    return fields;
}

// Reached through the members pointer of the Stability row as well as directly; both ways give the
// same vector.
const std::vector<InputField>& StabilityFields() {
    static const std::vector<InputField> fields = Labelled(MakeStabilityFields());
    return fields;
}

// Finds a top-level field by its exact, case-sensitive name, or returns null. Members of Stability
// are not searched; FindFieldByPath reaches those. The pointer leads into the static table, so the
// caller does not own it.
const InputField* FindInputField(const std::string& name) {
    // Every member of every description is looked up here; the first letter
    // sets most names apart without a whole comparison (an empty name's
    // first char is its terminating null, which no field name starts with).
    for (const InputField& field : InputFields()) {
        if (name[0] == field.name[0] && name == field.name) return &field;
    }
    return nullptr;
}

// Finds a field by a name or by an object and member joined with a dot. For
// \"Stability.SlidingFactor\" the dot is at 9, so the first 9 characters find the object and the
// text from 10 on is looked up among its members. Null means that either part is unknown.
const InputField* FindFieldByPath(const std::string& path) {
    const std::size_t dot = path.find('.');
    // Without a dot, find returns npos and substr takes the whole path, so a plain name needs no
    // case of its own.
    const InputField* field = FindInputField(path.substr(0, dot));
    if (dot == std::string::npos || field == nullptr) return field;
    // A field that is not an object has no members to call for, so \"Title.x\" ends here with
    // null.
    if (field->members == nullptr) return nullptr;
    // Split at the first dot only: in \"Stability.SlidingFactor.x\" the member is
    // \"SlidingFactor.x\", which matches no name. The path \"Stability.\" leaves an empty member
    // and also gives null.
    const std::string member = path.substr(dot + 1);
    for (const InputField& candidate : field->members()) {
        if (member == candidate.name) return &candidate;
    }
    return nullptr;
}

// These words go into the JSON as each field's \"kind\", so a page that reads the table may depend
// on their spelling. The switch has no default label, which lets a compiler that checks enum
// switches point out a kind without a name.
const char* FieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::SchemaLink: return "schema link";
        case FieldKind::Text: return "text";
        case FieldKind::UnitLabel: return "unit label";
        case FieldKind::Boolean: return "boolean";
        case FieldKind::Real: return "real";
        case FieldKind::Flag: return "flag";
        case FieldKind::BarNumber: return "bar number";
        case FieldKind::BarAreas: return "bar areas";
        case FieldKind::Whole: return "whole";
        case FieldKind::Number: return "number";
        case FieldKind::Object: return "object";
    }
    // Reached only by a value that has no case above; it keeps the result a valid string.
    return "?";
}

// Tells whether a field's range means anything. In both tables the fields of these four kinds
// carry limits, and the fields of the other kinds carry kNone, so a new kind with limits must be
// added here or its range stays out of the JSON.
bool HasRange(FieldKind kind) {
    return kind == FieldKind::Real || kind == FieldKind::Whole || kind == FieldKind::BarAreas ||
           kind == FieldKind::Number;
}

// Each end is tested by its own open flag: for FrictionAngle, open at 0 and 90, both ends fail and
// 45 passes, while for SlopeHeight, closed at 0 and 100, both ends pass. A NaN fails every
// comparison and so is outside any range.
bool InRange(const FieldRange& range, double value) {
    const bool aboveMinimum = range.minimumOpen ? value > range.minimum : value >= range.minimum;
    const bool belowMaximum = range.maximumOpen ? value < range.maximum : value <= range.maximum;
    return aboveMinimum && belowMaximum;
}

std::string LimitText(double limit) {
    // Whole limits are written in full because the shortest form may use an exponent: 100000 would
    // come out as \"1e+05\". Below 1e15 the digits stay few and every whole number is exact in a
    // double. A limit such as 0.2 goes on to ShortestDecimal.
    if (std::floor(limit) == limit && std::fabs(limit) < 1e15) return FixedDecimal(limit, 0);
    return ShortestDecimal(limit);
}

// Puts a range into words that say whether each end is included; the JSON carries the result as
// \"text\", next to the numbers.
std::string RangeText(const FieldRange& r) {
    const std::string low = LimitText(r.minimum), high = LimitText(r.maximum);
    // Only a range closed at both ends gets the short form, as in \"from 0 to 100\" for
    // kLengthOrZero, since \"from ... to\" reads as including its ends.
    if (!r.minimumOpen && !r.maximumOpen) return "from " + low + " to " + high;
    // With an open end, each limit is worded by itself: kLength gives \"greater than 0 and at most
    // 100\", and the range of FrictionAngle gives \"greater than 0 and less than 90\".
    return (r.minimumOpen ? "greater than " : "at least ") + low + " and " +
           (r.maximumOpen ? "less than " : "at most ") + high;
}

}  // namespace morvel_wall
