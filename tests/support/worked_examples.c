/*
 * Supplies the inputs of the backfill and shear examples and their expected results as hexadecimal
 * floats, which fix every bit. The setters write only the fields their example uses, so a wall
 * comes from MorvelBlankWall first, which zeroes the other fields. The garbage left elsewhere
 * makes a stray read likely to show up as a changed result.
 */
#include "support/worked_examples.h"

#include <string.h>

/* The garbage goes in first and the fields are then zeroed one by one; zeroing the whole record
   would wipe the pattern out of the remaining bytes. */
WallRecord MorvelBlankWall(unsigned char garbage) {
    WallRecord w;
    memset(&w, garbage, sizeof w);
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

/* Whole degrees as the library forms them, k * (pi / 180). */
#define DEG30 0x1.0c1524p-1f /* 0.52359879 */
#define DEG41 0x1.6e6128p-1f /* 0.71558499 */
#define DEG45 0x1.921fb6p-1f /* 0.78539819 */
#define DEG60 0x1.0c1524p+0f /* 1.0471976 */
#define DEG74 0x1.4aa29ap+0f /* 1.2915436 */
#define DEG78 0x1.5c81e2p+0f /* 1.3613569 */
#define DEG90 0x1.921fb6p+0f /* 1.5707964 */
/* 2 * Cohesion / UnitWeight * tan(45 + FrictionAngle / 2) for the common wall: 20 / 19 * 1.7321 =
   1.8232. */
#define CRACK 0x1.d2bdfep+0f /* 1.8232116 */
/* HeelLength + BackBatter * StemHeight = 2.5 + 0.02 * 5.4; case D has other values and gets 4. In
   case B the slope runs 2 * 2 = 4, so the crest lies 4 - 2.608 = 1.392 further back, the ground
   stands at 6 + 2.608 / 2 = 7.304 and 0.696 of the rise remains. */
#define BACK 0x1.4dd2f2p+1f  /* 2.608 */

/* BackShape fields: OuterFrom, OuterTo, InnerFrom, InnerTo, CrackDepth,
 * CrestDistance, CrestAngle, SlopeRun, SeismicAngle, BackDistance,
 * GroundHeight, SlopeRemainder. */
const MorvelBackfillCase kMorvelBackfillCases[MORVEL_BACKFILL_CASE_COUNT] = {
    {"A: level, ordinary", 0, 0.0f, 0.02f, 5.4f, 2.5f, 2.0f,
     {DEG45, DEG74, DEG45, DEG74, CRACK, 0.0f, 0.0f, 0.0f, 0.0f, BACK, 6.0f, 2.0f}},
    {"B: slope, crest behind", -1, 0.0f, 0.02f, 5.4f, 2.5f, 2.0f,
     {DEG41, DEG74, DEG60, DEG78, CRACK, 0x1.645a1cp+0f /* 1.392 */,
      0x1.596134p+0f /* 1.3491395 */, 4.0f, 0.0f, BACK, 0x1.d374bcp+2f /* 7.3039999 */,
      0x1.645a2p-1f /* 0.6960001 */}},
    {"C: as B, seismic 0.2", -1, 0.2f, 0.02f, 5.4f, 2.5f, 2.0f,
     {DEG30, DEG90, DEG60, DEG90, CRACK, 0x1.645a1cp+0f, 0x1.596134p+0f, 4.0f,
      0x1.944420p-3f /* 0.19739556 */, BACK, 0x1.d374bcp+2f, 0x1.645a2p-1f}},
    {"D: crest exactly above the virtual back face", -1, 0.0f, 0.0f, 5.0f, 4.0f, 2.0f,
     {DEG41, DEG74, DEG60, DEG78, CRACK, 0.0f, DEG90, 4.0f, 0.0f, 4.0f, 8.0f, 0.0f}},
    {"E: slope steeper than phi", -1, 0.0f, 0.02f, 5.4f, 2.5f, 1.0f,
     {DEG45, DEG74, DEG45, DEG74, CRACK, 0x1.374bc8p-1f /* 0.60800004 */,
      0x1.790184p+0f /* 1.4726794 */, 2.0f, 0.0f, BACK, 8.0f, 0.0f}},
};

/* The slope flag is no wall field; the caller passes c->slopeFlag to the library itself. Changing
   a common value here invalidates the expected shapes of the cases. */
void MorvelSetBackfillCaseWall(const MorvelBackfillCase* c, WallRecord* wall) {
    wall->WallHeight = 6.0f;
    wall->SlopeHeight = 2.0f;
    wall->FrictionAngle = 30.0f;
    wall->Cohesion = 10.0f;
    wall->UnitWeight = 19.0f;
    wall->SeismicCoefficient = c->seismicCoefficient;
    wall->BackBatter = c->backBatter;
    wall->StemHeight = c->stemHeight;
    wall->HeelLength = c->heelLength;
    wall->SlopeGradient = c->slopeGradient;
}

void MorvelSetShearExampleWall(WallRecord* w) {
    w->StemBaseThickness = 0.5f;
    w->StemCover = 100.0f;
    w->StemBarPitch = 250.0f;
    /* The bar numbers 2, 1 and 3 differ between the members, so a member that takes another's row
       gets a different BarArea. */
    w->StemBarNo = 2;
    w->ToeEndThickness = 0.5f;
    w->ToeHaunch = 0.2f;
    w->ToeLength = 1.0f;
    w->ToeCover = 100.0f;
    w->ToeBarPitch = 300.0f;
    w->ToeBarNo = 1;
    w->HeelEndThickness = 0.5f;
    w->HeelLength = 2.0f;
    w->HeelCover = 100.0f;
    w->HeelBarPitch = 125.0f;
    w->HeelBarNo = 3;
}

/* The fills come before the areas and spans, which they would otherwise overwrite. The size is
   spelled out by row count because bars is a pointer here. */
void MorvelSetShearExampleInputs(BarRow bars[MORVEL_SHEAR_EXAMPLE_BAR_ROWS],
                                 ShearSpanRecord* spans, unsigned char garbage) {
    memset(bars, garbage, MORVEL_SHEAR_EXAMPLE_BAR_ROWS * sizeof(BarRow));
    memset(&bars[0], 0xFF, sizeof(BarRow));
    bars[1].BarArea = 126.7f;
    bars[2].BarArea = 198.6f;
    bars[3].BarArea = 286.5f;
    memset(spans, garbage, sizeof *spans);
    spans->ToeShearSpan = 0.6f;
    spans->HeelShearSpan = 1.0f;
}

/* The heel's last factor is one float step above 1.5, so replacing it with 1.5f would break a
   comparison of bits. */
const MemberFactors kMorvelShearExampleFactors[3] = {
    {0x1.57c57cp+0f, 0x1.cb5dccp-1f, 1.0f, 1.0f},          /* stem {1.34285712, 0.897199988, 1, 1} */
    {0x1.44c118p+0f, 0x1.666666p-1f, 1.0f, 4.0f},          /* toe {1.26857138, 0.7, 1, 4} */
    {0x1.3fa26p+0f, 0x1.1b0cc8p+0f, 1.0f, 0x1.800002p+0f}, /* heel {1.2485714, 1.10566378, 1, 1.50000012} */
};
