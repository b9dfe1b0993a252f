/* A Windows host of MorvelDLL.dll in plain C, as legacy hosts use it: the DLL
 * loaded with LoadLibrary and each function found with GetProcAddress, by
 * name and by ordinal.
 *
 *   morvel_windows_host DLL exports       names, ordinals, no decorated names
 *   morvel_windows_host DLL worked        worked examples of the four entry
 *                                         points, called through the ordinals
 *   morvel_windows_host DLL chains DIR    the chain golden records in DIR
 *                                         (tests/earth/golden), through the
 *                                         ordinals
 *
 * The expected bits are those of the library's own tests (backfill geometry,
 * outer and inner wedges, two-wedge pressure, member sections) and of the
 * chain golden records; support/chain_runner.c runs the chains. */
#include "MorvelDLL.h"

#include "earth/chain_golden_walls.h"
#include "support/chain_runner.h"

#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef int32_t(MORVEL_CALL* TaHoseFn)(const WallRecord*, const BarRow*, const ShearSpanRecord*,
                                       int32_t, MemberFactors*);

typedef struct Export {
    const char* name;
    WORD ordinal;
    int argumentBytes; /* what the 32-bit stdcall decoration would carry */
} Export;

static const Export kExports[] = {
    {"taHose", 1, 20},
    {"HaimenKeijo", 2, 12},
    {"KusabiWeight", 3, 28},
    {"Kaidoatu", 4, 28},
};

static long failures = 0;

static uint32_t Bits(float f) {
    uint32_t u;
    memcpy(&u, &f, sizeof u);
    return u;
}

static void Fail(const char* what) {
    ++failures;
    printf("FAILED: %s\n", what);
}

static void ExpectBits(const char* context, const char* field, float expected, float actual) {
    if (Bits(expected) != Bits(actual)) {
        ++failures;
        printf("FAILED: %s: %s is %.9g (0x%08lx), expected %.9g (0x%08lx)\n", context, field,
               (double)actual, (unsigned long)Bits(actual), (double)expected,
               (unsigned long)Bits(expected));
    }
}

static void ExpectInt(const char* context, const char* what, long expected, long actual) {
    if (expected != actual) {
        ++failures;
        printf("FAILED: %s: %s is %ld, expected %ld\n", context, what, actual, expected);
    }
}

static FARPROC ByOrdinal(HMODULE dll, WORD ordinal) {
    return GetProcAddress(dll, MAKEINTRESOURCEA(ordinal));
}

/* ---- exports -------------------------------------------------------------- */

static void CheckExports(HMODULE dll) {
    size_t i;
    for (i = 0; i < sizeof kExports / sizeof kExports[0]; ++i) {
        const Export* e = &kExports[i];
        const FARPROC byName = GetProcAddress(dll, e->name);
        const FARPROC byOrdinal = ByOrdinal(dll, e->ordinal);
        char decorated[64];
        const char* patterns[] = {"_%s@%d", "%s@%d", "_%s", "@%s@%d"};
        size_t p;
        printf("%-12s ordinal %u: by name %p, by ordinal %p\n", e->name, (unsigned)e->ordinal,
               (void*)(uintptr_t)byName, (void*)(uintptr_t)byOrdinal);
        if (byName == NULL) Fail("a plain name is not exported");
        if (byOrdinal == NULL) Fail("an ordinal is not exported");
        if (byName != byOrdinal) Fail("name and ordinal give different functions");
        /* No decoration of any calling convention, and names match exactly. */
        for (p = 0; p < sizeof patterns / sizeof patterns[0]; ++p) {
            snprintf(decorated, sizeof decorated, patterns[p], e->name, e->argumentBytes);
            if (GetProcAddress(dll, decorated) != NULL) {
                printf("decorated name %s is exported\n", decorated);
                Fail("a decorated name is exported");
            }
        }
        snprintf(decorated, sizeof decorated, "%s", e->name);
        decorated[0] = (char)(decorated[0] == 't' ? 'T' : decorated[0] + ('a' - 'A'));
        if (GetProcAddress(dll, decorated) != NULL) Fail("a name matches in another case");
    }
    /* Exactly ordinals 1 to 4. */
    if (ByOrdinal(dll, 5) != NULL) Fail("ordinal 5 is exported");
}

