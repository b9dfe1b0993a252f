// The sized wall as a wall description: the description as given, with the
// members that the sizing changed replaced. Each replaced number is the
// shortest decimal that reads back, rounded once to single precision, as the
// float that was analysed.
#ifndef MORVEL_WALL_SIZED_DESCRIPTION_HPP
#define MORVEL_WALL_SIZED_DESCRIPTION_HPP

#include <string>

#include "description/json_document.hpp"
#include "description/wall_input.hpp"

namespace morvel_wall {

// document is the description as parsed, input the sized wall. Every member
// of the WallRecord the document holds is written from input when its float
// differs from the one the document's text gives; the others stay as
// written, in their order. One member per line, the way the bundled examples
// are laid out.
std::string SizedDescriptionText(const JsonValue& document, const WallInput& described,
                                 const WallInput& sized);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_SIZED_DESCRIPTION_HPP
