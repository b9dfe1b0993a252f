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
#include "support/worked_examples.h"

#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The width is a full int32_t here, which lets CheckShear set bits above the low 16. The calling
   convention has to match the DLL's, or a 32-bit call would leave the stack unbalanced. */
typedef int32_t(MORVEL_CALL* TaHoseFn)(const WallRecord*, const BarRow*, const ShearSpanRecord*,
                                       int32_t, MemberFactors*);

typedef struct Export {
    const char* name;
    WORD ordinal;
    /* Four bytes per argument: taHose takes five, hence 20; HaimenKeijo three, hence 12; the other
       two seven each, hence 28. */
    int argumentBytes; /* what the 32-bit stdcall decoration would carry */
} Export;

/* The checks below pass the ordinals 1 to 4 as literals, so a change here must be repeated there. */
static const Export kExports[] = {
    {"taHose", 1, 20},
    {"HaimenKeijo", 2, 12},
    {"KusabiWeight", 3, 28},
    {"Kaidoatu", 4, 28},
};

/* Shared by all the checks. A failed comparison only raises it and the run goes on, so one run
   reports every mismatch it reaches; main turns the total into the exit code. */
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

/* Compares bit patterns, not values: 0.0 and -0.0 count as different, and a NaN matches the same
   NaN. Nine significant digits are enough to tell any two floats apart in the message. */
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

/* MAKEINTRESOURCEA makes a pointer whose value is just the ordinal, by which GetProcAddress tells
   it from a name. The result is NULL when the DLL has no such ordinal. */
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
        /* For taHose these give _taHose@20, taHose@20, _taHose and @taHose@20. The third pattern
           uses only the name; printf ignores the surplus argument. */
        const char* patterns[] = {"_%s@%d", "%s@%d", "_%s", "@%s@%d"};
        size_t p;
        /* The function pointers go through uintptr_t because ISO C defines no direct conversion to
           the void* that %p takes. */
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
        /* Switches the case of the first letter: taHose becomes TaHose, HaimenKeijo becomes
           haimenKeijo. Only 't' is handled as a lower-case start, so an export beginning with
           another small letter would need its own case. */
        decorated[0] = (char)(decorated[0] == 't' ? 'T' : decorated[0] + ('a' - 'A'));
        if (GetProcAddress(dll, decorated) != NULL) Fail("a name matches in another case");
    }
    /* Exactly ordinals 1 to 4. */
    if (ByOrdinal(dll, 5) != NULL) Fail("ordinal 5 is exported");
}

/* ---- worked examples ------------------------------------------------------ */

/* A WallRecord whose fields are zero and whose unread bytes are garbage. */
static WallRecord BlankWall(void) { return MorvelBlankWall(0xA5); }

/* Whole degrees as the library forms them: k * (pi / 180). */
static float Degrees(int k) { return (float)k * 0x1.1df46ap-6f; }

static void CheckBackShape(HMODULE dll) {
    /* Not NULL: main has looked up every ordinal in kExports before any check runs. The other
       checks rely on this too. */
    const MorvelHaimenKeijoFn haimenKeijo = (MorvelHaimenKeijoFn)(void*)ByOrdinal(dll, 2);
    static const char* const fields[12] = {
        "OuterFrom", "OuterTo", "InnerFrom", "InnerTo", "CrackDepth", "CrestDistance",
        "CrestAngle", "SlopeRun", "SeismicAngle", "BackDistance", "GroundHeight", "SlopeRemainder"};
    int c, f;
    for (c = 0; c < MORVEL_BACKFILL_CASE_COUNT; ++c) {
        const MorvelBackfillCase* k = &kMorvelBackfillCases[c];
        /* Built anew for each case, so no field carries over from the one before. */
        WallRecord w = BlankWall();
        BackShape shape;
        float expected[12], actual[12];
        MorvelSetBackfillCaseWall(k, &w);
        /* A field that the call leaves unwritten keeps the 0xEE pattern and fails its comparison. */
        memset(&shape, 0xEE, sizeof shape);
        ExpectInt(k->name, "HaimenKeijo result", -1, (long)haimenKeijo(&w, k->slopeFlag, &shape));
        /* Copying the record into an array relies on BackShape starting with twelve consecutive
           floats in the order of the names in fields. */
        memcpy(expected, &k->expected, sizeof expected);
        memcpy(actual, &shape, sizeof actual);
        for (f = 0; f < 12; ++f) ExpectBits(k->name, fields[f], expected[f], actual[f]);
    }
}

