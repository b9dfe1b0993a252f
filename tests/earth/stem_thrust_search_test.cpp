// The stem trial-wedge search: angle ranges, the maximum and its restarts,
// the wedge terms, and how the search ends on every input.
#include "numeric/numeric_rules.hpp"
#include "earth/stem_thrust_search.hpp"

#include "earth/wedge_test_support.hpp"
#include "support/float_bits.hpp"
#include "support/host_records.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using morvel::SearchStemThrust;
using morvel::StemSearchEnd;
using morvel::StemSearchTrace;
using morvel_test::BlankWall;
using wedge_test::Degrees;

// Level backfill, FrictionAngle 30, UnitWeight 19, no cohesion, Surcharge 10
// acting (SurchargeOn -1), vertical back face, ordinary case.
WallRecord SearchWall() {
    WallRecord w = BlankWall();
    w.FrictionAngle = 30.0f;
    w.UnitWeight = 19.0f;
    w.Surcharge = 10.0f;
    w.SurchargeOn = -1;
    return w;
}

// The restart example: a slope of 1 : 1.5 rising 1 above the wall top, kh 0.2.
WallRecord RestartWall() {
    WallRecord w = SearchWall();
    w.SeismicCoefficient = 0.2f;
    w.SlopeGradient = 1.5f;
    w.SlopeHeight = 1.0f;
    return w;
}

const float kLevelThrust = 0x1.55e92ep+6f;    // 85.4777145, at 56 degrees
const float kRestartThrust = 0x1.519ccep+7f;  // 168.806259, at 43 degrees in the second pass

// The stem thrust that KusabiWeight stores for one inner wedge at 45 degrees
// (tan = 1 in float) meeting a vertical back face HeelLength 2 in front of
// the virtual back face: the stem part above it is WallHeight - 2 high.
float ThroughKusabiWeight(WallRecord wall, int32_t slopeFlag, float upperStemHeight) {
    wall.WallHeight = upperStemHeight + 2.0f;
    wall.HeelLength = 2.0f;
    wall.BackBatter = 0.0f;
    // BackDistance 1 keeps the line to the stem top steeper than 45 degrees
    // even for a zero stem part.
    const BackShape shape = wedge_test::ShapeOf(Degrees(45), Degrees(45), 0.0f, 1.0f);
    return wedge_test::RunWedges(wall, slopeFlag, 1, 1, shape).info.StemThrust;
}

TEST(StemThrustSearch, LevelBackfillPeaksAt56DegreesWithoutRestart) {
    StemSearchTrace t;
    EXPECT_FLOAT_BITS(kLevelThrust, SearchStemThrust(SearchWall(), 5.0f, 0, t));
    EXPECT_EQ(1, t.Passes);
    EXPECT_EQ(StemSearchEnd::PeakInside, t.End);
    EXPECT_FLOAT_BITS(Degrees(44), t.Pass[0].FirstAngle);
    EXPECT_FLOAT_BITS(Degrees(75), t.Pass[0].LastAngle);
    EXPECT_EQ(32, t.Pass[0].Rows);
    EXPECT_EQ(12, t.Pass[0].MaxRow);
    const morvel::StemTrialRow& peak = t.FinalTable.Rows[12];
    EXPECT_FLOAT_BITS((12.0f * Degrees(1)) + Degrees(44), peak.Angle);
    EXPECT_FLOAT_BITS(kLevelThrust, peak.Thrust);
    // Rows past the pass stay as cleared.
    EXPECT_FLOAT_BITS(0.0f, t.FinalTable.Rows[32].Thrust);
    EXPECT_FLOAT_BITS(0.0f, t.FinalTable.Rows[32].Angle);

    EXPECT_FLOAT_BITS(kLevelThrust, SearchStemThrust(SearchWall(), 5.0f, 0));
    EXPECT_FLOAT_BITS(kLevelThrust, ThroughKusabiWeight(SearchWall(), 0, 5.0f));
}

