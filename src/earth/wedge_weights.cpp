#include "earth/wedge_weights.hpp"

#include "numeric/default_nan.hpp"
#include "numeric/numeric_rules.hpp"
#include "earth/backfill_surface.hpp"
#include "earth/inner_wedges.hpp"
#include "earth/outer_wedges.hpp"
#include "earth/wedge_frame.hpp"

namespace morvel {

void ComputeWedgeWeights(const WallRecord& wall, bool hasSlope, std::int16_t count,
                         const BackShape& shape, WedgeRecord* outerWedges,
                         WedgeRecord* innerWedges, InnerWedgeInfo& info) {
    if (count <= 0) return;

    WedgeFrame frame;
    frame.pi = PiFromDoubleAtan();
    frame.oneDegree = RadiansPerDegree(frame.pi);
    frame.hasSlope = hasSlope;
    frame.slopeAngle = SlopeAngleOf(wall, hasSlope);
    frame.crackDepth = shape.CrackDepth;
    frame.backDistance = shape.BackDistance;
    frame.surface =
        FormBackfillSurface(wall, frame.slopeAngle, frame.crackDepth, frame.backDistance, frame.pi);

    // The two families share the frame and nothing else.
    ComputeOuterWedges(wall, frame, shape.OuterFrom, count, outerWedges);
    ComputeInnerWedges(wall, frame, shape.InnerFrom, count, innerWedges, info);
    // Every field of both families is computed: the default NaN of an
    // invalid operation gets its one bit pattern (numeric/default_nan.hpp).
    WriteDefaultNaNsWithSignBit(outerWedges, count);
    WriteDefaultNaNsWithSignBit(innerWedges, count);
}

}  // namespace morvel
