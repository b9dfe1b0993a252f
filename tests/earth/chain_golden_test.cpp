// The earth-pressure chain from end to end through the loaded library, against
// golden records kept in earth/golden/ (see the README there), and the checks
// that make those records worth trusting: the force balance of both wedges
// closes in double precision for every record, the copies and the maximum rule
// hold for every call, and a few values agree with hand calculation.
#include "earth/chain_golden_walls.h"
#include "support/chain_runner.h"

#include "support/float_bits.hpp"
#include "support/loaded_library.hpp"
#include "support/two_wedge_balance.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#ifndef MORVEL_SOURCE_DIR
#error "MORVEL_SOURCE_DIR must name the source tree"
#endif

namespace {

using morvel_test::Bits;
using morvel_test::LoadedLibrary;

// One chain run through the loaded library, freed on scope exit.
class ChainRun {
public:
    explicit ChainRun(const MorvelGoldenWall& g) {
        LoadedLibrary& library = LoadedLibrary::Get();
        const MorvelChainEntries entries{library.HaimenKeijo, library.KusabiWeight,
                                         library.Kaidoatu};
        if (MorvelChainRun(&chain_, &entries, &g.wall, g.slopeFlag, g.initialMaximum) != 0) {
            throw std::runtime_error("out of memory");
        }
    }
    ~ChainRun() { MorvelChainFree(&chain_); }
    ChainRun(const ChainRun&) = delete;
    ChainRun& operator=(const ChainRun&) = delete;
    const MorvelChain& operator*() const { return chain_; }
    const MorvelChain* operator->() const { return &chain_; }

private:
    MorvelChain chain_{};
};

std::string GoldenPath(const char* name) {
    return std::string(MORVEL_SOURCE_DIR) + "/tests/earth/golden/" + name + ".txt";
}

TEST(ChainGolden, EveryBitMatchesTheGoldenRecords) {
    ASSERT_EQ(4u, MorvelGoldenWallCount());
    for (size_t w = 0; w < MorvelGoldenWallCount(); ++w) {
        const MorvelGoldenWall g = MorvelGoldenWallAt(w);
        SCOPED_TRACE(g.name);
        const ChainRun run(g);
        std::FILE* golden = std::fopen(GoldenPath(g.name).c_str(), "rb");
        ASSERT_NE(nullptr, golden) << "missing " << GoldenPath(g.name);
        MorvelChainMismatch mismatch;
        const long differences = MorvelChainCompare(&*run, g.name, golden, &mismatch);
        std::fclose(golden);
        EXPECT_EQ(0, differences) << "first difference at line " << mismatch.line
                                  << "\n  golden: " << mismatch.expected
                                  << "\n  now:    " << mismatch.actual;
    }
}

// The chain's fixed results and the host-side bookkeeping of every call.
TEST(ChainGolden, EveryCallCopiesItsInputsAndChoosesByTheMaximumRule) {
    for (size_t w = 0; w < MorvelGoldenWallCount(); ++w) {
        const MorvelGoldenWall g = MorvelGoldenWallAt(w);
        SCOPED_TRACE(g.name);
        const ChainRun run(g);
        EXPECT_EQ(-1, run->haimenKeijoResult);
        EXPECT_EQ(1, run->kusabiWeightResult);
        const int count = run->count;
        ASSERT_GT(count, 1);
        for (int j = 0; j < count; ++j) {
            SCOPED_TRACE(testing::Message() << "inner wedge " << j);
            const WedgeRecord& inner = run->innerWedges[j];
            const MorvelChainCall& call = run->calls[j];
            EXPECT_EQ(Bits(inner.Angle), Bits(call.info.Angle));
            EXPECT_EQ(Bits(inner.Run), Bits(call.info.Run));
            EXPECT_EQ(Bits(inner.SlipLength), Bits(call.info.SlipLength));
            EXPECT_EQ(Bits(inner.Weight), Bits(call.info.Weight));
            EXPECT_EQ(Bits(run->infoAfterKusabiWeight.StemThrust), Bits(call.info.StemThrust));

            float maximum = call.startingMaximum;
            int chosen = 0;
            for (int i = 0; i < count; ++i) {
                const WedgeRecord& outer = run->outerWedges[i];
                const PressureRecord& p = call.pressures[i];
                ASSERT_NE(0.0f, outer.Angle);  // no golden family is cut short
                EXPECT_EQ(Bits(outer.Angle), Bits(p.Angle));
                EXPECT_EQ(Bits(outer.Run), Bits(p.Run));
                EXPECT_EQ(Bits(outer.SlipLength), Bits(p.SlipLength));
                EXPECT_EQ(Bits(outer.Weight), Bits(p.OuterWeight));
                EXPECT_FLOAT_BITS(outer.Weight + inner.Weight, p.TotalWeight);
                if (p.HorizontalThrust > maximum) {
                    maximum = p.HorizontalThrust;
                    chosen = i;
                }
            }
            EXPECT_EQ(chosen, call.result);
        }
    }
}

// Every record, rebuilt in double from its inputs (both weights, the stem
// thrust, cohesion on both slip planes, the seismic load), balances both
// wedges to within float rounding.
TEST(ChainGolden, EveryRecordClosesTheForceBalanceOfBothWedges) {
    for (size_t w = 0; w < MorvelGoldenWallCount(); ++w) {
        const MorvelGoldenWall g = MorvelGoldenWallAt(w);
        SCOPED_TRACE(g.name);
        const ChainRun run(g);
        const float stemThrust = run->infoAfterKusabiWeight.StemThrust;
        int failures = 0;
        for (int j = 0; j < run->count; ++j) {
            for (int i = 0; i < run->count; ++i) {
                const PressureRecord& p = run->calls[j].pressures[i];
                const morvel_test::BalanceReport report =
                    morvel_test::CheckTwoWedgeBalance(g.wall, run->innerWedges[j], stemThrust, p);
                if (!report.ClosesToFloatRounding() && ++failures <= 5) {
                    ADD_FAILURE() << "inner " << j << " outer " << i << ": forces "
                                  << report.forces << " (conditioning "
                                  << report.forcesConditioning << "), thrust " << report.thrust
                                  << " (conditioning " << report.thrustConditioning << ")";
                }
            }
        }
        EXPECT_EQ(0, failures);
    }
}

// The level wall, whose first wedges can be worked by hand: WallHeight 5,
// vertical stem 2 m in front of the virtual back face, UnitWeight 18,
// Surcharge 10 on both families, FrictionAngle 30, no cohesion, no seismic
// load.
TEST(ChainGolden, LevelWallAgreesWithHandCalculation) {
    const MorvelGoldenWall g = MorvelGoldenWallAt(0);
    ASSERT_STREQ("level", g.name);
    const ChainRun run(g);

    // Both ranges run from 45 to 74 degrees: 30 wedges per family.
    const float deg45 = 0x1.921fb6p-1f;  // 0.785398185
    EXPECT_FLOAT_BITS(deg45, run->shape.OuterFrom);
    EXPECT_FLOAT_BITS(0x1.4aa29ap+0f, run->shape.OuterTo);  // 74 degrees
    EXPECT_EQ(30, run->count);

    // Outer wedge at 45 degrees, level ground: tan 45 is 1 in float, so
    // Run = 5, Weight = 18 / 2 * 25 + 5 * 10 = 275, SlipLength = 5 / sin 45.
    const WedgeRecord& outer = run->outerWedges[0];
    EXPECT_FLOAT_BITS(deg45, outer.Angle);
    EXPECT_FLOAT_BITS(5.0f, outer.Run);
    EXPECT_FLOAT_BITS(275.0f, outer.Weight);
    EXPECT_FLOAT_BITS(0x1.c48c6p+2f, outer.SlipLength);  // 7.0710678

    // Inner wedge at 45 degrees meets the stem 2 m up: a 2 x 2 triangle plus a
    // 2 m wide, 3 m high strip, 18 * (2 + 6) = 144; the stem case carries no
    // surcharge, but Run records the 2 m of level ground.
    const WedgeRecord& inner = run->innerWedges[0];
    EXPECT_FLOAT_BITS(144.0f, inner.Weight);
    EXPECT_FLOAT_BITS(2.0f, inner.Run);
    EXPECT_FLOAT_BITS(0x1.6a09e6p+1f, inner.SlipLength);  // 2.8284271

    // Every wedge of both families in closed form (h = 5, gamma = 18, q = 10,
    // no crack). Outer, level ground: Run = h / tan w, Weight = gamma h^2 /
    // (2 tan w) + q Run. Inner, below atan(5 / 2) the plane meets the stem at
    // D = 2, Y = 2 tan w: Weight = gamma (D Y / 2 + (2 + D) / 2 (h - Y)); above
    // it, level ground as outside.
    const double pi = std::acos(-1.0);
    for (int k = 0; k < run->count; ++k) {
        SCOPED_TRACE(k);
        const double angle = (45.0 + k) * pi / 180.0;
        const double t = std::tan(angle);
        const double relative = 2e-6;  // angles and weights to a few float roundings
        EXPECT_NEAR(5.0 / t, run->outerWedges[k].Run, relative * 5.0);
        EXPECT_NEAR(9.0 * 25.0 / t + 50.0 / t, run->outerWedges[k].Weight, relative * 275.0);
        const WedgeRecord& w = run->innerWedges[k];
        if (angle < std::atan(2.5)) {
            const double y = 2.0 * t;
            EXPECT_NEAR(18.0 * (y + 2.0 * (5.0 - y)), w.Weight, relative * 180.0);
            EXPECT_FLOAT_BITS(2.0f, w.Run);
        } else {
            EXPECT_NEAR(9.0 * 25.0 / t + 50.0 / t, w.Weight, relative * 275.0);
            EXPECT_NEAR(5.0 / t, w.Run, relative * 5.0);
        }
    }

    // The two 45-degree wedges together, with phi = 30 degrees and a load of
    // 419: F1 = F2 = 419 sin 15 / sin 30 = 838 sin 15; the inner wedge then
    // gives PH = 419 (1 - cos 30) and PV = 419 sin 30 - 144 = 65.5.
    const PressureRecord& p = run->calls[0].pressures[0];
    const double s15 = std::sin(pi / 12.0), c30 = std::cos(pi / 6.0);
    const double tolerance = 4e-7;  // a few float roundings
    EXPECT_FLOAT_BITS(419.0f, p.TotalWeight);
    EXPECT_NEAR(838.0 * s15, p.OuterReaction, tolerance * 838.0 * s15);
    EXPECT_NEAR(838.0 * s15, p.InnerReaction, tolerance * 838.0 * s15);
    EXPECT_NEAR(419.0 * (1.0 - c30), p.HorizontalThrust, tolerance * 419.0);
    EXPECT_NEAR(65.5, p.VerticalThrust, tolerance * 419.0);
    EXPECT_NEAR(std::atan(65.5 / (419.0 * (1.0 - c30))), p.ThrustAngle, tolerance);
    EXPECT_NEAR(std::hypot(65.5, 419.0 * (1.0 - c30)), p.ResultantThrust, tolerance * 419.0);
}

}  // namespace
