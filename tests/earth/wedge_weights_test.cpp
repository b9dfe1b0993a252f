// KusabiWeight as a whole: what it reads, what it writes, and how it decodes
// its argument words.
#include "earth/wedge_weights.hpp"

#include "earth/wedge_test_support.hpp"
#include "support/float_bits.hpp"
#include "support/host_records.hpp"
#include "support/loaded_library.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace {

using morvel_test::BlankWall;
using morvel_test::ExactRecords;
using morvel_test::LoadedLibrary;
using wedge_test::RunWedges;

// A wall with stem cases, past-crest and level-ground inner wedges and
// beyond-crest and slope-face outer wedges, depending on the slope flag.
WallRecord MixedWall() {
    WallRecord w = BlankWall();
    w.WallHeight = 6.0f;
    w.StemHeight = 5.4f;
    w.ToeEndThickness = 0.4f;
    w.ToeHaunch = 0.2f;
    w.BackBatter = 0.02f;
    w.HeelLength = 2.5f;
    w.SlopeHeight = 2.0f;
    w.SlopeGradient = 2.0f;
    w.FrictionAngle = 30.0f;
    w.Cohesion = 10.0f;
    w.UnitWeight = 19.0f;
    w.Surcharge = 10.0f;
    w.SurchargeOn = -1;
    return w;
}

BackShape ShapeFor(const WallRecord& wall, int32_t flag) {
    ExactRecords<WallRecord> host(1, wall);
    ExactRecords<BackShape> shape;
    LoadedLibrary::Get().HaimenKeijo(host.get(), flag, shape.get());
    return shape[0];
}

void ExpectSameWedges(const wedge_test::WedgeResult& a, const wedge_test::WedgeResult& b) {
    ASSERT_EQ(a.outer.size(), b.outer.size());
    EXPECT_TRUE(wedge_test::SameBytes(a.outer.data(), b.outer.data(),
                                      a.outer.size() * sizeof(WedgeRecord)));
    EXPECT_TRUE(wedge_test::SameBytes(a.inner.data(), b.inner.data(),
                                      a.inner.size() * sizeof(WedgeRecord)));
    EXPECT_FLOAT_BITS(a.info.StemThrust, b.info.StemThrust);
}

// A count of zero or less (as the low 16 bits of its word read it) writes not
// a byte: neither wedge array nor the info, StemThrust included.
TEST(WedgeWeights, CountOfZeroOrLessWritesNothing) {
    const WallRecord w = MixedWall();
    const BackShape s = ShapeFor(w, -1);
    for (int32_t word : {0, -1, -32768, 0x12340000, 0x0000FFFF, 0x7FFF8000}) {
        SCOPED_TRACE(word);
        ExactRecords<WallRecord> wall(1, w);
        ExactRecords<BackShape> shape(1, s);
        ExactRecords<WedgeRecord> outer(4), inner(4);
        ExactRecords<InnerWedgeInfo> info;
        std::memset(outer.bytes(), 0xCD, 4 * sizeof(WedgeRecord));
        std::memset(inner.bytes(), 0xCD, 4 * sizeof(WedgeRecord));
        std::memset(info.bytes(), 0xCD, sizeof(InnerWedgeInfo));
        EXPECT_EQ(1, LoadedLibrary::Get().KusabiWeight(wall.get(), -1, word, shape.get(),
                                                       outer.get(), inner.get(), info.get()));
        const std::vector<unsigned char> guard(4 * sizeof(WedgeRecord), 0xCD);
        EXPECT_EQ(0, std::memcmp(guard.data(), outer.bytes(), guard.size()));
        EXPECT_EQ(0, std::memcmp(guard.data(), inner.bytes(), guard.size()));
        EXPECT_EQ(0, std::memcmp(guard.data(), info.bytes(), sizeof(InnerWedgeInfo)));
    }
    // The internal function with a null array and count 0 touches nothing.
    InnerWedgeInfo info{};
    morvel::ComputeWedgeWeights(w, true, 0, s, nullptr, nullptr, info);
}

