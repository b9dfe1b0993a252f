// One wall from description text to results, exactly as morvel-wall takes it:
// the command line's reader and checks, then its drive of the chain.
#ifndef MORVEL_PYTHON_WALL_RUN_HPP
#define MORVEL_PYTHON_WALL_RUN_HPP

#include "wall_analysis.hpp"
#include "wall_input.hpp"

#include <string>

namespace morvel_python {

struct WallRun {
    morvel_wall::WallInput input;
    morvel_wall::WallAnalysis analysis;
};

// Returns false with the message morvel-wall prints after its own name: for a
// source (a file name) "source: reason", for an empty source the reason alone.
// Touches nothing shared, so runs on separate WallRun objects may go in
// parallel.
bool RunWall(const std::string& text, const std::string& source, WallRun& run, std::string& error);

}  // namespace morvel_python

#endif  // MORVEL_PYTHON_WALL_RUN_HPP
