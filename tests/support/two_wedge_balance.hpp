// An independent check of a two-wedge pressure record: the forces on both
// wedges, rebuilt in double precision from the record's inputs, must sum to
// zero up to the rounding of the float calculation.
#ifndef MORVEL_TESTS_TWO_WEDGE_BALANCE_HPP
#define MORVEL_TESTS_TWO_WEDGE_BALANCE_HPP

#include "MorvelDLL.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace morvel_test {

// Frame: x horizontal, positive towards the wall; y up. The outer slip plane
// rises away from the wall at wo, the inner one towards the wall at wi. Each
// wedge slides down its plane, so the reaction on it leans by phi from the
// plane's normal against that motion:
//   outer reaction F1 along (sin(wo - phi), cos(wo - phi)),
//   inner reaction F2 along (-sin(wi - phi), cos(wi - phi)).
// Cohesion acts up each plane: Co along (-cos wo, sin wo), Ci along
// (cos wi, sin wi). The load of both wedges is their weight less the vertical
// component of the stem thrust, with the seismic load kh times it towards the
// wall. The thrust that the outer wedge exerts on the inner one across the
// virtual back face is (PH, -PV).
//
// Each equation's residual is measured against the sum of the magnitudes of
// its terms, and allowed a few float roundings times the conditioning of the
// step that produced the values: the reactions come from a solve with the
// determinant D = sin((wo + wi) - 2 phi), and R = PH / cos(psi) passes the
// rounding of psi on with the factor |psi| / |sin(psi) cos(psi)|, which grows
// as psi nears 90 degrees.
struct BalanceReport {
    double forces = 0.0;             // worst relative residual of the six force equations
    double forcesConditioning = 1;   // 1 / |D|
    double thrust = 0.0;             // worst of PH = R cos(psi), PV = R sin(psi)
    double thrustConditioning = 1;   // 1 + |psi| / |sin(psi) cos(psi)|

    // 16 float roundings (2^-24 each) times the conditioning.
    bool ClosesToFloatRounding() const {
        const double allowance = 16.0 * 0x1p-24;
        return forces <= allowance * forcesConditioning && thrust <= allowance * thrustConditioning;
    }
};

inline double RelativeResidual(std::initializer_list<double> terms) {
    double sum = 0.0, scale = 0.0;
    for (double t : terms) {
        sum += t;
        scale += std::fabs(t);
    }
    return scale == 0.0 ? 0.0 : std::fabs(sum) / scale;
}

inline BalanceReport CheckTwoWedgeBalance(const WallRecord& wall, const WedgeRecord& inner,
                                          float stemThrust, const PressureRecord& p) {
    const auto d = [](float f) { return static_cast<double>(f); };
    const double pi = std::acos(-1.0);
    const double phi = d(wall.FrictionAngle) * pi / 180.0;
    const double kh = d(wall.SeismicCoefficient);  // tan(atan kh)
    const double alpha = std::atan(d(wall.BackBatter));
    const double deltaS = kh > 0.0 ? phi / 2.0 : 0.0;
    const double c = d(wall.Cohesion);

    const double wo = d(p.Angle), wi = d(inner.Angle);
    const double wiWeight = d(inner.Weight);
    const double load = (d(p.OuterWeight) + wiWeight) - std::sin(deltaS + alpha) * d(stemThrust);
    const double co = c * d(p.SlipLength);
    const double ci = c * d(inner.SlipLength);
    const double f1 = d(p.OuterReaction), f2 = d(p.InnerReaction);
    const double ph = d(p.HorizontalThrust), pv = d(p.VerticalThrust);
    const double psi = d(p.ThrustAngle), r = d(p.ResultantThrust);

    const double f1x = f1 * std::sin(wo - phi), f1y = f1 * std::cos(wo - phi);
    const double f2x = -f2 * std::sin(wi - phi), f2y = f2 * std::cos(wi - phi);
    const double cox = -co * std::cos(wo), coy = co * std::sin(wo);
    const double cix = ci * std::cos(wi), ciy = ci * std::sin(wi);
    const double outerLoad = load - wiWeight;

    BalanceReport report;
    report.forcesConditioning = 1.0 / std::fabs(std::sin((wo + wi) - 2.0 * phi));
    report.forces = std::max({
        // Both wedges together.
        RelativeResidual({load * kh, cox, f1x, f2x, cix}),
        RelativeResidual({-load, coy, f1y, f2y, ciy}),
        // The inner wedge under its own weight, F2, Ci and the thrust.
        RelativeResidual({wiWeight * kh, f2x, cix, ph}),
        RelativeResidual({-wiWeight, f2y, ciy, -pv}),
        // The outer wedge under the rest of the load, F1, Co and the thrust.
        RelativeResidual({outerLoad * kh, cox, f1x, -ph}),
        RelativeResidual({-outerLoad, coy, f1y, pv}),
    });
    // psi / (sin psi cos psi) tends to 1 as psi goes to 0.
    report.thrustConditioning =
        1.0 + (psi == 0.0 ? 1.0 : std::fabs(psi) / std::fabs(std::sin(psi) * std::cos(psi)));
    report.thrust = std::max(RelativeResidual({ph, -r * std::cos(psi)}),
                             RelativeResidual({pv, -r * std::sin(psi)}));
    return report;
}

}  // namespace morvel_test

#endif  // MORVEL_TESTS_TWO_WEDGE_BALANCE_HPP
