/*
 * Times the sweep over the table of varied walls, reading rows from cells or from text, with and
 * without the stability checks, and reports walls per second and allocations per wall. Benchmarks
 * of the same variant share one table, which they only read, and each writes to a result buffer of
 * its own.
 */
#include "sweep_benchmarks.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "allocation_counter.hpp"
#include "sweep/sweep_rows.hpp"
#include "varied_wall_descriptions.hpp"

namespace morvel_bench {
namespace {

void Register(const char* name, std::shared_ptr<const morvel_test::VariedWallTable> table,
              morvel_wall::RowReading reading) {
    benchmark::RegisterBenchmark(name, [table, reading](benchmark::State& state) {
        const morvel_wall::SweepPlan& plan = table->plan;
        // Allocated ahead of the loop, with kSweepValueCount values for each row, so the buffer
        // adds nothing to the time or to the allocation count.
        std::vector<float> values(plan.rows * morvel_wall::kSweepValueCount);
        uint64_t allocations = 0;
        for (auto _ : state) {
            morvel_wall::SweepMessages messages;
            // Read after messages is constructed, so the difference covers the SweepRows call
            // alone.
            const uint64_t before = AllocationCount();
            morvel_wall::SweepRows(plan, 0, plan.rows, values.data(), messages, reading);
            allocations += AllocationCount() - before;
            benchmark::DoNotOptimize(values.data());
        }
        const auto walls = static_cast<double>(plan.rows) * static_cast<double>(state.iterations());
        state.counters["walls/s"] = benchmark::Counter(walls, benchmark::Counter::kIsRate);
        // Already a ratio, so it is a plain counter: 50 iterations over 100 rows are 5000 walls,
        // and 10000 allocations then give 2.
        state.counters["allocations/wall"] = static_cast<double>(allocations) / walls;
    })->Unit(benchmark::kMillisecond);
}

}  // namespace

void RegisterSweepBenchmarks(const std::string& variedWallsCsv) {
    std::shared_ptr<const morvel_test::VariedWallTable> table =
        morvel_test::VariedWallColumns(variedWallsCsv);
    Register("SweepRows/varied/cells", table, morvel_wall::RowReading::FromCells);
    Register("SweepRows/varied/text", table, morvel_wall::RowReading::FromText);
    // The same walls without the bundled example's Stability object: the
    // chain alone, without the stability and member checks.
    std::shared_ptr<morvel_test::VariedWallTable> chainOnly =
        morvel_test::VariedWallColumns(variedWallsCsv);
    std::vector<morvel_wall::DescriptionMember>& base = chainOnly->plan.base;
    base.erase(std::remove_if(
                   base.begin(), base.end(),
                   [](const morvel_wall::DescriptionMember& m) { return m.name == "Stability"; }),
               base.end());
    Register("SweepRows/varied-chain/cells", chainOnly, morvel_wall::RowReading::FromCells);
    Register("SweepRows/varied-chain/text", chainOnly, morvel_wall::RowReading::FromText);
}

}  // namespace morvel_bench
