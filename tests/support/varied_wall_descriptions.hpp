// The varied walls of bench/varied_walls.csv as wall description texts, the
// way a table reaches the analysis from the Python sweep: each row's columns
// replace the members of the bundled example, which supplies the rest (the
// bar table, the force unit).
#ifndef MORVEL_TESTS_VARIED_WALL_DESCRIPTIONS_HPP
#define MORVEL_TESTS_VARIED_WALL_DESCRIPTIONS_HPP

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sweep/sweep_rows.hpp"

namespace morvel_test {

// One description text per row of the CSV file at path, whose header names
// description members. "true" and "false" become JSON booleans, the Title
// column a JSON string, every other cell stays the number it is written as.
// Throws std::runtime_error when the file cannot be read or a row has the
// wrong number of cells.
std::vector<std::string> VariedWallDescriptions(const std::string& path);

// The same rows as the Python sweep hands them to the analysis: columns
// typed as pandas reads the file (true and false as booleans, columns of
// whole numbers as integers, other numbers as doubles, Title as JSON text),
// the bundled example supplying the rest. The plan points into the arrays
// held beside it.
struct VariedWallTable {
    std::vector<std::vector<double>> reals;
    std::vector<std::vector<int64_t>> wholes;
    std::vector<std::vector<uint8_t>> booleans;
    morvel_wall::SweepPlan plan;
};
std::unique_ptr<VariedWallTable> VariedWallColumns(const std::string& path);

}  // namespace morvel_test

#endif  // MORVEL_TESTS_VARIED_WALL_DESCRIPTIONS_HPP
