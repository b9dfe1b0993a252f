// Two-wedge earth pressure: the reactions and thrust of one inner wedge against
// every outer wedge, and the choice of the largest horizontal thrust.
#include "numeric/numeric_rules.hpp"
#include "earth/two_wedge_pressure.hpp"

#include "support/float_bits.hpp"
#include "support/host_records.hpp"
#include "support/loaded_library.hpp"
#include "support/two_wedge_balance.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

using morvel_test::BlankWall;
using morvel_test::ExactRecords;
using morvel_test::LoadedLibrary;

const float kDeg = 0x1.1df46ap-6f;     // pi / 180 = 0.0174532924
const float kDeg60 = 0x1.0c1524p+0f;   // 60 * (pi / 180) = 1.04719758
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const unsigned char kGarbage = 0xA5;

// The worked example: FrictionAngle 30, no seismic load, vertical back face,
// no cohesion.
WallRecord ExampleWall() {
    WallRecord w = BlankWall();
    w.FrictionAngle = 30.0f;
    return w;
}

struct Outcome {
    int32_t result = 0;
    std::vector<PressureRecord> pressures;
    InnerWedgeInfo info{};
};

bool SameBytes(const Outcome& a, const Outcome& b) {
    return a.result == b.result && a.pressures.size() == b.pressures.size() &&
           std::memcmp(a.pressures.data(), b.pressures.data(),
                       a.pressures.size() * sizeof(PressureRecord)) == 0 &&
           std::memcmp(&a.info, &b.info, sizeof a.info) == 0;
}

// One call through the loaded library, with host records of exactly the
// given sizes prefilled with garbage (so clearing is visible), and the same
// call through the internal function; the two must agree to the byte.
// `records` is how many PressureRecords the host provides.
Outcome CallBoth(const WallRecord& wall, const std::vector<WedgeRecord>& outer, WedgeRecord inner,
            int32_t countWord, float startingMaximum, float stemThrust = 0.0f,
            size_t records = 0) {
    if (records == 0) records = outer.size();
    InnerWedgeInfo blankInfo;
    std::memset(&blankInfo, kGarbage, sizeof blankInfo);
    blankInfo.StemThrust = stemThrust;
    PressureRecord garbage;
    std::memset(&garbage, kGarbage, sizeof garbage);

    ExactRecords<WallRecord> hostWall(1, wall);
    ExactRecords<WedgeRecord> hostOuter(outer.size());
    if (!outer.empty()) std::memcpy(hostOuter.get(), outer.data(), outer.size() * sizeof(WedgeRecord));
    ExactRecords<WedgeRecord> hostInner(1, inner);
    ExactRecords<PressureRecord> hostPressures(records, garbage);
    ExactRecords<InnerWedgeInfo> hostInfo(1, blankInfo);

    Outcome loaded;
    loaded.result = LoadedLibrary::Get().Kaidoatu(hostWall.get(), hostOuter.get(), hostInner.get(),
                                                  countWord, startingMaximum, hostPressures.get(),
                                                  hostInfo.get());
    loaded.pressures.assign(hostPressures.get(), hostPressures.get() + records);
    loaded.info = hostInfo[0];

    Outcome internal;
    internal.pressures.assign(records, garbage);
    internal.info = blankInfo;
    internal.result = morvel::ComputeTwoWedgePressure(
        wall, outer.data(), inner, morvel::LowSigned16(countWord), startingMaximum,
        internal.pressures.data(), internal.info);

    EXPECT_TRUE(SameBytes(loaded, internal)) << "loaded library and internal function differ";
    return loaded;
}

bool AllZeroBytes(const PressureRecord& p) {
    const PressureRecord zero{};
    return std::memcmp(&p, &zero, sizeof p) == 0;
}

bool Untouched(const PressureRecord& p) {
    PressureRecord garbage;
    std::memset(&garbage, kGarbage, sizeof garbage);
    return std::memcmp(&p, &garbage, sizeof p) == 0;
}

