#include "sweep_benchmarks.hpp"

#include "allocation_counter.hpp"
#include "varied_wall_descriptions.hpp"

#include "sweep/sweep_rows.hpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace morvel_bench {
namespace {

void Register(const char* name, std::shared_ptr<const morvel_test::VariedWallTable> table,
              morvel_wall::RowReading reading) {
    benchmark::RegisterBenchmark(name, [table, reading](benchmark::State& state) {
        const morvel_wall::SweepPlan& plan = table->plan;
        std::vector<float> values(plan.rows * morvel_wall::kSweepValueCount);
        uint64_t allocations = 0;
        for (auto _ : state) {
            morvel_wall::SweepMessages messages;
            const uint64_t before = AllocationCount();
            morvel_wall::SweepRows(plan, 0, plan.rows, values.data(), messages, reading);
            allocations += AllocationCount() - before;
            benchmark::DoNotOptimize(values.data());
        }
        const auto walls = static_cast<double>(plan.rows) * static_cast<double>(state.iterations());
        state.counters["walls/s"] = benchmark::Counter(walls, benchmark::Counter::kIsRate);
        state.counters["allocations/wall"] = static_cast<double>(allocations) / walls;
    })->Unit(benchmark::kMillisecond);
}

}  // namespace

void RegisterSweepBenchmarks(const std::string& variedWallsCsv) {
    std::shared_ptr<const morvel_test::VariedWallTable> table =
        morvel_test::VariedWallColumns(variedWallsCsv);
    Register("SweepRows/varied/cells", table, morvel_wall::RowReading::FromCells);
    Register("SweepRows/varied/text", table, morvel_wall::RowReading::FromText);
}

}  // namespace morvel_bench
