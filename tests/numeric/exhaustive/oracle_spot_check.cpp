/*
 * Draws random float bit patterns and compares the oracle with MPFR on each one the fast reference
 * accepts. The oracle's answer is checked first, then the quick and double-word evaluations
 * separately, so a tier's wrong decision is counted even where the oracle's own result is right.
 * Each worker fills a private report and merges it into the shared total under a mutex when its
 * share is done.
 */
#include "oracle_spot_check.hpp"

#include <cmath>
#include <cstring>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "fast_reference.hpp"
#include "float_bit_pattern.hpp"
#include "mpfr_reference.hpp"
#include "reference_oracle.hpp"
#include "rounding_decision.hpp"

namespace morvel_exhaustive {
namespace {

constexpr std::uint32_t kSignBit = 0x80000000u;

// With the sign cleared, bit patterns order like magnitudes, so integer comparisons suffice: zero,
// infinities and NaNs are out, while asin of exactly 1 (0x3f800000) stays in.
bool OutsideFastReference(Function f, std::uint32_t abs_bits) {
    if (abs_bits == 0 || abs_bits >= 0x7f800000u) return true;
    return f == Function::kAsin && abs_bits > 0x3f800000u;
}

void Tally(Function f, DD approximation, double bound, float x, std::uint32_t expected,
           std::uint64_t& decided, std::uint64_t& mismatches) {
    const RoundingDecision d = DecideRounding(approximation, bound);
    if (!d.decided) return;
    ++decided;
    // The approximation is of f(|x|), so an odd function needs its sign restored before the bits
    // are compared.
    const float value = std::signbit(x) && Info(f).odd ? -d.value : d.value;
    if (Bits(value) != expected) ++mismatches;
}

void Worst(double error, std::uint32_t input, double& worst, std::uint32_t& worst_input) {
    // Strict comparison: a tie keeps the earlier input, and a NaN error is never recorded.
    if (error > worst) {
        worst = error;
        worst_input = input;
    }
}

void CheckInput(Function f, std::uint32_t bits, SpotCheckReport& r) {
    const std::uint32_t abs_bits = bits & ~kSignBit;
    ++r.inputs;
    if (OutsideFastReference(f, abs_bits)) return;  // fixed by rule, no MPFR value
    ++r.compared;
    const float x = FromBits(bits);
    const float abs_x = FromBits(abs_bits);
    const std::uint32_t mpfr = Bits(MpfrRounded(f, x));

    const ExpectedPair e = Expected(f, abs_bits);
    if (((bits & kSignBit) != 0 ? e.negative : e.positive) != mpfr) ++r.mismatches;

    // A zero low word lets the double result pass through the same decision code.
    const DD quick{QuickReference(f, abs_bits), 0};
    const DD fast = FastReference(f, abs_bits);
    Tally(f, quick, kQuickDecisionBound, x, mpfr, r.quick_decided, r.quick_mismatches);
    Tally(f, fast, kDecisionBound, x, mpfr, r.fast_decided, r.fast_mismatches);
    Tally(f, fast, kLooseDecisionBound, x, mpfr, r.loose_decided, r.loose_mismatches);

    Worst(std::fabs(MpfrRelativeError(f, abs_x, fast)), abs_bits, r.worst_error, r.worst_input);
    Worst(std::fabs(MpfrRelativeError(f, abs_x, quick)), abs_bits, r.worst_quick_error,
          r.worst_quick_input);
}

}  // namespace

SpotCheckReport SpotCheckOracle(Function f, std::uint64_t count, std::uint64_t seed,
                                unsigned threads) {
    const std::uint32_t focus_top = f == Function::kAsin ? 0x3f800000u : 0x42000000u;  // 1 or 32
    const std::uint32_t focus_bottom = 0x30000000u;                                    // 2^-31
    SpotCheckReport total;
    std::mutex mutex;
    auto work = [&](unsigned t) {
        // The stream depends on t, so repeating a run takes the same thread count as well as the
        // same seed.
        std::mt19937_64 random(seed * 1000003u + static_cast<unsigned>(f) * 101u + t);
        std::uniform_int_distribution<std::uint32_t> any;
        std::uniform_int_distribution<std::uint32_t> focus(focus_bottom, focus_top);
        SpotCheckReport r;
        for (std::uint64_t i = t; i < count; i += threads) {
            std::uint32_t bits = any(random);
            // Parity of the global index keeps the half-and-half split for any thread count; the
            // sign comes from the uniform draw.
            if (i % 2 != 0) bits = focus(random) | (bits & kSignBit);
            CheckInput(f, bits, r);
        }
        std::lock_guard<std::mutex> lock(mutex);
        total.inputs += r.inputs;
        total.compared += r.compared;
        total.mismatches += r.mismatches;
        total.quick_decided += r.quick_decided;
        total.quick_mismatches += r.quick_mismatches;
        total.fast_decided += r.fast_decided;
        total.fast_mismatches += r.fast_mismatches;
        total.loose_decided += r.loose_decided;
        total.loose_mismatches += r.loose_mismatches;
        Worst(r.worst_error, r.worst_input, total.worst_error, total.worst_input);
        Worst(r.worst_quick_error, r.worst_quick_input, total.worst_quick_error,
              total.worst_quick_input);
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work, t);
    // Workers hold references to this frame's locals, so all must finish before total is returned.
    for (std::thread& t : pool) t.join();
    return total;
}

}  // namespace morvel_exhaustive
