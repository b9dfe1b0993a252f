/*
 * Times the search for a wall's dimensions on two example files, each with two sets of variables,
 * which makes four benchmarks. The example text is read at registration and captured by each
 * benchmark, so the loop measures the sizing call without file access.
 */
#include "sizing_benchmarks.hpp"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "sizing/size_wall.hpp"

namespace morvel_bench {
namespace {

std::string ReadExampleFile(const std::string& name) {
    std::ifstream file(std::string(MORVEL_BENCH_EXAMPLES_DIR) + "/" + name, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read the example " + name);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

void RegisterSizingBenchmarks() {
    // A bare name leaves the range to SizeWall's default grid, while a suffix such as =0.4:0.8
    // gives the limits in the request itself.
    const std::vector<std::pair<const char*, std::vector<std::string>>> requests = {
        {"toe-heel", {"ToeLength", "HeelLength"}},
        {"toe-heel-stem-footing",
         {"ToeLength", "HeelLength", "StemBaseThickness=0.4:0.8", "FootingThickness=0.4:0.8"}},
    };
    for (const char* name : {"cantilever-wall.json", "cantilever-wall-seismic.json"}) {
        const std::string text = ReadExampleFile(name);
        for (const auto& request : requests) {
            // The benchmark runs after requests has gone out of scope, so the lambda captures a
            // copy of the list.
            const std::vector<std::string> variables = request.second;
            benchmark::RegisterBenchmark(
                (std::string("SizeWall/") + name + "/" + request.first).c_str(),
                [text, variables](benchmark::State& state) {
                    std::string error;
                    int walls = 0;
                    for (auto _ : state) {
                        morvel_wall::SizingResult result;
                        if (!morvel_wall::SizeWall(text, "", variables,
                                                   morvel_wall::SizingObjective::ConcreteArea,
                                                   result, error)) {
                            state.SkipWithError(error.c_str());
                            break;
                        }
                        // Overwritten and not summed, so the counter shows the trials of one
                        // sizing however many iterations run. It stays 0 if the first sizing
                        // fails.
                        walls = result.trials;
                        benchmark::DoNotOptimize(result.description.data());
                        benchmark::ClobberMemory();
                    }
                    state.counters["walls"] = walls;
                })
                ->Unit(benchmark::kMillisecond);
        }
    }
}

}  // namespace morvel_bench
