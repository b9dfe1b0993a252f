// Reading "BarTable", the area of one bar per row: a non-empty array whose
// rows a 16-bit bar number can name, each area within its range.
#ifndef MORVEL_WALL_BAR_TABLE_READER_HPP
#define MORVEL_WALL_BAR_TABLE_READER_HPP

#include "description/reading_context.hpp"

namespace morvel_wall {

bool ReadBarTable(ReadingContext& context);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_BAR_TABLE_READER_HPP
