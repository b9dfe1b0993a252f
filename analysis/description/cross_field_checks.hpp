// The rules that join fields of a wall description, checked once every field
// has been read on its own: heights that agree (wall_heights.hpp), trial slip
// planes below the vertical, a stem with thickness at its top, a slope that
// is not vertical, and sections with a positive effective depth.
#ifndef MORVEL_WALL_CROSS_FIELD_CHECKS_HPP
#define MORVEL_WALL_CROSS_FIELD_CHECKS_HPP

#include "description/reading_context.hpp"

namespace morvel_wall {

// Fails with the first rule broken, in the order above.
bool CheckAcrossFields(ReadingContext& context);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_CROSS_FIELD_CHECKS_HPP
