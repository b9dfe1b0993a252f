// The four exported functions. They only translate the host's argument words
// into typed values and hand the records to the calculations; every result
// constant is fixed here.
#include "MorvelDLL.h"

#include <cstdint>
#include <initializer_list>

#include "numeric/default_nan.hpp"
#include "numeric/numeric_rules.hpp"
#include "earth/backfill_geometry.hpp"
#include "earth/wedge_weights.hpp"
#include "earth/two_wedge_pressure.hpp"
#include "shear/member_sections.hpp"

using morvel::FlagIsSet;
using morvel::LowSigned16;
using morvel::WriteDefaultNaNWithSignBit;
using morvel::WriteDefaultNaNsWithSignBit;

namespace {

// Every call writes the default NaN of an invalid operation with its sign bit
// set, as x86 does (numeric/default_nan.hpp), so that degenerate input gives
// the same bits on every processor.
//
// Kaidoatu works the outer wedges up to the first whose Angle is zero (+0 or
// -0) and writes a pressure record for each.
std::int16_t PressureRecordsWritten(const WedgeRecord* outerWedges, std::int16_t count) {
    std::int16_t written = 0;
    while (written < count && !(outerWedges[written].Angle == 0.0f)) ++written;
    return written;
}

}  // namespace

extern "C" {

MORVEL_API int32_t MORVEL_CALL taHose(const WallRecord* wall, const BarRow* barTable,
                                      const ShearSpanRecord* shearSpans, int32_t sectionWidth,
                                      MemberFactors* factors) {
    morvel::ComputeShearCorrections(*wall, barTable, *shearSpans, LowSigned16(sectionWidth),
                                    factors);
    WriteDefaultNaNsWithSignBit(factors, 3);  // stem, toe slab, heel slab
    return -1;
}

MORVEL_API int32_t MORVEL_CALL HaimenKeijo(const WallRecord* wall, int32_t slopeFlag,
                                           BackShape* shape) {
    morvel::ComputeBackShape(*wall, FlagIsSet(LowSigned16(slopeFlag)), *shape);
    WriteDefaultNaNsWithSignBit(shape, 1);
    return -1;
}

MORVEL_API int32_t MORVEL_CALL KusabiWeight(const WallRecord* wall, int32_t slopeFlag,
                                            int32_t count, const BackShape* shape,
                                            WedgeRecord* outerWedges, WedgeRecord* innerWedges,
                                            InnerWedgeInfo* info) {
    const std::int16_t wedges = LowSigned16(count);
    morvel::ComputeWedgeWeights(*wall, FlagIsSet(LowSigned16(slopeFlag)), wedges, *shape,
                                outerWedges, innerWedges, *info);
    WriteDefaultNaNsWithSignBit(outerWedges, wedges);
    WriteDefaultNaNsWithSignBit(innerWedges, wedges);
    // info->StemThrust is written only when an inner wedge meets the stem;
    // the inner family's writer gives it the same treatment.
    return 1;
}

MORVEL_API int32_t MORVEL_CALL Kaidoatu(const WallRecord* wall, const WedgeRecord* outerWedges,
                                        const WedgeRecord* innerWedge, int32_t count,
                                        float startingMaximum, PressureRecord* pressures,
                                        InnerWedgeInfo* info) {
    const std::int16_t wedges = LowSigned16(count);
    const std::int32_t chosen = morvel::ComputeTwoWedgePressure(
        *wall, outerWedges, *innerWedge, wedges, startingMaximum, pressures, *info);
    // Angle, Run, SlipLength, OuterWeight and the InnerWedgeInfo are copied
    // bit for bit from the input; the rest is computed.
    const std::int16_t written = PressureRecordsWritten(outerWedges, wedges);
    for (std::int16_t k = 0; k < written; ++k) {
        PressureRecord& p = pressures[k];
        for (float* computed : {&p.TotalWeight, &p.OuterReaction, &p.InnerReaction,
                                &p.ThrustAngle, &p.ResultantThrust, &p.HorizontalThrust,
                                &p.VerticalThrust}) {
            WriteDefaultNaNWithSignBit(*computed);
        }
    }
    return chosen;
}

}  // extern "C"
