// The native sweep over the varied walls, typed as the Python sweep hands
// them over (bench/varied_walls.csv over the bundled example): rows read from
// their cells against rows read from their description text, with the
// allocations per wall of each.
#ifndef MORVEL_BENCH_SWEEP_BENCHMARKS_HPP
#define MORVEL_BENCH_SWEEP_BENCHMARKS_HPP

#include <string>

namespace morvel_bench {

// Registers "SweepRows/varied/cells" and "SweepRows/varied/text", and the
// same as "SweepRows/varied-chain/..." without the Stability object (the
// chain alone): all rows per iteration on one thread, counters walls/s and
// allocations per wall.
// Throws std::runtime_error when the file cannot be read.
void RegisterSweepBenchmarks(const std::string& variedWallsCsv);

}  // namespace morvel_bench

#endif  // MORVEL_BENCH_SWEEP_BENCHMARKS_HPP
