/* The walls of the chain golden records, shared by the golden generator, the
 * golden tests and any other host that checks itself against the records.
 * Plain C, public header only. */
#ifndef MORVEL_TESTS_CHAIN_GOLDEN_WALLS_H
#define MORVEL_TESTS_CHAIN_GOLDEN_WALLS_H

#include "MorvelDLL.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct MorvelGoldenWall {
    const char* name;  /* the record is golden/<name>.txt */
    WallRecord wall;   /* bytes the library does not read hold 0xA5 */
    int32_t slopeFlag;
    float initialMaximum;
} MorvelGoldenWall;

/* How many golden walls there are. */
size_t MorvelGoldenWallCount(void);

/* Wall number index (0 .. MorvelGoldenWallCount() - 1). */
MorvelGoldenWall MorvelGoldenWallAt(size_t index);

#ifdef __cplusplus
}
#endif

#endif /* MORVEL_TESTS_CHAIN_GOLDEN_WALLS_H */
