#include "earth_pressure/wedge_families.hpp"

#include "earth_pressure/provisional_inner_wedges.hpp"
#include "earth_pressure/wall_analysis_phases.hpp"
#include "members/stem_earth_thrust.hpp"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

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

template <typename T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool IsFinite(const WedgeRecord& w) {
    return std::isfinite(w.Angle) && std::isfinite(w.Weight) && std::isfinite(w.Run) &&
           std::isfinite(w.SlipLength);
}

// Every scanned inner wedge, formed by the host (provisional_inner_wedges.hpp)
// and marked provisional; a wedge with a value that is not finite is left to
// the library, so that a provisional record is always one that bits can be
// compared on. One stem search serves every wedge that meets the stem: its
// pass tables depend on the record alone.
void FormProvisionalInnerFamily(const WallInput& input, WallAnalysis& a) {
    const auto scanned = static_cast<std::size_t>(a.innerScanEnd);
    std::vector<float>& angles = a.provisionalStorage.angles;
    std::vector<float>& heights = a.provisionalStorage.upperStemHeights;
    angles.resize(scanned);
    heights.resize(scanned);
    for (std::size_t j = 0; j < scanned; ++j) {
        angles[j] = InnerWedgeAngle(a, static_cast<int32_t>(j));
    }
    FormProvisionalInnerWedges(FormInnerWedgeTerms(input, a.shape, a.stemCrackAngle),
                               angles.data(), scanned, a.innerWedges.data(), heights.data());
    // The search's tables live with the analysis, off the stack.
    std::vector<StemThrustSearch>& kept = a.provisionalStorage.search;
    kept.resize(1);
    StemThrustSearch& search = kept[0];
    FormStemThrustSearch(input.wall, input.slope, search);
    for (std::size_t j = 0; j < scanned; ++j) {
        // A wedge that misses the stem keeps a thrust of 0.
        const bool meetsStem = !(angles[j] >= a.stemCrackAngle);
        const float stemThrust = meetsStem ? StemThrustAbove(search, heights[j]) : 0.0f;
        if (!IsFinite(a.innerWedges[j]) || !std::isfinite(stemThrust)) continue;
        a.innerStemThrust[j] = stemThrust;
        a.innerProvisional[j] = 1;
    }
}

}  // namespace

float InnerWedgeAngle(const WallAnalysis& a, int32_t j) {
    return (static_cast<float>(j) * a.oneDegree) + a.shape.InnerFrom;
}

void FormWedgeFamilies(const WallInput& input, WallAnalysis& a, ScanExtent extent) {
    const auto count = static_cast<std::size_t>(a.count);
    a.outerWedges.assign(count, WedgeRecord{});
    a.innerWedges.assign(count, WedgeRecord{});
    a.innerStemThrust.assign(count, 0.0f);
    a.innerProvisional.assign(count, 0);
    if (!AnyInnerWedgeMeetsStem(a)) {
        InnerWedgeInfo lastInfo{};
        KusabiWeight(&input.wall, FlagWord(input.slope), a.count, &a.shape,
                     a.outerWedges.data(), a.innerWedges.data(), &lastInfo);
        MarkWedgesMeetingStem(a);
        return;
    }
    FormOuterFamily(input, a);
    if (extent == ScanExtent::CriticalPairOnly) FormProvisionalInnerFamily(input, a);
    // Each wedge's own stem thrust, kept only for the scanned wedges that
    // meet the stem (0 for the others).
    for (int32_t j = 0; j < a.count; ++j) {
        const auto sj = static_cast<std::size_t>(j);
        if (a.innerProvisional[sj] != 0) continue;
        FormInnerWedge(input, a, j, a.innerWedges[sj], a.innerStemThrust[sj]);
    }
    MarkWedgesMeetingStem(a);
    for (int32_t j = 0; j < a.count; ++j) {
        const auto sj = static_cast<std::size_t>(j);
        if (!a.innerMeetsStem[sj]) a.innerStemThrust[sj] = 0.0f;
    }
}

bool ConfirmInnerWedge(const WallInput& input, WallAnalysis& a, int32_t j) {
    const auto sj = static_cast<std::size_t>(j);
    if (a.innerProvisional[sj] == 0) return true;
    WedgeRecord wedge{};
    float stemThrust = 0.0f;
    FormInnerWedge(input, a, j, wedge, stemThrust);
    a.innerProvisional[sj] = 0;
    // A wedge that misses the stem keeps a thrust of 0 (FormWedgeFamilies).
    if (!a.innerMeetsStem[sj]) stemThrust = 0.0f;
    const bool same =
        SameBits(wedge, a.innerWedges[sj]) && SameBits(stemThrust, a.innerStemThrust[sj]);
    a.innerWedges[sj] = wedge;
    a.innerStemThrust[sj] = stemThrust;
    if (!same) ++a.provisionalDisagreements;
    return same;
}

void ConfirmEveryInnerWedge(const WallInput& input, WallAnalysis& a) {
    for (int32_t j = 0; j < a.count; ++j) ConfirmInnerWedge(input, a, j);
}

}  // namespace morvel_wall
