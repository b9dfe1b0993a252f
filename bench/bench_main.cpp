// morvel-bench: Google Benchmark's command line (--benchmark_filter,
// --benchmark_repetitions, --benchmark_format=json, ...); nothing of its own.
// bench/summarize_benchmarks.py turns a JSON run into the ratio table of
// docs/benchmarks.md.
#include "bench_walls.hpp"
#include "elementary_function_benchmarks.hpp"
#include "entry_point_benchmarks.hpp"
#include "loaded_entry_points.hpp"
#ifdef MORVEL_BENCH_WALL_ANALYSIS
#include "description/bundled_example.hpp"
#include "page_analysis_benchmarks.hpp"
#include "sweep_benchmarks.hpp"
#include "sizing_benchmarks.hpp"
#include "varied_wall_descriptions.hpp"
#include "wall_analysis_benchmarks.hpp"
#endif

#include "numeric/wide_elementary.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The processor's name as Linux reports it, or "unknown" elsewhere.
std::string ProcessorName() {
    // Where the file cannot be opened, the first getline fails and the loop is skipped, which
    // leads to "unknown".
    std::ifstream cpuinfo("/proc/cpuinfo");
    const std::string key = "model name";
    for (std::string line; std::getline(cpuinfo, line);) {
        if (line.compare(0, key.size(), key) != 0) continue;
        const std::size_t colon = line.find(':');
        // The value starts two characters after the colon, past the colon and one space. The size
        // test keeps substr from throwing on a line that ends at the colon; a line that ends right
        // after the space gives an empty name.
        if (colon != std::string::npos && colon + 2 <= line.size()) return line.substr(colon + 2);
    }
    return "unknown";
}

}  // namespace

int main(int argc, char** argv) {
    using namespace morvel_bench;
    // Initialize takes the flags it knows out of argc and argv, so it must run before the check
    // below, which treats whatever is left as an error.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Loading a build, reading the CSV and the comparisons can all throw; the handler turns that
    // into one message on stderr and exit code 1. The loaded builds and the workloads are locals
    // of this block, so they stay alive until the benchmarks have run at its end.
    try {
        const LoadedEntryPoints library(MORVEL_BENCH_LIBRARY);
        const LoadedEntryPoints platform(MORVEL_BENCH_PLATFORM_MATH_LIBRARY);
        const std::vector<Workload> workloads = {
            {"level", {LevelWall()}},
            {"varied", ReadVariedWalls(MORVEL_BENCH_VARIED_WALLS)},
        };

        // What the figures were measured on, and how wide the library's
        // several-argument functions evaluated there.
        const morvel::elementary::WidePath path = morvel::elementary::WidestPath();
        // Context has to be added before the benchmarks run, because the reporter writes it out
        // ahead of the first result.
        benchmark::AddCustomContext("morvel_processor", ProcessorName());
        benchmark::AddCustomContext(
            "morvel_vector_path", std::string(morvel::elementary::WidePathName(path)) + ", " +
                                      std::to_string(morvel::elementary::WidePathLanes(path)) +
                                      " doubles a vector");

        // Timings mean little from an unoptimised build.
        const std::string buildType = MORVEL_BENCH_BUILD_TYPE;
        benchmark::AddCustomContext("morvel_build_type", buildType.empty() ? "(none)" : buildType);
        // This only warns, and the run goes on. An empty build type is warned about too. The
        // message goes to stderr so that a JSON report on stdout stays parseable.
        if (buildType != "Release" && buildType != "RelWithDebInfo") {
            std::fprintf(stderr,
                         "morvel-bench: built as \"%s\"; configure with "
                         "-DCMAKE_BUILD_TYPE=Release for figures worth keeping\n",
                         buildType.c_str());
        }
        // Both builds must compute the same thing for the ratio to compare
        // like with like; walls whose bits differ are named.
        for (const Workload& workload : workloads) {
            // A fresh list for each workload, so a title is reported only under the workload it
            // belongs to. A difference is printed and lowers the count in the context, but it
            // neither stops the run nor changes the exit code.
            std::vector<std::string> differing;
            const int identical = CountIdenticalWalls(workload, library, platform, differing);
            benchmark::AddCustomContext(
                "morvel_identical_" + workload.name,
                std::to_string(identical) + " of " + std::to_string(workload.walls.size()) +
                    " walls give the same bits in both builds");
            for (const std::string& title : differing) {
                std::fprintf(stderr, "morvel-bench: %s: the two builds differ\n", title.c_str());
            }
        }

#ifdef MORVEL_BENCH_WALL_ANALYSIS
        // Both routes to the inner stem thrusts must give the same reports.
        const std::vector<DescriptionWorkload> descriptions = {
            {"example", {morvel_wall::BundledExampleText()}},
            {"varied", morvel_test::VariedWallDescriptions(MORVEL_BENCH_VARIED_WALLS)},
        };
        // The same check one level up, on whole reports made from description text instead of on
        // the bits of the two builds. These workloads exist only in builds with the wall analysis,
        // as do the registrations that use them further down.
        for (const DescriptionWorkload& workload : descriptions) {
            std::vector<std::string> differing;
            const int identical = CountIdenticalReports(workload, differing);
            benchmark::AddCustomContext(
                "morvel_identical_reports_" + workload.name,
                std::to_string(identical) + " of " + std::to_string(workload.texts.size()) +
                    " walls give the same reports by both routes");
            for (const std::string& title : differing) {
                std::fprintf(stderr, "morvel-bench: %s: the two routes differ\n", title.c_str());
            }
        }
#endif

        // Registering only queues the benchmarks; nothing is timed until RunSpecifiedBenchmarks,
        // which also applies the name filter from the command line. The comparisons above
        // therefore run in full even when the filter selects a single benchmark.
        RegisterElementaryFunctionBenchmarks();
        RegisterEntryPointBenchmarks(workloads, library, platform);
#ifdef MORVEL_BENCH_WALL_ANALYSIS
        RegisterWallAnalysisBenchmarks(descriptions);
        RegisterPageAnalysisBenchmarks();
        RegisterSweepBenchmarks(MORVEL_BENCH_VARIED_WALLS);
        RegisterSizingBenchmarks();
#endif
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "morvel-bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
