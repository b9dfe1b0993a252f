/* The public header compiled as plain C. Each dialect reports the record sizes
 * and offsets it sees, so the tests can check that C and C++ agree. */
#include "MorvelDLL.h"

#define MORVEL_JOIN2(a, b) a##_##b
#define MORVEL_JOIN(a, b) MORVEL_JOIN2(a, b)
#define MORVEL_C_NAME(name) MORVEL_JOIN(MORVEL_JOIN(morvel, MORVEL_C_DIALECT), name)

size_t MORVEL_C_NAME(layout)(int which);

/* which: 0 WallRecord size, 1 SurchargeOn offset, 2 BackShape, 3 WedgeRecord,
 * 4 InnerWedgeInfo, 5 PressureRecord, 6 BarRow, 7 ShearSpanRecord,
 * 8 MemberFactors, 9 SeismicCoefficient offset, 10 BarArea offset. */
size_t MORVEL_C_NAME(layout)(int which) {
    switch (which) {
    case 0: return sizeof(WallRecord);
    case 1: return offsetof(WallRecord, SurchargeOn);
    case 2: return sizeof(BackShape);
    case 3: return sizeof(WedgeRecord);
    case 4: return sizeof(InnerWedgeInfo);
    case 5: return sizeof(PressureRecord);
    case 6: return sizeof(BarRow);
    case 7: return sizeof(ShearSpanRecord);
    case 8: return sizeof(MemberFactors);
    case 9: return offsetof(WallRecord, SeismicCoefficient);
    case 10: return offsetof(BarRow, BarArea);
    default: return 0;
    }
}

