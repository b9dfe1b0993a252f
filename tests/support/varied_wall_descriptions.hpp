// The varied walls of bench/varied_walls.csv as wall description texts, the
// way a table reaches the analysis from the Python sweep: each row's columns
// replace the members of the bundled example, which supplies the rest (the
// bar table, the force unit).
#ifndef MORVEL_TESTS_VARIED_WALL_DESCRIPTIONS_HPP
#define MORVEL_TESTS_VARIED_WALL_DESCRIPTIONS_HPP

#include <string>
#include <vector>

namespace morvel_test {

// One description text per row of the CSV file at path, whose header names
// description members. "true" and "false" become JSON booleans, the Title
// column a JSON string, every other cell stays the number it is written as.
// Throws std::runtime_error when the file cannot be read or a row has the
// wrong number of cells.
std::vector<std::string> VariedWallDescriptions(const std::string& path);

}  // namespace morvel_test

#endif  // MORVEL_TESTS_VARIED_WALL_DESCRIPTIONS_HPP
