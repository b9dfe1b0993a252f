// The section values behind the shear correction factors, reckoned by the
// host for its report and its input checks: effective depth d, bar count n,
// steel area As, steel ratio pt and, for the footing slabs, the depth at the
// stem face d0, the shear span a and a/d0. The library forms the same values
// inside taHose but hands back only the factors, so the host forms them again
// from the same inputs, in single precision and the same grouping, so that the
// figures printed are the ones the factors were looked up with.
#ifndef MORVEL_WALL_SECTION_VALUES_HPP
#define MORVEL_WALL_SECTION_VALUES_HPP

#include "description/wall_input.hpp"

#include <cstdint>

namespace morvel_wall {

enum class Member { Stem = 0, ToeSlab = 1, HeelSlab = 2 };
constexpr int kMemberCount = 3;

struct SectionValues {
    float thickness = 0;   // m, at the check section
    float depth = 0;       // d, mm
    bool barsCounted = false;  // false when b / pitch is not a countable number
    int32_t bars = 0;      // n = b / pitch, truncated
    float steelArea = 0;   // As, mm^2
    float steelRatio = 0;  // pt, percent
    bool slab = false;     // the shear-span values below apply
    // The check section lies on the slab (T0/2 from the stem face is less
    // than the slab's length); always true for the stem. Beyond the slab's
    // end the values above describe no section of this wall.
    bool withinSlab = true;
    float stemFaceDepth = 0;  // d0, mm
    float shearSpan = 0;      // a, mm
    float spanRatio = 0;      // a / d0
};

const char* MemberName(Member member);  // "stem", "toe slab", "heel slab"

// Bar numbers must already name rows of the bar table.
SectionValues ComputeSectionValues(const WallInput& input, Member member);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_SECTION_VALUES_HPP
