/*
 * Times a complete analysis of each of two example walls, from its JSON text to a JSON report and
 * an SVG drawing. The example files are read at registration, so file access stays out of the
 * timing and a missing file throws before any benchmark runs.
 */
#include "page_analysis_benchmarks.hpp"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "reports/json_report.hpp"
#include "reports/svg_drawing.hpp"
#include "sweep/wall_run.hpp"

namespace morvel_bench {
namespace {

std::string ReadExample(const std::string& name) {
    std::ifstream file(std::string(MORVEL_BENCH_EXAMPLES_DIR) + "/" + name, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read the example " + name);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

void RegisterPageAnalysisBenchmarks() {
    for (const char* name : {"cantilever-wall.json", "cantilever-wall-seismic.json"}) {
        const std::string text = ReadExample(name);
        benchmark::RegisterBenchmark(
            (std::string("PageAnalysis/") + name).c_str(), [text](benchmark::State& state) {
                // The strings outlive the iterations, while run is built anew in each one, so its
                // construction and destruction are part of the time.
                std::string error, json, svg;
                for (auto _ : state) {
                    morvel_wall::WallRun run;
                    if (!morvel_wall::RunWall(text, "", run, error)) {
                        // SkipWithError only marks the benchmark as failed; the loop has to be
                        // left explicitly.
                        state.SkipWithError(error.c_str());
                        break;
                    }
                    json = morvel_wall::JsonReport(run.input, run.analysis);
                    svg = morvel_wall::SvgDrawing(run.input, run.analysis);
                    benchmark::DoNotOptimize(json.data());
                    benchmark::DoNotOptimize(svg.data());
                    benchmark::ClobberMemory();
                }
            })->Unit(benchmark::kMicrosecond);
    }
}

}  // namespace morvel_bench