/* ---- worked examples ------------------------------------------------------ */

/* A WallRecord whose fields are zero and whose unread bytes are garbage. */
static WallRecord BlankWall(void) {
    WallRecord w;
    memset(&w, 0xA5, sizeof w);
    w.WallHeight = w.ToeEndThickness = w.ToeHaunch = w.StemHeight = 0.0f;
    w.HeelEndThickness = w.StemBaseThickness = w.HeelLength = w.ToeLength = 0.0f;
    w.BackBatter = w.SlopeHeight = w.SlopeGradient = w.Surcharge = 0.0f;
    w.FrictionAngle = w.Cohesion = w.UnitWeight = 0.0f;
    w.StemBarNo = w.ToeBarNo = w.HeelBarNo = 0;
    w.StemBarPitch = w.StemCover = w.ToeBarPitch = w.ToeCover = 0.0f;
    w.HeelBarPitch = w.HeelCover = w.SeismicCoefficient = 0.0f;
    w.SurchargeOn = 0;
    return w;
}

/* Whole degrees as the library forms them: k * (pi / 180). */
static float Degrees(int k) { return (float)k * 0x1.1df46ap-6f; }

static void CheckBackShape(HMODULE dll) {
    const MorvelHaimenKeijoFn haimenKeijo = (MorvelHaimenKeijoFn)(void*)ByOrdinal(dll, 2);
    const float deg30 = 0x1.0c1524p-1f, deg41 = 0x1.6e6128p-1f, deg45 = 0x1.921fb6p-1f;
    const float deg60 = 0x1.0c1524p+0f, deg74 = 0x1.4aa29ap+0f, deg78 = 0x1.5c81e2p+0f;
    const float deg90 = 0x1.921fb6p+0f, crack = 0x1.d2bdfep+0f, back = 0x1.4dd2f2p+1f;
    /* The worked cases of the backfill geometry; fields in record order. */
    struct Case {
        const char* name;
        int32_t flag;
        float seismic, batter, stemHeight, heelLength, gradient;
        float expected[12];
    } cases[] = {
        {"A: level, ordinary", 0, 0.0f, 0.02f, 5.4f, 2.5f, 2.0f,
         {0, 0, 0, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0, 6.0f, 2.0f}},
        {"B: slope, crest behind", -1, 0.0f, 0.02f, 5.4f, 2.5f, 2.0f,
         {0, 0, 0, 0, 0, 0x1.645a1cp+0f /* 1.392 */, 0x1.596134p+0f /* 1.3491395 */, 4.0f, 0.0f,
          0, 0x1.d374bcp+2f /* 7.3039999 */, 0x1.645a2p-1f /* 0.6960001 */}},
        {"C: as B, seismic 0.2", -1, 0.2f, 0.02f, 5.4f, 2.5f, 2.0f,
         {0, 0, 0, 0, 0, 0x1.645a1cp+0f, 0x1.596134p+0f, 4.0f, 0x1.944420p-3f /* 0.19739556 */, 0,
          0x1.d374bcp+2f, 0x1.645a2p-1f}},
        {"D: crest exactly above the virtual back face", -1, 0.0f, 0.0f, 5.0f, 4.0f, 2.0f,
         {0, 0, 0, 0, 0, 0.0f, 0, 4.0f, 0.0f, 4.0f, 8.0f, 0.0f}},
        {"E: slope steeper than phi", -1, 0.0f, 0.02f, 5.4f, 2.5f, 1.0f,
         {0, 0, 0, 0, 0, 0x1.374bc8p-1f /* 0.60800004 */, 0x1.790184p+0f /* 1.4726794 */, 2.0f,
          0.0f, 0, 8.0f, 0.0f}},
    };
    /* The bounds, crack depth and back distance, filled in here to keep the
     * table readable. */
    const float bounds[5][4] = {{deg45, deg74, deg45, deg74}, {deg41, deg74, deg60, deg78},
                                {deg30, deg90, deg60, deg90}, {deg41, deg74, deg60, deg78},
                                {deg45, deg74, deg45, deg74}};
    static const char* const fields[12] = {
        "OuterFrom", "OuterTo", "InnerFrom", "InnerTo", "CrackDepth", "CrestDistance",
        "CrestAngle", "SlopeRun", "SeismicAngle", "BackDistance", "GroundHeight", "SlopeRemainder"};
    size_t c;
    int f;
    cases[3].expected[6] = deg90;
    for (c = 0; c < sizeof cases / sizeof cases[0]; ++c) {
        WallRecord w = BlankWall();
        BackShape shape;
        float actual[12];
        for (f = 0; f < 4; ++f) cases[c].expected[f] = bounds[c][f];
        cases[c].expected[4] = crack;
        if (c != 3) cases[c].expected[9] = back;
        w.WallHeight = 6.0f;
        w.FrictionAngle = 30.0f;
        w.Cohesion = 10.0f;
        w.UnitWeight = 19.0f;
        w.SlopeHeight = 2.0f;
        w.SeismicCoefficient = cases[c].seismic;
        w.BackBatter = cases[c].batter;
        w.StemHeight = cases[c].stemHeight;
        w.HeelLength = cases[c].heelLength;
        w.SlopeGradient = cases[c].gradient;
        memset(&shape, 0xEE, sizeof shape);
        ExpectInt(cases[c].name, "HaimenKeijo result", -1, (long)haimenKeijo(&w, cases[c].flag, &shape));
        memcpy(actual, &shape, sizeof actual);
        for (f = 0; f < 12; ++f) ExpectBits(cases[c].name, fields[f], cases[c].expected[f], actual[f]);
    }
}

