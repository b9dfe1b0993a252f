/* Worked examples shared by the C++ tests and the plain-C Windows host: the
 * inputs and the expected bits live here once, so the two cannot drift apart.
 * Plain C99; only the public header. */
#ifndef MORVEL_TESTS_WORKED_EXAMPLES_H
#define MORVEL_TESTS_WORKED_EXAMPLES_H

#include "MorvelDLL.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A WallRecord whose every field that the library reads is zero while every
 * byte it must not read holds the garbage pattern. */
WallRecord MorvelBlankWall(unsigned char garbage);

/* The backfill-geometry cases A to E. Common wall: WallHeight 6, SlopeHeight 2,
 * FrictionAngle 30, Cohesion 10, UnitWeight 19; each case sets the rest. */
typedef struct MorvelBackfillCase {
    const char* name;
    int32_t slopeFlag;
    float seismicCoefficient, backBatter, stemHeight, heelLength, slopeGradient;
    BackShape expected;
} MorvelBackfillCase;

enum { MORVEL_BACKFILL_CASE_COUNT = 5 };
extern const MorvelBackfillCase kMorvelBackfillCases[MORVEL_BACKFILL_CASE_COUNT];

/* Writes the common wall and the case's own fields into wall; other fields
 * and the host bytes are left as they are. */
void MorvelSetBackfillCaseWall(const MorvelBackfillCase* c, WallRecord* wall);

/* The shear-correction example: stem 0.5 thick, cover 100, pitch 250, bar
 * row 2; toe slab 0.5 + 0.2 haunch over 1.0, cover 100, pitch 300, row 1; heel
 * slab 0.5 at its end over 2.0, cover 100, pitch 125, row 3; width 1000. */
enum { MORVEL_SHEAR_EXAMPLE_WIDTH = 1000, MORVEL_SHEAR_EXAMPLE_BAR_ROWS = 4 };
void MorvelSetShearExampleWall(WallRecord* wall);

/* BarArea of rows 1, 2, 3 = 126.7, 198.6, 286.5 mm^2; row 0 is all one bits
 * (a NaN area) so that reading the wrong row shows; the other bytes of every
 * row and of the spans hold garbage. ToeShearSpan 0.6 m, HeelShearSpan 1.0 m. */
void MorvelSetShearExampleInputs(BarRow bars[MORVEL_SHEAR_EXAMPLE_BAR_ROWS],
                                 ShearSpanRecord* spans, unsigned char garbage);

/* Stem, toe slab, heel slab. */
extern const MemberFactors kMorvelShearExampleFactors[3];

#ifdef __cplusplus
}
#endif

#endif /* MORVEL_TESTS_WORKED_EXAMPLES_H */
