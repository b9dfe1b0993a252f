// The outer trial-wedge family: the three cases, their boundaries, and the
// wedge figures behind the formulas.
#include "earth/wedge_test_support.hpp"
#include "support/float_bits.hpp"
#include "support/host_records.hpp"
#include "support/loaded_library.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using morvel_test::BlankWall;
using wedge_test::Degrees;
using wedge_test::RunWedges;
using wedge_test::ChainWall;
using wedge_test::ShapeFor;
using wedge_test::ShapeOf;

TEST(OuterWedges, LevelBackfillWorkedExample) {
    WallRecord w = BlankWall();
    w.WallHeight = 5.0f;
    w.UnitWeight = 18.0f;
    w.Surcharge = 10.0f;
    const auto r = RunWedges(w, 0, 1, 1, ShapeOf(Degrees(45), Degrees(45), 0.0f, 0.0f));
    EXPECT_FLOAT_BITS(Degrees(45), r.outer[0].Angle);
    EXPECT_FLOAT_BITS(5.0f, r.outer[0].Run);
    EXPECT_FLOAT_BITS(0x1.c48c6p+2f, r.outer[0].SlipLength);  // 7.0710678
    EXPECT_FLOAT_BITS(275.0f, r.outer[0].Weight);            // 9 * 25 + 5 * 10
}

