// Each of the library's elementary functions against the platform's double
// function rounded to float, over the arguments a wall analysis passes and
// over all floats.
#ifndef MORVEL_BENCH_ELEMENTARY_FUNCTION_BENCHMARKS_HPP
#define MORVEL_BENCH_ELEMENTARY_FUNCTION_BENCHMARKS_HPP

namespace morvel_bench {

// Registers "<Function>/<inputs>/<implementation>" for Sin, Cos, Tan, Asin
// and Atan; implementation "library" or "platform"; inputs "wall" (the
// arguments a wall analysis passes, calls independent of each other: the
// throughput), "wall-chained" (the same, each call waiting for the one
// before: the latency) or "all-floats".
void RegisterElementaryFunctionBenchmarks();

}  // namespace morvel_bench

#endif  // MORVEL_BENCH_ELEMENTARY_FUNCTION_BENCHMARKS_HPP
