// Sizing one wall natively: the bundled examples' toe and heel on the
// default grid (0.05 m from 0.05 m to the wall's height), the least concrete
// area, every check of every case, the verification included; and the same
// with the stem and footing thicknesses varied as well. The counter
// "walls" is how many walls each sizing analysed.
#ifndef MORVEL_BENCH_SIZING_BENCHMARKS_HPP
#define MORVEL_BENCH_SIZING_BENCHMARKS_HPP

namespace morvel_bench {

// SizeWall/<example file>/toe-heel and SizeWall/<example file>/toe-heel-stem-footing.
void RegisterSizingBenchmarks();

}  // namespace morvel_bench

#endif  // MORVEL_BENCH_SIZING_BENCHMARKS_HPP
