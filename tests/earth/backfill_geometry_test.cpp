// Backfill geometry: the trial-angle ranges, crack depth and the backfill
// surface seen from the virtual back face.
#include "numeric/numeric_rules.hpp"
#include "earth/backfill_geometry.hpp"

#include "support/float_bits.hpp"
#include "support/host_records.hpp"
#include "support/loaded_library.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace {

using morvel_test::BlankWall;
using morvel_test::ExactRecords;
using morvel_test::FromBits;
using morvel_test::LoadedLibrary;

// The common wall of the worked cases: WallHeight 6, StemHeight 5.4,
// BackBatter 0.02, HeelLength 2.5, SlopeHeight 2, SlopeGradient 2,
// FrictionAngle 30, Cohesion 10, UnitWeight 19 (case A's wall).
WallRecord CommonWall() {
    WallRecord w = BlankWall();
    MorvelSetBackfillCaseWall(&kMorvelBackfillCases[0], &w);
    return w;
}

BackShape ThroughLibrary(const WallRecord& wall, int32_t flag) {
    ExactRecords<WallRecord> host(1, wall);
    ExactRecords<BackShape> shape;
    EXPECT_EQ(-1, LoadedLibrary::Get().HaimenKeijo(host.get(), flag, shape.get()));
    return shape[0];
}

void ExpectShape(const BackShape& e, const BackShape& a) {
    EXPECT_FLOAT_BITS(e.OuterFrom, a.OuterFrom);
    EXPECT_FLOAT_BITS(e.OuterTo, a.OuterTo);
    EXPECT_FLOAT_BITS(e.InnerFrom, a.InnerFrom);
    EXPECT_FLOAT_BITS(e.InnerTo, a.InnerTo);
    EXPECT_FLOAT_BITS(e.CrackDepth, a.CrackDepth);
    EXPECT_FLOAT_BITS(e.CrestDistance, a.CrestDistance);
    EXPECT_FLOAT_BITS(e.CrestAngle, a.CrestAngle);
    EXPECT_FLOAT_BITS(e.SlopeRun, a.SlopeRun);
    EXPECT_FLOAT_BITS(e.SeismicAngle, a.SeismicAngle);
    EXPECT_FLOAT_BITS(e.BackDistance, a.BackDistance);
    EXPECT_FLOAT_BITS(e.GroundHeight, a.GroundHeight);
    EXPECT_FLOAT_BITS(e.SlopeRemainder, a.SlopeRemainder);
}

// Whole degrees as the library forms them: k * (pi / 180).
float Degrees(int k) { return static_cast<float>(k) * 0x1.1df46ap-6f; }

const float kDeg41 = 0x1.6e6128p-1f;   // 0.71558499
const float kDeg45 = 0x1.921fb6p-1f;   // 0.78539819
const float kDeg60 = 0x1.0c1524p+0f;   // 1.0471976
const float kDeg74 = 0x1.4aa29ap+0f;   // 1.2915436
const float kDeg30 = 0x1.0c1524p-1f;   // 0.52359879
const float kDeg90 = 0x1.921fb6p+0f;   // 1.5707964
const float kBack = 0x1.4dd2f2p+1f;    // 2.608

TEST(BackfillGeometry, WorkedCasesMatchBitForBitThroughTheLoadedLibrary) {
    for (const MorvelBackfillCase& c : kMorvelBackfillCases) {
        SCOPED_TRACE(c.name);
        WallRecord w = BlankWall();
        MorvelSetBackfillCaseWall(&c, &w);
        ExpectShape(c.expected, ThroughLibrary(w, c.slopeFlag));
        // The same with garbage in the upper half of the flag's argument word.
        const auto dirtyFlag =
            static_cast<int32_t>(0x5A5A0000u | (static_cast<uint32_t>(c.slopeFlag) & 0xFFFFu));
        ExpectShape(c.expected, ThroughLibrary(w, dirtyFlag));

        BackShape internal;
        morvel::ComputeBackShape(w, c.slopeFlag == -1, internal);
        ExpectShape(c.expected, internal);
    }
}

TEST(BackfillGeometry, OnlyMinusOneMeansSlope) {
    const BackShape level = ThroughLibrary(CommonWall(), 0);
    ExpectShape(level, ThroughLibrary(CommonWall(), 1));
    ExpectShape(level, ThroughLibrary(CommonWall(), 2));
    // Level backfill ignores the slope fields except through SlopeRemainder.
    EXPECT_FLOAT_BITS(6.0f, level.GroundHeight);
    EXPECT_FLOAT_BITS(2.0f, level.SlopeRemainder);
}

TEST(BackfillGeometry, AnyNonZeroSeismicCoefficientGivesTheSeismicRanges) {
    for (float kh : {0.2f, -0.2f, 1e-30f, 5.0f}) {
        SCOPED_TRACE(kh);
        WallRecord w = CommonWall();
        w.SeismicCoefficient = kh;
        const BackShape s = ThroughLibrary(w, -1);
        EXPECT_FLOAT_BITS(kDeg30, s.OuterFrom);
        EXPECT_FLOAT_BITS(kDeg90, s.OuterTo);
        EXPECT_FLOAT_BITS(kDeg60, s.InnerFrom);
        EXPECT_FLOAT_BITS(kDeg90, s.InnerTo);
    }
    WallRecord w = CommonWall();
    w.SeismicCoefficient = -0.2f;
    EXPECT_FLOAT_BITS(-0x1.944420p-3f, ThroughLibrary(w, -1).SeismicAngle);  // keeps the sign
    w.SeismicCoefficient = -0.0f;
    const BackShape ordinary = ThroughLibrary(w, -1);
    EXPECT_FLOAT_BITS(kDeg41, ordinary.OuterFrom);
    EXPECT_FLOAT_BITS(-0.0f, ordinary.SeismicAngle);
}

