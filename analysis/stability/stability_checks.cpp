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

// Where the resultant of all loads crosses the underside, when they press
// the footing onto the ground at all.
void LocateResultant(StabilityAnalysis& a) {
    const LoadSums& s = a.sums;
    a.hasMomentRatio = s.overturning > 0;
    a.momentRatio = a.hasMomentRatio ? s.resisting / s.overturning : 0;
    a.hasResultant = s.vertical > 0;
    if (!a.hasResultant) return;
    a.resultantFromToe = (s.resisting - s.overturning) / s.vertical;
    a.eccentricity = a.footingWidth / 2 - a.resultantFromToe;
}

bool Tips(const StabilityAnalysis& a) { return !(Abs(a.eccentricity) < a.footingWidth / 2); }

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
    a.slidingResistance = a.given.baseFriction * s.vertical + a.given.baseAdhesion * a.footingWidth;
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

void FindPressure(StabilityAnalysis& a) {
    BearingPressure& p = a.pressure;
    const double B = a.footingWidth, V = a.sums.vertical, e = a.eccentricity;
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
}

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
    FindPressure(a);
    a.bearing = Verdicted(a.pressure.q1 <= a.bearingLimit, a.pressure.q1, a.bearingLimit);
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

}  // namespace morvel_wall
