// The analysis of one wall as a door runs it: the description text read and
// checked, AnalyseWall, and the text, JSON and SVG reports made in memory.
// Timed with the analysis's own route to the wedge families and the inner
// stem thrusts (one short KusabiWeight call per inner wedge, each stem search
// run once) and with the plain route it replaced (one call for both families,
// then for each wedge that meets the stem a call over every wedge up to it),
// both in this one program, so that their ratio comes from one run on one
// machine state.
#ifndef MORVEL_BENCH_WALL_ANALYSIS_BENCHMARKS_HPP
#define MORVEL_BENCH_WALL_ANALYSIS_BENCHMARKS_HPP

#include <string>
#include <vector>

namespace morvel_bench {

struct DescriptionWorkload {
    std::string name;                 // "example", "varied"
    std::vector<std::string> texts;   // wall description texts
};

// Registers, each with "/one-wedge" (the analysis as shipped) and "/plain"
// (the plain route in its place):
//   "AnalyseWall/<workload>": the chain driver alone, on descriptions read
//     beforehand;
//   "TextToReports/<workload>": the whole door, description text to the
//     three reports in memory;
// and "AnalyseWall/<workload>/paired", "TextToReports/<workload>/paired":
// both routes alternately wall by wall, with the processor time per wall of
// each and their ratio as counters, the ratio to quote on a busy machine.
// The workloads must outlive the benchmarks.
void RegisterWallAnalysisBenchmarks(const std::vector<DescriptionWorkload>& workloads);

// How many walls of a workload give the same report bytes (text, JSON, SVG)
// by both routes; walls that differ, or that either route rejects, are named
// in differing.
int CountIdenticalReports(const DescriptionWorkload& workload, std::vector<std::string>& differing);

}  // namespace morvel_bench

#endif  // MORVEL_BENCH_WALL_ANALYSIS_BENCHMARKS_HPP
