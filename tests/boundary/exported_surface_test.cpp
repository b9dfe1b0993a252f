// The four exports as a host reaches them: looked up by name in the loaded
// library and called on records of exactly their documented sizes.
#include "support/float_bits.hpp"
#include "support/host_records.hpp"
#include "support/loaded_library.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

using morvel_test::BlankWall;
using morvel_test::ExactRecords;
using morvel_test::LoadedLibrary;

WallRecord FilledWall(unsigned char garbage) {
    WallRecord w = BlankWall(garbage);
    w.WallHeight = 6.0f;
    w.ToeEndThickness = 0.5f;
    w.ToeHaunch = 0.2f;
    w.StemHeight = 5.4f;
    w.HeelEndThickness = 0.5f;
    w.StemBaseThickness = 0.5f;
    w.HeelLength = 2.5f;
    w.ToeLength = 1.0f;
    w.BackBatter = 0.02f;
    w.SlopeHeight = 2.0f;
    w.SlopeGradient = 2.0f;
    w.Surcharge = 10.0f;
    w.FrictionAngle = 30.0f;
    w.Cohesion = 10.0f;
    w.UnitWeight = 19.0f;
    w.StemBarPitch = 250.0f;
    w.StemCover = 100.0f;
    w.ToeBarPitch = 300.0f;
    w.ToeCover = 100.0f;
    w.HeelBarPitch = 125.0f;
    w.HeelCover = 100.0f;
    w.SurchargeOn = -1;
    return w;
}

TEST(ExportedSurface, TheFourNamesResolve) {
    LoadedLibrary& lib = LoadedLibrary::Get();
    EXPECT_NE(nullptr, lib.Find("taHose"));
    EXPECT_NE(nullptr, lib.Find("HaimenKeijo"));
    EXPECT_NE(nullptr, lib.Find("KusabiWeight"));
    EXPECT_NE(nullptr, lib.Find("Kaidoatu"));
    // Only the exact spelling: no case variant and no decoration.
    EXPECT_EQ(nullptr, lib.Find("TaHose"));
    EXPECT_EQ(nullptr, lib.Find("_HaimenKeijo"));
}

TEST(ExportedSurface, ResultsAreFixedEvenForNanInput) {
    LoadedLibrary& lib = LoadedLibrary::Get();
    WallRecord nanWall = BlankWall();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float* f : {&nanWall.WallHeight, &nanWall.FrictionAngle, &nanWall.UnitWeight,
                     &nanWall.SlopeGradient, &nanWall.SeismicCoefficient}) {
        std::memcpy(f, &nan, sizeof nan);
    }
    ExactRecords<WallRecord> wall(1, nanWall);
    ExactRecords<BackShape> shape;
    EXPECT_EQ(-1, lib.HaimenKeijo(wall.get(), -1, shape.get()));
    EXPECT_EQ(-1, lib.HaimenKeijo(wall.get(), 0, shape.get()));

    ExactRecords<WedgeRecord> outer(1), inner(1);
    ExactRecords<InnerWedgeInfo> info;
    EXPECT_EQ(1, lib.KusabiWeight(wall.get(), -1, 0, shape.get(), outer.get(), inner.get(),
                                  info.get()));

    ExactRecords<PressureRecord> pressures(1);
    EXPECT_EQ(0, lib.Kaidoatu(wall.get(), outer.get(), inner.get(), 0, 0.0f, pressures.get(),
                              info.get()));

    ExactRecords<BarRow> bars(1);
    ExactRecords<ShearSpanRecord> spans;
    ExactRecords<MemberFactors> factors(3);
    EXPECT_EQ(-1, lib.taHose(wall.get(), bars.get(), spans.get(), 1000, factors.get()));
}

