// The stem and the slabs in bending and shear: the worked example of
// docs/members.md figure by figure, the stem's trial-wedge thrust against the
// library's own at every inner meeting point, and a table of the branches.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "description/wall_input.hpp"
#include "hand_wall.hpp"
#include "earth_pressure/wall_analysis.hpp"
#include "members/member_design.hpp"
#include "members/members_summary.hpp"
#include "members/stem_earth_thrust.hpp"
#include "numeric/elementary_functions.hpp"
#include "reports/json_report.hpp"
#include "reports/stability_report.hpp"
#include "varied_wall_descriptions.hpp"

namespace {

using morvel_wall::Member;
using morvel_wall::MemberSection;
using morvel_wall::StabilityAnalysis;
using morvel_wall::Verdict;
using morvel_wall::WallAnalysis;
using morvel_wall::WallInput;

using morvel_test::Changed;
using morvel_test::ReadText;

// The hand wall of docs/stability.md with allowable stresses.
const std::string kHandWall =
    Changed(morvel_test::kHandWall, "\"AllowableShearStress\": 0.35}",
            "\"AllowableShearStress\": 0.35,\n                "
            "\"ConcreteAllowableStress\": 8, \"SteelAllowableStress\": 180}");

bool Analyse(const std::string& json, WallInput& input, WallAnalysis& a, std::string& error) {
    return morvel_wall::ReadWallInputText(json, "wall", input, error) &&
           morvel_wall::AnalyseWall(input, a, error);
}

WallAnalysis Analyse(const std::string& json, WallInput& input) {
    WallAnalysis a;
    std::string error;
    EXPECT_TRUE(Analyse(json, input, a, error)) << error;
    return a;
}

const MemberSection& Find(const StabilityAnalysis& s, Member member, const std::string& section) {
    for (const MemberSection& m : s.members) {
        if (m.member == member && m.section == section) return m;
    }
    ADD_FAILURE() << "no section " << section;
    static const MemberSection kNone;
    return kNone;
}

// The hand figures rest on the search's single-precision thrust: they agree
// with it to a few float roundings.
void ExpectNear(double got, double want, const char* what) {
    EXPECT_NEAR(got, want, 2e-6 * std::fabs(want) + 1e-12) << what;
}

// k, j, σc, σs, τ, Mr and As,req of the section from the formulas of the
// page, with n = 15, b = 1000 mm.
void ExpectSection(const MemberSection& m, double M, double S, double d, double As) {
    const double b = 1000, n = 15, p = As / (b * d), np = n * p;
    const double k = std::sqrt(2 * np + np * np) - np, j = 1 - k / 3;
    EXPECT_EQ(m.depth, d);
    EXPECT_EQ(m.steelArea, As);
    ExpectNear(m.moment, M, "M");
    ExpectNear(m.shear, S, "S");
    ExpectNear(m.k, k, "k");
    ExpectNear(m.j, j, "j");
    ExpectNear(m.concreteStress, 2 * M * 1e6 / (k * j * b * d * d), "σc");
    ExpectNear(m.steelStress, M * 1e6 / (As * j * d), "σs");
    ExpectNear(m.shearStress, std::fabs(S) * 1000 / (b * d), "τ");
    const double byConcrete = 8 * k * j * b * d * d / 2 / 1e6, bySteel = 180 * As * j * d / 1e6;
    ExpectNear(m.resistingMoment, std::min(byConcrete, bySteel), "Mr");
    ExpectNear(m.requiredSteel, M * 1e6 / (180 * j * d), "As,req");
}

// docs/members.md, "Worked example".
TEST(Members, HandWallFollowsTheFormulas) {
    WallInput input;
    const WallAnalysis a = Analyse(kHandWall, input);
    const StabilityAnalysis& s = a.stability;
    ASSERT_TRUE(s.memberChecks);
    ASSERT_EQ(s.members.size(), 6u);

    // Stem. With c = 0, level ground and a vertical back face every trial
    // wedge's thrust is g(ω) (γ z²/2 + q z), so the whole-degree angle that
    // governs is the same at every depth (ω = 56°) and P_h(z) = C cos δ (γ
    // z²/2 + q z), M(z) = C cos δ (γ z³/6 + q z²/2): Simpson's rule is exact
    // on it.
    // The functions of whole degrees come from the numeric leaf (correctly
    // rounded, then widened); rounding to float is far inside the tolerance.
    const auto at = [](float (*f)(float), int degrees) {
        const double deg = 3.14159265358979323846 / 180;
        return static_cast<double>(f(static_cast<float>(degrees * deg)));
    };
    double C = 0;
    for (int w = 44; w <= 75; ++w) {
        const double g = at(morvel::Sin, w - 30) / (at(morvel::Tan, w) * at(morvel::Cos, w - 50));
        C = std::max(C, g);
    }
    EXPECT_NEAR(C, at(morvel::Sin, 26) / (at(morvel::Tan, 56) * at(morvel::Cos, 6)), 1e-15);
    const double cd = at(morvel::Cos, 20), gamma = 18, q = 10;
    const double As = 8 * static_cast<double>(286.5f);  // 1000 / 125 = 8 bars
    const struct { const char* section; double z; } stem[] = {
        {"base", 4.5}, {"1/4 height", 3.375}, {"1/2 height", 2.25}, {"3/4 height", 1.125}};
    for (const auto& c : stem) {
        SCOPED_TRACE(c.section);
        const MemberSection& m = Find(s, Member::Stem, c.section);
        EXPECT_EQ(m.position, c.z);
        const double S = C * cd * (gamma * c.z * c.z / 2 + q * c.z);
        const double M = C * cd * (gamma * c.z * c.z * c.z / 6 + q * c.z * c.z / 2);
        ExpectSection(m, M, S, 410, As);
        EXPECT_LT(m.integrationChange, 1e-6);
    }
    const MemberSection& base = Find(s, Member::Stem, "base");
    // 63.49 kN/m, 104.66 kN·m/m, k = 0.3342, j = 0.8886, σc = 4.194, σs = 125.34.
    EXPECT_NEAR(base.shear, 63.49, 0.005);
    EXPECT_NEAR(base.moment, 104.66, 0.005);
    EXPECT_NEAR(base.concreteStress, 4.194, 0.0005);
    EXPECT_NEAR(base.steelStress, 125.34, 0.005);
    EXPECT_EQ(base.shearCheck.verdict, Verdict::Pass);
    EXPECT_EQ(base.shearCheck.limit, 0.35 * static_cast<double>(a.factors[0].Ce) *
                                         static_cast<double>(a.factors[0].Cpt) *
                                         static_cast<double>(a.factors[0].Cdc));
    EXPECT_EQ(base.verdict, Verdict::Pass);

    // Toe at the stem front face, 1.0 m from the toe end, without the
    // surcharge (its pressure is the larger under the toe): the trapezoid
    // q0 .. q1 over 1.0 m, its moment about the face L (q0 + 2 q1) ... from
    // the face: L² (2 q0 + q1) / 6; the slab 24.5 × 0.5 × 1.0 at 0.5 m.
    const double qToe = s.pressure.qToe, qHeel = s.pressure.qHeel, B = 3.5;
    const double q1 = qToe + (qHeel - qToe) * (1.0 / B);
    const double toeM = (2 * qToe + q1) / 6 - 24.5 * 0.5 * 0.5;
    const double toeS = (qToe + q1) / 2 - 24.5 * 0.5;
    const MemberSection& toe = Find(s, Member::ToeSlab, "stem front face");
    EXPECT_FALSE(toe.withSurcharge);
    ExpectSection(toe, toeM, toeS, 400, 4 * static_cast<double>(198.6f));
    EXPECT_NEAR(toe.moment, 43.47, 0.005);

    // Heel at the stem back face, 2.0 m long: slab 24.5, soil 162.0 and PV
    // down, the ground up; without the surcharge the larger |M|.
    const double qFace = qToe + (qHeel - qToe) * (1.5 / B);
    const double pv = static_cast<double>(a.cases[0].critical.VerticalThrust);
    const double heelM = 24.5 * 0.5 * 2.0 * 1.0 + 18 * 4.5 * 2.0 * 1.0 + pv * 2.0 -
                         4.0 * (qFace + 2 * qHeel) / 6;  // L² (qa + 2 qb) / 6
    const double heelS = 24.5 + 162.0 + pv - 2.0 * (qFace + qHeel) / 2;
    const MemberSection& heel = Find(s, Member::HeelSlab, "stem back face");
    EXPECT_FALSE(heel.withSurcharge);
    ExpectSection(heel, heelM, heelS, 400, 4 * static_cast<double>(286.5f));
    EXPECT_NEAR(heel.steelStress, 191.73, 0.005);
    EXPECT_EQ(heel.steel.verdict, Verdict::Fail);
    EXPECT_EQ(heel.verdict, Verdict::Fail);
    EXPECT_EQ(s.overall, Verdict::Fail);
}

// The float height above an inner wedge's meeting point, formed as the
// library forms it for its stem search.
float UpperStemHeight(const WallInput& input, float angle) {
    const WallRecord& w = input.wall;
    const float n = w.BackBatter, tanOmega = morvel::Tan(angle);
    const float footingTop = w.ToeEndThickness + w.ToeHaunch;
    const float d =
        (n == 0.0f) ? w.HeelLength : (footingTop - (w.HeelLength / n)) / (tanOmega - (1.0f / n));
    return w.WallHeight - (tanOmega * d);
}

std::uint32_t Bits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// At the height of every inner meeting point the stem's search gives the
// library's StemThrust bit for bit: the hand wall (level, surcharge), battered
// and seismic, and the 300 varied walls (slopes, cohesion, surcharges,
// batters, seismic coefficients). The bundled example's inner planes all
// pass under the heel: its stem is designed all the same.
TEST(Members, StemThrustIsTheLibrarysAtEveryMeetingPoint) {
    struct Wall {
        std::string name;
        std::string json;
    };
    std::vector<Wall> walls = {
        {"hand wall", kHandWall},
        {"hand wall, battered, seismic",
         Changed(Changed(kHandWall, "\"BackBatter\": 0.0", "\"BackBatter\": 0.05"),
                 "\"SeismicCoefficient\": 0.0", "\"SeismicCoefficient\": 0.2")},
    };
    const std::vector<std::string> varied = morvel_test::VariedWallDescriptions(MORVEL_VARIED_WALLS);
    for (std::size_t i = 0; i < varied.size(); ++i) {
        walls.push_back({"varied wall " + std::to_string(i + 1), varied[i]});
    }
    int met = 0, wallsMet = 0;
    for (const Wall& wall : walls) {
        SCOPED_TRACE(wall.name);
        WallInput input;
        WallAnalysis a;
        std::string error;
        if (!Analyse(wall.json, input, a, error)) continue;  // a varied wall the reader refuses
        const morvel_wall::StemThrustSearch search =
            morvel_wall::FormStemThrustSearch(input.wall, input.slope);
        int here = 0;
        for (std::size_t j = 0; j < a.innerWedges.size(); ++j) {
            if (!a.innerMeetsStem[j]) continue;
            ++here;
            const float h = UpperStemHeight(input, a.innerWedges[j].Angle);
            const float got = morvel_wall::StemThrustAbove(search, h);
            EXPECT_EQ(Bits(got), Bits(a.innerStemThrust[j]))
                << "wedge " << j << ": " << std::hexfloat << got << " != " << a.innerStemThrust[j];
        }
        met += here;
        wallsMet += here > 0;
    }
    EXPECT_GT(wallsMet, 20);
    EXPECT_GT(met, 200);

    WallInput input;
    const std::string example = ReadText(std::string(MORVEL_WALL_EXAMPLES) + "/cantilever-wall.json");
    const WallAnalysis a = Analyse(example, input);
    for (std::size_t j = 0; j < a.innerWedges.size(); ++j) EXPECT_FALSE(a.innerMeetsStem[j]);
    const MemberSection& base = Find(a.stability, Member::Stem, "base");
    EXPECT_GT(base.moment, 0);
    EXPECT_GT(base.shear, 0);
    EXPECT_EQ(base.verdict, Verdict::Pass);
}

// Each branch of the checks on a variant of the hand wall.
TEST(Members, EveryBranchSaysWhatItDid) {
    const std::string seismic = Changed(kHandWall, "\"SeismicCoefficient\": 0.0",
                                        "\"SeismicCoefficient\": 0.2");
    // A squat wall: a stem 3 m thick and 1 m high on a heel 1 m long. The
    // ground pushes the heel up harder than its slab and soil press it down.
    const std::string hogging = Changed(
        Changed(Changed(Changed(Changed(kHandWall, "\"WallHeight\": 5.0", "\"WallHeight\": 1.5"),
                                "\"StemHeight\": 4.5", "\"StemHeight\": 1.0"),
                        "\"HeelLength\": 2.0", "\"HeelLength\": 1.0"),
                "\"StemBaseThickness\": 0.5", "\"StemBaseThickness\": 3.0"),
        "\"ToeLength\": 1.0", "\"ToeLength\": 0.3");
    const std::string noTau = Changed(kHandWall, "\"AllowableShearStress\": 0.35,", "");
    const std::string none = Changed(kHandWall, ",\n                \"ConcreteAllowableStress\": 8, \"SteelAllowableStress\": 180", "");

    WallInput input;
    {
        SCOPED_TRACE("seismic: both cases, the allowables x 1.5 and the stem's inertia");
        const WallAnalysis a = Analyse(seismic, input);
        ASSERT_EQ(a.cases.size(), 2u);
        const StabilityAnalysis& o = a.cases[0].stability;
        const StabilityAnalysis& e = a.cases[1].stability;
        EXPECT_EQ(o.stressFactor, 1);
        EXPECT_EQ(e.stressFactor, 1.5);
        const MemberSection& ob = Find(o, Member::Stem, "base");
        const MemberSection& eb = Find(e, Member::Stem, "base");
        EXPECT_EQ(ob.concrete.limit, 8);
        EXPECT_EQ(eb.concrete.limit, 12);
        EXPECT_EQ(eb.steel.limit, 270);
        EXPECT_DOUBLE_EQ(eb.shearCheck.limit, 1.5 * ob.shearCheck.limit);
        ASSERT_EQ(ob.loads.size(), 1u);
        ASSERT_EQ(eb.loads.size(), 2u);
        // kh γc × 0.5 × 4.5 at mid-height of the vertical stem.
        EXPECT_DOUBLE_EQ(eb.loads[1].force, static_cast<double>(0.2f) * 24.5 * 0.5 * 4.5);
        EXPECT_DOUBLE_EQ(eb.loads[1].arm, 2.25);
        EXPECT_DOUBLE_EQ(eb.moment, eb.loads[0].moment + eb.loads[1].moment);
        EXPECT_DOUBLE_EQ(eb.shear, eb.loads[0].force + eb.loads[1].force);
        // The seismic wedges push harder than the ordinary ones.
        EXPECT_GT(eb.loads[0].force, ob.loads[0].force);
    }
    {
        SCOPED_TRACE("a negative moment in the heel: no bars on its bottom face");
        const WallAnalysis a = Analyse(hogging, input);
        const MemberSection& heel = Find(a.stability, Member::HeelSlab, "stem back face");
        EXPECT_LT(heel.moment, 0);
        EXPECT_FALSE(heel.hasStresses);
        EXPECT_FALSE(heel.concrete.hasValue);
        EXPECT_FALSE(heel.steel.hasValue);
        EXPECT_EQ(heel.verdict, Verdict::NotChecked);
        EXPECT_NE(heel.remark.find("M < 0 puts the heel's bottom face in tension"),
                  std::string::npos);
        const std::string text = morvel_wall::StabilityReportText(input, a.stability);
        EXPECT_NE(text.find("heel slab, stem back face: M < 0"), std::string::npos) << text;
        const std::string json = morvel_wall::JsonReport(input, a);
        EXPECT_NE(json.find("\"concreteStress\": null"), std::string::npos);
    }
    {
        SCOPED_TRACE("without τa the stem's shear is not checked");
        const WallAnalysis a = Analyse(noTau, input);
        const MemberSection& base = Find(a.stability, Member::Stem, "base");
        EXPECT_EQ(base.shearCheck.verdict, Verdict::NotChecked);
        EXPECT_TRUE(base.hasStresses);
        EXPECT_EQ(base.verdict, Verdict::Pass);
        // --json carries the reason; a quarter point has no shear check at all.
        const std::string json = morvel_wall::JsonReport(input, a);
        EXPECT_NE(json.find("\"shearCheck\": {\n          \"value\": null,\n          \"limit\": "
                            "null,\n          \"verdict\": \"not checked\",\n          \"remark\": "
                            "\"no AllowableShearStress: shear not checked\"\n        }"),
                  std::string::npos)
            << json;
        EXPECT_NE(json.find("\"shearCheck\": null"), std::string::npos);
    }
    {
        SCOPED_TRACE("the members in one line: the verdict of all and the nearest to its limit");
        const WallAnalysis a = Analyse(kHandWall, input);
        const morvel_wall::MembersSummary summary = morvel_wall::SummariseMembers(a.stability);
        EXPECT_EQ(summary.verdict, Verdict::Fail);  // the heel, σs 191.7 > 180
        ASSERT_TRUE(summary.hasRatio);
        const MemberSection& heel = Find(a.stability, Member::HeelSlab, "stem back face");
        EXPECT_EQ(summary.largestRatio, heel.steel.value / heel.steel.limit);
        EXPECT_EQ(morvel_wall::SummariseMembers(Analyse(none, input).stability).verdict,
                  Verdict::NotChecked);
    }
    {
        SCOPED_TRACE("without the allowable stresses no member is checked");
        const WallAnalysis a = Analyse(none, input);
        EXPECT_FALSE(a.stability.memberChecks);
        EXPECT_TRUE(a.stability.members.empty());
        EXPECT_NE(morvel_wall::JsonReport(input, a).find("\"members\": null"), std::string::npos);
    }
    {
        SCOPED_TRACE("one allowable stress alone is refused");
        WallAnalysis a;
        std::string error;
        EXPECT_FALSE(Analyse(Changed(kHandWall, ", \"SteelAllowableStress\": 180", ""), input, a,
                             error));
        EXPECT_EQ(error,
                  "wall: field \"Stability.ConcreteAllowableStress\" is given without "
                  "\"Stability.SteelAllowableStress\": the members are checked in bending with "
                  "both or neither");
    }
}

}  // namespace
