// The work of one recompute of the web page, natively: a bundled example's
// text read, checked and analysed, then its --json report and --svg drawing,
// as the page's WebAssembly module does it. web/bench/page-speed.mjs times
// the page in the browser against these, in one run.
#ifndef MORVEL_BENCH_PAGE_ANALYSIS_BENCHMARKS_HPP
#define MORVEL_BENCH_PAGE_ANALYSIS_BENCHMARKS_HPP

namespace morvel_bench {

// PageAnalysis/<example file>, one per bundled example.
void RegisterPageAnalysisBenchmarks();

}  // namespace morvel_bench

#endif  // MORVEL_BENCH_PAGE_ANALYSIS_BENCHMARKS_HPP
