// The part of a region of the section outline that lies on one side of a
// vertical line: the slab beyond a shear check section, the soil above it.
#ifndef MORVEL_WALL_REGION_CLIP_HPP
#define MORVEL_WALL_REGION_CLIP_HPP

#include "section/section_outline.hpp"

namespace morvel_wall {

enum class Side { Left, Right };  // x <= cut, x >= cut

// The region cut at x = cut, the given side kept, with its area, centroid and
// lever arm about toeX. Clipping a simple polygon by a half-plane keeps its
// area and centroid exact even when the polygon is not convex (the pieces
// join along the cut by edges of zero area).
SectionRegion ClipRegion(const SectionRegion& region, double cut, Side keep, double toeX);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_REGION_CLIP_HPP
