// The results of the stability and slab shear checks of one wall: the loads
// on the wall as a rigid body on its footing (force, lever arm and moment
// about the toe end of the footing underside), the overturning, sliding and
// bearing checks, the ground pressure under the footing, and the shear
// checks of the toe and heel slabs at the sections taHose uses.
//
// The wall is analysed on its virtual back face: the soil between the stem
// back face and the vertical through the heel end moves with the wall, and
// the thrust of the critical wedge pair acts on that vertical. Forces are per
// metre run of wall in the wall's force unit (kN/m), lengths in m, pressures
// in kN/m², shear stresses in N/mm². Every value is computed in double
// precision with + − × ÷ only, and every value held here is finite: a check
// that has no number (no horizontal load, a wall that tips) says so in its
// remark instead.
#ifndef MORVEL_WALL_STABILITY_ANALYSIS_HPP
#define MORVEL_WALL_STABILITY_ANALYSIS_HPP

#include <string>
#include <vector>

#include "description/stability_input.hpp"
#include "section/section_values.hpp"

namespace morvel_wall {

enum class Verdict { Pass, Fail, NotChecked };

// "OK", "FAILS", "not checked": for the text report.
const char* VerdictText(Verdict verdict);

// "pass", "fail", "not checked": the key of --json, the Python results and
// the sweep columns.
const char* VerdictKey(Verdict verdict);

enum class LoadDirection { Vertical, Horizontal };

// One load of the table. A vertical force is positive downward and its arm
// is the horizontal distance of its line of action from the toe end; a
// horizontal force is positive towards the toe (away from the backfill) and
// its arm is its height above the footing underside.
struct WallLoad {
    std::string name;
    LoadDirection direction = LoadDirection::Vertical;
    double force = 0;   // kN/m
    double arm = 0;     // m
    // kN·m/m about the toe end, signed so that the rows add up: positive
    // holds the wall up (V x arm of a vertical load, counted in Mr),
    // negative turns it over the toe (−H x arm of a horizontal load, counted
    // in Mo as its magnitude). A load against its usual sense (PV < 0, say)
    // changes sign and so changes sum.
    double moment = 0;
    bool resisting = true;  // moment >= 0
};

// One part of the horizontal thrust PH on the virtual back face, each from
// the library's chain: the soil alone (no surcharge, no seismic load), the
// increment that the surcharge adds, and the increment that the seismic
// coefficient adds. The parts add up to the case's PH.
struct ThrustPart {
    std::string name;     // "soil", "surcharge", "seismic increment"; empty: the whole PH
    double force = 0;     // kN/m, towards the toe
    double height = 0;    // m above the footing underside
    double heightRatio = 0;  // height / h
};


struct LoadSums {
    double vertical = 0;     // ΣV, kN/m
    double horizontal = 0;   // ΣH, kN/m
    double resisting = 0;    // Mr, kN·m/m
    double overturning = 0;  // Mo, kN·m/m
};

// A check: its value against its limit, and the verdict. hasValue is false
// when the case has no number (remark says why).
struct Check {
    Verdict verdict = Verdict::NotChecked;
    bool hasValue = false;
    double value = 0;
    double limit = 0;
    std::string remark;
};

// A check without a number: its verdict against the limit, and why.
Check StatedCheck(Verdict verdict, double limit, const char* remark);

enum class BearingShape {
    Trapezoid,  // |e| <= B/6: the whole underside bears
    Triangle,   // B/6 < |e| < B/2: the underside bears over 3 d'
    None,       // |e| >= B/2 or ΣV <= 0: the wall tips or lifts off
};

// The ground pressure under the footing, linear over the part that bears.
struct BearingPressure {
    BearingShape shape = BearingShape::None;
    double qToe = 0;         // kN/m² at the toe end of the underside
    double qHeel = 0;        // kN/m² at the heel end
    double q1 = 0;           // the larger: what the check compares
    double q2 = 0;           // the smaller (0 for the triangle)
    double contactFrom = 0;  // m from the toe end: the part that bears
    double contactTo = 0;
};

// The variable surcharge over the heel in a case where it does not resist:
// kept out of the load table (and so out of sliding and overturning), it
// is added for bearing and the slabs, where it may govern.
struct VariableSurcharge {
    bool present = false;  // the case has a surcharge on the heel that does not resist
    WallLoad load;
    LoadSums sums;         // the load table's sums with it
    bool hasResultant = false;
    double resultantFromToe = 0;
    double eccentricity = 0;
    BearingPressure pressure;  // with it (shape None when it tips or lifts off)
    bool governsBearing = false;  // its q1 is the larger
};

// The shear check of a footing slab, a cantilever from the stem, at its
// check section: T0/2 from the stem face for the toe (the library's
// section), the stem back face for the heel by default. S is the net force on the slab
// beyond the section: for the toe the ground pressure up less the slab's
// weight; for the heel the slab, the soil and the surcharge on it and the
// vertical thrust at its end down, less the ground pressure up.
struct SlabShear {
    Member member = Member::ToeSlab;
    bool onSlab = true;               // the check section lies on the slab
    double sectionFromToe = 0;        // m: the check section from the toe end
    double thickness = 0;             // t, m, at the check section (as taHose forms it)
    double depth = 0;                 // d, mm
    double groundForce = 0;           // kN/m, upward, beyond the section
    double slabWeight = 0;            // kN/m
    double soilWeight = 0;            // kN/m, heel only
    double surcharge = 0;             // kN/m, heel only
    double verticalThrust = 0;        // kN/m, heel only: PV at the heel end
    double shear = 0;                 // S, kN/m
    double stress = 0;                // τ = S / (b d), N/mm², b = 1000 mm
    double ce = 0, cpt = 0, cdc = 0;  // the factors taHose returned
    double allowable = 0;             // τa x Ce x Cpt x Cdc, N/mm²
    bool withSurcharge = false;       // the variable surcharge on the heel governs S
    Check check;                      // |τ| against the allowable
};

// One load on a member beyond (slabs) or above (stem) its check section:
// its force and its moment about the section. Slabs: vertical forces,
// positive as they act (the ground up, the rest down); the stem: horizontal
// forces towards the toe.
struct MemberLoad {
    std::string name;
    double force = 0;     // kN/m
    bool hasArm = false;  // false when the force is 0: no line of action
    double arm = 0;       // m from the section
    // kN·m/m, positive when it puts the face with the bars in tension (stem
    // back face, toe bottom, heel top).
    double moment = 0;
};

// The bending and shear check of one member at one section, a singly
// reinforced rectangle b = 1000 mm wide, cracked and elastic.
struct MemberSection {
    Member member = Member::Stem;
    std::string section;        // "base", "1/4 height", ..., "stem front face", "stem back face"
    double position = 0;        // stem: depth z below the wall top; slabs: the section from the toe end, m
    std::vector<MemberLoad> loads;
    double moment = 0;          // M, kN·m/m, positive: tension on the face with the bars
    double shear = 0;           // S, kN/m
    bool withSurcharge = false; // the variable surcharge on the heel governs |M|
    int intervals = 0;          // stem: Simpson intervals over the stem height
    double integrationChange = 0;  // stem: |M(h) − M(2h)| / |M_base(h)|, the check of the rule

