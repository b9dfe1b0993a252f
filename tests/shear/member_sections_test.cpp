// The shear corrections of the stem, the toe slab and the heel slab: section
// values and the twelve factors, through the loaded library on records laid
// out as a host lays them out.
#include "shear/member_sections.hpp"

#include "support/float_bits.hpp"
#include "support/host_records.hpp"
#include "support/loaded_library.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

using morvel_test::BlankWall;
using morvel_test::ExactRecords;
using morvel_test::LoadedLibrary;

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// The worked wall: stem 0.5 thick, cover 100, pitch 250, bar row 2; toe slab
// 0.5 + 0.2 haunch over 1.0, cover 100, pitch 300, row 1; heel slab 0.5 at its
// end over 2.0, cover 100, pitch 125, row 3. Every byte the library must not
// read holds garbage.
WallRecord WorkedWall(unsigned char garbage = 0xA5) {
    WallRecord w = BlankWall(garbage);
    MorvelSetShearExampleWall(&w);
    return w;
}

// Four bar rows; only BarArea of rows 1 to 3 is meaningful. Row 0 is all ones
// bits (a NaN area), so reading the wrong row shows.
struct HostInputs {
    ExactRecords<BarRow> bars{4};
    ExactRecords<ShearSpanRecord> spans{1};

    explicit HostInputs(unsigned char garbage = 0x5A) {
        MorvelSetShearExampleInputs(bars.get(), spans.get(), garbage);
    }
};

using Factors = std::array<MemberFactors, 3>;

// Calls the export with output records that start as garbage, so every one of
// the twelve floats must be written.
Factors ThroughLibrary(const WallRecord& wall, HostInputs& in, int32_t widthWord) {
    ExactRecords<WallRecord> host(1, wall);
    ExactRecords<MemberFactors> out(3);
    std::memset(out.bytes(), 0xEE, 3 * sizeof(MemberFactors));
    EXPECT_EQ(-1, LoadedLibrary::Get().taHose(host.get(), in.bars.get(), in.spans.get(),
                                              widthWord, out.get()));
    return {out[0], out[1], out[2]};
}

void ExpectFactors(const MemberFactors& e, const MemberFactors& a) {
    EXPECT_FLOAT_BITS(e.Ce, a.Ce);
    EXPECT_FLOAT_BITS(e.Cpt, a.Cpt);
    EXPECT_FLOAT_BITS(e.FixedFactor, a.FixedFactor);
    EXPECT_FLOAT_BITS(e.Cdc, a.Cdc);
}

void ExpectSame(const Factors& e, const Factors& a) {
    for (int m = 0; m < 3; ++m) {
        SCOPED_TRACE(testing::Message() << "member " << m + 1);
        ExpectFactors(e[static_cast<std::size_t>(m)], a[static_cast<std::size_t>(m)]);
    }
}

const Factors kWorkedFactors = {kMorvelShearExampleFactors[0], kMorvelShearExampleFactors[1],
                                kMorvelShearExampleFactors[2]};

TEST(MemberSections, WorkedExampleBitForBitThroughTheLoadedLibrary) {
    HostInputs in;
    ExpectSame(kWorkedFactors, ThroughLibrary(WorkedWall(), in, 1000));

    Factors internal;
    morvel::ComputeShearCorrections(WorkedWall(), in.bars.get(), in.spans[0], 1000,
                                    internal.data());
    ExpectSame(kWorkedFactors, internal);
}

TEST(MemberSections, WorkedExampleSectionValues) {
    const WallRecord w = WorkedWall();
    // Stem d = 0.5 * 1000 - 100. The heel's t * 1000 is 664.999939, not 665.
    EXPECT_FLOAT_BITS(400.0f, morvel::StemDepth(w));
    EXPECT_FLOAT_BITS(530.0f, morvel::ToeSlabDepth(w));
    EXPECT_FLOAT_BITS(0x1.1a7ffep+9f, morvel::HeelSlabDepth(w));  // 564.999939

    EXPECT_EQ(4, morvel::WholeBarCount(1000.0f, 250.0f));
    EXPECT_EQ(3, morvel::WholeBarCount(1000.0f, 300.0f));
    EXPECT_EQ(8, morvel::WholeBarCount(1000.0f, 125.0f));
    EXPECT_FLOAT_BITS(0x1.96bb98p-3f, morvel::SteelRatio(1000.0f, 250.0f, 198.6f, 400.0f));  // 0.1986
    // 0.0717169791 (0.0717170 to six figures); below the first row of the Cpt table.
    EXPECT_FLOAT_BITS(0x1.25c0b4p-4f, morvel::SteelRatio(1000.0f, 300.0f, 126.7f, 530.0f));
    EXPECT_FLOAT_BITS(0x1.9f6652p-2f,  // 0.405663759
                      morvel::SteelRatio(1000.0f, 125.0f, 286.5f, morvel::HeelSlabDepth(w)));

    HostInputs in;
    // The toe's a/d uses the depth at the stem face (600), not its d of 530.
    const morvel::SlabSpan toe = morvel::ToeSlabSpan(w, in.spans[0]);
    EXPECT_FLOAT_BITS(600.0f, toe.depthAtStemFace);
    EXPECT_FLOAT_BITS(600.0f, toe.shearSpan);
    EXPECT_FLOAT_BITS(1.0f, toe.ratio);
    // d0 600 is above half the stem base (250): a = 1000 + 250.
    const morvel::SlabSpan heel = morvel::HeelSlabSpan(w, in.spans[0]);
    EXPECT_FLOAT_BITS(600.0f, heel.depthAtStemFace);
    EXPECT_FLOAT_BITS(1250.0f, heel.shearSpan);
    EXPECT_FLOAT_BITS(0x1.0aaaaap+1f, heel.ratio);  // 2.08333325
}

