// Each of the library's elementary functions against the platform's double
// function rounded to float, over the arguments a wall analysis passes and
// over all floats.
#ifndef MORVEL_BENCH_ELEMENTARY_FUNCTION_BENCHMARKS_HPP
#define MORVEL_BENCH_ELEMENTARY_FUNCTION_BENCHMARKS_HPP

namespace morvel_bench {

// Registers "<Function>/<inputs>/<implementation>" for Sin, Cos, Tan, Asin
// and Atan; inputs "wall" or "all-floats", implementation "library" or
// "platform".
void RegisterElementaryFunctionBenchmarks();

}  // namespace morvel_bench

#endif  // MORVEL_BENCH_ELEMENTARY_FUNCTION_BENCHMARKS_HPP
