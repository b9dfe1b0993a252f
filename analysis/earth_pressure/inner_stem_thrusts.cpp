#include "earth_pressure/inner_stem_thrusts.hpp"

#include <cstddef>

namespace morvel_wall {

// Why one wedge alone gives the bits of the whole family: KusabiWeight forms
// inner angle j as (j × OneDegree) + InnerFrom, and nothing else of the inner
// family depends on InnerFrom or on the count. The frame comes from the wall,
// the slope flag, CrackDepth and BackDistance; the outer family (one scratch
// wedge here) feeds nothing into the inner one; each stem search depends only
// on the wall, the height of the stem above its own slip plane and the slope
// flag. With InnerFrom set to wedge j's Angle, wedge 0 of the call has the
// angle (0 × OneDegree) + Angle = +0 + Angle, which is Angle exactly: the sum
// is exact for every finite Angle, and Angle is never -0 (it is itself a sum
// whose first term, j × OneDegree, is +0 or positive), so the sign of zero
// cannot flip either.
float OwnStemThrust(const WallRecord& wall, int32_t slopeFlag, const BackShape& shape,
                    float innerAngle) {
    BackShape single = shape;
    single.InnerFrom = innerAngle;
    WedgeRecord outer{}, inner{};
    InnerWedgeInfo info{};
    KusabiWeight(&wall, slopeFlag, 1, &single, &outer, &inner, &info);
    return info.StemThrust;
}

void FormInnerStemThrusts(const WallInput& input, WallAnalysis& a) {
    const int32_t slopeFlag = FlagWord(input.slope);
    a.innerStemThrust.assign(static_cast<std::size_t>(a.count), 0.0f);
    for (int32_t j = 0; j < a.innerScanEnd; ++j) {
        const auto sj = static_cast<std::size_t>(j);
        if (!a.innerMeetsStem[sj]) continue;
        a.innerStemThrust[sj] =
            OwnStemThrust(input.wall, slopeFlag, a.shape, a.innerWedges[sj].Angle);
    }
}

}  // namespace morvel_wall
