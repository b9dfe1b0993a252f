#include "shear/member_sections.hpp"

#include "numeric/default_nan.hpp"
#include "numeric/numeric_rules.hpp"
#include "shear/correction_tables.hpp"

namespace morvel {

namespace {

// Every grouping below is the one that fixes the last bit; for instance the
// heel's t * 1000 comes out at 664.999939, not 665, and its d at 564.999939.

// Thickness in metres to effective depth in mm: (t * 1000) - cover.
float EffectiveDepth(float thickness, float cover) { return (thickness * 1000.0f) - cover; }

// T0: the footing is this thick at the stem, on both sides of it.
float FootingAtStem(const WallRecord& wall) { return wall.ToeEndThickness + wall.ToeHaunch; }

// The slab thickness at the check section, T0 / 2 from the stem face, for a
// slab thinning by `taper` per unit length.
float CheckSectionThickness(float t0, float taper) { return t0 - ((t0 / 2.0f) * taper); }

void WriteFactors(MemberFactors& out, float depth, float steelRatio, float shearSpanFactor) {
    out.Ce = LookupCe(depth);
    out.Cpt = LookupCpt(steelRatio);
    out.FixedFactor = 1.0f;
    out.Cdc = shearSpanFactor;
}

}  // namespace

float StemDepth(const WallRecord& wall) {
    return EffectiveDepth(wall.StemBaseThickness, wall.StemCover);
}

float ToeSlabDepth(const WallRecord& wall) {
    // A zero ToeLength makes the taper infinite or NaN; d follows, and the
    // lookups hold such arguments at their end values.
    const float taper = wall.ToeHaunch / wall.ToeLength;
    return EffectiveDepth(CheckSectionThickness(FootingAtStem(wall), taper), wall.ToeCover);
}

float HeelSlabDepth(const WallRecord& wall) {
    const float t0 = FootingAtStem(wall);
    const float taper = (t0 - wall.HeelEndThickness) / wall.HeelLength;
    return EffectiveDepth(CheckSectionThickness(t0, taper), wall.HeelCover);
}

std::int32_t WholeBarCount(float width, float pitch) {
    // Only whole bars count: the quotient is truncated toward zero (1000 / 300
    // gives 3). A quotient with no 32-bit value (pitch 0 gives an infinity, or
    // NaN with width 0; a tiny pitch overflows the range; a NaN pitch) is no
    // bar count at all. It becomes INT32_MIN bars, the value the x86 truncating
    // conversion gives, never undefined behaviour. The arithmetic then runs on
    // with a hugely negative steel area: for a non-zero width and a positive
    // depth pt is a large negative number, and Cpt falls to its lowest, most
    // conservative value 0.7. With width 0, pitch 0 or NaN gives pt = -inf and
    // again 0.7; a tiny pitch gives 0 bars and the NaN ratio of every zero
    // width, Cpt 1.5.
    return TruncateToInt32(width / pitch);
}

float SteelRatio(float width, float pitch, float barArea, float depth) {
    const float steelArea = static_cast<float>(WholeBarCount(width, pitch)) * barArea;
    // b * d first, then the division, then the scaling to percent. A width of
    // 0 gives 0 / 0 = NaN, which Cpt reads as its top value 1.5.
    return (steelArea / (width * depth)) * 100.0f;
}

SlabSpan ToeSlabSpan(const WallRecord& wall, const ShearSpanRecord& spans) {
    SlabSpan s;
    s.depthAtStemFace = EffectiveDepth(FootingAtStem(wall), wall.ToeCover);
    s.shearSpan = spans.ToeShearSpan * 1000.0f;
    s.ratio = s.shearSpan / s.depthAtStemFace;
    return s;
}

SlabSpan HeelSlabSpan(const WallRecord& wall, const ShearSpanRecord& spans) {
    SlabSpan s;
    s.depthAtStemFace = EffectiveDepth(FootingAtStem(wall), wall.HeelCover);
    const float baseSpan = spans.HeelShearSpan * 1000.0f;
    const float halfStem = (wall.StemBaseThickness * 1000.0f) / 2.0f;
    // The span is lengthened by the smaller of d0 and half the stem base; a
    // tie, and a NaN on either side, goes to d0.
    s.shearSpan = s.depthAtStemFace > halfStem ? baseSpan + halfStem
                                               : baseSpan + s.depthAtStemFace;
    s.ratio = s.shearSpan / s.depthAtStemFace;
    return s;
}

void ComputeShearCorrections(const WallRecord& wall, const BarRow* barTable,
                             const ShearSpanRecord& spans, std::int16_t sectionWidth,
                             MemberFactors* factors) {
    const float width = static_cast<float>(sectionWidth);

    // Stem: no shear-span correction.
    const float stemDepth = StemDepth(wall);
    WriteFactors(factors[0], stemDepth,
                 SteelRatio(width, wall.StemBarPitch, barTable[wall.StemBarNo].BarArea, stemDepth),
                 1.0f);

    // Footing slabs: Ce and pt use the depth at the check section, a/d the
    // depth at the stem face.
    const float toeDepth = ToeSlabDepth(wall);
    WriteFactors(factors[1], toeDepth,
                 SteelRatio(width, wall.ToeBarPitch, barTable[wall.ToeBarNo].BarArea, toeDepth),
                 LookupCdc(ToeSlabSpan(wall, spans).ratio));

    const float heelDepth = HeelSlabDepth(wall);
    WriteFactors(factors[2], heelDepth,
                 SteelRatio(width, wall.HeelBarPitch, barTable[wall.HeelBarNo].BarArea, heelDepth),
                 LookupCdc(HeelSlabSpan(wall, spans).ratio));
    WriteDefaultNaNsWithSignBit(factors, 3);
}

}  // namespace morvel
