// KusabiWeight as a whole: what it reads, what it writes, and how it decodes
// its argument words.
#include "earth/wedge_weights.hpp"

#include "earth/wedge_test_support.hpp"
#include "support/float_bits.hpp"
#include "support/host_records.hpp"
#include "support/loaded_library.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace {

using morvel_test::ExactRecords;
using morvel_test::LoadedLibrary;
using wedge_test::ChainWall;
using wedge_test::RunWedges;
using wedge_test::ShapeFor;

// KusabiWeight through the loaded library into arrays of four records and an
// info whose every byte is 0xCD before the call.
struct GuardedCall {
    ExactRecords<WedgeRecord> outer{4};
    ExactRecords<WedgeRecord> inner{4};
    ExactRecords<InnerWedgeInfo> info;

    GuardedCall(const WallRecord& w, int32_t slopeFlag, int32_t countWord, const BackShape& s) {
        std::memset(outer.bytes(), 0xCD, 4 * sizeof(WedgeRecord));
        std::memset(inner.bytes(), 0xCD, 4 * sizeof(WedgeRecord));
        std::memset(info.bytes(), 0xCD, sizeof(InnerWedgeInfo));
        ExactRecords<WallRecord> wall(1, w);
        ExactRecords<BackShape> shape(1, s);
        EXPECT_EQ(1, LoadedLibrary::Get().KusabiWeight(wall.get(), slopeFlag, countWord,
                                                       shape.get(), outer.get(), inner.get(),
                                                       info.get()));
    }

    static bool Untouched(const void* p, std::size_t n) {
        const auto* bytes = static_cast<const unsigned char*>(p);
        return std::all_of(bytes, bytes + n, [](unsigned char b) { return b == 0xCD; });
    }
};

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
    const WallRecord w = ChainWall(2.0f);
    BackShape s = ShapeFor(w, -1);
    s.InnerFrom = wedge_test::Degrees(45);  // below StemCrackAngle: wedge 0 meets the stem
    {
        GuardedCall control(w, -1, 1, s);
        EXPECT_FALSE(GuardedCall::Untouched(&control.info[0].StemThrust, sizeof(float)));
        EXPECT_TRUE(GuardedCall::Untouched(control.info.get(), 4 * sizeof(float)));
        EXPECT_TRUE(GuardedCall::Untouched(&control.outer[1], 3 * sizeof(WedgeRecord)));
    }
    for (int32_t word : {0, -1, -32768, 0x12340000, 0x0000FFFF, 0x7FFF8000}) {
        SCOPED_TRACE(word);
        GuardedCall call(w, -1, word, s);
        EXPECT_TRUE(GuardedCall::Untouched(call.outer.get(), 4 * sizeof(WedgeRecord)));
        EXPECT_TRUE(GuardedCall::Untouched(call.inner.get(), 4 * sizeof(WedgeRecord)));
        EXPECT_TRUE(GuardedCall::Untouched(call.info.get(), sizeof(InnerWedgeInfo)));
    }
    // The internal function with a null array and count 0 touches nothing.
    InnerWedgeInfo info{};
    morvel::ComputeWedgeWeights(w, true, 0, s, nullptr, nullptr, info);
}

// Only the low 16 bits of the count and flag words count; the records beyond
// count stay untouched.
TEST(WedgeWeights, ArgumentWordsAreReadInTheirLow16Bits) {
    const WallRecord w = ChainWall(2.0f);
    const BackShape s = ShapeFor(w, -1);
    const auto clean = RunWedges(w, -1, 3, 3, s);
    ExpectSameWedges(clean, RunWedges(w, 0x1234FFFF, static_cast<int32_t>(0xABCD0003u), 3, s));

    GuardedCall call(w, -1, 0x7F000003, s);
    EXPECT_TRUE(GuardedCall::Untouched(&call.outer[3], sizeof(WedgeRecord)));
    EXPECT_TRUE(GuardedCall::Untouched(&call.inner[3], sizeof(WedgeRecord)));
    EXPECT_TRUE(wedge_test::SameBytes(clean.outer.data(), call.outer.get(),
                                      3 * sizeof(WedgeRecord)));
    EXPECT_TRUE(wedge_test::SameBytes(clean.inner.data(), call.inner.get(),
                                      3 * sizeof(WedgeRecord)));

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
            WallRecord w = ChainWall(2.0f);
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
        WallRecord w = ChainWall(2.0f);
        w.WallHeight = bad;
        w.FrictionAngle = bad;
        w.BackBatter = bad;
        w.SlopeGradient = bad;
        w.UnitWeight = bad;
        w.SeismicCoefficient = bad;
        for (int32_t flag : {0, -1}) {
            RunWedges(w, flag, 8, 8, wedge_test::ShapeOf(bad, bad, bad, bad));
            RunWedges(w, flag, 8, 8, ShapeFor(ChainWall(2.0f), flag));
        }
    }
}

}  // namespace
