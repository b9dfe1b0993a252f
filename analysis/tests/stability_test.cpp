// The stability and slab shear checks: a wall simple enough to work out by
// hand, every branch of the checks on sums made up to land in it, and the
// bundled examples' report sections as golden text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <algorithm>

#include "description/wall_input.hpp"
#include "hand_wall.hpp"
#include "earth_pressure/wall_analysis.hpp"
#include "reports/json_report.hpp"
#include "reports/stability_report.hpp"
#include "stability/stability_checks.hpp"
#include "stability/wall_loads.hpp"

namespace {

using morvel_wall::BearingShape;
using morvel_wall::StabilityAnalysis;
using morvel_wall::Verdict;
using morvel_wall::WallAnalysis;
using morvel_wall::WallInput;
using morvel_test::Changed;
using morvel_test::kHandWall;
using morvel_test::ReadText;

WallAnalysis Analyse(const std::string& json, WallInput& input) {
    std::string error;
    EXPECT_TRUE(morvel_wall::ReadWallInputText(json, "wall", input, error)) << error;
    WallAnalysis a;
    EXPECT_TRUE(morvel_wall::AnalyseWall(input, a, error)) << error;
    return a;
}

void ExpectClose(double got, double want) {
    EXPECT_NEAR(got, want, 1e-12 * (1 + std::fabs(want))) << "want " << want;
}

// The thrust of the hand wall's record with its surcharge and kh replaced:
// the library's chain on that record alone.
double ThrustOf(const WallInput& input, float surcharge, float kh) {
    WallInput changed = input;
    changed.wall.Surcharge = surcharge;
    changed.wall.SeismicCoefficient = kh;
    changed.stabilityGiven = false;
    WallAnalysis a;
    std::string error;
    EXPECT_TRUE(morvel_wall::AnalyseWall(changed, a, error)) << error;
    return static_cast<double>(a.critical.HorizontalThrust);
}

// Every load, arm and result of the hand wall from the formulas, with the
// thrusts as the library gives them: PH in its soil part (q = 0) at h/3 and
// its surcharge part at h/2; the surcharge on the heel out of sliding and
// overturning, in bearing and the slabs where it governs.
TEST(Stability, HandWallFollowsTheFormulas) {
    WallInput input;
    const WallAnalysis a = Analyse(kHandWall, input);
    ASSERT_EQ(a.cases.size(), 1u);  // kh = 0: the ordinary case alone
    const StabilityAnalysis& s = a.cases[0].stability;
    ASSERT_TRUE(s.checked);
    EXPECT_FALSE(s.seismic);
    EXPECT_EQ(a.stability.sums.vertical, s.sums.vertical);  // the top level is that case
    const double PH = static_cast<double>(a.critical.HorizontalThrust);
    const double PV = static_cast<double>(a.critical.VerticalThrust);
    const double soil = ThrustOf(input, 0.0f, 0.0f);
    const double gc = 24.5, g = 18, q = 10, B = 3.5, h = 5;
    ASSERT_EQ(s.thrustParts.size(), 2u);
    ExpectClose(s.thrustParts[0].force, soil);
    ExpectClose(s.thrustParts[1].force, PH - soil);
    ExpectClose(s.thrustParts[0].force + s.thrustParts[1].force, PH);
    ExpectClose(s.thrustHeight, (soil * h / 3 + (PH - soil) * h / 2) / PH);
    struct Row {
        const char* name;
        double force, arm;
        bool vertical;
    };
    const Row rows[] = {
        {"stem concrete", gc * 0.5 * 4.5, 1.0 + 0.25, true},
        {"footing concrete", gc * B * 0.5, B / 2, true},
        {"soil on the heel", g * 2.0 * 4.5, 1.5 + 1.0, true},
        {"thrust PV", PV, B, true},
        {"thrust PH, soil", soil, h / 3, false},
        {"thrust PH, surcharge", PH - soil, h / 2, false},
    };
    ASSERT_EQ(s.loads.size(), 6u);
    double V = 0, Mr = 0, Mo = 0;
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(s.loads[i].name, rows[i].name);
        ExpectClose(s.loads[i].force, rows[i].force);
        ExpectClose(s.loads[i].arm, rows[i].arm);
        const double moment = rows[i].force * rows[i].arm;
        ExpectClose(s.loads[i].moment, rows[i].vertical ? moment : -moment);
        (rows[i].vertical ? V : Mo) += rows[i].vertical ? rows[i].force : moment;
        if (rows[i].vertical) Mr += moment;
    }
    ExpectClose(s.sums.vertical, V);
    ExpectClose(s.sums.horizontal, PH);
    ExpectClose(s.sums.resisting, Mr);
    ExpectClose(s.sums.overturning, Mo);
    const double d = (Mr - Mo) / V, e = B / 2 - d;
    ExpectClose(s.resultantFromToe, d);
    ExpectClose(s.eccentricity, e);
    ExpectClose(s.momentRatio, Mr / Mo);
    ExpectClose(s.overturning.value, std::fabs(e));
    ExpectClose(s.overturning.limit, B / 6);
    ExpectClose(s.sliding.value, 0.5 * V / PH);
    EXPECT_EQ(s.sliding.limit, 1.5);
    ExpectClose(s.adhesionWidth, B);
    ASSERT_EQ(s.pressure.shape, BearingShape::Trapezoid);
    ExpectClose(s.pressure.qToe, V / B * (1 + 6 * e / B));
    ExpectClose(s.pressure.qHeel, V / B * (1 - 6 * e / B));