static void CheckWedges(HMODULE dll) {
    const MorvelKusabiWeightFn kusabiWeight = (MorvelKusabiWeightFn)(void*)ByOrdinal(dll, 3);
    WallRecord w = BlankWall();
    BackShape shape;
    WedgeRecord outer, inner;
    /* Five distinct values, so that the last two checks can tell whether Angle and Weight were
       left alone. */
    InnerWedgeInfo info = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f};
    memset(&shape, 0, sizeof shape);
    /* Level ground 5 high, UnitWeight 18, surcharge 10, no crack, vertical
     * back face 2 in front of the virtual back face, both families at 45
     * degrees: the outer wedge is 9 * 25 + 5 * 10, the inner one meets the
     * stem at (2, 2) and weighs 18 * (2 + 6). */
    w.WallHeight = 5.0f;
    /* Agrees with BackDistance below: the batter stays zero from BlankWall, so the stem face is 2
       from the virtual back face at every height. */
    w.HeelLength = 2.0f;
    w.UnitWeight = 18.0f;
    w.FrictionAngle = 30.0f;
    w.Surcharge = 10.0f;
    /* With a count of one, each family's single wedge is expected at its From angle; the To angles
       stay zero. */
    shape.OuterFrom = shape.InnerFrom = Degrees(45);
    shape.BackDistance = 2.0f;
    ExpectInt("wedges", "KusabiWeight result", 1,
              (long)kusabiWeight(&w, 0, 1, &shape, &outer, &inner, &info));
    ExpectBits("outer wedge", "Angle", Degrees(45), outer.Angle);
    /* 18 * 5 * 5 / 2 = 225 of soil plus a surcharge of 10 over the run of 5. */
    ExpectBits("outer wedge", "Weight", 275.0f, outer.Weight);
    ExpectBits("outer wedge", "Run", 5.0f, outer.Run);
    ExpectBits("outer wedge", "SlipLength", 0x1.c48c6p+2f, outer.SlipLength); /* 7.0710678 */
    ExpectBits("inner wedge", "Angle", Degrees(45), inner.Angle);
    /* The area is the 2 by 5 block less the triangle of 2 * 2 / 2 under the slip plane, so 18 * 8
       = 144. The surcharge is not in it; over the run of 2 it would add 20. */
    ExpectBits("inner wedge", "Weight", 144.0f, inner.Weight);
    ExpectBits("inner wedge", "Run", 2.0f, inner.Run);
    ExpectBits("inner wedge", "SlipLength", 0x1.6a09e6p+1f, inner.SlipLength); /* 2.8284271 */
    ExpectBits("inner wedge", "StemThrust", 0x1.815194p+4f, info.StemThrust); /* 24.0824165 */
    /* KusabiWeight is expected to report the thrust here without filling in the wedge's own
       fields; CheckPressure expects Kaidoatu to set those. */
    ExpectBits("inner wedge", "info Angle untouched", 1.0f, info.Angle);
    ExpectBits("inner wedge", "info Weight untouched", 4.0f, info.Weight);
}

static void CheckPressure(HMODULE dll) {
    const MorvelKaidoatuFn kaidoatu = (MorvelKaidoatuFn)(void*)ByOrdinal(dll, 4);
    const float deg60 = 0x1.0c1524p+0f;
    /* Run and SlipLength differ between the two wedges, so a value copied from the wrong one
       shows. The slip lengths add no force because BlankWall leaves the cohesion zero. */
    const WedgeRecord outer = {deg60, 100.0f, 2.5f, 4.75f};
    const WedgeRecord inner = {deg60, 50.0f, 1.25f, 3.5f};
    WallRecord w = BlankWall();
    PressureRecord p;
    InnerWedgeInfo info;
    memset(&p, 0xEE, sizeof p);
    memset(&info, 0, sizeof info);
    w.FrictionAngle = 30.0f;
    /* Only the low 16 bits of the return value are compared as the index, and with a single pair
       of wedges it has to be 0. */
    ExpectInt("pressure", "Kaidoatu index", 0,
              (long)(int16_t)kaidoatu(&w, &outer, &inner, 1, 0.0f, &p, &info));
    ExpectBits("pressure", "Angle", deg60, p.Angle);
    ExpectBits("pressure", "Run", 2.5f, p.Run);
    ExpectBits("pressure", "SlipLength", 4.75f, p.SlipLength);
    ExpectBits("pressure", "TotalWeight", 150.0f, p.TotalWeight);
    ExpectBits("pressure", "OuterWeight", 100.0f, p.OuterWeight);
    /* Both planes stand at 60 degrees and the friction angle is 30, so each reaction leans 30
       degrees from the vertical. By symmetry the two are equal and carry the total: 150 / (2 * cos
       30) = 86.6025. */
    ExpectBits("pressure", "OuterReaction", 0x1.5a69p+6f, p.OuterReaction); /* 86.6025391 */
    ExpectBits("pressure", "InnerReaction", 0x1.5a69p+6f, p.InnerReaction);
    /* From the inner wedge alone: 86.6025 * sin 30 = 43.3013 across and 86.6025 * cos 30 - 50 = 25
       up. Their resultant is 50, at atan(25 / 43.3013) = 30 degrees. */
    ExpectBits("pressure", "ThrustAngle", 0x1.0c1524p-1f, p.ThrustAngle); /* 30 degrees */
    ExpectBits("pressure", "ResultantThrust", 50.0f, p.ResultantThrust);
    ExpectBits("pressure", "HorizontalThrust", 0x1.5a69p+5f, p.HorizontalThrust); /* 43.3012695 */
    ExpectBits("pressure", "VerticalThrust", 25.0f, p.VerticalThrust);
    /* The info record now has to hold the inner wedge of the chosen pair, field by field. */
    ExpectBits("pressure", "info Angle", deg60, info.Angle);
    ExpectBits("pressure", "info Run", 1.25f, info.Run);
    ExpectBits("pressure", "info SlipLength", 3.5f, info.SlipLength);
    ExpectBits("pressure", "info Weight", 50.0f, info.Weight);
}