static void CheckWedges(HMODULE dll) {
    const MorvelKusabiWeightFn kusabiWeight = (MorvelKusabiWeightFn)(void*)ByOrdinal(dll, 3);
    WallRecord w = BlankWall();
    BackShape shape;
    WedgeRecord outer, inner;
    InnerWedgeInfo info = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f};
    memset(&shape, 0, sizeof shape);
    /* Level ground 5 high, UnitWeight 18, surcharge 10, no crack, vertical
     * back face 2 in front of the virtual back face, both families at 45
     * degrees: the outer wedge is 9 * 25 + 5 * 10, the inner one meets the
     * stem at (2, 2) and weighs 18 * (2 + 6). */
    w.WallHeight = 5.0f;
    w.HeelLength = 2.0f;
    w.UnitWeight = 18.0f;
    w.FrictionAngle = 30.0f;
    w.Surcharge = 10.0f;
    shape.OuterFrom = shape.InnerFrom = Degrees(45);
    shape.BackDistance = 2.0f;
    ExpectInt("wedges", "KusabiWeight result", 1,
              (long)kusabiWeight(&w, 0, 1, &shape, &outer, &inner, &info));
    ExpectBits("outer wedge", "Angle", Degrees(45), outer.Angle);
    ExpectBits("outer wedge", "Weight", 275.0f, outer.Weight);
    ExpectBits("outer wedge", "Run", 5.0f, outer.Run);
    ExpectBits("outer wedge", "SlipLength", 0x1.c48c6p+2f, outer.SlipLength); /* 7.0710678 */
    ExpectBits("inner wedge", "Angle", Degrees(45), inner.Angle);
    ExpectBits("inner wedge", "Weight", 144.0f, inner.Weight);
    ExpectBits("inner wedge", "Run", 2.0f, inner.Run);
    ExpectBits("inner wedge", "SlipLength", 0x1.6a09e6p+1f, inner.SlipLength); /* 2.8284271 */
    ExpectBits("inner wedge", "StemThrust", 0x1.815194p+4f, info.StemThrust); /* 24.0824165 */
    ExpectBits("inner wedge", "info Angle untouched", 1.0f, info.Angle);
    ExpectBits("inner wedge", "info Weight untouched", 4.0f, info.Weight);
}