    double thickness = 0;       // t, m
    double depth = 0;           // d, mm
    double steelArea = 0;       // As per metre, mm²
    bool hasStresses = false;   // M >= 0 and the section has a depth and bars
    double steelRatio = 0;      // p = As / (b d)
    double k = 0, j = 0;        // neutral axis depth / d, lever arm / d
    double concreteStress = 0;  // σc, N/mm²
    double steelStress = 0;     // σs, N/mm²
    double shearStress = 0;     // τ = |S| / (b d), N/mm²
    double resistingMoment = 0; // the smaller of σca k j b d² / 2 and σsa As j d, kN·m/m
    double requiredSteel = 0;   // As,req = M / (σsa j d), mm² per metre
    Check concrete;             // σc against σca (× the seismic factor)
    Check steel;                // σs against σsa (× the seismic factor)
    Check shearCheck;           // stem base: τ against τa Ce Cpt Cdc (× the seismic factor)
    Verdict verdict = Verdict::NotChecked;
    std::string remark;         // why a section is not checked
};

struct StabilityAnalysis {
    bool checked = false;  // the wall description had a Stability object
    bool seismic = false;  // the seismic case: its limits apply
    double seismicCoefficient = 0;  // kh of the case
    StabilityInput given;  // the Stability values, defaults filled in

    double footingWidth = 0;  // B, m
    double groundHeight = 0;  // h at the virtual back face, m
    double thrustHeight = 0;  // height of the resultant PH: Σ(part x height) / PH, m
    std::vector<ThrustPart> thrustParts;

    // The loads of sliding and overturning; the variable surcharge apart.
    std::vector<WallLoad> loads;
    LoadSums sums;
    VariableSurcharge surcharge;

    bool hasResultant = false;    // ΣV > 0, so d and e exist
    double resultantFromToe = 0;  // d = (Mr − Mo) / ΣV, m
    double eccentricity = 0;      // e = B/2 − d, m; positive towards the toe
    bool hasMomentRatio = false;  // Mo > 0
    double momentRatio = 0;       // Mr / Mo

    double eccentricityLimit = 0;  // B / n, m
    double slidingLimit = 0;       // least Fs
    double bearingLimit = 0;       // qa, or the seismic factor x qa, kN/m²
    double slidingResistance = 0;  // μ ΣV + cB B', kN/m
    double adhesionWidth = 0;      // B': the width that bears, m

    Check overturning;  // |e| against B / n
    Check sliding;      // Fs against the least factor
    Check bearing;      // q1 against the allowable
    BearingPressure pressure;  // of the load table (without a variable surcharge)

    bool slabChecks = false;  // AllowableShearStress given
    SlabShear slabs[2];       // toe slab, heel slab

    // The members in bending (ConcreteAllowableStress and SteelAllowableStress
    // given): the stem at its base and quarter points, the toe and the heel
    // at the stem faces.
    bool memberChecks = false;
    double stressFactor = 1;  // the allowables' factor: SeismicStressFactor in the seismic case
    std::vector<MemberSection> members;

    Verdict overall = Verdict::NotChecked;  // Fail when any check fails
};

}  // namespace morvel_wall

#endif  // MORVEL_WALL_STABILITY_ANALYSIS_HPP
