#include "stability/stability_checks.hpp"

#include <algorithm>

namespace morvel_wall {
namespace {

double Abs(double value) { return value < 0 ? -value : value; }

Check Verdicted(bool pass, double value, double limit) {
    Check check;
    check.verdict = pass ? Verdict::Pass : Verdict::Fail;
    check.hasValue = true;
    check.value = value;
    check.limit = limit;
    return check;
}

constexpr const char* kLiftsOff = "ΣV <= 0: the loads lift the wall off the ground";

// Where the resultant of a set of loads crosses the underside, when they
// press the footing onto the ground at all.
bool Locate(const LoadSums& s, double footingWidth, double& fromToe, double& eccentricity) {
    if (!(s.vertical > 0)) return false;
    fromToe = (s.resisting - s.overturning) / s.vertical;
    eccentricity = footingWidth / 2 - fromToe;
    return true;
}

void LocateResultant(StabilityAnalysis& a) {
    const LoadSums& s = a.sums;
    a.hasMomentRatio = s.overturning > 0;
    a.momentRatio = a.hasMomentRatio ? s.resisting / s.overturning : 0;
    a.hasResultant = Locate(s, a.footingWidth, a.resultantFromToe, a.eccentricity);
}

bool Tips(double eccentricity, double footingWidth) {
    return !(Abs(eccentricity) < footingWidth / 2);
}
bool Tips(const StabilityAnalysis& a) { return Tips(a.eccentricity, a.footingWidth); }

void CheckOverturning(StabilityAnalysis& a) {
    if (!a.hasResultant) {
        a.overturning = StatedCheck(Verdict::Fail, a.eccentricityLimit, kLiftsOff);
        return;
    }
    const double e = Abs(a.eccentricity);
    a.overturning = Verdicted(!Tips(a) && e <= a.eccentricityLimit, e, a.eccentricityLimit);
    if (Tips(a)) {
        a.overturning.remark =
            "the resultant crosses the underside outside the footing: the wall tips over";
    }
}

void CheckSliding(StabilityAnalysis& a) {
    const LoadSums& s = a.sums;
    // Adhesion acts only where the footing bears: B under a trapezoid, 3 d'
    // under a triangle, nothing when the wall tips.
    const BearingPressure& p = a.pressure;
    a.adhesionWidth = p.shape == BearingShape::None ? 0 : p.contactTo - p.contactFrom;
    a.slidingResistance = a.given.baseFriction * s.vertical + a.given.baseAdhesion * a.adhesionWidth;
    if (!(s.horizontal > 0)) {
        a.sliding = StatedCheck(Verdict::Pass, a.slidingLimit,
                           s.horizontal == 0 ? "no horizontal load: the wall cannot slide"
                                             : "the horizontal loads push the wall towards the "
                                               "backfill: it cannot slide forward");
        return;
    }
    if (!a.hasResultant) {
        a.sliding = StatedCheck(Verdict::Fail, a.slidingLimit, kLiftsOff);
        return;
    }
    const double fs = a.slidingResistance / s.horizontal;
    a.sliding = Verdicted(fs >= a.slidingLimit, fs, a.slidingLimit);
}

// The ground pressure of a resultant that lies within the footing.
BearingPressure FindPressure(double B, double V, double e) {
    BearingPressure p;
    if (Abs(e) <= B / 6) {
        p.shape = BearingShape::Trapezoid;
        p.qToe = V / B * (1 + 6 * e / B);
        p.qHeel = V / B * (1 - 6 * e / B);
        p.contactFrom = 0;
        p.contactTo = B;
    } else {
        p.shape = BearingShape::Triangle;
        const double nearEdge = B / 2 - Abs(e);  // d'
        const double peak = 2 * V / (3 * nearEdge);
        const double length = 3 * nearEdge;
        // The resultant lies towards the toe when e > 0: the triangle rises
        // to the toe end; otherwise to the heel end.
        p.qToe = e > 0 ? peak : 0;
        p.qHeel = e > 0 ? 0 : peak;
        p.contactFrom = e > 0 ? 0 : B - length;
        p.contactTo = e > 0 ? length : B;
    }
    p.q1 = std::max(p.qToe, p.qHeel);
    p.q2 = p.shape == BearingShape::Trapezoid ? std::min(p.qToe, p.qHeel) : 0;
    return p;
}

// The surcharge on the heel, where it does not resist, still loads the
// ground: its resultant and pressure with it, for bearing and the slabs.
void AddVariableSurcharge(StabilityAnalysis& a) {
    VariableSurcharge& v = a.surcharge;
    if (!v.present) return;
    v.sums = a.sums;
    v.sums.vertical += v.load.force;
    v.sums.resisting += v.load.moment;
    v.hasResultant = Locate(v.sums, a.footingWidth, v.resultantFromToe, v.eccentricity);
    if (v.hasResultant && !Tips(v.eccentricity, a.footingWidth)) {
        v.pressure = FindPressure(a.footingWidth, v.sums.vertical, v.eccentricity);
    }
}

// Bearing takes the larger pressure of the loads with and without a
// variable surcharge: either may govern (the surcharge adds load behind the
// middle, which lowers the toe pressure of a wall leaning on its toe).
void CheckBearing(StabilityAnalysis& a) {
    if (!a.hasResultant) {
        a.bearing = StatedCheck(Verdict::Fail, a.bearingLimit, kLiftsOff);
        return;
    }
    if (Tips(a)) {
        a.bearing = StatedCheck(Verdict::Fail, a.bearingLimit,
                           "|e| >= B/2: the wall tips over and has no bearing pressure");
        return;
    }
    const VariableSurcharge& v = a.surcharge;
    if (v.present && v.pressure.shape == BearingShape::None) {
        a.bearing = StatedCheck(Verdict::Fail, a.bearingLimit,
                                "with the surcharge on the heel, |e| >= B/2: the wall tips over "
                                "and has no bearing pressure");
        return;
    }
    a.surcharge.governsBearing = v.present && v.pressure.q1 > a.pressure.q1;
    const double q1 = a.surcharge.governsBearing ? v.pressure.q1 : a.pressure.q1;
    a.bearing = Verdicted(q1 <= a.bearingLimit, q1, a.bearingLimit);
    if (v.present) {
        a.bearing.remark = a.surcharge.governsBearing
                               ? "the larger q1 is with the surcharge on the heel"
                               : "the larger q1 is without the surcharge on the heel";
    }
}

// The pressure at u m from the toe end, within the part that bears: linear
// from qToe at its toe-side end to qHeel at its heel-side end.
double PressureAt(const BearingPressure& p, double u) {
    const double along = (u - p.contactFrom) / (p.contactTo - p.contactFrom);
    return p.qToe + (p.qHeel - p.qToe) * along;
}

}  // namespace

void CheckStability(StabilityAnalysis& a) {
    const StabilityInput& g = a.given;
    a.eccentricityLimit =
        a.footingWidth / (a.seismic ? g.seismicEccentricityDivisor : g.eccentricityDivisor);
    a.slidingLimit = a.seismic ? g.seismicSlidingFactor : g.slidingFactor;
    a.bearingLimit = a.seismic ? g.seismicBearingFactor * g.allowableBearing : g.allowableBearing;
    LocateResultant(a);
    if (a.hasResultant && !Tips(a)) {
        a.pressure = FindPressure(a.footingWidth, a.sums.vertical, a.eccentricity);
    }
    AddVariableSurcharge(a);
    CheckOverturning(a);
    CheckSliding(a);
    CheckBearing(a);
}

double GroundForceBetween(const BearingPressure& p, double fromToe, double toToe) {
    if (p.shape == BearingShape::None) return 0;
    const double from = std::max(fromToe, p.contactFrom), to = std::min(toToe, p.contactTo);
    if (!(from < to)) return 0;
    // The pressure is linear over the part that bears: the mean of its ends.
    return (to - from) * (PressureAt(p, from) + PressureAt(p, to)) / 2;
}

double GroundMomentBetween(const BearingPressure& p, double fromToe, double toToe,
                           double aboutFromToe) {
    if (p.shape == BearingShape::None) return 0;
    const double from = std::max(fromToe, p.contactFrom), to = std::min(toToe, p.contactTo);
    if (!(from < to)) return 0;
    // The integral of the linear pressure (qa at `from`, qb at `to`, length
    // L) times the lever (from − about) + u: L (from − about)(qa + qb) / 2 +
    // L² (qa + 2 qb) / 6. Written without the resultant's arm, so that no
    // division by the force is needed where the pressures add up to 0.
    const double qa = PressureAt(p, from), qb = PressureAt(p, to), length = to - from;
    return length * ((from - aboutFromToe) * (qa + qb) / 2 + length * (qa + 2 * qb) / 6);
}

}  // namespace morvel_wall