static void CheckPressure(HMODULE dll) {
    const MorvelKaidoatuFn kaidoatu = (MorvelKaidoatuFn)(void*)ByOrdinal(dll, 4);
    const float deg60 = 0x1.0c1524p+0f;
    const WedgeRecord outer = {deg60, 100.0f, 2.5f, 4.75f};
    const WedgeRecord inner = {deg60, 50.0f, 1.25f, 3.5f};
    WallRecord w = BlankWall();
    PressureRecord p;
    InnerWedgeInfo info;
    memset(&p, 0xEE, sizeof p);
    memset(&info, 0, sizeof info);
    w.FrictionAngle = 30.0f;
    ExpectInt("pressure", "Kaidoatu index", 0,
              (long)(int16_t)kaidoatu(&w, &outer, &inner, 1, 0.0f, &p, &info));
    ExpectBits("pressure", "Angle", deg60, p.Angle);
    ExpectBits("pressure", "Run", 2.5f, p.Run);
    ExpectBits("pressure", "SlipLength", 4.75f, p.SlipLength);
    ExpectBits("pressure", "TotalWeight", 150.0f, p.TotalWeight);
    ExpectBits("pressure", "OuterWeight", 100.0f, p.OuterWeight);
    ExpectBits("pressure", "OuterReaction", 0x1.5a69p+6f, p.OuterReaction); /* 86.6025391 */
    ExpectBits("pressure", "InnerReaction", 0x1.5a69p+6f, p.InnerReaction);
    ExpectBits("pressure", "ThrustAngle", 0x1.0c1524p-1f, p.ThrustAngle); /* 30 degrees */
    ExpectBits("pressure", "ResultantThrust", 50.0f, p.ResultantThrust);
    ExpectBits("pressure", "HorizontalThrust", 0x1.5a69p+5f, p.HorizontalThrust); /* 43.3012695 */
    ExpectBits("pressure", "VerticalThrust", 25.0f, p.VerticalThrust);
    ExpectBits("pressure", "info Angle", deg60, info.Angle);
    ExpectBits("pressure", "info Run", 1.25f, info.Run);
    ExpectBits("pressure", "info SlipLength", 3.5f, info.SlipLength);
    ExpectBits("pressure", "info Weight", 50.0f, info.Weight);
}

static void CheckShear(HMODULE dll) {
    const TaHoseFn taHoseAt1 = (TaHoseFn)(void*)ByOrdinal(dll, 1);
    /* The worked wall: stem 0.5 thick, cover 100, pitch 250, bar row 2; toe
     * slab 0.5 + 0.2 haunch over 1.0, cover 100, pitch 300, row 1; heel slab
     * 0.5 at its end over 2.0, cover 100, pitch 125, row 3; width 1000. */
    static const float expected[3][4] = {
        {0x1.57c57cp+0f, 0x1.cb5dccp-1f, 1.0f, 1.0f},          /* stem 1.34285712 0.897199988 */
        {0x1.44c118p+0f, 0x1.666666p-1f, 1.0f, 4.0f},          /* toe 1.26857138 0.7 */
        {0x1.3fa26p+0f, 0x1.1b0cc8p+0f, 1.0f, 0x1.800002p+0f}, /* heel 1.2485714 1.10566378 1.50000012 */
    };
    static const char* const members[3] = {"stem", "toe slab", "heel slab"};
    WallRecord w = BlankWall();
    BarRow bars[4];
    ShearSpanRecord spans;
    MemberFactors factors[3];
    int m;
    memset(bars, 0x5A, sizeof bars);
    memset(&bars[0], 0xFF, sizeof bars[0]);
    bars[1].BarArea = 126.7f;
    bars[2].BarArea = 198.6f;
    bars[3].BarArea = 286.5f;
    memset(&spans, 0x5A, sizeof spans);
    spans.ToeShearSpan = 0.6f;
    spans.HeelShearSpan = 1.0f;
    memset(factors, 0xEE, sizeof factors);
    w.StemBaseThickness = 0.5f;
    w.StemCover = 100.0f;
    w.StemBarPitch = 250.0f;
    w.StemBarNo = 2;
    w.ToeEndThickness = 0.5f;
    w.ToeHaunch = 0.2f;
    w.ToeLength = 1.0f;
    w.ToeCover = 100.0f;
    w.ToeBarPitch = 300.0f;
    w.ToeBarNo = 1;
    w.HeelEndThickness = 0.5f;
    w.HeelLength = 2.0f;
    w.HeelCover = 100.0f;
    w.HeelBarPitch = 125.0f;
    w.HeelBarNo = 3;
    /* The width with garbage above its low 16 bits. */
    ExpectInt("shear", "taHose result", -1,
              (long)taHoseAt1(&w, bars, &spans, (int32_t)(0x7EEE0000u | 1000u), factors));
    for (m = 0; m < 3; ++m) {
        ExpectBits(members[m], "Ce", expected[m][0], factors[m].Ce);
        ExpectBits(members[m], "Cpt", expected[m][1], factors[m].Cpt);
        ExpectBits(members[m], "FixedFactor", expected[m][2], factors[m].FixedFactor);
        ExpectBits(members[m], "Cdc", expected[m][3], factors[m].Cdc);
    }
}

