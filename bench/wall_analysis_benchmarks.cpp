/*
 * Runs walls through two analysis routes, one calling AnalyseWall and one rebuilding the wedge
 * stage from its phases, and measures what each costs. Both routes share one signature, so the
 * same registration helpers can time either through a function pointer. Some benchmarks time the
 * analysis alone on inputs parsed at registration, others the whole path from description text to
 * reports. The paired ones interleave the routes wall by wall and accumulate thread processor time
 * for each. A separate check runs both routes over a workload and compares the report strings, so
 * a speed ratio can be backed by equal results.
 */
#include "wall_analysis_benchmarks.hpp"

#include "cases/design_cases.hpp"
#include "earth_pressure/wall_analysis.hpp"
#include "earth_pressure/wall_analysis_phases.hpp"
#include "reports/json_report.hpp"
#include "reports/svg_drawing.hpp"
#include "reports/text_report.hpp"
#include "sweep/wall_run.hpp"

#include "plain_wedge_families.hpp"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <utility>

namespace morvel_bench {
namespace {

using morvel_wall::WallAnalysis;
using morvel_wall::WallInput;

// The analysis as it stood before the one-wedge route: the same phases, with
// the wedge families and the inner stem thrusts formed the plain way in
// between.
bool AnalyseWallThePlainWay(const WallInput& input, WallAnalysis& a, std::string& error) {
    // Preparation has to come first, because the calls below take the shape and wedge count from
    // the analysis.
    if (!morvel_wall::PrepareWallAnalysis(input, a, error)) return false;
    const int32_t slopeFlag = morvel_wall::FlagWord(input.slope);
    morvel_test::PlainWedgeFamilies(input.wall, slopeFlag, a.shape, a.count, a.outerWedges,
                                    a.innerWedges);
    morvel_wall::MarkWedgesMeetingStem(a);
    // The callers reuse one WallAnalysis for many walls, so the array is sized to this wall's
    // count and zeroed. Otherwise an entry that is not written afterwards would still hold an
    // earlier wall's thrust.
    a.innerStemThrust.assign(static_cast<std::size_t>(a.count), 0.0f);
    morvel_test::PrefixStemThrusts(input.wall, slopeFlag, a.shape, a.innerMeetsStem,
                                   a.innerScanEnd, a.innerStemThrust);
    // The design cases run only when the critical pair succeeded; a failure in either makes the
    // route return false.
    return morvel_wall::AnalyseCriticalPair(input, a, error) &&
           morvel_wall::AnalyseDesignCases(input, a, error);
}

// The analysis as the doors call it, every row of the scan formed for the
// reports.
bool AnalyseWallAsShipped(const WallInput& input, WallAnalysis& a, std::string& error) {
    return morvel_wall::AnalyseWall(input, a, error);
}

using Analyse = bool (*)(const WallInput&, WallAnalysis&, std::string&);

struct Reports {
    std::string text, json, svg;
};

// One wall from its text to its three reports; false with the message when
// the wall is rejected.
bool AnalyseAndReport(Analyse analyse, const std::string& text, WallInput& input,
                      WallAnalysis& analysis, Reports& reports, std::string& error) {
    // Both early returns leave the reports untouched, so after a false result they may still hold
    // the previous wall's text.
    if (!morvel_wall::ReadWall(text, "", input, error)) return false;
    if (!analyse(input, analysis, error)) return false;
    reports.text = morvel_wall::TextReport(input, analysis, "bench");
    reports.json = morvel_wall::JsonReport(input, analysis);
    reports.svg = morvel_wall::SvgDrawing(input, analysis);
    return true;
}

// The door: text to reports, per wall.
void RegisterTextToReports(const std::string& name, const DescriptionWorkload& workload,
                           Analyse analyse) {
    // The lambda runs after this function has returned. It holds a reference to the caller's
    // workload, not a copy, which is why the workload must still exist at that time.
    benchmark::RegisterBenchmark(name.c_str(), [&workload, analyse](benchmark::State& state) {
        // Declared outside the timed loop, so constructing them is not measured and the strings
        // can keep their capacity from wall to wall.
        WallInput input;
        WallAnalysis analysis;
        Reports reports;
        std::string error;
        for (auto _ : state) {
            for (const std::string& text : workload.texts) {
                benchmark::DoNotOptimize(
                    AnalyseAndReport(analyse, text, input, analysis, reports, error));
                // Exposing the SVG buffer and then clobbering memory keeps the compiler from
                // dropping the report writes as unused.
                benchmark::DoNotOptimize(reports.svg.data());
                benchmark::ClobberMemory();
            }
        }
        // Every text counts as an item, rejected ones included: 3 texts over 10 iterations give 30
        // items.
        state.SetItemsProcessed(state.iterations() *
                                static_cast<int64_t>(workload.texts.size()));
    })->Unit(benchmark::kMillisecond);
}

// The chain driver alone, on descriptions read beforehand; rejected walls are
// left out.
void RegisterAnalysis(const std::string& name, const DescriptionWorkload& workload,
                      Analyse analyse) {
    // Parsing happens here, at registration, so it never enters the measured time. The lambda
    // below captures its own copy of the inputs and no longer needs the workload.
    std::vector<WallInput> inputs;
    for (const std::string& text : workload.texts) {
        WallInput input;
        std::string error;
        if (morvel_wall::ReadWall(text, "", input, error)) inputs.push_back(std::move(input));
    }
    benchmark::RegisterBenchmark(name.c_str(), [inputs, analyse](benchmark::State& state) {
        WallAnalysis analysis;
        std::string error;
        for (auto _ : state) {
            for (const WallInput& input : inputs) {
                benchmark::DoNotOptimize(analyse(input, analysis, error));
                benchmark::ClobberMemory();
            }
        }
        state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(inputs.size()));
    })->Unit(benchmark::kMillisecond);
}

// Processor time used by the calling thread, in seconds; time spent waiting while other work runs
// is not counted. Only differences between two readings are meaningful.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One wall (by its index) by the given route.
using WallStep = std::function<void(Analyse, std::size_t)>;

// Both routes alternately, wall by wall, which route goes first alternating
// too, each timed by the thread's processor clock. The load of a shared
// machine changes over seconds, far slower than one wall, so both routes see
// the same machine and their ratio holds even when the times per block of
// walls scatter. Counters: processor time per wall of each route, and the
// speed-up (plain / one-wedge).
void RegisterPaired(const std::string& name, std::size_t walls, WallStep step) {
    benchmark::RegisterBenchmark(name.c_str(), [walls, step](benchmark::State& state) {
        double oneWedge = 0.0, plain = 0.0;
        // Runs on across iterations instead of restarting. With 3 walls, wall 0 meets done = 0, 3,
        // 6 and so changes its starting route each time; with an even number of walls each wall
        // keeps the same order.
        std::size_t done = 0;
        for (auto _ : state) {
            for (std::size_t k = 0; k < walls; ++k, ++done) {
                const bool plainFirst = done % 2 == 1;
                for (int turn = 0; turn < 2; ++turn) {
                    // With plainFirst false, turn 0 gives false (shipped) and turn 1 gives true
                    // (plain); with plainFirst true the two swap. Each wall therefore runs exactly
                    // once by each route.
                    const bool isPlain = (turn == 0) == plainFirst;
                    const double start = ThreadSeconds();
                    step(isPlain ? &AnalyseWallThePlainWay : &AnalyseWallAsShipped, k);
                    (isPlain ? plain : oneWedge) += ThreadSeconds() - start;
                }
            }
        }
        // Turns summed seconds into microseconds per wall: 0.02 s over 400 walls is 0.02 * 2500 =
        // 50. The divisor falls back to 1 when no wall was run.
        const double perWall = 1e6 / static_cast<double>(done > 0 ? done : 1);
        state.counters["one_wedge_us"] = oneWedge * perWall;
        state.counters["plain_us"] = plain * perWall;
        state.counters["speedup"] = oneWedge > 0.0 ? plain / oneWedge : 0.0;
        // A wall counts once although both routes ran it, so the item rate covers the cost of the
        // two together.
        state.SetItemsProcessed(static_cast<int64_t>(done));
    })->Unit(benchmark::kMillisecond);
}

// Rejected walls are dropped before pairing, so the index k refers to the accepted inputs and not
// to positions in the workload.
void RegisterPairedAnalysis(const std::string& name, const DescriptionWorkload& workload) {
    auto inputs = std::make_shared<std::vector<WallInput>>();
    for (const std::string& text : workload.texts) {
        WallInput input;
        std::string error;
        if (morvel_wall::ReadWall(text, "", input, error)) inputs->push_back(std::move(input));
    }
    // Shared ownership keeps the data alive after this function returns, and copies of the step
    // all use the same object. Both routes write into this one analysis in turn.
    auto analysis = std::make_shared<WallAnalysis>();
    RegisterPaired(name, inputs->size(), [inputs, analysis](Analyse analyse, std::size_t k) {
        std::string error;
        benchmark::DoNotOptimize(analyse((*inputs)[k], *analysis, error));
        benchmark::ClobberMemory();
    });
}

// Here every text is parsed inside the timed step, and rejected walls stay in the count.
void RegisterPairedTextToReports(const std::string& name, const DescriptionWorkload& workload) {
    struct Scratch {
        WallInput input;
        WallAnalysis analysis;
        Reports reports;
        std::string error;
    };
    auto scratch = std::make_shared<Scratch>();
    // Points into the caller's workload; the texts are not copied.
    const std::vector<std::string>* texts = &workload.texts;
    RegisterPaired(name, texts->size(), [texts, scratch](Analyse analyse, std::size_t k) {
        Scratch& s = *scratch;
        benchmark::DoNotOptimize(
            AnalyseAndReport(analyse, (*texts)[k], s.input, s.analysis, s.reports, s.error));
        benchmark::DoNotOptimize(s.reports.svg.data());
        benchmark::ClobberMemory();
    });
}

}  // namespace