TEST(TwoWedgePressure, WorkedExampleMatchesBitForBit) {
    // Run and SlipLength of both wedges carry no force without cohesion, so
    // distinct values there show only where they are copied to.
    const WedgeRecord outer{kDeg60, 100.0f, 2.5f, 4.75f};
    const WedgeRecord inner{kDeg60, 50.0f, 1.25f, 3.5f};
    const Outcome o = CallBoth(ExampleWall(), {outer}, inner, 1, 0.0f);

    EXPECT_EQ(0, o.result);
    const PressureRecord& p = o.pressures[0];
    EXPECT_FLOAT_BITS(kDeg60, p.Angle);
    EXPECT_FLOAT_BITS(2.5f, p.Run);
    EXPECT_FLOAT_BITS(4.75f, p.SlipLength);
    EXPECT_FLOAT_BITS(150.0f, p.TotalWeight);
    EXPECT_FLOAT_BITS(100.0f, p.OuterWeight);
    EXPECT_FLOAT_BITS(0x1.5a69p+6f, p.OuterReaction);      // 86.6025391
    EXPECT_FLOAT_BITS(0x1.5a69p+6f, p.InnerReaction);      // 86.6025391
    EXPECT_FLOAT_BITS(0x1.0c1524p-1f, p.ThrustAngle);      // 0.52359879, 30 degrees
    EXPECT_FLOAT_BITS(50.0f, p.ResultantThrust);
    EXPECT_FLOAT_BITS(0x1.5a69p+5f, p.HorizontalThrust);   // 43.3012695
    EXPECT_FLOAT_BITS(25.0f, p.VerticalThrust);

    // Weight comes fourth in the InnerWedgeInfo; StemThrust is left as it was.
    EXPECT_FLOAT_BITS(kDeg60, o.info.Angle);
    EXPECT_FLOAT_BITS(1.25f, o.info.Run);
    EXPECT_FLOAT_BITS(3.5f, o.info.SlipLength);
    EXPECT_FLOAT_BITS(50.0f, o.info.Weight);
    EXPECT_FLOAT_BITS(0.0f, o.info.StemThrust);

    // The running maximum is the call's own: the same call again gives the
    // same bytes and result.
    EXPECT_TRUE(SameBytes(o, CallBoth(ExampleWall(), {outer}, inner, 1, 0.0f)));
}

// The patterns go in and come out by byte copies: on 32-bit x86 a float
// returned from a function passes through the x87 stack, which would quiet a
// signalling NaN before the library ever saw it.
void StoreBits(float& field, std::uint32_t bits) { std::memcpy(&field, &bits, sizeof field); }
std::uint32_t StoredBits(const float& field) {
    std::uint32_t bits;
    std::memcpy(&bits, &field, sizeof bits);
    return bits;
}

TEST(TwoWedgePressure, CopiesAreBitForBitEvenForSignallingNans) {
    const std::uint32_t sNaN = 0x7f800001u, payloadNaN = 0xffc12345u;
    WedgeRecord outer{kDeg60, 100.0f, 0.0f, 0.0f};
    StoreBits(outer.Run, sNaN);
    StoreBits(outer.SlipLength, payloadNaN);
    WedgeRecord inner{kDeg60, 50.0f, 0.0f, 3.5f};
    StoreBits(inner.Run, sNaN);
    const Outcome o = CallBoth(ExampleWall(), {outer}, inner, 1, 0.0f);
    EXPECT_EQ(sNaN, StoredBits(o.pressures[0].Run));
    EXPECT_EQ(payloadNaN, StoredBits(o.pressures[0].SlipLength));
    EXPECT_EQ(sNaN, StoredBits(o.info.Run));
    // Without cohesion a NaN outer SlipLength still poisons the cohesion
    // force (0 * NaN), hence every reaction and thrust.
    EXPECT_TRUE(std::isnan(o.pressures[0].HorizontalThrust));
    EXPECT_FLOAT_BITS(150.0f, o.pressures[0].TotalWeight);
}

// Outer wedges at 60 degrees whose weights set the order of their thrusts:
// more outer weight, more thrust.
std::vector<WedgeRecord> OuterOfWeights(std::initializer_list<float> weights) {
    std::vector<WedgeRecord> outer;
    for (float weight : weights) outer.push_back({kDeg60, weight, 0.0f, 0.0f});
    return outer;
}