TEST(MemberSections, OnlyWholeBarsCount) {
    const struct {
        float width, pitch;
        std::int32_t bars;
    } cases[] = {{1000, 300, 3}, {1000, 250, 4}, {1000, 333.4f, 2}, {1000, 1001, 0},
                 {1000, -300, -3}, {299, 300, 0}, {32767, 1, 32767}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " / " << c.pitch);
        EXPECT_EQ(c.bars, morvel::WholeBarCount(c.width, c.pitch));
    }
    // Through the library: 1000 / 300 is 3 bars of 198.6, pt = 595.8 / 400000 * 100.
    WallRecord w = WorkedWall();
    w.StemBarPitch = 300.0f;
    HostInputs in;
    EXPECT_FLOAT_BITS(0x1.310cb4p-3f,  // 0.148950011
                      morvel::SteelRatio(1000.0f, 300.0f, 198.6f, 400.0f));
    EXPECT_FLOAT_BITS(0x1.98865ap-1f, ThroughLibrary(w, in, 1000)[0].Cpt);  // 0.797900021
}

// A pitch that leaves b / pitch without a 32-bit value counts INT32_MIN bars
// (the x86 truncating conversion's value); the steel area is then hugely
// negative and so is pt, or it is -inf when b * d is 0: Cpt takes its lowest,
// most conservative value 0.7. Only the width-0 case whose quotient is an
// ordinary 0 (pitch 1e-30) keeps its NaN ratio and Cpt 1.5.
TEST(MemberSections, PitchWithoutAWholeBarCountGivesTheMostNegativeCount) {
    const struct {
        int16_t width;
        float pitch;
        std::int32_t bars;
        float pt;   // stem: bar area 198.6, d 400
        float cpt;
    } cases[] = {
        {1000, 0.0f, INT32_MIN, -0x1.96bb98p+26f /* -106622560 */, 0x1.666666p-1f /* 0.7 */},
        {1000, 1e-30f, INT32_MIN, -0x1.96bb98p+26f, 0x1.666666p-1f},
        {1000, kNaN, INT32_MIN, -0x1.96bb98p+26f, 0x1.666666p-1f},
        {0, 0.0f, INT32_MIN, -std::numeric_limits<float>::infinity(), 0x1.666666p-1f},
        {0, 1e-30f, 0, kNaN, 0x1.8p+0f /* 1.5 */},
        {0, kNaN, INT32_MIN, -std::numeric_limits<float>::infinity(), 0x1.666666p-1f},
    };
    HostInputs in;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << ", pitch " << c.pitch);
        const float b = static_cast<float>(c.width);
        EXPECT_EQ(c.bars, morvel::WholeBarCount(b, c.pitch));
        const float pt = morvel::SteelRatio(b, c.pitch, 198.6f, 400.0f);
        if (std::isnan(c.pt)) {
            EXPECT_TRUE(std::isnan(pt)) << pt;
        } else {
            EXPECT_FLOAT_BITS(c.pt, pt);
        }
        WallRecord w = WorkedWall();
        w.StemBarPitch = c.pitch;
        const Factors f = ThroughLibrary(w, in, c.width);
        EXPECT_FLOAT_BITS(c.cpt, f[0].Cpt);
        EXPECT_FLOAT_BITS(kWorkedFactors[0].Ce, f[0].Ce);
    }
}

TEST(MemberSections, ZeroWidthGivesTheTopSteelFactor) {
    HostInputs in;
    const Factors f = ThroughLibrary(WorkedWall(), in, 0);
    for (std::size_t m = 0; m < 3; ++m) {
        SCOPED_TRACE(m + 1);
        EXPECT_FLOAT_BITS(0x1.8p+0f, f[m].Cpt);  // pt = 0 / 0 is NaN: 1.5
        EXPECT_FLOAT_BITS(kWorkedFactors[m].Ce, f[m].Ce);
        EXPECT_FLOAT_BITS(kWorkedFactors[m].Cdc, f[m].Cdc);
    }
}