// The helpers keep references or pointers to these elements, so the vector must not be resized or
// destroyed before the benchmarks have run.
void RegisterWallAnalysisBenchmarks(const std::vector<DescriptionWorkload>& workloads) {
    for (const DescriptionWorkload& workload : workloads) {
        RegisterAnalysis("AnalyseWall/" + workload.name + "/one-wedge", workload,
                         &AnalyseWallAsShipped);
        RegisterAnalysis("AnalyseWall/" + workload.name + "/plain", workload,
                         &AnalyseWallThePlainWay);
        RegisterTextToReports("TextToReports/" + workload.name + "/one-wedge", workload,
                              &AnalyseWallAsShipped);
        RegisterTextToReports("TextToReports/" + workload.name + "/plain", workload,
                              &AnalyseWallThePlainWay);
        RegisterPairedAnalysis("AnalyseWall/" + workload.name + "/paired", workload);
        RegisterPairedTextToReports("TextToReports/" + workload.name + "/paired", workload);
    }
}

// The input and analysis are shared by the two routes, but each has its own Reports, so the first
// result survives for the comparison. Names are appended to differing without clearing it, which
// lets one list collect several workloads.
int CountIdenticalReports(const DescriptionWorkload& workload,
                          std::vector<std::string>& differing) {
    int identical = 0;
    for (std::size_t k = 0; k < workload.texts.size(); ++k) {
        WallInput input;
        WallAnalysis analysis;
        Reports oneWedge, plain;
        std::string oneWedgeError, plainError;
        const bool ok = AnalyseAndReport(&AnalyseWallAsShipped, workload.texts[k], input,
                                         analysis, oneWedge, oneWedgeError);
        const bool plainOk = AnalyseAndReport(&AnalyseWallThePlainWay, workload.texts[k], input,
                                               analysis, plain, plainError);
        // A wall rejected by both routes is listed as differing too, since equality counts only
        // when both succeeded.
        if (ok && plainOk && oneWedge.text == plain.text && oneWedge.json == plain.json &&
            oneWedge.svg == plain.svg) {
            ++identical;
        } else {
            // Walls are numbered from 1, so index 2 of "varied" reads "varied wall 3". Error text
            // follows only when a route failed.
            differing.push_back(workload.name + " wall " + std::to_string(k + 1) +
                                (ok && plainOk ? "" : ": " + oneWedgeError + plainError));
        }
    }
    return identical;
}

}  // namespace morvel_bench
