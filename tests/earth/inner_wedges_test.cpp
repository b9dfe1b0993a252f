// The inner trial-wedge family: stem cases and the stem thrust they store,
// the cases that stop short of the stem, their boundaries and the wedge
// figures behind the formulas.
#include "numeric/numeric_rules.hpp"
#include "earth/stem_thrust_search.hpp"

#include "earth/wedge_test_support.hpp"
#include "support/float_bits.hpp"
#include "support/host_records.hpp"
#include "support/loaded_library.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using morvel_test::BlankWall;
using wedge_test::Degrees;
using wedge_test::RunWedges;
using wedge_test::ChainWall;
using wedge_test::ShapeFor;
using wedge_test::ShapeOf;

// A StemThrust that no search produces, to see whether it was written.
const InnerWedgeInfo kUntouched{1.0f, 2.0f, 3.0f, 4.0f, -12345.0f};

// The line from the heel bottom to the point CrackDepth below the stem top.
float StemCrackAngleOf(const WallRecord& w, const BackShape& s) {
    return morvel::Atan((w.WallHeight - s.CrackDepth) /
                        (s.BackDistance - (s.CrackDepth * w.BackBatter)));
}

// Level backfill 5 high, no crack, vertical back face 2 in front of the
// virtual back face, UnitWeight 18; the search sees FrictionAngle 30.
WallRecord WorkedWall() {
    WallRecord w = BlankWall();
    w.WallHeight = 5.0f;
    w.HeelLength = 2.0f;
    w.UnitWeight = 18.0f;
    w.FrictionAngle = 30.0f;
    return w;
}

TEST(InnerWedges, StemCaseWorkedExample) {
    const WallRecord w = WorkedWall();
    const auto r = RunWedges(w, 0, 1, 1, ShapeOf(Degrees(45), Degrees(45), 0.0f, 2.0f), kUntouched);
    EXPECT_FLOAT_BITS(Degrees(45), r.inner[0].Angle);
    EXPECT_FLOAT_BITS(2.0f, r.inner[0].Run);
    EXPECT_FLOAT_BITS(0x1.6a09e6p+1f, r.inner[0].SlipLength);  // 2.8284271
    EXPECT_FLOAT_BITS(144.0f, r.inner[0].Weight);              // 18 * (2 + 6)
    // The search ran on the 3 m of stem above the meeting point (2, 2).
    EXPECT_FLOAT_BITS(morvel::SearchStemThrust(w, 3.0f, 0), r.info.StemThrust);
    EXPECT_FLOAT_BITS(0x1.815194p+4f, r.info.StemThrust);  // 24.0824165
    // Only StemThrust of the info is written.
    EXPECT_FLOAT_BITS(1.0f, r.info.Angle);
    EXPECT_FLOAT_BITS(2.0f, r.info.Run);
    EXPECT_FLOAT_BITS(3.0f, r.info.SlipLength);
    EXPECT_FLOAT_BITS(4.0f, r.info.Weight);
}

TEST(InnerWedges, AngleEqualToStemCrackAngleDoesNotMeetTheStem) {
    const WallRecord w = ChainWall(2.0f);
    for (int32_t flag : {0, -1}) {
        SCOPED_TRACE(flag);
        BackShape s = ShapeFor(w, flag);
        const float boundary = StemCrackAngleOf(w, s);

        s.InnerFrom = boundary;
        const auto at = RunWedges(w, flag, 1, 1, s, kUntouched);
        EXPECT_FLOAT_BITS(boundary, at.inner[0].Angle);
        EXPECT_FLOAT_BITS(kUntouched.StemThrust, at.info.StemThrust);

        s.InnerFrom = std::nextafter(boundary, 0.0f);
        const auto below = RunWedges(w, flag, 1, 1, s, kUntouched);
        EXPECT_NE(kUntouched.StemThrust, below.info.StemThrust);
    }
}

