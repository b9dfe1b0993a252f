// The cells of one line of the plain CSV files the tests and the benchmark
// read (bench/varied_walls.csv): comma-separated, no quoting, a trailing
// carriage return dropped, a trailing comma giving an empty last cell.
#ifndef MORVEL_TEST_CSV_CELLS_HPP
#define MORVEL_TEST_CSV_CELLS_HPP

#include <sstream>
#include <string>
#include <vector>

namespace morvel_test {

inline std::vector<std::string> SplitCsvCells(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> cells;
    std::stringstream stream(line);
    std::string cell;
    while (std::getline(stream, cell, ',')) cells.push_back(cell);
    if (!line.empty() && line.back() == ',') cells.emplace_back();
    return cells;
}

}  // namespace morvel_test

#endif  // MORVEL_TEST_CSV_CELLS_HPP