// Coulomb's active thrust on a vertical wall with level backfill, wall
// friction delta = 2 phi / 3 and a surcharge q, in closed form:
// (gamma h^2 / 2 + q h) Ka. The search maximises over whole degrees only, so
// it lies just below the continuous maximum.
TEST(StemThrustSearch, MaximumLiesJustBelowCoulombsActiveThrust) {
    const double pi = std::acos(-1.0);
    const double phi = 30.0 * pi / 180.0;
    const double delta = 2.0 * phi / 3.0;
    const double root = std::sqrt(std::sin(phi + delta) * std::sin(phi) / std::cos(delta));
    const double ka = std::cos(phi) * std::cos(phi) / (std::cos(delta) * (1.0 + root) * (1.0 + root));
    EXPECT_NEAR(0.297314, ka, 5e-7);
    const double coulomb = (0.5 * 19.0 * 25.0 + 10.0 * 5.0) * ka;  // about 85.478

    const double found = static_cast<double>(SearchStemThrust(SearchWall(), 5.0f, 0));
    EXPECT_LT(found, coulomb);
    EXPECT_GT(found, coulomb - 2e-3);
}

TEST(StemThrustSearch, PeakInRowZeroRestartsTenDegreesLower) {
    StemSearchTrace t;
    EXPECT_FLOAT_BITS(kRestartThrust, SearchStemThrust(RestartWall(), 5.0f, 1, t));
    ASSERT_EQ(2, t.Passes);
    EXPECT_EQ(StemSearchEnd::PeakInside, t.End);
    EXPECT_FLOAT_BITS(Degrees(44), t.Pass[0].FirstAngle);
    EXPECT_FLOAT_BITS(Degrees(90), t.Pass[0].LastAngle);
    EXPECT_EQ(47, t.Pass[0].Rows);
    EXPECT_EQ(0, t.Pass[0].MaxRow);
    EXPECT_FLOAT_BITS(Degrees(44) - (Degrees(1) * 10.0f), t.Pass[1].FirstAngle);
    EXPECT_EQ(57, t.Pass[1].Rows);
    EXPECT_EQ(9, t.Pass[1].MaxRow);  // 43 degrees
    EXPECT_FLOAT_BITS(kRestartThrust, t.FinalTable.Rows[9].Thrust);
    // Both slope cases occur: beyond the crest at the flat angles, under the
    // slope face at the steep ones.
    EXPECT_GT(t.FinalTable.Rows[0].Run, 0.0f);
    EXPECT_FLOAT_BITS(0.0f, t.FinalTable.Rows[56].Run);

    EXPECT_FLOAT_BITS(kRestartThrust, SearchStemThrust(RestartWall(), 5.0f, 1));
    EXPECT_FLOAT_BITS(kRestartThrust, ThroughKusabiWeight(RestartWall(), -1, 5.0f));
}

