// Reading "BarTable", the area of one bar per row: a non-empty array whose
// rows a 16-bit bar number can name, each area within its range.
#ifndef MORVEL_WALL_BAR_TABLE_READER_HPP
#define MORVEL_WALL_BAR_TABLE_READER_HPP

#include "description/reading_context.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

namespace morvel_wall {

// Rows a 16-bit bar number can name: 0 to INT16_MAX.
constexpr std::size_t kMaxBarTableRows = static_cast<std::size_t>(INT16_MAX) + 1;

// The message for a table of more than kMaxBarTableRows rows. Hosts that
// hold a table in memory (a Python list) refuse a long one with it before
// converting any row.
std::string BarTableRowsMessage(std::size_t rows);

bool ReadBarTable(ReadingContext& context);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_BAR_TABLE_READER_HPP
