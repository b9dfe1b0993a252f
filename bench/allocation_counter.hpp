// Counts the program's calls of operator new, so that a benchmark can show
// how many allocations a step makes per wall (measured, not guessed). Only
// the bench replaces the global operators; the libraries never do.
#ifndef MORVEL_BENCH_ALLOCATION_COUNTER_HPP
#define MORVEL_BENCH_ALLOCATION_COUNTER_HPP

#include <cstdint>

namespace morvel_bench {

// Allocations made so far by every thread of the program.
uint64_t AllocationCount();

}  // namespace morvel_bench

#endif  // MORVEL_BENCH_ALLOCATION_COUNTER_HPP
