#include "elementary_function_benchmarks.hpp"

#include "numeric/elementary_functions.hpp"
#include "numeric/wide_elementary.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace morvel_bench {
namespace {

// 16 KiB of arguments: the array stays in the first-level cache, so the loop
// measures the function and not the memory.
constexpr std::size_t kArgumentCount = 4096;

// What the library computed before it had its own functions, and what the
// platform-maths build of the bench computes: the double function, rounded.
float PlatformSin(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }
float PlatformCos(float x) { return static_cast<float>(std::cos(static_cast<double>(x))); }
float PlatformTan(float x) { return static_cast<float>(std::tan(static_cast<double>(x))); }
float PlatformAsin(float x) { return static_cast<float>(std::asin(static_cast<double>(x))); }
float PlatformAtan(float x) { return static_cast<float>(std::atan(static_cast<double>(x))); }

// A fixed stream of 64-bit numbers (SplitMix64), the same on every run.
class FixedStream {
public:
    explicit FixedStream(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1p-53; }  // [0, 1)

private:
    std::uint64_t state_;
};

// A share of the arguments drawn uniformly from [low, high].
struct ArgumentRange {
    double low;
    double high;
    double share;
};

// The arguments each function receives in a wall analysis, from the calls in
// src/earth (angles in radians). A recording of every call while morvel-wall
// analysed the varied wall set found Sin's arguments in [-0.07, 2.57], Cos's
// in [-1.57, 2.71], Tan's in [0, 2.15], Asin's in [0.26, 0.90], and Atan's
// between -3.9 and 6 for 98 % of the calls, with rare quotients up to 2e4.
//  - Sin, Cos: trial slip-plane angles (about 20 to 135 degrees), their sums
//    with the slope angle, differences with phi, 2 phi, beta and alpha, and
//    pi/2 - omega; phi, beta and delta_s + alpha; Cos also of the thrust
//    inclination atan(V / H), which reaches -pi/2, and of (wo + wi) - phi.
//  - Tan: trial angles; pi/4 + phi/2 (the crack depth); theta, alpha, beta.
//  - Asin: sin(beta) / sin(phi) of a slope flatter than phi.
//  - Atan: kh, the batter and 1 / gradient (small); the thrust ratio V / H and
//    the crest and stem-crack quotients (mostly a few units, large when the
//    denominator nearly vanishes).
const std::vector<ArgumentRange> kSinWall = {{-0.1, 2.6, 1.0}};
const std::vector<ArgumentRange> kCosWall = {{-1.6, 2.75, 1.0}};
const std::vector<ArgumentRange> kTanWall = {{0.0, 2.2, 1.0}};
const std::vector<ArgumentRange> kAsinWall = {{0.2, 0.95, 1.0}};
const std::vector<ArgumentRange> kAtanWall = {{-4.0, 6.0, 0.98}, {-2.0e4, -6.0, 0.01},
                                              {6.0, 2.0e4, 0.01}};

std::vector<float> WallArguments(const std::vector<ArgumentRange>& ranges, std::uint64_t seed) {
    FixedStream stream(seed);
    std::vector<float> arguments;
    for (const ArgumentRange& range : ranges) {
        const auto n = static_cast<std::size_t>(range.share * kArgumentCount + 0.5);
        for (std::size_t k = 0; k < n && arguments.size() < kArgumentCount; ++k) {
            arguments.push_back(
                static_cast<float>(range.low + ((range.high - range.low) * stream.Unit())));
        }
    }
    while (arguments.size() < kArgumentCount) {
        arguments.push_back(static_cast<float>(ranges[0].low));
    }
    // Interleave the ranges, so that branch prediction sees the mix a wall
    // gives rather than long runs of one range.
    for (std::size_t k = arguments.size() - 1; k > 0; --k) {
        std::swap(arguments[k], arguments[stream.Next() % (k + 1)]);
    }
    return arguments;
}

// Uniform 32-bit patterns: every float equally likely, so about half the
// arguments have a magnitude of 2 or more (huge ones included, which need the
// full argument reduction) and 1 in 256 is a NaN or an infinity.
std::vector<float> AllFloatArguments(std::uint64_t seed) {
    FixedStream stream(seed);
    std::vector<float> arguments(kArgumentCount);
    for (float& x : arguments) {
        const auto bits = static_cast<std::uint32_t>(stream.Next() >> 32);
        std::memcpy(&x, &bits, sizeof x);
    }
    return arguments;
}

template <float (*Function)(float)>
void RunOverArguments(benchmark::State& state, const std::vector<float>& arguments) {
    for (auto _ : state) {
        for (float x : arguments) benchmark::DoNotOptimize(Function(x));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(arguments.size()));
}

// Each argument waits for the previous result: the time of one call from
// argument to result, as in the chain's formulas, where a result feeds the
// next operation (Kaidoatu's atan of the thrust ratio, then the cosine of
// that angle). (y - y) is 0 for the finite results of the wall arguments,
// and IEEE arithmetic forbids the compiler to drop it; the subtraction and
// addition cost both sides alike.
template <float (*Function)(float)>
void RunChainedOverArguments(benchmark::State& state, const std::vector<float>& arguments) {
    float y = 0.0f;
    for (auto _ : state) {
        for (float x : arguments) y = Function(x + (y - y));
    }
    benchmark::DoNotOptimize(y);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(arguments.size()));
}