// Only the low 16 bits of the count and flag words count; the records beyond
// count stay untouched.
TEST(WedgeWeights, ArgumentWordsAreReadInTheirLow16Bits) {
    const WallRecord w = MixedWall();
    const BackShape s = ShapeFor(w, -1);
    const auto clean = RunWedges(w, -1, 3, 3, s);
    ExpectSameWedges(clean, RunWedges(w, 0x1234FFFF, static_cast<int32_t>(0xABCD0003u), 3, s));

    ExactRecords<WallRecord> wall(1, w);
    ExactRecords<BackShape> shape(1, s);
    ExactRecords<WedgeRecord> outer(4), inner(4);
    ExactRecords<InnerWedgeInfo> info;
    std::memset(outer.bytes(), 0xCD, 4 * sizeof(WedgeRecord));
    std::memset(inner.bytes(), 0xCD, 4 * sizeof(WedgeRecord));
    LoadedLibrary::Get().KusabiWeight(wall.get(), -1, 0x7F000003, shape.get(), outer.get(),
                                      inner.get(), info.get());
    const std::vector<unsigned char> guard(sizeof(WedgeRecord), 0xCD);
    EXPECT_EQ(0, std::memcmp(guard.data(), &outer[3], sizeof(WedgeRecord)));
    EXPECT_EQ(0, std::memcmp(guard.data(), &inner[3], sizeof(WedgeRecord)));
    EXPECT_TRUE(wedge_test::SameBytes(clean.outer.data(), outer.get(), 3 * sizeof(WedgeRecord)));

    // Only -1 means a slope: 0, 1, 2 and a word whose low half is 0 all give
    // level backfill.
    const BackShape levelShape = ShapeFor(w, 0);
    const auto level = RunWedges(w, 0, 40, 40, levelShape);
    for (int32_t flag : {1, 2, 0x7FFF0000, static_cast<int32_t>(0xFFFF0000u)}) {
        SCOPED_TRACE(flag);
        ExpectSameWedges(level, RunWedges(w, flag, 40, 40, levelShape));
    }
}

// Of the BackShape only OuterFrom, InnerFrom, CrackDepth and BackDistance are
// read: the eight other fields, zero or garbage, change nothing.
TEST(WedgeWeights, OnlyFourBackShapeFieldsAreRead) {
    for (int32_t flag : {0, -1}) {
        SCOPED_TRACE(flag);
        for (float gradient : {1.0f, 2.0f}) {
            WallRecord w = MixedWall();
            w.SlopeGradient = gradient;
            const BackShape full = ShapeFor(w, flag);
            const auto expected = RunWedges(w, flag, 50, 50, full);
            const BackShape four = wedge_test::ShapeOf(full.OuterFrom, full.InnerFrom,
                                                       full.CrackDepth, full.BackDistance);
            ExpectSameWedges(expected, RunWedges(w, flag, 50, 50, four));
            BackShape garbage;
            std::memset(&garbage, 0xFF, sizeof garbage);  // NaN in every field
            garbage.OuterFrom = full.OuterFrom;
            garbage.InnerFrom = full.InnerFrom;
            garbage.CrackDepth = full.CrackDepth;
            garbage.BackDistance = full.BackDistance;
            ExpectSameWedges(expected, RunWedges(w, flag, 50, 50, garbage));
        }
    }
}

// Degenerate input gives IEEE values in the records and never more; the
// call runs to its end and returns 1 (AddressSanitizer and UBSan watch).
TEST(WedgeWeights, DegenerateInputRunsToTheEnd) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float bad : {nan, inf, -inf, 0.0f, -1e30f}) {
        SCOPED_TRACE(bad);
        WallRecord w = MixedWall();
        w.WallHeight = bad;
        w.FrictionAngle = bad;
        w.BackBatter = bad;
        w.SlopeGradient = bad;
        w.UnitWeight = bad;
        w.SeismicCoefficient = bad;
        for (int32_t flag : {0, -1}) {
            RunWedges(w, flag, 8, 8, wedge_test::ShapeOf(bad, bad, bad, bad));
            RunWedges(w, flag, 8, 8, ShapeFor(MixedWall(), flag));
        }
    }
}

}  // namespace