static void CheckShear(HMODULE dll) {
    /* The width is passed as 0x7EEE03E8, whose low half 0x03E8 is 1000. The expected factors hold
       only if the upper half is ignored. */
    const TaHoseFn taHoseAt1 = (TaHoseFn)(void*)ByOrdinal(dll, 1);
    static const char* const members[3] = {"stem", "toe slab", "heel slab"};
    WallRecord w = BlankWall();
    BarRow bars[MORVEL_SHEAR_EXAMPLE_BAR_ROWS];
    ShearSpanRecord spans;
    MemberFactors factors[3];
    int m;
    MorvelSetShearExampleWall(&w);
    MorvelSetShearExampleInputs(bars, &spans, 0x5A);
    /* Filled beforehand so that a factor the call does not write cannot pass by chance. */
    memset(factors, 0xEE, sizeof factors);
    /* The width with garbage above its low 16 bits. */
    ExpectInt("shear", "taHose result", -1,
              (long)taHoseAt1(&w, bars, &spans,
                              (int32_t)(0x7EEE0000u | (uint32_t)MORVEL_SHEAR_EXAMPLE_WIDTH),
                              factors));
    /* The names, the expected factors and the results share one order: stem, toe slab, heel slab. */
    for (m = 0; m < 3; ++m) {
        const MemberFactors* e = &kMorvelShearExampleFactors[m];
        ExpectBits(members[m], "Ce", e->Ce, factors[m].Ce);
        ExpectBits(members[m], "Cpt", e->Cpt, factors[m].Cpt);
        ExpectBits(members[m], "FixedFactor", e->FixedFactor, factors[m].FixedFactor);
        ExpectBits(members[m], "Cdc", e->Cdc, factors[m].Cdc);
    }
}

/* ---- chain golden records ------------------------------------------------- */

static void CheckChains(HMODULE dll, const char* folder) {
    MorvelChainEntries entries;
    size_t i;
    /* The chains need three of the four entry points; taHose has no part in them. */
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
        /* Opened in binary mode, so the C runtime does not translate line ends before the
           comparison. */
        golden = fopen(path, "rb");
        if (golden == NULL) {
            printf("cannot read %s\n", path);
            Fail("a golden record is missing");
            /* A missing record counts as one failure and the remaining walls are still run. */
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
        /* The mismatch is read only when lines differ, and it describes the first of them. */
        if (differences != 0) {
            printf("  first at line %ld:\n  golden: %s\n  here:   %s\n", mismatch.line,
                   mismatch.expected, mismatch.actual);
            Fail("a chain differs from its golden record");
        }
        /* Comes last because the comparison and the printed count still use the chain. Each wall
           has its own chain, so this has to run once per pass. */
        MorvelChainFree(&chain);
    }
}

int main(int argc, char** argv) {
    HMODULE dll;
    size_t i;
    /* Two arguments are enough to get past this test. The chains check also needs DIR; without it,
       the run ends in the unknown-check branch. Exit code 2 stands for wrong usage, 1 for a failed
       check or a DLL that cannot be used, 0 for success. */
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
        /* The four checks build their own records and share only the failure count, so their order
           does not matter. */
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
    /* Unloaded only after the checks, since the function pointers they obtained lose their meaning
       with the DLL. */
    FreeLibrary(dll);
    printf("%s: %ld failure(s)\n", argv[2], failures);
    return failures == 0 ? 0 : 1;
}
