/* Calls the installed library through its public header: level backfill,
 * FrictionAngle 30, no cohesion. Exits 0 when the outer range starts at 45
 * degrees, the result is -1, and the whole result word is set. */
#include <MorvelDLL.h>

#include <stdio.h>
#include <string.h>

int main(void) {
    WallRecord wall;
    BackShape shape;
    int32_t result;
    memset(&wall, 0, sizeof wall);
    wall.WallHeight = 6.0f;
    wall.StemHeight = 5.4f;
    wall.HeelLength = 2.5f;
    wall.FrictionAngle = 30.0f;
    wall.UnitWeight = 19.0f;
    result = HaimenKeijo(&wall, 0, &shape);
    printf("MorvelDLL %d.%d.%d: HaimenKeijo -> %d, OuterFrom %.9g rad\n", MORVEL_VERSION_MAJOR,
           MORVEL_VERSION_MINOR, MORVEL_VERSION_PATCH, (int)result, (double)shape.OuterFrom);
    return (result == -1 && shape.OuterFrom == 0.785398185f) ? 0 : 1;
}