// Every outer wedge against an independent figure: the virtual back face from
// the heel bottom up to the ground, the ground behind it (rising at beta to
// the crest when the slope passes the virtual back face, else level), the
// crack and the slip plane. Weight is gamma times the area plus Run times the
// surcharge; Run is the level ground on top.
TEST(OuterWedges, WeightsAreTheWedgeFiguresInEveryCase) {
    struct Case {
        const char* name;
        int32_t flag;
        float gradient;
        int levelGround, beyondCrest, slopeFace;  // how many up to 89 degrees
    } cases[] = {
        {"level backfill, from 45 degrees", 0, 2.0f, 45, 0, 0},
        {"crest in front (1:1), from 45 degrees", -1, 1.0f, 45, 0, 0},
        {"slope passes the virtual back face (1:2), from 41 degrees", -1, 2.0f, 0, 37, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WallRecord w = ChainWall(c.gradient);
        const BackShape s = ShapeFor(w, c.flag);
        // One wedge per whole degree from OuterFrom up to 89 degrees: from 90
        // degrees on the plane leans back over the heel and has no figure.
        const int count = 90 - static_cast<int>(std::lround(s.OuterFrom / Degrees(1)));
        const auto r = RunWedges(w, c.flag, count, static_cast<std::size_t>(count), s);

        const double h = static_cast<double>(s.GroundHeight);
        // Only a slope that passes the virtual back face rises behind it.
        const bool slopeBehind = s.BackDistance < s.SlopeRun;
        const double rise = slopeBehind ? static_cast<double>(s.SlopeRemainder) : 0.0;
        wedge_test::Ground g{{{0.0, h}}};
        double crestX = 0.0;
        if (slopeBehind) {
            crestX = rise * static_cast<double>(c.gradient);
            g.v.push_back({crestX, h + rise});
        }
        int level = 0, beyond = 0, face = 0;
        for (int i = 0; i < count; ++i) {
            SCOPED_TRACE(i);
            const WedgeRecord& wedge = r.outer[static_cast<std::size_t>(i)];
            EXPECT_FLOAT_BITS((static_cast<float>(i) * Degrees(1)) + s.OuterFrom, wedge.Angle);
            const wedge_test::Figure f = wedge_test::WedgeFigure(
                g, static_cast<double>(wedge.Angle), static_cast<double>(s.CrackDepth));
            const double runExpected = std::max(0.0, f.crackX - crestX);
            EXPECT_TRUE(wedge_test::CloseTo(runExpected, wedge.Run, 1e-5));
            EXPECT_TRUE(wedge_test::CloseTo(f.slipLength, wedge.SlipLength));
            EXPECT_TRUE(wedge_test::CloseTo(19.0 * f.area + 10.0 * runExpected, wedge.Weight, 1e-5));
            if (!slopeBehind) {
                ++level;
            } else {
                (wedge.Run > 0.0f ? beyond : face)++;
            }
        }
        EXPECT_EQ(c.levelGround, level);
        EXPECT_EQ(c.beyondCrest, beyond);
        EXPECT_EQ(c.slopeFace, face);
    }
}

// The slope passes the virtual back face; the crest is seen at CrestAngle.
TEST(OuterWedges, AngleEqualToCrestAngleIsASlopeFaceWedge) {
    WallRecord w = ChainWall(2.0f);
    const BackShape full = ShapeFor(w, -1);
    WallRecord noLoad = w;
    noLoad.Surcharge = 0.0f;

    BackShape s = full;
    s.OuterFrom = full.CrestAngle;
    const WedgeRecord atCrest = RunWedges(w, -1, 1, 1, s).outer[0];
    EXPECT_FLOAT_BITS(full.CrestAngle, atCrest.Angle);
    EXPECT_FLOAT_BITS(0.0f, atCrest.Run);
    EXPECT_FLOAT_BITS(atCrest.Weight, RunWedges(noLoad, -1, 1, 1, s).outer[0].Weight);

    // Just below CrestAngle the crack stands a hair behind the crest, on
    // level ground.
    s.OuterFrom = std::nextafter(full.CrestAngle, 0.0f);
    EXPECT_GT(RunWedges(w, -1, 1, 1, s).outer[0].Run, 0.0f);
    // A degree flatter the level length visibly carries the surcharge.
    s.OuterFrom = full.CrestAngle - Degrees(1);
    const WedgeRecord flatter = RunWedges(w, -1, 1, 1, s).outer[0];
    EXPECT_GT(flatter.Run, 0.01f);
    EXPECT_GT(flatter.Weight, RunWedges(noLoad, -1, 1, 1, s).outer[0].Weight);
}

// SlopeRun equal to BackDistance: the ground at the virtual back face is level
// at the crest height, and every outer wedge is the level-ground wedge of a
// level backfill at that height, bit for bit.
TEST(OuterWedges, CrestExactlyAboveTheVirtualBackFaceIsLevelGroundAtCrestHeight) {
    WallRecord w = ChainWall(2.0f);
    w.BackBatter = 0.0f;
    w.StemHeight = 5.0f;
    w.HeelLength = 4.0f;
    const BackShape s = ShapeFor(w, -1);
    ASSERT_FLOAT_BITS(4.0f, s.SlopeRun);
    ASSERT_FLOAT_BITS(4.0f, s.BackDistance);
    ASSERT_FLOAT_BITS(0x1.921fb6p+0f, s.CrestAngle);  // pi / 2

    WallRecord level = w;
    level.WallHeight = 8.0f;
    const auto sloped = RunWedges(w, -1, 40, 40, s);
    const auto flat = RunWedges(level, 0, 40, 40, s);
    EXPECT_TRUE(wedge_test::SameBytes(flat.outer.data(), sloped.outer.data(),
                                      40 * sizeof(WedgeRecord)));
}

TEST(OuterWedges, AlwaysCarryTheSurchargeWhateverSurchargeOnHolds) {
    WallRecord w = ChainWall(2.0f);
    const BackShape s = ShapeFor(w, -1);
    w.SurchargeOn = -1;
    const auto on = RunWedges(w, -1, 50, 50, s);
    for (const std::int16_t flag : {std::int16_t{0}, std::int16_t{1}, std::int16_t{2}}) {
        SCOPED_TRACE(flag);
        w.SurchargeOn = flag;
        const auto r = RunWedges(w, -1, 50, 50, s);
        EXPECT_TRUE(wedge_test::SameBytes(on.outer.data(), r.outer.data(),
                                          50 * sizeof(WedgeRecord)));
    }
}

}  // namespace