const WedgeRecord kInner{kDeg60, 50.0f, 0.0f, 0.0f};

TEST(TwoWedgePressure, MaximumRule) {
    const float ph100 = CallBoth(ExampleWall(), OuterOfWeights({100.0f}), kInner, 1, 0.0f)
                            .pressures[0].HorizontalThrust;
    struct Case {
        const char* name;
        std::vector<WedgeRecord> outer;
        float startingMaximum;
        int32_t expected;
    } cases[] = {
        {"the largest wins", OuterOfWeights({50.0f, 100.0f, 70.0f}), 0.0f, 1},
        {"ties keep the smaller index", OuterOfWeights({50.0f, 100.0f, 100.0f}), 0.0f, 1},
        {"a tie at wedge 0", OuterOfWeights({100.0f, 100.0f}), 0.0f, 0},
        {"nothing above the starting maximum", OuterOfWeights({50.0f, 100.0f}), 1000.0f, 0},
        {"equal to the starting maximum is not above it", OuterOfWeights({50.0f, 100.0f}), ph100, 0},
        {"just below the starting maximum", OuterOfWeights({50.0f, 100.0f}),
         std::nextafter(ph100, 0.0f), 1},
        {"a NaN thrust is never chosen", OuterOfWeights({kNaN, 100.0f, kNaN}), 0.0f, 1},
        {"a NaN thrust does not block a later one", OuterOfWeights({100.0f, kNaN, 200.0f}), 0.0f, 2},
        {"a NaN starting maximum is never beaten", OuterOfWeights({50.0f, 100.0f}), kNaN, 0},
        {"negative thrusts beat minus infinity", OuterOfWeights({-500.0f, -300.0f}),
         -std::numeric_limits<float>::infinity(), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = CallBoth(ExampleWall(), c.outer, kInner, static_cast<int32_t>(c.outer.size()),
                              c.startingMaximum);
        EXPECT_EQ(c.expected, o.result);
        // Every record is filled whether or not it is chosen.
        for (const PressureRecord& p : o.pressures) EXPECT_FALSE(AllZeroBytes(p));
    }
}

TEST(TwoWedgePressure, AZeroOuterAngleEndsTheFamily) {
    for (float zero : {0.0f, -0.0f}) {
        SCOPED_TRACE(zero);
        std::vector<WedgeRecord> outer = OuterOfWeights({50.0f, 100.0f, 500.0f, 900.0f});
        outer[2].Angle = zero;
        const Outcome o = CallBoth(ExampleWall(), outer, kInner, 4, 0.0f);
        EXPECT_EQ(1, o.result);  // chosen among wedges 0 and 1 only
        EXPECT_FALSE(AllZeroBytes(o.pressures[1]));
        EXPECT_TRUE(AllZeroBytes(o.pressures[2]));  // all 44 bytes, not just the fields
        EXPECT_TRUE(AllZeroBytes(o.pressures[3]));
    }
    // A zero angle at the start leaves every record zero; the result is 0.
    std::vector<WedgeRecord> outer = OuterOfWeights({50.0f, 100.0f});
    outer[0].Angle = 0.0f;
    const Outcome o = CallBoth(ExampleWall(), outer, kInner, 2, 0.0f);
    EXPECT_EQ(0, o.result);
    EXPECT_TRUE(AllZeroBytes(o.pressures[0]));
    EXPECT_TRUE(AllZeroBytes(o.pressures[1]));
}

TEST(TwoWedgePressure, ANanOuterAngleDoesNotEndTheFamily) {
    std::vector<WedgeRecord> outer = OuterOfWeights({500.0f, 100.0f});
    outer[0].Angle = kNaN;
    const Outcome o = CallBoth(ExampleWall(), outer, kInner, 2, 0.0f);
    EXPECT_TRUE(std::isnan(o.pressures[0].HorizontalThrust));
    EXPECT_FLOAT_BITS(550.0f, o.pressures[0].TotalWeight);
    EXPECT_FLOAT_BITS(kDeg60, o.pressures[1].Angle);
    EXPECT_EQ(1, o.result);
}

// The stem thrust Ps is taken off the load as sin(delta_s + alpha) * Ps, with
// delta_s = phi / 2 for a positive (or NaN) seismic coefficient and 0
// otherwise. A call with Ps and outer weight 100 must then give the same
// reactions and thrusts as a call without Ps whose outer weight makes the same
// load: 150 - sin(delta_s + alpha) * Ps = W + 50.
TEST(TwoWedgePressure, StemThrustLeansByHalfPhiOnlyInTheSeismicCase) {
    const float phi = kDeg * 30.0f;
    struct Case {
        float kh, batter;
        float leaning;  // delta_s + alpha
    } cases[] = {
        {0.0f, 0.0f, 0.0f},
        {-0.0f, 0.0f, 0.0f},
        {-0.2f, 0.0f, 0.0f},
        {0.0f, 0.1f, morvel::Atan(0.1f)},
        {-0.2f, 0.1f, morvel::Atan(0.1f)},
        {0.2f, 0.0f, phi / 2.0f},
        {1e-30f, 0.0f, phi / 2.0f},
        {0.2f, 0.1f, (phi / 2.0f) + morvel::Atan(0.1f)},
    };
    const float stemThrust = 37.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kh " << c.kh << " batter " << c.batter);
        WallRecord w = ExampleWall();
        w.SeismicCoefficient = c.kh;
        w.BackBatter = c.batter;
        const float load = 150.0f - (morvel::Sin(c.leaning) * stemThrust);
        const float sameLoadWeight = load - 50.0f;
        ASSERT_FLOAT_BITS(load, sameLoadWeight + 50.0f);  // the weight is exact

        const Outcome with = CallBoth(w, OuterOfWeights({100.0f}), kInner, 1, 0.0f, stemThrust);
        WallRecord vertical = w;
        vertical.BackBatter = 0.0f;
        const Outcome without = CallBoth(vertical, OuterOfWeights({sameLoadWeight}), kInner, 1, 0.0f);
        const PressureRecord& a = with.pressures[0];
        const PressureRecord& b = without.pressures[0];
        EXPECT_FLOAT_BITS(150.0f, a.TotalWeight);
        EXPECT_FLOAT_BITS(b.OuterReaction, a.OuterReaction);
        EXPECT_FLOAT_BITS(b.InnerReaction, a.InnerReaction);
        EXPECT_FLOAT_BITS(b.HorizontalThrust, a.HorizontalThrust);
        EXPECT_FLOAT_BITS(b.VerticalThrust, a.VerticalThrust);
        EXPECT_FLOAT_BITS(b.ThrustAngle, a.ThrustAngle);
        EXPECT_FLOAT_BITS(b.ResultantThrust, a.ResultantThrust);
        EXPECT_FLOAT_BITS(stemThrust, with.info.StemThrust);  // read, never written
    }
}

