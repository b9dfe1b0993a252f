// The four entry points and the earth-pressure chain, in the shipped library
// and in the build whose numeric leaf calls the platform's maths library.
#ifndef MORVEL_BENCH_ENTRY_POINT_BENCHMARKS_HPP
#define MORVEL_BENCH_ENTRY_POINT_BENCHMARKS_HPP

#include "bench_walls.hpp"
#include "loaded_entry_points.hpp"

#include <string>
#include <vector>

namespace morvel_bench {

struct Workload {
    std::string name;  // "level", "varied"
    std::vector<BenchWall> walls;
};

// Registers "<What>/<workload>/library" and "<What>/<workload>/platform" for
// What = HaimenKeijo, KusabiWeight, Kaidoatu, taHose and Chain. The chain is
// the one a host runs for a wall: HaimenKeijo, KusabiWeight with a count
// that covers both trial families, then Kaidoatu for every inner wedge
// against all outer wedges, carrying the largest horizontal thrust. Each
// entry point alone is timed on the inputs its predecessors gave. The
// workloads and libraries must outlive the benchmarks.
void RegisterEntryPointBenchmarks(const std::vector<Workload>& workloads,
                                  const LoadedEntryPoints& library,
                                  const LoadedEntryPoints& platform);

// How many walls of a workload give the same bits in both builds: every
// record of the chain and taHose's factors. Walls that differ are named in
// differing.
int CountIdenticalWalls(const Workload& workload, const LoadedEntryPoints& library,
                        const LoadedEntryPoints& platform, std::vector<std::string>& differing);

}  // namespace morvel_bench

#endif  // MORVEL_BENCH_ENTRY_POINT_BENCHMARKS_HPP