TEST(MemberSections, HeelSpanIsLengthenedByTheSmallerOfDepthAndHalfStem) {
    const struct {
        float stemBase;  // half of it, in mm, is h; d0 is 600 throughout
        float span, ratio, cdc;
    } cases[] = {
        {0.5f, 1250.0f, 0x1.0aaaaap+1f /* 2.08333325 */, 0x1.800002p+0f /* 1.50000012 */},
        {1.2f, 1600.0f, 0x1.555556p+1f /* 2.66666675 */, 1.0f},  // d0 = h
        {1.5f, 1600.0f, 0x1.555556p+1f, 1.0f},                   // d0 < h = 750
        {kNaN, 1600.0f, 0x1.555556p+1f, 1.0f},                   // d0 > NaN is false
    };
    HostInputs in;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stemBase);
        WallRecord w = WorkedWall();
        w.StemBaseThickness = c.stemBase;
        const morvel::SlabSpan heel = morvel::HeelSlabSpan(w, in.spans[0]);
        EXPECT_FLOAT_BITS(600.0f, heel.depthAtStemFace);
        EXPECT_FLOAT_BITS(c.span, heel.shearSpan);
        EXPECT_FLOAT_BITS(c.ratio, heel.ratio);
        EXPECT_FLOAT_BITS(c.cdc, ThroughLibrary(w, in, 1000)[2].Cdc);
    }
}

// FixedFactor of every member and the stem's Cdc are 1 whatever the input,
// and every other factor stays within its table, even on NaN, infinite and
// zero records.
TEST(MemberSections, FixedFactorsAreOneAndFactorsStayInTheirTables) {
    const float inf = std::numeric_limits<float>::infinity();
    for (float v : {kNaN, inf, -inf, 0.0f, -0.0f, 1e30f}) {
        SCOPED_TRACE(v);
        WallRecord w = BlankWall();
        for (float* f : {&w.ToeEndThickness, &w.ToeHaunch, &w.HeelEndThickness,
                         &w.StemBaseThickness, &w.HeelLength, &w.ToeLength, &w.StemBarPitch,
                         &w.StemCover, &w.ToeBarPitch, &w.ToeCover, &w.HeelBarPitch,
                         &w.HeelCover}) {
            std::memcpy(f, &v, sizeof v);
        }
        HostInputs in;
        in.bars[0].BarArea = v;
        in.spans[0].ToeShearSpan = v;
        in.spans[0].HeelShearSpan = v;
        for (int32_t width : {1000, 0, -1}) {
            SCOPED_TRACE(width);
            const Factors f = ThroughLibrary(w, in, width);
            EXPECT_FLOAT_BITS(1.0f, f[0].Cdc);
            for (const MemberFactors& m : f) {
                EXPECT_FLOAT_BITS(1.0f, m.FixedFactor);
                EXPECT_TRUE(m.Ce >= 0.5f && m.Ce <= 1.4f) << m.Ce;
                EXPECT_TRUE(m.Cpt >= 0.7f && m.Cpt <= 1.5f) << m.Cpt;
                EXPECT_TRUE(m.Cdc >= 1.0f && m.Cdc <= 6.4f) << m.Cdc;
            }
        }
    }
}

// Only the low 16 bits of the width word count, read as a signed value.
TEST(MemberSections, WidthIgnoresTheUpperBitsOfItsArgumentWord) {
    HostInputs in;
    const Factors clean = ThroughLibrary(WorkedWall(), in, 1000);
    for (std::uint32_t word : {0x000103E8u, 0x7A5B03E8u, 0xFFFF03E8u}) {
        SCOPED_TRACE(word);
        ExpectSame(clean, ThroughLibrary(WorkedWall(), in, static_cast<int32_t>(word)));
    }
    // 0xFC18 is -1000: whole bars and b * d both change sign, so pt does not.
    ExpectSame(clean, ThroughLibrary(WorkedWall(), in, static_cast<int32_t>(0x1234FC18u)));
}

// Earth-pressure fields, the unread bytes of every record and the other rows
// of the bar table have no effect.
TEST(MemberSections, FieldsAndBytesOutsideTheSectionsChangeNothing) {
    HostInputs in;
    const Factors reference = ThroughLibrary(WorkedWall(), in, 1000);

    WallRecord w = WorkedWall(0x00);
    w.WallHeight = 6.0f;
    w.StemHeight = kNaN;
    w.BackBatter = 0.02f;
    w.SlopeHeight = 2.0f;
    w.SlopeGradient = 0.0f;
    w.Surcharge = 10.0f;
    w.FrictionAngle = 30.0f;
    w.Cohesion = kNaN;
    w.UnitWeight = 0.0f;
    w.SeismicCoefficient = 0.2f;
    w.SurchargeOn = -1;
    HostInputs other(0xC3);
    other.bars[0].BarArea = 1.0f;
    ExpectSame(reference, ThroughLibrary(w, other, 1000));
    ExpectSame(reference, ThroughLibrary(WorkedWall(0xFF), in, 1000));
}

}  // namespace
