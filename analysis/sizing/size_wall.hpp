// Sizing one wall: the least section (by the objective) on the grid of the
// varied dimensions that passes every check in every design case, found by a
// search that leans on monotonicity to skip most of the grid and is then
// checked without it: every neighbour one step smaller (a pitch: one step
// larger) is analysed, a passing one is taken and the check repeated, and the
// result is written as a wall description, read back by the reader and
// analysed in full once more. docs/sizing.md gives the method and which
// monotonicity is assumed where.
#ifndef MORVEL_WALL_SIZE_WALL_HPP
#define MORVEL_WALL_SIZE_WALL_HPP

#include <string>
#include <vector>

#include "description/json_document.hpp"
#include "description/wall_input.hpp"
#include "earth_pressure/wall_analysis.hpp"
#include "sizing/check_verdicts.hpp"
#include "sizing/sizing_request.hpp"

namespace morvel_wall {

// A varied dimension of the sized wall and what holds it there.
struct SizedDimension {
    SizingDimension dimension = SizingDimension::ToeLength;
    double from = 0, to = 0, step = 0;  // the grid, as requested
    float value = 0;        // m (pitches mm)
    bool atBound = false;   // at its lower bound (a pitch: its upper bound)
    float neighbour = 0;    // the value one step smaller (a pitch: larger)
    // The checks that fail at the neighbour, as CheckLabel names them; or,
    // when the neighbour is no valid wall, why not (the reader's message).
    std::vector<std::string> governing;
    std::string neighbourInvalid;
};

struct SizingResult {
    SizingObjective objective = SizingObjective::ConcreteArea;
    bool passes = false;     // the sized wall passes every check
    double objectiveValue = 0;  // m² per metre, or m
    std::vector<SizedDimension> dimensions;  // in the request's order
    // The sized wall as a description (what every door reads), and that
    // description read back and analysed: its checks are the result's.
    std::string description;
    WallInput input;
    WallAnalysis analysis;
    std::vector<CheckVerdict> checks;
    // When no grid point passes: why the best found fails (the checks it
    // fails, or why it is no valid wall).
    std::vector<std::string> failing;
    int trials = 0;  // walls analysed
};

// Reads the description (source names it in messages, as morvel-wall does),
// takes the variables as ParseSizingVariable reads them, sizes and verifies.
// Returns false with a message for an input or a request that cannot be
// sized (a description the reader refuses, no Stability object, bad bounds);
// a wall that cannot pass within the bounds is a result (passes false).
bool SizeWall(const std::string& text, const std::string& source,
              const std::vector<std::string>& variables, SizingObjective objective,
              SizingResult& result, std::string& error);

// Reads the variables as SizeWall does, against the wall of `text`, without
// sizing: false with the message when the request itself cannot be sized
// (an unknown name, bounds out of order or out of range). A description the
// reader refuses is no fault of the request: true, with nothing checked.
bool CheckSizingVariables(const std::string& text, const std::vector<std::string>& variables,
                          std::string& error);

// The same on a description already read: document is its parse tree, input
// what the reader made of it, and request is settled (SettleSizingRequest).
bool SizeWallInput(const JsonValue& document, const WallInput& input,
                   const SizingRequest& request, SizingResult& result, std::string& error);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_SIZE_WALL_HPP
