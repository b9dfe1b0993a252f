// The stability and slab shear checks: a wall simple enough to work out by
// hand, every branch of the checks on sums made up to land in it, and the
// bundled examples' report sections as golden text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "description/wall_input.hpp"
#include "earth_pressure/wall_analysis.hpp"
#include "reports/json_report.hpp"
#include "reports/stability_report.hpp"
#include "stability/stability_checks.hpp"

namespace {

using morvel_wall::BearingShape;
using morvel_wall::StabilityAnalysis;
using morvel_wall::Verdict;
using morvel_wall::WallAnalysis;
using morvel_wall::WallInput;

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

WallAnalysis Analyse(const std::string& json, WallInput& input) {
    std::string error;
    EXPECT_TRUE(morvel_wall::ReadWallInputText(json, "wall", input, error)) << error;
    WallAnalysis a;
    EXPECT_TRUE(morvel_wall::AnalyseWall(input, a, error)) << error;
    return a;
}

// B = 3.5 m: toe 1.0, stem 0.5 (vertical faces), heel 2.0; a rectangular
// footing 0.5 m thick; level backfill 5 m above the underside, c = 0, kh = 0,
// surcharge 10 kN/m² also on the inner wedges.
const char kHandWall[] = R"({
  "Slope": false, "WallHeight": 5.0, "ToeEndThickness": 0.5, "ToeHaunch": 0.0,
  "StemHeight": 4.5, "HeelEndThickness": 0.5, "StemBaseThickness": 0.5, "HeelLength": 2.0,
  "ToeLength": 1.0, "BackBatter": 0.0, "SlopeHeight": 0.0, "SlopeGradient": 0.0,
  "Surcharge": 10.0, "SurchargeOn": true, "FrictionAngle": 30.0, "Cohesion": 0.0,
  "UnitWeight": 18.0, "SeismicCoefficient": 0.0, "BarTable": [126.7, 198.6, 286.5],
  "StemBarNo": 2, "StemBarPitch": 125.0, "StemCover": 90.0, "ToeBarNo": 1,
  "ToeBarPitch": 250.0, "ToeCover": 100.0, "HeelBarNo": 2, "HeelBarPitch": 250.0,
  "HeelCover": 100.0, "ToeShearSpan": 0.75, "HeelShearSpan": 1.5, "SectionWidth": 1000,
  "Stability": {"BaseFriction": 0.5, "AllowableBearing": 200.0, "AllowableShearStress": 0.35}
})";

// The hand wall with one piece of its text replaced.
std::string Changed(std::string json, const std::string& from, const std::string& to) {
    const std::size_t at = json.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? json : json.replace(at, from.size(), to);
}

void ExpectClose(double got, double want) {
    EXPECT_NEAR(got, want, 1e-12 * (1 + std::fabs(want))) << "want " << want;
}

// Every load, arm and result of the hand wall from the formulas, with the
// thrust PH, PV of the critical pair as the library gives it.
TEST(Stability, HandWallFollowsTheFormulas) {
    WallInput input;
    const WallAnalysis a = Analyse(kHandWall, input);
    const StabilityAnalysis& s = a.stability;
    ASSERT_TRUE(s.checked);
    EXPECT_FALSE(s.seismic);
    const double PH = static_cast<double>(a.critical.HorizontalThrust);
    const double PV = static_cast<double>(a.critical.VerticalThrust);
    const double gc = 24.5, g = 18, q = 10, B = 3.5, h = 5;
    struct Row {
        const char* name;
        double force, arm;
    };
    const Row rows[] = {
        {"stem concrete", gc * 0.5 * 4.5, 1.0 + 0.25},
        {"footing concrete", gc * B * 0.5, B / 2},
        {"soil on the heel", g * 2.0 * 4.5, 1.5 + 1.0},
        {"surcharge on the heel", q * 2.0, 1.5 + 1.0},
        {"thrust PV", PV, B},
        {"thrust PH", PH, h / 3},
    };
    ASSERT_EQ(s.loads.size(), 6u);
    double V = 0, Mr = 0;
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(s.loads[i].name, rows[i].name);
        ExpectClose(s.loads[i].force, rows[i].force);
        ExpectClose(s.loads[i].arm, rows[i].arm);
        ExpectClose(s.loads[i].moment, rows[i].force * rows[i].arm);
        if (i < 5) {
            V += rows[i].force;
            Mr += rows[i].force * rows[i].arm;
        }
    }
    const double Mo = PH * h / 3;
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
    ASSERT_EQ(s.pressure.shape, BearingShape::Trapezoid);
    ExpectClose(s.pressure.qToe, V / B * (1 + 6 * e / B));
    ExpectClose(s.pressure.qHeel, V / B * (1 - 6 * e / B));
    EXPECT_EQ(s.bearing.limit, 200);

    // Slabs: sections T0/2 = 0.25 m from the stem faces, 0.75 m and 1.75 m
    // from the toe end; the pressure is linear, so each slab's share is its
    // length times the mean of the pressures at its ends.
    const auto pressureAt = [&](double u) {
        return s.pressure.qToe + (s.pressure.qHeel - s.pressure.qToe) * u / B;
    };
    const auto& toe = s.slabs[0];
    const auto& heel = s.slabs[1];
    ExpectClose(toe.sectionFromToe, 0.75);
    ExpectClose(heel.sectionFromToe, 1.75);
    ExpectClose(toe.groundForce, 0.75 * (pressureAt(0) + pressureAt(0.75)) / 2);
    ExpectClose(toe.slabWeight, gc * 0.5 * 0.75);
    ExpectClose(toe.shear, toe.groundForce - toe.slabWeight);
    ExpectClose(heel.groundForce, 1.75 * (pressureAt(1.75) + pressureAt(B)) / 2);
    ExpectClose(heel.slabWeight, gc * 0.5 * 1.75);
    ExpectClose(heel.soilWeight, g * 4.5 * 1.75);
    ExpectClose(heel.surcharge, q * 1.75);
    ExpectClose(heel.shear,
                heel.slabWeight + heel.soilWeight + heel.surcharge + PV - heel.groundForce);
    for (const auto* slab : {&toe, &heel}) {
        const int m = static_cast<int>(slab->member);
        const MemberFactors& f = a.factors[m];
        EXPECT_EQ(slab->depth, static_cast<double>(a.sections[m].depth));  // 400 mm
        ExpectClose(slab->stress, std::fabs(slab->shear) * 1000 / (1000 * slab->depth));
        ExpectClose(slab->allowable, 0.35 * static_cast<double>(f.Ce) * static_cast<double>(f.Cpt) *
                                         static_cast<double>(f.Cdc));
    }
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
        a.sums = {c.V, c.H, c.Mr, c.Mo};
        morvel_wall::CheckStability(a);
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
        const std::string text = morvel_wall::StabilityReportText(input, a.stability);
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
