// The wedge families and the inner stem thrusts the plain way: both families
// from one KusabiWeight call with the full count, and the thrust of inner
// wedge j as the StemThrust left by a call with count j + 1, whose inner
// family ends on wedge j. Each such call recomputes every wedge and every
// stem search before j, so the work grows with the square of the number of
// wedges that meet the stem. Kept as the reference that the analysis's
// one-wedge route is checked against (its test) and timed against (the
// benchmark).
#ifndef MORVEL_TESTS_PLAIN_WEDGE_FAMILIES_HPP
#define MORVEL_TESTS_PLAIN_WEDGE_FAMILIES_HPP

#include "MorvelDLL.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace morvel_test {

// outer and inner get count records each.
inline void PlainWedgeFamilies(const WallRecord& wall, int32_t slopeFlag, const BackShape& shape,
                               int16_t count, std::vector<WedgeRecord>& outer,
                               std::vector<WedgeRecord>& inner) {
    outer.assign(static_cast<std::size_t>(count), WedgeRecord{});
    inner.assign(static_cast<std::size_t>(count), WedgeRecord{});
    InnerWedgeInfo lastInfo{};
    KusabiWeight(&wall, slopeFlag, count, &shape, outer.data(), inner.data(), &lastInfo);
}

// thrusts[j] for every j < end with meetsStem[j]; the other entries are left
// as they are.
inline void PrefixStemThrusts(const WallRecord& wall, int32_t slopeFlag, const BackShape& shape,
                              const std::vector<bool>& meetsStem, int32_t end,
                              std::vector<float>& thrusts) {
    std::vector<WedgeRecord> scratchOuter, scratchInner;
    for (int32_t j = 0; j < end; ++j) {
        const auto sj = static_cast<std::size_t>(j);
        if (!meetsStem[sj]) continue;
        scratchOuter.assign(sj + 1, WedgeRecord{});
        scratchInner.assign(sj + 1, WedgeRecord{});
        InnerWedgeInfo own{};
        KusabiWeight(&wall, slopeFlag, j + 1, &shape, scratchOuter.data(), scratchInner.data(),
                     &own);
        thrusts[sj] = own.StemThrust;
    }
}

}  // namespace morvel_test

#endif  // MORVEL_TESTS_PLAIN_WEDGE_FAMILIES_HPP
