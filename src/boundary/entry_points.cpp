// The four exported functions. They only translate the host's argument words
// into typed values and hand the records to the calculations; every result
// constant is fixed here.
#include "MorvelDLL.h"

#include "numeric/numeric_rules.hpp"
#include "earth/backfill_geometry.hpp"
#include "earth/wedge_weights.hpp"
#include "earth/two_wedge_pressure.hpp"
#include "shear/member_sections.hpp"

using morvel::FlagIsSet;
using morvel::LowSigned16;

extern "C" {

// Reads the wall and the spans through references, so neither pointer may be null; the bar table
// and the factors are handed on as pointers.
MORVEL_API int32_t MORVEL_CALL taHose(const WallRecord* wall, const BarRow* barTable,
                                      const ShearSpanRecord* shearSpans, int32_t sectionWidth,
                                      MemberFactors* factors) {
    morvel::ComputeShearCorrections(*wall, barTable, *shearSpans, LowSigned16(sectionWidth),
                                    factors);
    // The result is constant: it says that the call ended, not what was calculated.
    return -1;
}

// Fills the shape that KusabiWeight reads, so it comes first in the chain. The shape is cleared
// before it is filled, so the host need not prepare it. With the flag off, the slope angle is 0
// and the ground height is the wall height.
MORVEL_API int32_t MORVEL_CALL HaimenKeijo(const WallRecord* wall, int32_t slopeFlag,
                                           BackShape* shape) {
    morvel::ComputeBackShape(*wall, FlagIsSet(LowSigned16(slopeFlag)), *shape);
    return -1;
}

MORVEL_API int32_t MORVEL_CALL KusabiWeight(const WallRecord* wall, int32_t slopeFlag,
                                            int32_t count, const BackShape* shape,
                                            WedgeRecord* outerWedges, WedgeRecord* innerWedges,
                                            InnerWedgeInfo* info) {
    morvel::ComputeWedgeWeights(*wall, FlagIsSet(LowSigned16(slopeFlag)), LowSigned16(count),
                                *shape, outerWedges, innerWedges, *info);
    // Success is 1 here, but -1 in the two functions above.
    return 1;
}

// Last in the chain: takes wedge records of the kind KusabiWeight writes. The outer wedges go on
// as a pointer, the inner wedge as one record.
MORVEL_API int32_t MORVEL_CALL Kaidoatu(const WallRecord* wall, const WedgeRecord* outerWedges,
                                        const WedgeRecord* innerWedge, int32_t count,
                                        float startingMaximum, PressureRecord* pressures,
                                        InnerWedgeInfo* info) {
    // Unlike the others, this returns the calculation's own result.
    return morvel::ComputeTwoWedgePressure(*wall, outerWedges, *innerWedge, LowSigned16(count),
                                           startingMaximum, pressures, *info);
}

}  // extern "C"
