/*
 * Splits the range of |x| into blocks that worker threads claim from a shared atomic counter. For
 * each |x| the oracle's result is compared with the final function for both signs, and then the
 * whole block goes through the several-argument form on the available paths. A thread gathers its
 * counts and lists privately and takes the merge lock once, after its last block, so the checking
 * itself needs no lock. The calling thread joins the workers before it sorts and trims the merged
 * lists, and a separate thread reads a second counter to print progress.
 */
#include "exhaustive_run.hpp"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <queue>
#include <string_view>
#include <thread>

#include "float_bit_pattern.hpp"
#include "reference_oracle.hpp"

namespace morvel_exhaustive {
namespace {

constexpr std::uint32_t kSignBit = 0x80000000u;
// Number of |x| a thread claims at a time; one call of the several-argument form then gets up to
// twice that, 131072 floats. The full range of 2^31 makes 32768 blocks.
constexpr std::uint64_t kBlock = 1u << 16;

// Breaking ties by |x| makes the kept set independent of which thread met an input first.
bool HarderFirst(const HardestInput& a, const HardestInput& b) {
    return a.distance < b.distance || (a.distance == b.distance && a.abs_input < b.abs_input);
}

// Orders by |x|, then + before -.
bool InputOrder(const Mismatch& a, const Mismatch& b) {
    // Shifting |x| up and putting the sign below it keeps the two signs adjacent: 0x3f800000
    // becomes 0x7f000000 and 0xbf800000 becomes 0x7f000001.
    const std::uint32_t ka = ((a.input & ~kSignBit) << 1) | (a.input >> 31);
    const std::uint32_t kb = ((b.input & ~kSignBit) << 1) | (b.input >> 31);
    return ka < kb;
}

// What one thread gathers; merged into the report at the end.
struct Accumulator {
    FunctionReport part;
    // Max-heap on distance: its top is the easiest of the hardest kept.
    std::priority_queue<HardestInput, std::vector<HardestInput>, decltype(&HarderFirst)> heap{
        &HarderFirst};
};

// The first entries kept are enough: a thread claims its blocks in ascending order, so its list of
// final-function mismatches holds its lowest ones, and the sort over all threads finds the lowest
// overall. Counters are raised apart from this, so a full list loses no count.
void Note(std::vector<Mismatch>& list, std::size_t keep, Mismatch m) {
    if (list.size() < keep) list.push_back(m);
}

// Checks f(+|x|) and f(-|x|) through the final function (and the fast
// evaluation on request); returns the expected results of both.
ExpectedPair CheckOne(const FunctionInfo& info, std::uint32_t abs_bits, const RunSettings& s,
                      Accumulator& acc) {
    const ExpectedPair e = Expected(info.function, abs_bits);
    FunctionReport& r = acc.part;
    switch (e.path) {
        case OraclePath::kSpecial:
            ++r.oracle_special;
            break;
        case OraclePath::kQuick:
            ++r.oracle_quick;
            break;
        case OraclePath::kFast:
            ++r.oracle_fast;
            break;
        case OraclePath::kMpfr:
            ++r.oracle_mpfr;
            break;
    }
    const std::uint32_t inputs[2] = {abs_bits, abs_bits | kSignBit};
    const std::uint32_t expected[2] = {e.positive, e.negative};
    bool undecided = false;
    for (int k = 0; k < 2; ++k) {
        const float x = FromBits(inputs[k]);
        const std::uint32_t got = Bits(info.final_function(x));
        if (got != expected[k]) {
            ++r.mismatches;
            Note(r.first_mismatches, s.shown, {inputs[k], got, expected[k]});
        }
        if (!s.fast_evaluations) continue;
        const morvel::elementary::FastResult fast = info.fast_function(x);
        if (!fast.decided) {
            undecided = true;
        } else if (Bits(fast.value) != expected[k]) {
            ++r.fast_wrong;
            Note(r.first_fast_wrong, s.shown, {inputs[k], Bits(fast.value), expected[k]});
        }
    }
    // One entry per |x|, even when both signs are undecided, with the result for the positive
    // input.
    if (undecided) r.undecided.push_back({abs_bits, e.positive});
    // Only the slower tiers measure the distance; the quick one decides no
    // input within about 2^-39 of a boundary, far from the hardest.
    if ((e.path == OraclePath::kFast || e.path == OraclePath::kMpfr) && s.hardest > 0) {
        const HardestInput h{abs_bits, e.positive, e.distance};
        // Bounded heap: it fills up to s.hardest entries, and from then on a new input enters only
        // if it is harder than the easiest one kept, which it replaces.
        if (acc.heap.size() < s.hardest) {
            acc.heap.push(h);
        } else if (HarderFirst(h, acc.heap.top())) {
            acc.heap.pop();
            acc.heap.push(h);
        }
    }
    return e;
}

// The paths of the several-argument form that this processor has.
std::vector<morvel::elementary::WidePath> AvailableWidePaths() {
    using morvel::elementary::WidePath;
    std::vector<WidePath> paths;
    for (WidePath p : {WidePath::kScalar, WidePath::kSse2, WidePath::kAvx2}) {
        if (morvel::elementary::WidePathAvailable(p)) paths.push_back(p);
    }
    return paths;
}

// One block of |x| with both signs, interleaved, and the oracle's results,
// through the several-argument form on each path in one call per path.
struct WideBlock {
    std::vector<float> inputs;
    std::vector<std::uint32_t> expected;
    std::vector<float> results;
};

void CheckWideBlock(const FunctionInfo& info, WideBlock& b, const RunSettings& s,
                    Accumulator& acc) {
    b.results.resize(b.inputs.size());
    for (morvel::elementary::WidePath path : AvailableWidePaths()) {
        const int index = static_cast<int>(path);
        acc.part.wide_path_checked[index] = true;
        // Overwrites the results of the previous path, so the comparison has to finish before the
        // next call.
        info.each_function(b.inputs.data(), b.results.data(), b.inputs.size(), path);
        for (std::size_t i = 0; i < b.inputs.size(); ++i) {
            const std::uint32_t got = Bits(b.results[i]);
            if (got != b.expected[i]) {
                ++acc.part.wide_mismatches[index];
                Note(acc.part.first_wide_mismatches, s.shown,
                     {Bits(b.inputs[i]), got, b.expected[i]});
            }
        }
    }
}

void Merge(FunctionReport& into, Accumulator& from, const RunSettings& s) {
    FunctionReport& p = from.part;
    into.mismatches += p.mismatches;
    for (int k = 0; k < FunctionReport::kWidePaths; ++k) {
        into.wide_path_checked[k] = into.wide_path_checked[k] || p.wide_path_checked[k];
        into.wide_mismatches[k] += p.wide_mismatches[k];
    }
    into.first_wide_mismatches.insert(into.first_wide_mismatches.end(),
                                      p.first_wide_mismatches.begin(),
                                      p.first_wide_mismatches.end());
    into.fast_wrong += p.fast_wrong;
    into.oracle_special += p.oracle_special;
    into.oracle_quick += p.oracle_quick;
    into.oracle_fast += p.oracle_fast;
    into.oracle_mpfr += p.oracle_mpfr;
    into.first_mismatches.insert(into.first_mismatches.end(), p.first_mismatches.begin(),
                                 p.first_mismatches.end());
    into.first_fast_wrong.insert(into.first_fast_wrong.end(), p.first_fast_wrong.begin(),
                                 p.first_fast_wrong.end());
    into.undecided.insert(into.undecided.end(), p.undecided.begin(), p.undecided.end());
    for (; !from.heap.empty(); from.heap.pop()) into.hardest.push_back(from.heap.top());
    std::sort(into.hardest.begin(), into.hardest.end(), HarderFirst);
    // Cutting after every merge loses nothing: an input among the hardest s.hardest overall is
    // also among that many of its own thread and of each partial merge.
    if (into.hardest.size() > s.hardest) into.hardest.resize(s.hardest);
}

void SortAndTrim(std::vector<Mismatch>& list, std::size_t keep) {
    std::sort(list.begin(), list.end(), InputOrder);
    if (list.size() > keep) list.resize(keep);
}

// Prints "sin  37.5%  12.3 M|x|/s  ETA 0:42" on stderr: rewritten in place on
// a terminal, one line a minute otherwise (a log file).
class ProgressLine {
   public:
    ProgressLine(std::string_view name, std::uint64_t total, const std::atomic<std::uint64_t>& done)
        : name_(name),
          total_(total),
          done_(done),
          terminal_(isatty(STDERR_FILENO) != 0),
          thread_([this] { Loop(); }) {}
    ~ProgressLine() {
        {
            // Setting the flag under the lock keeps the wake-up from falling between Loop's test
            // of it and its wait, which would delay the join by up to a whole period.
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
        if (terminal_) std::fprintf(stderr, "\r%60s\r", "");
    }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

   private:
    void Loop() {
        const auto start = std::chrono::steady_clock::now();
        const auto period = terminal_ ? std::chrono::seconds(1) : std::chrono::seconds(60);
        std::unique_lock<std::mutex> lock(mutex_);
        // Returns false on a timeout, which prints a line, and true once the destructor has set
        // stop_. The lock is released while waiting.
        while (!wake_.wait_for(lock, period, [this] { return stop_; })) {
            const double elapsed =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const double done = static_cast<double>(done_.load());
            const double rate = done / elapsed;
            // Before the first block is finished the rate is 0, and the time left is shown as 0:00
            // instead of dividing by it.
            const double left = rate > 0 ? (static_cast<double>(total_) - done) / rate : 0;
            std::fprintf(stderr, "%s%-4.*s %5.1f%%  %6.2f M|x|/s  ETA %d:%02d%s",
                         terminal_ ? "\r" : "", static_cast<int>(name_.size()), name_.data(),
                         100 * done / static_cast<double>(total_), rate / 1e6,
                         static_cast<int>(left) / 60, static_cast<int>(left) % 60,
                         terminal_ ? "" : "\n");
            std::fflush(stderr);
        }
    }

    std::string_view name_;
    std::uint64_t total_;
    const std::atomic<std::uint64_t>& done_;
    bool terminal_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    // Declared last because members are built in this order: the thread starts Loop at once, and
    // Loop uses the members above.
    std::thread thread_;
};

}  // namespace

FunctionReport RunExhaustive(Function f, const RunSettings& s) {
    const FunctionInfo& info = Info(f);
    const auto start = std::chrono::steady_clock::now();
    // Needs s.from <= s.to, which Parse has checked. The count is taken in 64 bits, and the number
    // of blocks is rounded up: 65537 values of |x| make 2 blocks, the second with one |x|.
    const std::uint64_t count = static_cast<std::uint64_t>(s.to) - s.from + 1;
    const std::uint64_t blocks = (count + kBlock - 1) / kBlock;
    std::atomic<std::uint64_t> next_block{0};
    std::atomic<std::uint64_t> done{0};
    std::mutex merge_mutex;
    FunctionReport report;
    report.function = f;
    report.inputs = 2 * count;
    report.fast_evaluations_checked = s.fast_evaluations;

    auto worker = [&] {
        Accumulator acc;
        WideBlock wide;
        // fetch_add gives every block number to exactly one thread; a thread that draws a number
        // past the end stops.
        for (std::uint64_t b; (b = next_block.fetch_add(1)) < blocks;) {
            const std::uint64_t first = s.from + b * kBlock;
            const std::uint64_t last = std::min<std::uint64_t>(first + kBlock - 1, s.to);
            wide.inputs.clear();
            wide.expected.clear();
            for (std::uint64_t a = first; a <= last; ++a) {
                const auto abs_bits = static_cast<std::uint32_t>(a);
                const ExpectedPair e = CheckOne(info, abs_bits, s, acc);
                wide.inputs.push_back(FromBits(abs_bits));
                wide.expected.push_back(e.positive);
                wide.inputs.push_back(FromBits(abs_bits | kSignBit));
                wide.expected.push_back(e.negative);
            }
            CheckWideBlock(info, wide, s, acc);
            // Relaxed order is enough, as this counter feeds the progress line alone; the results
            // are handed over under the merge lock.
            done.fetch_add(last - first + 1, std::memory_order_relaxed);
        }
        std::lock_guard<std::mutex> lock(merge_mutex);
        Merge(report, acc, s);
    };
    {
        // Declared before the threads and ended with this scope, after the joins, so the line is
        // erased before the caller prints its report.
        std::unique_ptr<ProgressLine> progress;
        if (s.progress) progress = std::make_unique<ProgressLine>(info.name, count, done);
        std::vector<std::thread> threads;
        for (unsigned t = 0; t < s.threads; ++t) threads.emplace_back(worker);
        for (std::thread& t : threads) t.join();
    }
    SortAndTrim(report.first_mismatches, s.shown);
    SortAndTrim(report.first_wide_mismatches, s.shown);
    SortAndTrim(report.first_fast_wrong, s.shown);
    // Threads finish in no fixed order, so the merged list is not sure to be ascending until
    // sorted here.
    std::sort(report.undecided.begin(), report.undecided.end(),
              [](const TableEntry& a, const TableEntry& b) { return a.abs_input < b.abs_input; });
    report.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return report;
}

}  // namespace morvel_exhaustive
