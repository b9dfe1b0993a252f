/*
 * Derives one member's section figures from the wall record. A first switch picks the member's
 * thickness, bar number, pitch and cover; the shared code below turns these into depth and steel,
 * and the slabs then get their shear span. Thicknesses and lengths are in metres, covers in
 * millimetres, so metres are multiplied by 1000 wherever the two meet.
 */
#include "section/section_values.hpp"

#include <cmath>

namespace morvel_wall {

const char* MemberName(Member member) {
    switch (member) {
        case Member::Stem: return "stem";
        case Member::ToeSlab: return "toe slab";
        case Member::HeelSlab: return "heel slab";
    }
    return "member";
}

SectionValues ComputeSectionValues(const WallInput& input, Member member) {
    const WallRecord& w = input.wall;
    SectionValues s;
    const float stemThickness = w.ToeEndThickness + w.ToeHaunch;  // T0, on both sides of the stem
    int16_t barNo = 0;
    float pitch = 0;
    float cover = 0;
    switch (member) {
        case Member::Stem:
            s.thickness = w.StemBaseThickness;
            barNo = w.StemBarNo;
            pitch = w.StemBarPitch;
            cover = w.StemCover;
            break;
        case Member::ToeSlab: {
            const float taper = w.ToeHaunch / w.ToeLength;
            // The slab thins linearly from T0 at the stem, and the check section lies T0/2 out.
            // With T0 = 0.5, a haunch of 0.2 and a toe of 1.0, this gives 0.5 - 0.25 x 0.2 = 0.45
            // m.
            s.thickness = stemThickness - (stemThickness / 2.0f) * taper;
            barNo = w.ToeBarNo;
            pitch = w.ToeBarPitch;
            cover = w.ToeCover;
            break;
        }
        case Member::HeelSlab: {
            const float taper = (stemThickness - w.HeelEndThickness) / w.HeelLength;
            s.thickness = stemThickness - (stemThickness / 2.0f) * taper;
            barNo = w.HeelBarNo;
            pitch = w.HeelBarPitch;
            cover = w.HeelCover;
            break;
        }
    }
    s.depth = s.thickness * 1000.0f - cover;

    // n = b / pitch truncated toward zero. The conversion is guarded: a
    // quotient that is NaN or outside the int32 range has no bar count.
    const float b = static_cast<float>(input.sectionWidth);
    // A width of 1000 at pitch 150 gives 6.67, counted as 6 bars. A zero pitch gives infinity or
    // NaN, which fails the range test below.
    const float quotient = b / pitch;
    if (quotient > -2147483648.0f && quotient < 2147483648.0f) {
        s.barsCounted = true;
        s.bars = static_cast<int32_t>(quotient);
        s.steelArea = static_cast<float>(s.bars) * input.barTable[static_cast<std::size_t>(barNo)].BarArea;
        s.steelRatio = s.steelArea / (b * s.depth) * 100.0f;
    } else {
        // NaN rather than 0, so that an uncountable pitch cannot pass for a section without steel.
        s.steelArea = NAN;
        s.steelRatio = NAN;
    }

    if (member != Member::Stem) {
        s.slab = true;
        const float length = member == Member::ToeSlab ? w.ToeLength : w.HeelLength;
        // Strict: a check section exactly at the slab's end counts as beyond it.
        s.withinSlab = stemThickness / 2.0f < length;
        s.stemFaceDepth = stemThickness * 1000.0f - cover;
        if (member == Member::ToeSlab) {
            s.shearSpan = input.shearSpans.ToeShearSpan * 1000.0f;
        } else {
            // The heel's span is lengthened by the smaller of d0 and half the
            // stem base thickness.
            const float base = input.shearSpans.HeelShearSpan * 1000.0f;
            const float halfStem = w.StemBaseThickness * 1000.0f / 2.0f;
            // With d0 = 430 and a stem base of 0.4 m, the half stem of 200 is the smaller and is
            // added.
            s.shearSpan = s.stemFaceDepth > halfStem ? base + halfStem : base + s.stemFaceDepth;
        }
        s.spanRatio = s.shearSpan / s.stemFaceDepth;
    }
    return s;
}

}  // namespace morvel_wall
