// The loads the backfill puts on the wall, drawn where the analysis puts
// them: the surcharge q as a row of arrows down onto the ground surface with
// its value, only in a case where it acts: from the stem's top back corner
// when it also acts on the inner wedges and the heel (SurchargeOn), else
// from the virtual back face on; and on the virtual back face the parts of
// the horizontal thrust PH as the stability checks take them, each a
// horizontal arrow at the height its moment is taken at (the soil's part at
// ThrustHeightRatio × h, the surcharge's at h/2, the seismic increment at
// SeismicThrustHeightRatio × h), its length in proportion to its force. The
// trial-wedge method gives forces, not a distribution of pressure over the
// face, so no pressure diagram is drawn there.
#ifndef MORVEL_WALL_BACKFILL_LOADS_VIEW_HPP
#define MORVEL_WALL_BACKFILL_LOADS_VIEW_HPP

#include "description/wall_input.hpp"
#include "earth_pressure/wall_analysis.hpp"
#include "reports/section_canvas.hpp"
#include "reports/svg_writer.hpp"
#include "section/section_outline.hpp"

namespace morvel_wall {

void DrawBackfillLoads(SvgWriter& svg, const SectionCanvas& canvas, const SectionOutline& section,
                       const WallInput& input, const WallAnalysis& analysis);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_BACKFILL_LOADS_VIEW_HPP