// Kaidoatu's way: the arguments of one block of wedges gathered and passed in
// one call, a block at a time (kBulkBlock is about one family's count).
constexpr std::size_t kBulkBlock = 48;

using EachFunction = void (*)(const float*, float*, std::size_t);

template <EachFunction Each>
void RunInBulk(benchmark::State& state, const std::vector<float>& arguments) {
    std::vector<float> results(arguments.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < arguments.size(); i += kBulkBlock) {
            const std::size_t n = std::min(kBulkBlock, arguments.size() - i);
            Each(arguments.data() + i, results.data() + i, n);
        }
        benchmark::DoNotOptimize(results.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(arguments.size()));
}

// The platform's function over the same blocks, one call per argument.
template <float (*Function)(float)>
void PlatformEach(const float* x, float* y, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) y[i] = Function(x[i]);
}

template <void (*Run)(benchmark::State&, const std::vector<float>&)>
void Register(const std::string& name, const std::vector<float>& arguments) {
    benchmark::RegisterBenchmark(name.c_str(), [arguments](benchmark::State& state) {
        Run(state, arguments);
    });
}

template <float (*Library)(float), float (*Platform)(float), EachFunction LibraryEach>
void RegisterFunction(const std::string& function, const std::vector<ArgumentRange>& wallRanges,
                      std::uint64_t seed) {
    const std::vector<float> wall = WallArguments(wallRanges, seed);
    Register<RunInBulk<LibraryEach>>(function + "/wall-bulk/library", wall);
    Register<RunInBulk<PlatformEach<Platform>>>(function + "/wall-bulk/platform", wall);
    const std::vector<float> all = AllFloatArguments(seed);
    Register<RunOverArguments<Library>>(function + "/wall/library", wall);
    Register<RunOverArguments<Platform>>(function + "/wall/platform", wall);
    Register<RunChainedOverArguments<Library>>(function + "/wall-chained/library", wall);
    Register<RunChainedOverArguments<Platform>>(function + "/wall-chained/platform", wall);
    Register<RunOverArguments<Library>>(function + "/all-floats/library", all);
    Register<RunOverArguments<Platform>>(function + "/all-floats/platform", all);
}

}  // namespace

void RegisterElementaryFunctionBenchmarks() {
    RegisterFunction<morvel::Sin, PlatformSin, morvel::SinOfEach>("Sin", kSinWall, 1);
    RegisterFunction<morvel::Cos, PlatformCos, morvel::CosOfEach>("Cos", kCosWall, 2);
    RegisterFunction<morvel::Tan, PlatformTan, morvel::TanOfEach>("Tan", kTanWall, 3);
    RegisterFunction<morvel::Asin, PlatformAsin, morvel::AsinOfEach>("Asin", kAsinWall, 4);
    RegisterFunction<morvel::Atan, PlatformAtan, morvel::AtanOfEach>("Atan", kAtanWall, 5);
}

}  // namespace morvel_bench