TEST(InnerWedges, StemThrustIsThatOfTheLastStemCaseNotTheLargest) {
    const WallRecord w = ChainWall(2.0f);
    BackShape s = ShapeFor(w, 0);
    s.InnerFrom = Degrees(30);
    // Wedges from 30 degrees up to StemCrackAngle (about 58) meet the stem,
    // ever higher up: the first has the tallest stem part and the largest
    // thrust, the last the smallest.
    const auto all = RunWedges(w, 0, 40, 40, s, kUntouched);
    const float boundary = StemCrackAngleOf(w, s);
    const auto lastStem = std::find_if(all.inner.begin(), all.inner.end(),
                                       [&](const WedgeRecord& r) { return r.Angle >= boundary; }) -
                          1;
    ASSERT_GT(lastStem - all.inner.begin(), 10);

    BackShape single = s;
    single.InnerFrom = lastStem->Angle;
    const float last = RunWedges(w, 0, 1, 1, single, kUntouched).info.StemThrust;
    const float first = RunWedges(w, 0, 1, 1, s, kUntouched).info.StemThrust;
    EXPECT_FLOAT_BITS(last, all.info.StemThrust);
    EXPECT_LT(last, first);
    // Each wedge's record does not depend on the others.
    EXPECT_TRUE(wedge_test::SameBytes(&*lastStem, &RunWedges(w, 0, 1, 1, single).inner[0],
                                      sizeof(WedgeRecord)));
}

TEST(InnerWedges, SurchargeOnMinusOneOnlyLoadsLevelLengths) {
    for (int32_t flag : {0, -1}) {
        SCOPED_TRACE(flag);
        WallRecord on = ChainWall(1.0f);  // crest in front: past-crest wedges with a slope
        const BackShape s = ShapeFor(on, flag);
        WallRecord unloaded = on;
        unloaded.Surcharge = 0.0f;
        const auto none = RunWedges(unloaded, flag, 50, 50, s);
        const auto loaded = RunWedges(on, flag, 50, 50, s);
        for (const std::int16_t other : {std::int16_t{0}, std::int16_t{1}, std::int16_t{2}}) {
            WallRecord off = on;
            off.SurchargeOn = other;
            const auto r = RunWedges(off, flag, 50, 50, s);
            EXPECT_TRUE(wedge_test::SameBytes(none.inner.data(), r.inner.data(),
                                              50 * sizeof(WedgeRecord)));
            EXPECT_FLOAT_BITS(none.info.StemThrust, r.info.StemThrust);
        }
        const float boundary = StemCrackAngleOf(on, s);
        int loadedCount = 0;
        for (std::size_t j = 0; j < 50; ++j) {
            SCOPED_TRACE(j);
            const WedgeRecord& a = loaded.inner[j];
            const WedgeRecord& b = none.inner[j];
            if (a.Angle < boundary) {
                // Stem case: a Run is stored, but it carries no load.
                EXPECT_FLOAT_BITS(b.Weight, a.Weight);
            } else {
                EXPECT_EQ(a.Run > 0.0f, a.Weight > b.Weight);
                loadedCount += a.Run > 0.0f;
            }
        }
        EXPECT_GT(loadedCount, 0);
        if (flag == 0) {
            // (With this slope the last search peaks under the slope face,
            // where no surcharge acts either way.)
            EXPECT_GT(loaded.info.StemThrust, none.info.StemThrust);
        }
    }
}

// SlopeRun equal to BackDistance: CrestAngle is pi / 2, so every inner wedge
// that misses the stem is a past-crest wedge, with no level length to the
// crest.
TEST(InnerWedges, CrestExactlyAboveTheVirtualBackFace) {
    WallRecord w = ChainWall(2.0f);
    w.BackBatter = 0.0f;
    w.StemHeight = 5.0f;
    w.HeelLength = 4.0f;
    const BackShape s = ShapeFor(w, -1);
    ASSERT_FLOAT_BITS(0x1.921fb6p+0f, s.CrestAngle);
    ASSERT_FLOAT_BITS(Degrees(60), s.InnerFrom);
    const auto r = RunWedges(w, -1, 30, 30, s);  // 60 to 89 degrees
    const float boundary = StemCrackAngleOf(w, s);
    int past = 0;
    for (const WedgeRecord& wedge : r.inner) {
        if (wedge.Angle >= boundary) {
            EXPECT_FLOAT_BITS(0.0f, wedge.Run);
            ++past;
        }
    }
    EXPECT_GT(past, 10);
}