TEST(StemThrustSearch, AngleRangesAndWallFriction) {
    const float phi = Degrees(1) * 30.0f;
    const float twoThirdsPhi = 0x1.555556p-1f * phi;  // 0.6666667 phi
    struct Case {
        const char* name;
        float kh;
        float gradient;
        std::uint8_t hasSlope;
        int first, last;  // whole degrees of the first pass
        float delta;
    } cases[] = {
        {"level, ordinary", 0.0f, 0.0f, 0, 44, 75, twoThirdsPhi},
        {"level, kh > 0", 0.2f, 0.0f, 0, 44, 90, phi / 2.0f},
        {"level, kh < 0: seismic range, ordinary wall friction", -0.2f, 0.0f, 0, 44, 90,
         twoThirdsPhi},
        {"slope, kh > 0", 0.2f, 2.0f, 1, 44, 90, phi / 2.0f},
        {"slope 1:2 flatter than phi", 0.0f, 2.0f, 1, 41, 75, twoThirdsPhi},
        {"slope 1:1.5 steeper than phi", 0.0f, 1.5f, 1, 44, 75, twoThirdsPhi},
        {"HasSlope 2 is level", 0.0f, 2.0f, 2, 44, 75, twoThirdsPhi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WallRecord w = SearchWall();
        w.SeismicCoefficient = c.kh;
        w.SlopeGradient = c.gradient;
        w.SlopeHeight = 1.0f;
        StemSearchTrace t;
        SearchStemThrust(w, 5.0f, c.hasSlope, t);
        EXPECT_FLOAT_BITS(Degrees(c.first), t.Pass[0].FirstAngle);
        EXPECT_FLOAT_BITS(Degrees(c.last), t.Pass[0].LastAngle);
        EXPECT_EQ(c.last - c.first + 1, t.Pass[0].Rows);
        EXPECT_FLOAT_BITS(c.delta, t.FinalTable.Rows[0].WallFriction);
        EXPECT_FLOAT_BITS(morvel::Atan(c.kh), t.FinalTable.Rows[0].SeismicAngle);
    }
}

TEST(StemThrustSearch, CrackDepthAndSlopeFieldsAreReadOnlyWhereTheyCount) {
    WallRecord w = SearchWall();
    w.Cohesion = 10.0f;
    StemSearchTrace t;
    const float withCrack = SearchStemThrust(w, 5.0f, 0, t);
    EXPECT_FLOAT_BITS(0x1.d2bdfep+0f, t.FinalTable.Rows[0].CrackDepth);  // 1.8232116, as the BackShape's

    // Without a slope, SlopeGradient and SlopeHeight are not read.
    w.SlopeGradient = std::numeric_limits<float>::quiet_NaN();
    w.SlopeHeight = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FLOAT_BITS(withCrack, SearchStemThrust(w, 5.0f, 0));
    EXPECT_FLOAT_BITS(withCrack, SearchStemThrust(w, 5.0f, 7));
}

TEST(StemThrustSearch, SurchargeActsOnlyWithSurchargeOnMinusOne) {
    WallRecord off = SearchWall();
    off.Surcharge = 0.0f;
    const float none = SearchStemThrust(off, 5.0f, 0);
    for (const std::int16_t flag : {std::int16_t{0}, std::int16_t{1}, std::int16_t{2}}) {
        WallRecord w = SearchWall();
        w.SurchargeOn = flag;
        SCOPED_TRACE(flag);
        EXPECT_FLOAT_BITS(none, SearchStemThrust(w, 5.0f, 0));
    }
    EXPECT_GT(SearchStemThrust(SearchWall(), 5.0f, 0), none);
}

// Weights of the search rows against an independent figure: the stem back
// face from the meeting point (origin) up to its top, h high and h tan(alpha)
// back towards the wall; the ground from there, level or rising at beta to hs
// above the top; the slip plane and the crack. Weight - Run q is gamma times
// the area.
TEST(StemThrustSearch, RowWeightsAreTheWedgeAreas) {
    struct Case {
        const char* name;
        float batter, gradient, slopeHeight, cohesion, kh;
        std::uint8_t hasSlope;
    } cases[] = {
        {"level, vertical", 0.0f, 0.0f, 0.0f, 10.0f, 0.0f, 0},
        {"level, battered", 0.2f, 0.0f, 0.0f, 10.0f, 0.0f, 0},
        {"slope, battered", 0.2f, 2.0f, 1.5f, 10.0f, 0.0f, 1},
        {"restart example: slope, seismic, no cohesion", 0.0f, 1.5f, 1.0f, 0.0f, 0.2f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WallRecord w = SearchWall();
        w.BackBatter = c.batter;
        w.SlopeGradient = c.gradient;
        w.SlopeHeight = c.slopeHeight;
        w.Cohesion = c.cohesion;
        w.SeismicCoefficient = c.kh;
        const double h = 5.0;
        StemSearchTrace t;
        SearchStemThrust(w, 5.0f, c.hasSlope, t);
        const double hc = static_cast<double>(t.FinalTable.Rows[0].CrackDepth);
        const double top = -h * std::tan(std::atan(static_cast<double>(c.batter)));
        wedge_test::Ground g{{{top, h}}};
        if (c.hasSlope == 1) {
            const double hs = static_cast<double>(c.slopeHeight);
            g.v.push_back({top + hs * static_cast<double>(c.gradient), h + hs});
        }
        int beyond = 0, face = 0;
        for (int i = 0; i < t.Pass[t.Passes - 1].Rows; ++i) {
            const morvel::StemTrialRow& row = t.FinalTable.Rows[i];
            SCOPED_TRACE(i);
            // At 90 degrees the plane never comes to crack depth: no figure.
            if (row.Angle > Degrees(89) + Degrees(1) / 2.0f) continue;
            const wedge_test::Figure f =
                wedge_test::WedgeFigure(g, static_cast<double>(row.Angle), hc);
            const double soil = static_cast<double>(row.Weight) - static_cast<double>(row.Run) * 10.0;
            EXPECT_TRUE(wedge_test::CloseTo(19.0 * f.area, static_cast<float>(soil), 1e-5));
            EXPECT_TRUE(wedge_test::CloseTo(f.slipLength, row.SlipLength));
            const double level = std::max(0.0, f.crackX - g.v.back().x);
            EXPECT_TRUE(wedge_test::CloseTo(c.hasSlope == 1 ? level : f.crackX - top, row.Run, 1e-5));
            (row.Run > 0.0f ? beyond : face)++;
        }
        if (c.hasSlope == 1) {
            EXPECT_GT(beyond, 0);
            EXPECT_GT(face, 0);
        }
    }
}

// How the search ends on inputs where the trial-wedge method on its own would
// not, or would need more rows than the table holds. The result is always
// the Thrust of MaxRow in the table as the search left it.
TEST(StemThrustSearch, AlwaysEnds) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        float h, frictionAngle, cohesion, gradient, unitWeight;
        std::uint8_t hasSlope;
        StemSearchEnd end;
        int passes;
        int rows;  // of the last pass
    } cases[] = {
        // Every Thrust is 0: each pass ties at row 0 and restarts ten degrees
        // lower (32, 42, ... 82 rows) until a pass from -16 degrees would
        // need 92 rows.
        {"h 0, no cohesion", 0.0f, 30.0f, 0.0f, 0.0f, 19.0f, 0, StemSearchEnd::TableFull, 7, 90},
        {"FrictionAngle 1e6: about a million rows in the first pass", 5.0f, 1e6f, 0.0f, 0.0f, 19.0f, 0,
         StemSearchEnd::TableFull, 1, 90},
        // sin 0 / sin 0 is NaN: the start has no whole-degree value and
        // becomes INT32_MIN degrees, far below the end of 45 degrees.
        {"NaN start (slope angle 0, FrictionAngle 0)", 5.0f, 0.0f, 0.0f, inf, 19.0f, 1,
         StemSearchEnd::TableFull, 1, 90},
        // The end lies 1e6 degrees below the start; every pass is empty.
        {"FrictionAngle -1e6", 5.0f, -1e6f, 0.0f, 0.0f, 19.0f, 0, StemSearchEnd::PassLimit,
         morvel::kStemSearchMaxPasses, 0},
        // An infinite end has no whole-degree value either: INT32_MIN
        // degrees, below every start.
        {"infinite end", 5.0f, inf, 0.0f, 0.0f, 19.0f, 0, StemSearchEnd::PassLimit,
         morvel::kStemSearchMaxPasses, 0},
        // The end overflows the 32-bit degrees while the start, half as far
        // out, does not: an empty pass from a start so large (2.2e7 rad)
        // that ten degrees less rounds back to it.
        {"start too large to lower", 5.0f, 2.5e9f, 0.0f, inf, 19.0f, 1,
         StemSearchEnd::StartNotLowered, 1, 0},
        // A NaN Thrust in row 0 is never beaten and never restarts.
        {"NaN unit weight", 5.0f, 30.0f, 0.0f, 0.0f, std::nanf(""), 0, StemSearchEnd::PeakInside,
         1, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WallRecord w = SearchWall();
        w.FrictionAngle = c.frictionAngle;
        w.Cohesion = c.cohesion;
        w.SlopeGradient = c.gradient;
        w.UnitWeight = c.unitWeight;
        StemSearchTrace t;
        const float result = SearchStemThrust(w, c.h, c.hasSlope, t);
        EXPECT_EQ(c.end, t.End);
        EXPECT_EQ(c.passes, t.Passes);
        const int last = std::min(t.Passes, StemSearchTrace::kRecordedPasses) - 1;
        if (c.passes <= StemSearchTrace::kRecordedPasses) {
            EXPECT_EQ(c.rows, t.Pass[last].Rows);
        }
        EXPECT_FLOAT_BITS(t.FinalTable.Rows[t.FinalTable.MaxRow].Thrust, result);
        if (c.rows == 0) {
            EXPECT_FLOAT_BITS(0.0f, result);  // the zero of the cleared table
        }
        // The plain search gives the same bits.
        EXPECT_FLOAT_BITS(result, SearchStemThrust(w, c.h, c.hasSlope));
    }

    // h = 0 also through the exported function.
    EXPECT_FLOAT_BITS(0.0f, ThroughKusabiWeight(SearchWall(), 0, 0.0f));
}

TEST(StemThrustSearch, EqualThrustsKeepTheFlatterAngle) {
    // With h = 0 every row ties at 0; MaxRow stays at row 0 in every pass.
    StemSearchTrace t;
    SearchStemThrust(SearchWall(), 0.0f, 0, t);
    for (int p = 0; p < t.Passes; ++p) EXPECT_EQ(0, t.Pass[p].MaxRow);
}

}  // namespace
