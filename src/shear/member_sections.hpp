// Section values of the stem, the toe slab and the heel slab (effective depth,
// tension-steel ratio, shear-span ratio) and the shear-stress correction
// factors they index. Lengths of the wall record are metres; the sections are
// worked in millimetres.
#ifndef MORVEL_SHEAR_MEMBER_SECTIONS_HPP
#define MORVEL_SHEAR_MEMBER_SECTIONS_HPP

#include "MorvelDLL.h"

#include <cstdint>

namespace morvel {

// Effective depth d (mm) at each member's check section: the stem at its base,
// each footing slab at half the footing thickness at the stem (T0 / 2) from
// the stem face, where the slab has tapered.
float StemDepth(const WallRecord& wall);
float ToeSlabDepth(const WallRecord& wall);
float HeelSlabDepth(const WallRecord& wall);

// Whole bars in a strip of the given width (mm) at the given pitch (mm).
std::int32_t WholeBarCount(float width, float pitch);

// Tension-steel ratio pt (%) of a strip width x depth holding the whole bars
// of the given pitch, each of barArea mm^2.
float SteelRatio(float width, float pitch, float barArea, float depth);

// Shear span of a footing slab, measured against its depth d0 at the stem
// face (the full footing thickness, without the taper).
struct SlabSpan {
    float depthAtStemFace;  // d0, mm
    float shearSpan;        // a, mm
    float ratio;            // a / d0
};
SlabSpan ToeSlabSpan(const WallRecord& wall, const ShearSpanRecord& spans);
SlabSpan HeelSlabSpan(const WallRecord& wall, const ShearSpanRecord& spans);

// Writes all twelve floats of factors[0..2] (stem, toe slab, heel slab) and
// nothing else. The members' bar numbers must index existing rows of barTable.
void ComputeShearCorrections(const WallRecord& wall, const BarRow* barTable,
                             const ShearSpanRecord& spans, std::int16_t sectionWidth,
                             MemberFactors* factors);

}  // namespace morvel

#endif  // MORVEL_SHEAR_MEMBER_SECTIONS_HPP