    // The surcharge q x 2.0 m on the heel, at 2.5 m: bearing with it.
    ASSERT_TRUE(s.surcharge.present);
    ExpectClose(s.surcharge.load.force, q * 2.0);
    ExpectClose(s.surcharge.load.arm, 2.5);
    const double Vq = V + q * 2.0, eq = B / 2 - (Mr + q * 2.0 * 2.5 - Mo) / Vq;
    ExpectClose(s.surcharge.eccentricity, eq);
    ExpectClose(s.surcharge.pressure.qToe, Vq / B * (1 + 6 * eq / B));
    const double q1 = std::max(s.pressure.q1, s.surcharge.pressure.q1);
    ExpectClose(s.bearing.value, q1);
    EXPECT_EQ(s.surcharge.governsBearing, s.surcharge.pressure.q1 > s.pressure.q1);
    EXPECT_EQ(s.bearing.limit, 200);

    // Slabs: the toe at T0/2 = 0.25 m from the stem face (0.75 m from the
    // toe end), the heel at the stem back face (1.5 m), each under the
    // pressure with and without the surcharge, the larger |S| governing.
    const auto& toe = s.slabs[0];
    const auto& heel = s.slabs[1];
    ExpectClose(toe.sectionFromToe, 0.75);
    ExpectClose(heel.sectionFromToe, 1.5);
    const auto pressureAt = [&](const morvel_wall::BearingPressure& p, double u) {
        return p.qToe + (p.qHeel - p.qToe) * u / B;
    };
    const auto& toePressure = toe.withSurcharge ? s.surcharge.pressure : s.pressure;
    const double toeGround = 0.75 * (pressureAt(toePressure, 0) + pressureAt(toePressure, 0.75)) / 2;
    ExpectClose(toe.groundForce, toeGround);
    ExpectClose(toe.slabWeight, gc * 0.5 * 0.75);
    ExpectClose(toe.shear, toe.groundForce - toe.slabWeight);
    const auto heelShear = [&](const morvel_wall::BearingPressure& p, double surcharge) {
        return gc * 0.5 * 2.0 + g * 4.5 * 2.0 + surcharge + PV -
               2.0 * (pressureAt(p, 1.5) + pressureAt(p, B)) / 2;
    };
    const double without = heelShear(s.pressure, 0), with = heelShear(s.surcharge.pressure, q * 2.0);
    EXPECT_EQ(heel.withSurcharge, std::fabs(with) > std::fabs(without));
    ExpectClose(heel.shear, heel.withSurcharge ? with : without);
    ExpectClose(heel.surcharge, heel.withSurcharge ? q * 2.0 : 0.0);
    // The heel's d, Ce and Cpt belong to its section at the stem face: the
    // full footing thickness, d = 500 − 100 = 400 mm.
    ExpectClose(heel.thickness, 0.5);
    ExpectClose(heel.depth, 400);
    for (const auto* slab : {&toe, &heel}) {
        ExpectClose(slab->stress, std::fabs(slab->shear) * 1000 / (1000 * slab->depth));
        ExpectClose(slab->allowable, 0.35 * slab->ce * slab->cpt * slab->cdc);
    }
    const MemberFactors& toeFactors = a.factors[static_cast<int>(morvel_wall::Member::ToeSlab)];
    EXPECT_EQ(toe.ce, static_cast<double>(toeFactors.Ce));
}

