// The checks of the wall as a rigid body on its footing, from the sums of the
// load table, with moments about the toe end of the footing underside and B
// the footing width:
//   d = (Mr − Mo) / ΣV, e = B/2 − d (positive when the resultant lies
//   towards the toe);
//   overturning: |e| <= B / n, with Mr / Mo reported beside it;
//   sliding: Fs = (μ ΣV + cB B) / ΣH >= the least factor;
//   bearing: for |e| <= B/6 the trapezoid q = ΣV / B (1 ± 6e / B); for
//   B/6 < |e| < B/2 the triangle over 3 d', d' = B/2 − |e| (the distance of
//   the resultant from the nearer edge), q1 = 2 ΣV / (3 d'); for |e| >= B/2
//   the wall tips over and has no bearing pressure. q1 <= the allowable.
// The seismic limits apply when SeismicCoefficient is greater than 0.
#ifndef MORVEL_WALL_STABILITY_CHECKS_HPP
#define MORVEL_WALL_STABILITY_CHECKS_HPP

#include "stability/stability_analysis.hpp"

namespace morvel_wall {

// Fills the resultant, the limits, the three checks and the pressure from
// analysis.sums, analysis.footingWidth, analysis.given and analysis.seismic.
void CheckStability(StabilityAnalysis& analysis);

// The resultant of the ground pressure between fromToe and toToe (m from the
// toe end), upward, kN/m.
double GroundForceBetween(const BearingPressure& pressure, double fromToe, double toToe);

// The moment of that ground force about the point aboutFromToe (m from the
// toe end): the integral of q(x) (x − about) over the part that bears between
// fromToe and toToe, kN·m/m; positive when the force lies on the heel side.
double GroundMomentBetween(const BearingPressure& pressure, double fromToe, double toToe,
                           double aboutFromToe);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_STABILITY_CHECKS_HPP
