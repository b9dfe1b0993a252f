/* The walls of the chain golden records. Between them they reach every case
 * of both wedge families: level ground, a slope whose crest lies behind the
 * virtual back face and one whose crest lies in front of it, the seismic
 * ranges, a tension crack, and inner slip planes that meet the stem. */
#include "chain_golden_walls.h"

#include <string.h>

static WallRecord GarbageWall(void) {
    WallRecord w;
    memset(&w, 0xA5, sizeof w);
    w.WallHeight = 6.0f;
    w.ToeEndThickness = 0.4f;
    w.ToeHaunch = 0.2f;
    w.StemHeight = 5.4f;
    w.HeelEndThickness = 0.5f;
    w.StemBaseThickness = 0.6f;
    w.HeelLength = 2.5f;
    w.ToeLength = 1.2f;
    w.BackBatter = 0.02f;
    w.SlopeHeight = 0.0f;
    w.SlopeGradient = 0.0f;
    w.Surcharge = 10.0f;
    w.FrictionAngle = 30.0f;
    w.Cohesion = 0.0f;
    w.UnitWeight = 19.0f;
    w.StemBarNo = 0;
    w.StemBarPitch = 125.0f;
    w.StemCover = 100.0f;
    w.ToeBarNo = 0;
    w.ToeBarPitch = 250.0f;
    w.ToeCover = 100.0f;
    w.HeelBarNo = 0;
    w.HeelBarPitch = 250.0f;
    w.HeelCover = 100.0f;
    w.SeismicCoefficient = 0.0f;
    w.SurchargeOn = -1;
    return w;
}

size_t MorvelGoldenWallCount(void) { return 4; }

MorvelGoldenWall MorvelGoldenWallAt(size_t index) {
    MorvelGoldenWall g;
    g.wall = GarbageWall();
    g.slopeFlag = 0;
    g.initialMaximum = 0.0f;
    switch (index) {
    case 0:
        /* Level backfill with a vertical stem, no cohesion: outer wedge 0
         * (45 degrees) and inner wedge 0 are the worked wedges of the outer
         * and inner families, Weight 275 and 144. */
        g.name = "level";
        g.wall.WallHeight = 5.0f;
        g.wall.StemHeight = 4.4f;
        g.wall.BackBatter = 0.0f;
        g.wall.HeelLength = 2.0f;
        g.wall.SlopeHeight = 2.0f; /* no effect on level backfill but SlopeRemainder */
        g.wall.SlopeGradient = 2.0f;
        g.wall.UnitWeight = 18.0f;
        break;
    case 1:
        /* A 1:2 slope whose crest lies behind the virtual back face; no
         * surcharge on the inner wedges. */
        g.name = "slope_crest_behind";
        g.slopeFlag = -1;
        g.wall.SlopeHeight = 2.0f;
        g.wall.SlopeGradient = 2.0f;
        g.wall.SurchargeOn = 0;
        break;
    case 2:
        /* The same slope with a seismic coefficient of 0.2. */
        g.name = "seismic";
        g.slopeFlag = -1;
        g.wall.SlopeHeight = 2.0f;
        g.wall.SlopeGradient = 2.0f;
        g.wall.FrictionAngle = 35.0f;
        g.wall.Surcharge = 5.0f;
        g.wall.SeismicCoefficient = 0.2f;
        break;
    default:
        /* Cohesive soil (a tension crack 1.82 m deep) under a 1:1.5 slope
         * steeper than phi whose crest lies in front of the virtual back face. */
        g.name = "cohesive";
        g.slopeFlag = -1;
        g.wall.SlopeHeight = 1.5f;
        g.wall.SlopeGradient = 1.5f;
        g.wall.Cohesion = 10.0f;
        break;
    }
    return g;
}
