// A trial wedge whose slip plane reaches the crack depth under level ground.
#ifndef MORVEL_EARTH_LEVEL_GROUND_WEDGE_HPP
#define MORVEL_EARTH_LEVEL_GROUND_WEDGE_HPP

#include "MorvelDLL.h"
#include "numeric/numeric_rules.hpp"

namespace morvel {

// The same figure serves behind the virtual back face (outer family) and in
// front of it (inner family): the virtual back face from the heel bottom up to
// the ground at height h, level ground over Run, the crack of depth hc and the
// slip plane at omega. Area Run (h + hc) / 2 = (h^2 - hc^2) / (2 tan omega);
// the surcharge acts on the whole of Run. Angle is left to the caller, which
// passes tan omega and sin omega.
inline void FillLevelGroundWedge(float tanOmega, float sinOmega, float groundHeight,
                                 float crackDepth, float unitWeight, float surcharge,
                                 WedgeRecord& wedge) {
    const float h = groundHeight;
    const float hc = crackDepth;
    wedge.Run = (h - hc) / tanOmega;
    wedge.SlipLength = (h - hc) / sinOmega;
    wedge.Weight =
        (((unitWeight / 2.0f) * ((h * h) - (hc * hc))) / tanOmega) + (wedge.Run * surcharge);
}

}  // namespace morvel

#endif  // MORVEL_EARTH_LEVEL_GROUND_WEDGE_HPP
