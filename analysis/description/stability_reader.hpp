// Reading the optional "Stability" object of a wall description: every
// member by the field table (StabilityFields), each number read as the
// nearest double and checked against its range, the defaults filled in for
// members left out. Messages name a member as "Stability.BaseFriction".
#ifndef MORVEL_WALL_STABILITY_READER_HPP
#define MORVEL_WALL_STABILITY_READER_HPP

#include "description/input_fields.hpp"
#include "description/reading_context.hpp"

namespace morvel_wall {

// Reads the object field (kind Object) when it is present.
bool ReadStabilityObject(ReadingContext& context, const InputField& field);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_STABILITY_READER_HPP