// Every inner wedge against an independent figure, x measured from the heel
// bottom towards the wall. Wedges that miss the stem: the virtual back face up
// to the ground, the ground towards the wall (level to the crest and falling
// beyond it, or falling all the way), the crack and the slip plane. Stem
// cases: the slip plane to the stem back face, the stem back face up to the
// wall top, and back to the virtual back face at the wall-top level (crest in
// front) or along the falling slope (crest behind). No surcharge here.
TEST(InnerWedges, WeightsAreTheWedgeFiguresInEveryCase) {
    struct Case {
        const char* name;
        int32_t flag;
        float gradient;
        int stem, pastCrest, levelGround, slopeFace;  // from 40 to 89 degrees
    } cases[] = {
        {"level backfill", 0, 2.0f, 19, 0, 31, 0},
        {"crest in front (1:1)", -1, 1.0f, 19, 26, 5, 0},
        {"crest behind (1:2)", -1, 2.0f, 19, 0, 0, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WallRecord w = ChainWall(c.gradient);
        w.Surcharge = 0.0f;
        BackShape s = ShapeFor(w, c.flag);
        s.InnerFrom = Degrees(40);
        const auto r = RunWedges(w, c.flag, 50, 50, s);

        const double h = static_cast<double>(s.GroundHeight);
        const double hc = static_cast<double>(s.CrackDepth);
        const double wallTop = static_cast<double>(w.WallHeight);
        const double b = static_cast<double>(s.BackDistance);
        const double n = static_cast<double>(w.BackBatter);
        const double heel = static_cast<double>(w.HeelLength);
        const double footing = 0.6;
        const bool slope = c.flag == -1;
        const bool crestInFront = s.BackDistance >= s.SlopeRun;
        const double levelToCrest =
            slope ? b - static_cast<double>(w.SlopeHeight) * static_cast<double>(c.gradient) : b;
        wedge_test::Ground g{{{0.0, h}}};
        if (slope && crestInFront) g.v.push_back({levelToCrest, h});
        g.v.push_back({b, wallTop});

        const float boundary = StemCrackAngleOf(w, s);
        int stem = 0, past = 0, level = 0, face = 0;
        for (std::size_t j = 0; j < 50; ++j) {
            SCOPED_TRACE(j);
            const WedgeRecord& wedge = r.inner[j];
            const double omega = static_cast<double>(wedge.Angle);
            const double t = std::tan(omega);
            double area, slip, run;
            if (wedge.Angle < boundary) {
                ++stem;
                const double d = (heel - n * footing) / (1.0 - n * t);
                const double y = d * t;
                area = wedge_test::PolygonArea(
                    {{0.0, 0.0}, {d, y}, {b, wallTop}, {0.0, crestInFront ? wallTop : h}});
                slip = std::hypot(d, y);
                run = crestInFront ? levelToCrest : 0.0;
            } else {
                const wedge_test::Figure f = wedge_test::WedgeFigure(g, omega, hc);
                area = f.area;
                slip = f.slipLength;
                run = (slope && crestInFront) || !slope ? std::min(f.crackX, levelToCrest) : 0.0;
                if (!crestInFront) {
                    ++face;
                } else if (f.crackX > levelToCrest) {
                    ++past;
                } else {
                    ++level;
                }
            }
            EXPECT_TRUE(wedge_test::CloseTo(19.0 * area, wedge.Weight, 1e-5));
            EXPECT_TRUE(wedge_test::CloseTo(slip, wedge.SlipLength, 1e-5));
            EXPECT_TRUE(wedge_test::CloseTo(run, wedge.Run, 1e-5));
        }
        EXPECT_EQ(c.stem, stem);
        EXPECT_EQ(c.pastCrest, past);
        EXPECT_EQ(c.levelGround, level);
        EXPECT_EQ(c.slopeFace, face);
    }
}

// Level backfill: no wedge with a positive angle is a past-crest wedge; the
// stem cases keep Run = BackDistance.
TEST(InnerWedges, LevelBackfillHasStemAndLevelGroundCasesOnly) {
    const WallRecord w = ChainWall(2.0f);
    const BackShape s = ShapeFor(w, 1);  // 1 is not a slope
    const auto r = RunWedges(w, 1, 45, 45, s);
    const float boundary = StemCrackAngleOf(w, s);
    for (const WedgeRecord& wedge : r.inner) {
        if (wedge.Angle < boundary) {
            EXPECT_FLOAT_BITS(s.BackDistance, wedge.Run);
        } else {
            EXPECT_FLOAT_BITS((w.WallHeight - s.CrackDepth) / morvel::Tan(wedge.Angle), wedge.Run);
        }
    }
}

}  // namespace
