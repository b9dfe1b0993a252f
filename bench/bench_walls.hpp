// The walls the entry-point benchmarks run: one level wall, and the varied
// set of varied_walls.csv (written by make_varied_walls.py).
#ifndef MORVEL_BENCH_BENCH_WALLS_HPP
#define MORVEL_BENCH_BENCH_WALLS_HPP

#include "MorvelDLL.h"

#include <string>
#include <vector>

namespace morvel_bench {

// Everything the four entry points need for one wall.
struct BenchWall {
    std::string title;
    WallRecord wall{};
    int32_t slopeFlag = 0;         // -1 with a backfill slope
    std::vector<BarRow> barTable;  // the rows StemBarNo, ToeBarNo, HeelBarNo exist
    ShearSpanRecord shearSpans{};
    int32_t sectionWidth = 0;
};

// H 6 m (footing 0.6 m, stem 5.4 m), heel 2.5 m, back batter 0.02, level
// backfill without surcharge, phi 30 degrees, c 0, gamma 19 kN/m3, ordinary
// case; the reinforcement of morvel-wall's bundled example.
BenchWall LevelWall();

// Reads a CSV file whose header names morvel-wall's JSON wall fields (every
// field but BarTable and Count); each wall gets morvel-wall's bundled example
// bar table. Throws std::runtime_error naming the line and column of the
// first value it cannot use, and rejects bar numbers outside the bar table,
// which taHose would read past.
std::vector<BenchWall> ReadVariedWalls(const std::string& path);

}  // namespace morvel_bench

#endif  // MORVEL_BENCH_BENCH_WALLS_HPP