/* ---- chain golden records ------------------------------------------------- */

static void CheckChains(HMODULE dll, const char* folder) {
    MorvelChainEntries entries;
    size_t i;
    entries.HaimenKeijo = (MorvelHaimenKeijoFn)(void*)ByOrdinal(dll, 2);
    entries.KusabiWeight = (MorvelKusabiWeightFn)(void*)ByOrdinal(dll, 3);
    entries.Kaidoatu = (MorvelKaidoatuFn)(void*)ByOrdinal(dll, 4);
    for (i = 0; i < MorvelGoldenWallCount(); ++i) {
        const MorvelGoldenWall g = MorvelGoldenWallAt(i);
        MorvelChain chain;
        MorvelChainMismatch mismatch;
        char path[1024];
        FILE* golden;
        long differences;
        snprintf(path, sizeof path, "%s/%s.txt", folder, g.name);
        golden = fopen(path, "rb");
        if (golden == NULL) {
            printf("cannot read %s\n", path);
            Fail("a golden record is missing");
            continue;
        }
        if (MorvelChainRun(&chain, &entries, &g.wall, g.slopeFlag, g.initialMaximum) != 0) {
            fclose(golden);
            Fail("out of memory");
            continue;
        }
        differences = MorvelChainCompare(&chain, g.name, golden, &mismatch);
        fclose(golden);
        printf("%s: count %d, %ld lines differ\n", g.name, (int)chain.count, differences);
        if (differences != 0) {
            printf("  first at line %ld:\n  golden: %s\n  here:   %s\n", mismatch.line,
                   mismatch.expected, mismatch.actual);
            Fail("a chain differs from its golden record");
        }
        MorvelChainFree(&chain);
    }
}

int main(int argc, char** argv) {
    HMODULE dll;
    size_t i;
    if (argc < 3) {
        fprintf(stderr, "usage: %s DLL exports | worked | chains DIR\n", argv[0]);
        return 2;
    }
    dll = LoadLibraryA(argv[1]);
    if (dll == NULL) {
        printf("cannot load %s (error %lu)\n", argv[1], (unsigned long)GetLastError());
        return 1;
    }
    /* The later checks call through the ordinals; make sure they exist. */
    for (i = 0; i < sizeof kExports / sizeof kExports[0]; ++i) {
        if (ByOrdinal(dll, kExports[i].ordinal) == NULL) {
            printf("ordinal %u (%s) is not exported\n", (unsigned)kExports[i].ordinal,
                   kExports[i].name);
            return 1;
        }
    }
    if (strcmp(argv[2], "exports") == 0) {
        CheckExports(dll);
    } else if (strcmp(argv[2], "worked") == 0) {
        CheckShear(dll);
        CheckBackShape(dll);
        CheckWedges(dll);
        CheckPressure(dll);
    } else if (strcmp(argv[2], "chains") == 0 && argc > 3) {
        CheckChains(dll, argv[3]);
    } else {
        fprintf(stderr, "unknown check %s\n", argv[2]);
        return 2;
    }
    FreeLibrary(dll);
    printf("%s: %ld failure(s)\n", argv[2], failures);
    return failures == 0 ? 0 : 1;
}