TEST(TwoWedgePressure, WithoutStemThrustTheLoadIsTheTotalWeight) {
    // Neither the batter nor the lean of the stem thrust matters then.
    const Outcome reference = CallBoth(ExampleWall(), OuterOfWeights({100.0f}), kInner, 1, 0.0f);
    for (float batter : {0.0f, 0.3f, 5.0f}) {
        for (float stemThrust : {0.0f, -0.0f}) {
            SCOPED_TRACE(testing::Message() << "batter " << batter << " Ps " << stemThrust);
            WallRecord w = ExampleWall();
            w.BackBatter = batter;
            const Outcome o = CallBoth(w, OuterOfWeights({100.0f}), kInner, 1, 0.0f, stemThrust);
            EXPECT_EQ(0, std::memcmp(&reference.pressures[0], &o.pressures[0],
                                     sizeof(PressureRecord)));
        }
    }
}

TEST(TwoWedgePressure, ANanSeismicCoefficientPoisonsTheThrustsButNotTheWeights) {
    WallRecord w = ExampleWall();
    w.SeismicCoefficient = kNaN;
    const Outcome o = CallBoth(w, OuterOfWeights({100.0f, 200.0f}), kInner, 2, 0.0f, 10.0f);
    EXPECT_EQ(0, o.result);
    for (const PressureRecord& p : o.pressures) {
        EXPECT_FALSE(std::isnan(p.TotalWeight));
        EXPECT_TRUE(std::isnan(p.OuterReaction));
        EXPECT_TRUE(std::isnan(p.HorizontalThrust));
    }
}

