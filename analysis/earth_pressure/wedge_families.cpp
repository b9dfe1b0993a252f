#include "earth_pressure/wedge_families.hpp"

#include "earth_pressure/wall_analysis_phases.hpp"

#include <cstddef>

namespace morvel_wall {
namespace {

// A wall none of whose inner wedges meets the stem runs no stem search, so
// one call gives both families.
bool AnyInnerWedgeMeetsStem(const WallAnalysis& a) {
    for (int32_t j = 0; j < a.count; ++j) {
        if (!(InnerWedgeAngle(a, j) >= a.stemCrackAngle)) return true;
    }
    return false;
}

// The outer family without the stem searches: it depends on the frame,
// OuterFrom and the count, never on InnerFrom, so the call may start its
// inner family at the stem meeting angle, where no inner plane meets the
// stem (every angle of that family is at least the meeting angle; were the
// meeting angle NaN, every plane would count as meeting it and the call would
// only be slower). Its inner records are scratch.
void FormOuterFamily(const WallInput& input, WallAnalysis& a) {
    BackShape aboveStem = a.shape;
    aboveStem.InnerFrom = a.stemCrackAngle;
    InnerWedgeInfo info{};
    KusabiWeight(&input.wall, FlagWord(input.slope), a.count, &aboveStem, a.outerWedges.data(),
                 a.innerWedges.data(), &info);
}

// Inner wedge j alone, and the StemThrust its stem search leaves (0 when it
// does not meet the stem). Why this gives the bits of the whole family: the
// family forms angle j as (j × OneDegree) + InnerFrom, and nothing else of
// an inner wedge depends on InnerFrom or on the count. The frame comes from
// the wall, the slope flag, CrackDepth and BackDistance; the outer family
// (one scratch wedge here) feeds nothing into the inner one; a stem search
// depends only on the wall, the height of the stem above its own slip plane
// and the slope flag. With InnerFrom set to angle j, wedge 0 of the call has
// the angle (0 × OneDegree) + angle j = +0 + angle j, which is angle j
// exactly: the sum is exact for every finite angle, and angle j is never -0
// (it is a sum whose first term, j × OneDegree, is +0 or positive), so not
// even the sign of a zero changes.
void FormInnerWedge(const WallInput& input, const WallAnalysis& a, int32_t j, WedgeRecord& wedge,
                    float& stemThrust) {
    BackShape single = a.shape;
    single.InnerFrom = InnerWedgeAngle(a, j);
    WedgeRecord outer{};
    InnerWedgeInfo info{};
    KusabiWeight(&input.wall, FlagWord(input.slope), 1, &single, &outer, &wedge, &info);
    stemThrust = info.StemThrust;
}

}  // namespace

float InnerWedgeAngle(const WallAnalysis& a, int32_t j) {
    return (static_cast<float>(j) * a.oneDegree) + a.shape.InnerFrom;
}

void FormWedgeFamilies(const WallInput& input, WallAnalysis& a) {
    const auto count = static_cast<std::size_t>(a.count);
    a.outerWedges.assign(count, WedgeRecord{});
    a.innerWedges.assign(count, WedgeRecord{});
    a.innerStemThrust.assign(count, 0.0f);
    if (!AnyInnerWedgeMeetsStem(a)) {
        InnerWedgeInfo lastInfo{};
        KusabiWeight(&input.wall, FlagWord(input.slope), a.count, &a.shape,
                     a.outerWedges.data(), a.innerWedges.data(), &lastInfo);
        MarkWedgesMeetingStem(a);
        return;
    }
    FormOuterFamily(input, a);
    // Each wedge's own stem thrust, kept only for the scanned wedges that
    // meet the stem (0 for the others).
    for (int32_t j = 0; j < a.count; ++j) {
        const auto sj = static_cast<std::size_t>(j);
        FormInnerWedge(input, a, j, a.innerWedges[sj], a.innerStemThrust[sj]);
    }
    MarkWedgesMeetingStem(a);
    for (int32_t j = 0; j < a.count; ++j) {
        const auto sj = static_cast<std::size_t>(j);
        if (!a.innerMeetsStem[sj]) a.innerStemThrust[sj] = 0.0f;
    }
}

}  // namespace morvel_wall