// Some hosts leave garbage in the upper half of a 16-bit argument word.
TEST(ExportedSurface, SixteenBitFlagsIgnoreTheUpperBitsOfTheArgumentWord) {
    LoadedLibrary& lib = LoadedLibrary::Get();
    ExactRecords<WallRecord> wall(1, FilledWall(0xA5));
    const struct {
        std::uint32_t word;
        int16_t meaning;
    } flags[] = {{0x7A5BFFFFu, -1}, {0xFFFF0000u, 0}, {0x00010001u, 1}, {0x8000FFFFu, -1}};
    for (const auto& f : flags) {
        SCOPED_TRACE(f.word);
        ExactRecords<BackShape> clean, dirty;
        lib.HaimenKeijo(wall.get(), f.meaning, clean.get());
        lib.HaimenKeijo(wall.get(), static_cast<int32_t>(f.word), dirty.get());
        EXPECT_EQ(0, std::memcmp(clean.get(), dirty.get(), sizeof(BackShape)));
    }
}

TEST(ExportedSurface, UnreadBytesOfTheWallRecordHaveNoEffectAndCallsRepeat) {
    LoadedLibrary& lib = LoadedLibrary::Get();
    ExactRecords<WallRecord> zeros(1, FilledWall(0x00));
    ExactRecords<WallRecord> ones(1, FilledWall(0xFF));
    for (int32_t flag : {-1, 0}) {
        ExactRecords<BackShape> a(1, BackShape{}), b(1), c(1);
        std::memset(b.get(), 0x5A, sizeof(BackShape));  // prior contents never matter
        lib.HaimenKeijo(zeros.get(), flag, a.get());
        lib.HaimenKeijo(ones.get(), flag, b.get());
        lib.HaimenKeijo(ones.get(), flag, c.get());
        EXPECT_EQ(0, std::memcmp(a.get(), b.get(), sizeof(BackShape)));
        EXPECT_EQ(0, std::memcmp(b.get(), c.get(), sizeof(BackShape)));
    }
}

// Degenerate input reaches invalid operations, whose NaN's sign IEEE leaves to
// the processor (x86 sets it, ARM clears it). Every computed field carries
// x86's 0xFFC00000 on every processor; NaNs a host passed in keep their
// payload, and copied fields keep their bits.
TEST(ExportedSurface, AnInvalidOperationGivesTheSameNaNOnEveryProcessor) {
    using morvel_test::Bits;
    using morvel_test::FromBits;
    LoadedLibrary& lib = LoadedLibrary::Get();
    WallRecord cohesionless = FilledWall(0);
    cohesionless.Cohesion = 0.0f;
    ExactRecords<WallRecord> wall(1, cohesionless);
    ExactRecords<BackShape> shape;
    lib.HaimenKeijo(wall.get(), -1, shape.get());
    const int32_t count = 8;
    ExactRecords<WedgeRecord> outer(count), inner(count);
    ExactRecords<InnerWedgeInfo> info;
    lib.KusabiWeight(wall.get(), -1, count, shape.get(), outer.get(), inner.get(), info.get());

    // An infinite slip length: its cohesion term is 0 x infinity.
    outer.get()[0].SlipLength = -std::numeric_limits<float>::infinity();
    // A host's NaN with a payload, and the positive default NaN, passed in.
    outer.get()[1].Weight = FromBits(0x7FC12345u);
    outer.get()[2].Run = FromBits(0x7FC00000u);
    ExactRecords<PressureRecord> pressures(count);
    lib.Kaidoatu(wall.get(), outer.get(), inner.get(), count, 0.0f, pressures.get(), info.get());

    const PressureRecord* p = pressures.get();
    EXPECT_EQ(0xFFC00000u, Bits(p[0].OuterReaction));
    EXPECT_EQ(0xFFC00000u, Bits(p[0].InnerReaction));
    for (float computed : {p[0].TotalWeight, p[0].OuterReaction, p[0].ThrustAngle,
                           p[0].ResultantThrust, p[0].HorizontalThrust, p[0].VerticalThrust}) {
        if (std::isnan(computed)) {
            EXPECT_EQ(0xFFC00000u, Bits(computed));
        }
    }
    EXPECT_EQ(0xFF800000u, Bits(p[0].SlipLength)) << "copied as given";
    EXPECT_EQ(0x7FC12345u, Bits(p[1].TotalWeight)) << "a host's payload passes on";
    EXPECT_EQ(0x7FC12345u, Bits(p[1].OuterWeight)) << "copied as given";
    EXPECT_EQ(0x7FC00000u, Bits(p[2].Run)) << "copied as given";
    EXPECT_TRUE(std::isfinite(p[2].HorizontalThrust));
}

}  // namespace