TEST(TwoWedgePressure, CountIsTheLowSixteenBitsOfItsWord) {
    const std::vector<WedgeRecord> outer = OuterOfWeights({50.0f, 100.0f, 70.0f});
    const Outcome clean = CallBoth(ExampleWall(), outer, kInner, 2, 0.0f);
    EXPECT_EQ(1, clean.result);
    EXPECT_TRUE(Untouched(clean.pressures[2]));  // only count records are cleared
    for (uint32_t word : {0x12340002u, 0xFFFF0002u, 0x80000002u}) {
        SCOPED_TRACE(testing::Message() << std::hex << word);
        const Outcome o = CallBoth(ExampleWall(), outer, kInner, static_cast<int32_t>(word), 0.0f);
        EXPECT_TRUE(SameBytes(clean, o));
    }
}

TEST(TwoWedgePressure, ACountOfZeroOrLessOnlyCopiesTheInnerWedge) {
    const WedgeRecord inner{kDeg60, 50.0f, 1.25f, 3.5f};
    for (uint32_t word : {0x0u, 0xFFFFu, 0x8000u, 0x7FFF0000u, 0x1234FFFEu}) {
        SCOPED_TRACE(testing::Message() << std::hex << word);
        const Outcome o =
            CallBoth(ExampleWall(), OuterOfWeights({100.0f}), inner, static_cast<int32_t>(word), 0.0f,
                12.0f, 1);
        EXPECT_EQ(0, o.result);
        EXPECT_TRUE(Untouched(o.pressures[0]));
        EXPECT_FLOAT_BITS(kDeg60, o.info.Angle);
        EXPECT_FLOAT_BITS(1.25f, o.info.Run);
        EXPECT_FLOAT_BITS(3.5f, o.info.SlipLength);
        EXPECT_FLOAT_BITS(50.0f, o.info.Weight);
        EXPECT_FLOAT_BITS(12.0f, o.info.StemThrust);
    }
    // No outer record is read either: a null array is never touched.
    InnerWedgeInfo info{};
    EXPECT_EQ(0, morvel::ComputeTwoWedgePressure(ExampleWall(), nullptr, inner, 0, 0.0f, nullptr,
                                                 info));
}

// With cohesion, a seismic load, a battered stem and a stem thrust all at
// work, the reactions and the thrust still close both wedges' balance.
TEST(TwoWedgePressure, ReactionsAndThrustCloseTheBalanceOfBothWedges) {
    WallRecord w = ExampleWall();
    w.FrictionAngle = 32.0f;
    w.Cohesion = 12.0f;
    w.BackBatter = 0.05f;
    std::vector<WedgeRecord> outer;
    for (int d = 35; d <= 80; d += 5) {
        outer.push_back({static_cast<float>(d) * kDeg, 40.0f + static_cast<float>(d), 0.5f,
                         9.0f - static_cast<float>(d) / 10.0f});
    }
    const WedgeRecord inner{55.0f * kDeg, 61.0f, 0.0f, 4.25f};
    for (float kh : {0.0f, -0.1f, 0.25f}) {
        SCOPED_TRACE(kh);
        w.SeismicCoefficient = kh;
        const Outcome o = CallBoth(w, outer, inner, static_cast<int32_t>(outer.size()), 0.0f, 18.0f);
        for (const PressureRecord& p : o.pressures) {
            const auto report = morvel_test::CheckTwoWedgeBalance(w, inner, 18.0f, p);
            EXPECT_TRUE(report.ClosesToFloatRounding())
                << "outer angle " << p.Angle << ": forces " << report.forces << " thrust "
                << report.thrust;
        }
    }
}

}  // namespace