// The same wall in the seismic case (kh = 0.15): the ordinary case beside
// it, each with its own pair; the seismic increment at 0.6 h; the surcharge
// left out of the seismic case unless SurchargeInSeismicCase; and the
// conventions that can be switched back, each as it says.
TEST(Stability, SeismicCaseAndTheConventionSwitches) {
    struct Case {
        const char* what;
        const char* stabilityExtra;
        std::size_t seismicParts;  // parts of PH in the seismic case
        bool surchargeInLoads;     // the surcharge resists (a row of the table)
    };
    const Case cases[] = {
        {"defaults", "", 2, false},
        {"surcharge in the seismic case", ", \"SurchargeInSeismicCase\": true", 3, false},
        {"surcharge resists", ", \"SurchargeResists\": true", 2, true},
        {"single thrust height", ", \"SingleThrustHeight\": true", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string json = Changed(kHandWall, "\"SeismicCoefficient\": 0.0",
                                   "\"SeismicCoefficient\": 0.15");
        json = Changed(json, "\"AllowableShearStress\": 0.35",
                       std::string("\"AllowableShearStress\": 0.35") + c.stabilityExtra);
        WallInput input;
        const WallAnalysis a = Analyse(json, input);
        ASSERT_EQ(a.cases.size(), 2u);
        const auto& ordinary = a.cases[0];
        const auto& seismic = a.cases[1];
        EXPECT_EQ(ordinary.record.SeismicCoefficient, 0.0f);
        EXPECT_EQ(seismic.record.SeismicCoefficient, 0.15f);
        EXPECT_EQ(seismic.record.Surcharge, input.stability.surchargeInSeismicCase ? 10.0f : 0.0f);
        EXPECT_EQ(seismic.asDescribed, input.stability.surchargeInSeismicCase);
        EXPECT_FALSE(ordinary.stability.seismic);
        EXPECT_TRUE(seismic.stability.seismic);
        EXPECT_EQ(a.stability.sums.horizontal, seismic.stability.sums.horizontal);
        // Each case's PH is its own chain's; the parts add up to it.
        EXPECT_EQ(static_cast<double>(ordinary.critical.HorizontalThrust),
                  ThrustOf(input, 10.0f, 0.0f));
        const double seismicPH = ThrustOf(input, seismic.record.Surcharge, 0.15f);
        EXPECT_EQ(static_cast<double>(seismic.critical.HorizontalThrust), seismicPH);
        ASSERT_EQ(seismic.stability.thrustParts.size(), c.seismicParts);
        double sum = 0;
        for (const auto& part : seismic.stability.thrustParts) sum += part.force;
        EXPECT_EQ(sum, seismicPH);
        const auto& last = seismic.stability.thrustParts.back();
        if (c.seismicParts > 1) {
            EXPECT_EQ(last.name, "seismic increment");
            ExpectClose(last.force, seismicPH - ThrustOf(input, seismic.record.Surcharge, 0.0f));
            ExpectClose(last.height, 0.6 * 5.0);
        } else {
            EXPECT_EQ(last.name, "");
            ExpectClose(last.height, 5.0 / 3);
        }
        bool surchargeRow = false;
        for (const auto& load : ordinary.stability.loads) {
            surchargeRow |= load.name == "surcharge on the heel";
        }
        EXPECT_EQ(surchargeRow, c.surchargeInLoads);
        EXPECT_EQ(ordinary.stability.surcharge.present, !c.surchargeInLoads);
        // The wall's verdict is the worse of the two.
        const bool fails = ordinary.stability.overall == Verdict::Fail ||
                           seismic.stability.overall == Verdict::Fail;
        EXPECT_EQ(a.verdict, fails ? Verdict::Fail : Verdict::Pass);
    }
}

// A load against its usual sense (PV < 0 here, made up) changes column: the
// rows' moments add up to Mr − Mo whatever their signs.
TEST(Stability, LoadRowsAddUpToTheSums) {
    const std::vector<morvel_wall::WallLoad> loads = {
        morvel_wall::MakeLoad("weight", morvel_wall::LoadDirection::Vertical, 100, 2),
        morvel_wall::MakeLoad("thrust PV", morvel_wall::LoadDirection::Vertical, -10, 4),
        morvel_wall::MakeLoad("thrust PH", morvel_wall::LoadDirection::Horizontal, 30, 1.5),
        morvel_wall::MakeLoad("towards the backfill", morvel_wall::LoadDirection::Horizontal, -5, 1),
    };
    const morvel_wall::LoadSums sums = morvel_wall::SumLoads(loads);
    double rows = 0;
    for (const auto& load : loads) {
        rows += load.moment;
        EXPECT_EQ(load.resisting, load.moment >= 0) << load.name;
    }
    EXPECT_EQ(sums.resisting, 200 + 5);
    EXPECT_EQ(sums.overturning, 40 + 45);
    EXPECT_EQ(sums.resisting - sums.overturning, rows);
    EXPECT_EQ(sums.vertical, 90);
}

// Sums made up to land in each branch. B = 4 m, ΣV = 400 kN/m unless said.
TEST(Stability, EveryBranchOfTheChecks) {
    struct Case {
        const char* what;
        bool seismic;
        double V, H, Mr, Mo;
        BearingShape shape;
        double qToe, qHeel;  // expected
        Verdict overturning, sliding, bearing;
        const char* remark;  // of the first check that has one, or ""
    };
    const double third = 400.0 * 2 / 3;
    const Case cases[] = {
        {"trapezoid, resultant towards the toe: d = 1.75, e = 0.25", false, 400, 100, 1000, 300,
         BearingShape::Trapezoid, 137.5, 62.5, Verdict::Pass, Verdict::Pass, Verdict::Pass, ""},
        {"trapezoid, towards the heel: d = 2.25, e = -0.25", false, 400, 100, 1000, 100,
         BearingShape::Trapezoid, 62.5, 137.5, Verdict::Pass, Verdict::Pass, Verdict::Pass, ""},
        {"e = B/6 exactly: still the trapezoid, q2 = 0", false, 400, 100, 1000,
         1000 - 400 * (2 - 4.0 / 6), BearingShape::Trapezoid, 200, 0, Verdict::Pass, Verdict::Pass,
         Verdict::Pass, ""},
        {"triangle at the toe, d = 1: ordinary limit B/6 fails", false, 400, 100, 700, 300,
         BearingShape::Triangle, third, 0, Verdict::Fail, Verdict::Pass, Verdict::Fail, ""},
        {"the same, seismic: B/3 and 1.5 qa pass", true, 400, 100, 700, 300, BearingShape::Triangle,
         third, 0, Verdict::Pass, Verdict::Pass, Verdict::Pass, ""},
        {"triangle at the heel, d = 3", false, 400, 100, 1300, 100, BearingShape::Triangle, 0,
         third, Verdict::Fail, Verdict::Pass, Verdict::Fail, ""},
        {"Fs = 1.3 fails 1.5 in the ordinary case", false, 400, 200 / 1.3, 1000, 300,
         BearingShape::Trapezoid, 137.5, 62.5, Verdict::Pass, Verdict::Fail, Verdict::Pass, ""},
        {"Fs = 1.3 passes 1.2 in the seismic case", true, 400, 200 / 1.3, 1000, 300,
         BearingShape::Trapezoid, 137.5, 62.5, Verdict::Pass, Verdict::Pass, Verdict::Pass, ""},
        {"resultant at the toe end, d = 0: tips", false, 400, 100, 300, 300, BearingShape::None, 0,
         0, Verdict::Fail, Verdict::Pass, Verdict::Fail,
         "the resultant crosses the underside outside the footing: the wall tips over"},
        {"resultant behind the heel end: tips", false, 400, 100, 2000, 300, BearingShape::None, 0,
         0, Verdict::Fail, Verdict::Pass, Verdict::Fail,
         "the resultant crosses the underside outside the footing: the wall tips over"},
        {"no vertical load: lifts off", false, 0, 100, 0, 300, BearingShape::None, 0, 0,
         Verdict::Fail, Verdict::Fail, Verdict::Fail,
         "ΣV <= 0: the loads lift the wall off the ground"},
        {"no horizontal load, no overturning moment", false, 400, 0, 800, 0,
         BearingShape::Trapezoid, 100, 100, Verdict::Pass, Verdict::Pass, Verdict::Pass,
         "no horizontal load: the wall cannot slide"},
        {"horizontal load towards the backfill", false, 400, -50, 800, 0, BearingShape::Trapezoid,
         100, 100, Verdict::Pass, Verdict::Pass, Verdict::Pass,
         "the horizontal loads push the wall towards the backfill: it cannot slide forward"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StabilityAnalysis a;
        a.checked = true;
        a.seismic = c.seismic;
        a.footingWidth = 4;
        a.given.baseFriction = 0.5;
        a.given.allowableBearing = 200;
        a.given.slidingFactor = 1.5;
        a.given.seismicSlidingFactor = 1.2;
        a.given.eccentricityDivisor = 6;
        a.given.seismicEccentricityDivisor = 3;
        a.given.seismicBearingFactor = 1.5;
        a.given.baseAdhesion = 0.5;  // small: no verdict below changes
        a.sums = {c.V, c.H, c.Mr, c.Mo};
        morvel_wall::CheckStability(a);
        // Adhesion acts on the width that bears: B, 3 d' under a triangle,
        // none when the wall tips.
        const double bears = c.shape == BearingShape::None        ? 0
                             : c.shape == BearingShape::Trapezoid ? 4
                                                                  : 3 * (2 - std::fabs(a.eccentricity));
        EXPECT_NEAR(a.adhesionWidth, bears, 1e-12);
        if (c.H > 0 && c.V > 0) {
            EXPECT_NEAR(a.slidingResistance, 0.5 * c.V + 0.5 * bears, 1e-9);
        }
        EXPECT_EQ(a.pressure.shape, c.shape);
        EXPECT_NEAR(a.pressure.qToe, c.qToe, 1e-9);
        EXPECT_NEAR(a.pressure.qHeel, c.qHeel, 1e-9);
        EXPECT_EQ(a.overturning.verdict, c.overturning);
        EXPECT_EQ(a.sliding.verdict, c.sliding);
        EXPECT_EQ(a.bearing.verdict, c.bearing);
        const std::string remark = !a.overturning.remark.empty() ? a.overturning.remark
                                   : !a.sliding.remark.empty()   ? a.sliding.remark
                                                                 : a.bearing.remark;
        EXPECT_EQ(remark, c.remark);
        EXPECT_EQ(a.hasMomentRatio, c.Mo > 0);
        // The ground pressure carries ΣV whatever its shape, and every
        // value held is a number.
        if (c.shape != BearingShape::None) {
            EXPECT_NEAR(morvel_wall::GroundForceBetween(a.pressure, 0, 4), c.V, 1e-9);
        }
        for (const double v :
             {a.resultantFromToe, a.eccentricity, a.momentRatio, a.overturning.value,
              a.sliding.value, a.bearing.value, a.pressure.q1, a.pressure.q2}) {
            EXPECT_TRUE(std::isfinite(v));
        }
    }
}

// The JSON and the text of a wall that tips hold no number that is not one.
TEST(Stability, TippingWallPrintsStatementsNotNumbers) {
    WallInput input;
    std::string json = kHandWall;
    // A stub of a footing under a tall seismic wall.
    json = Changed(json, "\"HeelLength\": 2.0", "\"HeelLength\": 0.1");
    json = Changed(json, "\"ToeLength\": 1.0", "\"ToeLength\": 0.1");
    json = Changed(json, "\"SeismicCoefficient\": 0.0", "\"SeismicCoefficient\": 0.5");
    json = Changed(json, "\"ToeShearSpan\": 0.75", "\"ToeShearSpan\": 0.05");
    json = Changed(json, "\"HeelShearSpan\": 1.5", "\"HeelShearSpan\": 0.05");
    const WallAnalysis a = Analyse(json, input);
    const StabilityAnalysis& s = a.stability;
    EXPECT_TRUE(s.seismic);
    EXPECT_EQ(s.pressure.shape, BearingShape::None);
    EXPECT_EQ(s.overall, Verdict::Fail);
    EXPECT_EQ(s.bearing.remark, "|e| >= B/2: the wall tips over and has no bearing pressure");
    for (const auto& slab : s.slabs) EXPECT_EQ(slab.check.verdict, Verdict::NotChecked);
    for (const std::string& text :
         {morvel_wall::JsonReport(input, a), morvel_wall::StabilityReportText(input, s)}) {
        EXPECT_EQ(text.find("NaN"), std::string::npos);
        EXPECT_EQ(text.find("Infinity"), std::string::npos);
        EXPECT_EQ(text.find("nan"), std::string::npos);
        EXPECT_EQ(text.find("inf"), std::string::npos);
    }
}

// The stability sections of the bundled examples as golden text. To
// regenerate after a deliberate change, run this test with
// MORVEL_WRITE_GOLDEN=1 in the environment (it rewrites
// analysis/tests/golden/*.stability.txt), then review the difference.
TEST(Stability, BundledExamplesMatchTheGoldenText) {
    for (const char* name : {"cantilever-wall", "cantilever-wall-seismic"}) {
        SCOPED_TRACE(name);
        WallInput input;
        const WallAnalysis a =
            Analyse(ReadText(std::string(MORVEL_WALL_EXAMPLES "/") + name + ".json"), input);
        std::string text;
        for (const auto& c : a.cases) text += morvel_wall::StabilityReportText(input, c.stability);
        const std::string golden =
            std::string(MORVEL_STABILITY_GOLDEN "/") + name + ".stability.txt";
        if (std::getenv("MORVEL_WRITE_GOLDEN") != nullptr) {
            std::ofstream(golden, std::ios::binary) << text;
        }
        EXPECT_EQ(text, ReadText(golden));
    }
}

// Without AllowableShearStress the slabs are not checked and say so; the
// stability checks are the same.
TEST(Stability, SlabChecksOnlyWithAnAllowableShearStress) {
    std::string json = kHandWall;
    json = Changed(json, ", \"AllowableShearStress\": 0.35", "");
    WallInput withInput, withoutInput;
    const WallAnalysis with = Analyse(kHandWall, withInput);
    const WallAnalysis without = Analyse(json, withoutInput);
    EXPECT_TRUE(with.stability.slabChecks);
    EXPECT_FALSE(without.stability.slabChecks);
    EXPECT_EQ(with.stability.sliding.value, without.stability.sliding.value);
    EXPECT_EQ(with.stability.pressure.q1, without.stability.pressure.q1);
    const std::string text = morvel_wall::StabilityReportText(withoutInput, without.stability);
    EXPECT_NE(text.find("not checked: give AllowableShearStress"), std::string::npos);
    EXPECT_NE(morvel_wall::JsonReport(withoutInput, without).find("\"slabShear\": null"),
              std::string::npos);
}

}  // namespace