TEST(BackfillGeometry, NoCohesionMeansNoCrack) {
    WallRecord w = CommonWall();
    w.Cohesion = 0.0f;
    const BackShape s = ThroughLibrary(w, -1);
    EXPECT_FLOAT_BITS(0.0f, s.CrackDepth);
    EXPECT_FLOAT_BITS(morvel::Atan(8.0f / 0x1.645a1cp+0f), s.CrestAngle);  // atan(8 / 1.392)
    EXPECT_FLOAT_BITS(0x1.66057ap+0f, s.CrestAngle);                      // 1.3985211
}

TEST(BackfillGeometry, SlopeAsSteepAsPhiGivesTheSeismicOuterStartAndInnerEnd) {
    WallRecord w = CommonWall();
    w.SlopeGradient = 1.7320508f;
    const BackShape s = ThroughLibrary(w, -1);
    EXPECT_FLOAT_BITS(kDeg30, s.OuterFrom);
    EXPECT_FLOAT_BITS(kDeg74, s.OuterTo);
    EXPECT_FLOAT_BITS(kDeg60, s.InnerFrom);
    EXPECT_FLOAT_BITS(kDeg90, s.InnerTo);
}

TEST(BackfillGeometry, SlopeFlagWithAZeroSlopeAngleTakesTheSlopeRangesAndLevelGround) {
    WallRecord w = CommonWall();
    w.SlopeGradient = std::numeric_limits<float>::infinity();
    const BackShape s = ThroughLibrary(w, -1);
    EXPECT_FLOAT_BITS(kDeg60, s.OuterFrom);
    EXPECT_FLOAT_BITS(kDeg60, s.InnerTo);
    EXPECT_FLOAT_BITS(6.0f, s.GroundHeight);
    EXPECT_FLOAT_BITS(0.0f, s.SlopeRun);
    EXPECT_FLOAT_BITS(0.0f, s.CrestAngle);
    EXPECT_FLOAT_BITS(0.0f, s.CrestDistance);
}

// Among whole friction angles from 0 to 45, these make pi/4 + phi fall just
// below a whole degree, so the truncated upper bounds lose one degree.
TEST(BackfillGeometry, UpperBoundsOfLevelGroundTruncateToWholeDegrees) {
    const std::set<int> oneLower = {2,  5,  8,  11, 13, 14, 18, 19, 23,
                                    25, 30, 31, 35, 37, 40, 42, 43};
    for (int fa = 0; fa <= 45; ++fa) {
        SCOPED_TRACE(fa);
        WallRecord w = CommonWall();
        w.FrictionAngle = static_cast<float>(fa);
        const BackShape s = ThroughLibrary(w, 0);
        const float expected = Degrees(45 + fa - (oneLower.count(fa) ? 1 : 0));
        EXPECT_FLOAT_BITS(expected, s.OuterTo);
        EXPECT_FLOAT_BITS(expected, s.InnerTo);
        EXPECT_FLOAT_BITS(kDeg45, s.OuterFrom);
    }
}

TEST(BackfillGeometry, DegenerateInputGivesInfinitiesAndNans) {
    WallRecord w = CommonWall();
    w.UnitWeight = 0.0f;
    EXPECT_TRUE(std::isinf(ThroughLibrary(w, 0).CrackDepth));
    w.Cohesion = 0.0f;
    EXPECT_TRUE(std::isnan(ThroughLibrary(w, 0).CrackDepth));

    // A zero gradient: the slope angle is the float just above pi/2, whose
    // tangent is -22877332, so the slope run is a tiny negative number.
    w = CommonWall();
    w.SlopeGradient = 0.0f;
    const BackShape s = ThroughLibrary(w, -1);
    EXPECT_FLOAT_BITS(2.0f / -22877332.0f, s.SlopeRun);  // -8.7422784e-8
    EXPECT_FLOAT_BITS(8.0f, s.GroundHeight);
    EXPECT_FLOAT_BITS(kBack, s.CrestDistance);
    EXPECT_FLOAT_BITS(0.0f, s.SlopeRemainder);
    EXPECT_FLOAT_BITS(kDeg45, s.OuterFrom);
}

// A bound with no whole-degree value (NaN, or beyond the 32-bit range of
// degrees) becomes INT32_MIN degrees: a defined, plainly absurd angle.
TEST(BackfillGeometry, BoundsWithoutAWholeDegreeValueBecomeTheMostNegativeDegree) {
    const float absurd = static_cast<float>(INT32_MIN) * 0x1.1df46ap-6f;

    WallRecord w = CommonWall();
    w.FrictionAngle = 0.0f;
    w.SlopeGradient = -2.0f;  // sin(beta) / sin(0) is infinite: asin gives NaN
    BackShape s = ThroughLibrary(w, -1);
    // phi >= beta holds (0 >= -0.46), so Delta = asin(-inf) is NaN.
    EXPECT_FLOAT_BITS(absurd, s.OuterFrom);
    EXPECT_FLOAT_BITS(absurd, s.InnerTo);
    EXPECT_FLOAT_BITS(kDeg45, s.OuterTo);

    w = CommonWall();
    w.FrictionAngle = 1e30f;  // far beyond 2^31 degrees
    s = ThroughLibrary(w, 0);
    EXPECT_FLOAT_BITS(kDeg45, s.OuterFrom);
    EXPECT_FLOAT_BITS(absurd, s.OuterTo);

    w.FrictionAngle = std::numeric_limits<float>::quiet_NaN();
    s = ThroughLibrary(w, 0);
    EXPECT_FLOAT_BITS(absurd, s.OuterTo);
    EXPECT_FLOAT_BITS(absurd, s.InnerTo);
}

}  // namespace
