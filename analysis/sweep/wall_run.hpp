// One wall from description text to results, exactly as morvel-wall takes it:
// the command line's reader and checks, then its drive of the chain.
#ifndef MORVEL_WALL_WALL_RUN_HPP
#define MORVEL_WALL_WALL_RUN_HPP

#include "earth_pressure/wall_analysis.hpp"
#include "description/wall_input.hpp"

#include <string>

namespace morvel_wall {

struct WallRun {
    morvel_wall::WallInput input;
    morvel_wall::WallAnalysis analysis;
    // The bytes read (RunWall): the calculation sheet prints their digest;
    // empty after RunWallDocument.
    std::string description;
};

// Both return false with the message morvel-wall prints after its own name:
// for a source (a file name) "source: reason", for an empty source the reason
// alone. They touch nothing shared, so calls on separate objects may run in
// parallel.

// Reads and checks the description only.
bool ReadWall(const std::string& text, const std::string& source, morvel_wall::WallInput& input,
              std::string& error);

// Reads, checks and analyses. A caller that reads no row of the scan but the
// critical pair's (a sweep) passes ScanExtent::CriticalPairOnly: the same
// figures, messages and verdicts, without innerScan and criticalPressures.
bool RunWall(const std::string& text, const std::string& source, WallRun& run, std::string& error,
             ScanExtent extent = ScanExtent::EveryRow);

// The same for a parsed document, without a source.
bool RunWallDocument(const JsonValue& document, WallRun& run, std::string& error,
                     ScanExtent extent = ScanExtent::EveryRow);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_WALL_RUN_HPP
