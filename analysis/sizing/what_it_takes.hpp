// What it takes for a wall to pass: the least toe with everything else as
// described, and apart from it the least heel, each sized on its default
// grid (0.05 m from 0.05 m to the wall's height). The page shows them beside
// the failing checks.
#ifndef MORVEL_WALL_WHAT_IT_TAKES_HPP
#define MORVEL_WALL_WHAT_IT_TAKES_HPP

#include <string>

namespace morvel_wall {

// {"ToeLength": <sizing>, "HeelLength": <sizing>}, each the JSON of
// SizingJson (sizing_report.hpp) for that length alone. Returns false with
// the reader's or the sizing's message for a wall that cannot be sized (no
// Stability object, a description the reader refuses).
bool WhatItTakesJson(const std::string& text, std::string& json, std::string& error);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_WHAT_IT_TAKES_HPP
