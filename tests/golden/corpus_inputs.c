/* The inputs of the golden corpus. Every value is an integer converted to
 * float, a float literal, or one correctly rounded float operation on such
 * values, so every conforming compiler and platform forms the same bits. */
#include "corpus_inputs.h"

#include <string.h>

/* SplitMix64: a 64-bit integer sequence, seeded per input so that input k
 * does not depend on how many inputs came before it. */
typedef struct Draw {
    uint64_t state;
} Draw;

static Draw Seed(uint64_t stream, size_t index) {
    Draw d;
    d.state = stream * 0x9E3779B97F4A7C15u + (uint64_t)index;
    return d;
}

static uint64_t Next(Draw* d) {
    uint64_t z = (d->state += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

/* 0 .. n - 1 (the slight bias of the remainder does not matter here). */
static uint32_t Below(Draw* d, uint32_t n) { return (uint32_t)(Next(d) % n); }

/* k / 100 for a whole k in [from, to]: centimetres as metres. */
static float Hundredths(Draw* d, int from, int to) {
    const int k = from + (int)Below(d, (uint32_t)(to - from + 1));
    return (float)k / 100.0f;
}

#define PICK(d, table) ((table)[Below((d), (uint32_t)(sizeof(table) / sizeof((table)[0])))])

static const float kBatters[] = {0.0f, 0.0f, 0.02f, 0.05f, 0.1f, 0.2f};
static const float kGradients[] = {1.0f, 1.2f, 1.5f, 1.7320508f, 2.0f, 2.5f, 3.0f, 4.0f};
static const float kSlopeHeights[] = {0.0f, 0.5f, 1.0f, 1.5f, 2.0f, 3.0f, 5.0f};
static const float kCohesions[] = {5.0f, 10.0f, 15.0f, 20.0f, 30.0f};
static const float kUnitWeights[] = {16.0f, 17.0f, 18.0f, 19.0f, 20.0f, 21.0f};
static const float kSurcharges[] = {0.0f, 5.0f, 10.0f, 20.0f};
static const int16_t kSurchargeOn[] = {-1, -1, 0, 1};
static const float kSeismic[] = {0.1f, 0.15f, 0.2f, 0.25f};
static const float kHaunches[] = {0.0f, 0.1f, 0.2f, 0.3f};

MorvelCorpusChain MorvelCorpusChainAt(size_t index) {
    Draw d = Seed(1, index);
    MorvelCorpusChain c;
    WallRecord* w = &c.wall;
    uint32_t kind;
    memset(&c, 0xA5, sizeof c);

    w->WallHeight = Hundredths(&d, 300, 1000);
    w->HeelEndThickness = Hundredths(&d, 30, 100);
    w->StemHeight = w->WallHeight - w->HeelEndThickness;
    w->ToeEndThickness = Hundredths(&d, 30, 100);
    w->ToeHaunch = PICK(&d, kHaunches);
    w->StemBaseThickness = Hundredths(&d, 30, 120);
    w->HeelLength = Hundredths(&d, 50, 500);
    w->ToeLength = Hundredths(&d, 50, 250);
    w->BackBatter = PICK(&d, kBatters);

    /* Slope flag: mostly a slope (-1) or level (0); also 1, which means level
     * too, and -1 in the low 16 bits under garbage upper bits. */
    kind = Below(&d, 10);
    c.slopeFlag = kind < 6 ? -1 : kind < 8 ? 0 : kind < 9 ? 1 : (int32_t)0x7A5BFFFF;
    w->SlopeHeight = Below(&d, 3) == 0 ? Hundredths(&d, 0, 500) : PICK(&d, kSlopeHeights);
    w->SlopeGradient = PICK(&d, kGradients);
    if (Below(&d, 12) == 0) {
        /* The crest straight above the virtual back face: a vertical stem
         * back and a heel as long as the slope runs (gradients whose
         * reciprocal is exact). */
        static const float gradients[] = {1.0f, 2.0f, 4.0f};
        static const float heights[] = {0.5f, 1.0f, 1.5f, 2.0f};
        w->BackBatter = 0.0f;
        w->SlopeGradient = PICK(&d, gradients);
        w->SlopeHeight = PICK(&d, heights);
        w->HeelLength = w->SlopeHeight * w->SlopeGradient;
        c.slopeFlag = -1;
    }

    w->FrictionAngle = (float)(40 + (int)Below(&d, 41)) / 2.0f; /* 20 .. 40 by halves */
    w->Cohesion = Below(&d, 2) == 0 ? 0.0f : PICK(&d, kCohesions);
    w->UnitWeight = PICK(&d, kUnitWeights);
    w->Surcharge = PICK(&d, kSurcharges);
    w->SurchargeOn = PICK(&d, kSurchargeOn);

    /* Seismic coefficient: zero (half of it -0), positive, or negative. */
    kind = Below(&d, 8);
    w->SeismicCoefficient = kind < 3   ? 0.0f
                            : kind < 4 ? -0.0f
                            : kind < 7 ? PICK(&d, kSeismic)
                                       : -PICK(&d, kSeismic);

    /* Mostly 0; sometimes a maximum that few or no records beat. */
    c.initialMaximum = Below(&d, 8) == 0 ? Hundredths(&d, 0, 30000) : 0.0f;
    return c;
}

static const float kBarAreas[] = {71.33f, 126.7f, 198.6f, 286.5f, 387.1f, 506.7f};
static const float kCovers[] = {50.0f, 70.0f, 100.0f, 120.0f};
static const float kPitches[] = {100.0f, 125.0f, 150.0f, 200.0f, 250.0f, 300.0f};
static const int32_t kWidths[] = {1000, 1000, 500, 1200};

MorvelCorpusShear MorvelCorpusShearAt(size_t index) {
    Draw d = Seed(2, index);
    MorvelCorpusShear s;
    WallRecord* w = &s.wall;
    size_t row;
    memset(&s, 0xA5, sizeof s);
    for (row = 0; row < sizeof s.bars / sizeof s.bars[0]; ++row) s.bars[row].BarArea = kBarAreas[row];

    w->StemBaseThickness = Hundredths(&d, 25, 150);
    w->StemCover = PICK(&d, kCovers);
    w->StemBarPitch = PICK(&d, kPitches);
    w->StemBarNo = (int16_t)Below(&d, 6);
    w->ToeEndThickness = Hundredths(&d, 30, 120);
    w->ToeHaunch = PICK(&d, kHaunches);
    w->ToeLength = Hundredths(&d, 30, 300);
    w->ToeCover = PICK(&d, kCovers);
    w->ToeBarPitch = PICK(&d, kPitches);
    w->ToeBarNo = (int16_t)Below(&d, 6);
    w->HeelEndThickness = Hundredths(&d, 30, 120);
    w->HeelLength = Hundredths(&d, 50, 500);
    w->HeelCover = PICK(&d, kCovers);
    w->HeelBarPitch = PICK(&d, kPitches);
    w->HeelBarNo = (int16_t)Below(&d, 6);
    s.spans.ToeShearSpan = Hundredths(&d, 0, 300);
    s.spans.HeelShearSpan = Hundredths(&d, 0, 500);
    /* The width in the low 16 bits; sometimes garbage above them. */
    s.sectionWidth = PICK(&d, kWidths);
    if (Below(&d, 4) == 0) s.sectionWidth = (int32_t)(0x5A5A0000u | (uint32_t)s.sectionWidth);
    return s;
}
