// The heights of the section. The footing is ToeEndThickness + ToeHaunch
// thick at the stem, the stem stands on it and its top is the wall top, where
// the backfill surface starts: WallHeight = (ToeEndThickness + ToeHaunch) +
// StemHeight. The library takes each field as given (StemHeight sets where
// the stem's top back corner lies, WallHeight where the backfill starts), so
// heights that disagree describe a stem that ends above or below the
// backfill. The reader holds the given heights to the sum, or derives a
// StemHeight that is left out.
#ifndef MORVEL_WALL_WALL_HEIGHTS_HPP
#define MORVEL_WALL_WALL_HEIGHTS_HPP

#include "description/reading_context.hpp"

namespace morvel_wall {

// The largest |((ToeEndThickness + ToeHaunch) + StemHeight) − WallHeight|
// accepted, in metres: 2^-21 × WallHeight, at least 2^-147.
float HeightTolerance(float wallHeight);

// After the fields are read on their own: derives a left-out StemHeight as
// WallHeight − (ToeEndThickness + ToeHaunch), refusing one that is not
// within its range, or checks given heights against the tolerance.
bool SettleWallHeights(ReadingContext& context);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_WALL_HEIGHTS_HPP
