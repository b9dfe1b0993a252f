// morvel_elementary_exhaustive: checks the library's sin, cos, tan, asin and
// atan against a reference oracle for every float input, writes the table of
// hard cases and the sampled check's reference data, and checks the oracle
// itself against MPFR. --help lists the options.
#include <mpfr.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "elementary_function_kind.hpp"
#include "exhaustive_run.hpp"
#include "float_bit_pattern.hpp"
#include "generated_tables.hpp"
#include "mpfr_reference.hpp"
#include "oracle_spot_check.hpp"
#include "reference_constants.hpp"
#include "reference_oracle.hpp"

#ifndef MORVEL_SOURCE_DIR
// Fallback when the build passes no source directory: --write-tables then resolves its two output
// paths against the current working directory, unless --source-dir is given.
#define MORVEL_SOURCE_DIR "."
#endif

namespace {

using namespace morvel_exhaustive;

// Goes to stdout for --help and to stderr after a usage error. The defaults it quotes are set in
// Options, in RunSettings and at the top of Parse, so a change there has to be repeated here.
constexpr const char* kUsage =
    "usage: morvel_elementary_exhaustive [options]\n"
    "\n"
    "Checks morvel::Sin, Cos, Tan, Asin and Atan against the reference oracle for\n"
    "every float input (each |x| with both signs), also through SinOfEach etc. on\n"
    "every vector path this processor has, and prints the mismatches per\n"
    "function; exits 1 on any mismatch. The oracle evaluates in double, then in\n"
    "double-double, each with a proven error bound, and calls MPFR where neither\n"
    "decides the rounding.\n"
    "\n"
    "  --functions LIST   comma-separated subset of sin,cos,tan,asin,atan (default all)\n"
    "  --from BITS        first |x| as a bit pattern, e.g. 0x3f800000 (default 0)\n"
    "  --to BITS          last |x|, inclusive (default 0x7fffffff)\n"
    "  --threads N        worker threads (default: all cores)\n"
    "  --show N           mismatching inputs printed per function (default 10)\n"
    "  --fast             also check the fast evaluations: list the inputs they\n"
    "                     leave undecided, count those they decide wrongly\n"
    "  --write-tables     after a full run of all five functions with --fast, write\n"
    "                     src/numeric/elementary_hard_cases.inc and\n"
    "                     tests/numeric/elementary_reference_data.inc\n"
    "  --source-dir DIR   source tree the tables go to (default: this build's)\n"
    "  --spot-check N     instead: check the oracle against MPFR alone on N random\n"
    "                     inputs per function\n"
    "  --seed S           seed of the spot check (default 1)\n"
    "  --explain BITS     instead: show the oracle, MPFR and the library for one input\n"
    "  --no-progress      no progress line on stderr\n";

// What the command line asks for. The order of the tests in main lets explain win over spot_check,
// and both over the full run. A spot_check of 0 means not requested, while explain needs its own
// flag because 0 is a valid bit pattern to explain.
struct Options {
    std::vector<Function> functions{kAllFunctions.begin(), kAllFunctions.end()};
    RunSettings run;
    bool write_tables = false;
    std::string source_dir = MORVEL_SOURCE_DIR;
    std::uint64_t spot_check = 0;
    std::uint64_t seed = 1;
    bool explain = false;
    std::uint32_t explain_bits = 0;
};

// Exits with 2, the status main also gives for an exception, so that 1 stays reserved for a check
// that failed. As it does not return, callers need no error path after it.
[[noreturn]] void UsageError(const std::string& message) {
    std::fprintf(stderr, "morvel_elementary_exhaustive: %s\n\n%s", message.c_str(), kUsage);
    std::exit(2);
}

// Base 0 lets strtoull take decimal, 0x hexadecimal and, after a leading 0, octal: "0x10" is 16
// and "010" is 8. A bad value ends the program through UsageError; what is the option's name for
// that message.
std::uint64_t ParseNumber(const std::string& text, std::uint64_t max, const char* what) {
    char* end = nullptr;
    // strtoull sets errno on overflow but does not reset it on success, so an older value has to
    // be cleared first.
    errno = 0;
    const unsigned long long v = std::strtoull(text.c_str(), &end, 0);
    // Empty text needs its own test because end then already points at the terminator. So does a
    // leading minus: strtoull would accept "-1" and wrap it to 2^64 - 1, which passes where max is
    // ~0ull, as for --seed.
    if (text.empty() || *end != '\0' || errno != 0 || v > max || text[0] == '-') {
        UsageError(std::string("bad ") + what + ": " + text);
    }
    return v;
}

// Splits at commas and keeps the order given, repeats included, so "sin,sin" runs sin twice. For
// "sin,cos" the first pass takes characters 0 to 2 and sets start to 4; the second finds no comma,
// takes 4 to 6 and sets start to 8, past the size of 7, which ends the loop.
std::vector<Function> ParseFunctions(const std::string& list) {
    std::vector<Function> out;
    std::size_t start = 0;
    // The <= gives an empty list or a trailing comma one more pass with an empty name, which
    // matches no function and is reported instead of ignored.
    while (start <= list.size()) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        const std::string_view name(list.data() + start, comma - start);
        bool found = false;
        for (Function f : kAllFunctions) {
            if (Info(f).name == name) {
                out.push_back(f);
                found = true;
            }
        }
        if (!found) UsageError("unknown function: " + std::string(name));
        start = comma + 1;
    }
    return out;
}

Options Parse(int argc, char** argv) {
    Options o;
    const unsigned cores = std::thread::hardware_concurrency();
    o.run.threads = cores == 0 ? 1 : cores;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Fetches the operand of the current option and advances i, so that the loop does not read
        // it as an option too. Call it once per option.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) UsageError(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else if (arg == "--functions") {
            o.functions = ParseFunctions(value());
        } else if (arg == "--from") {
            // The limit keeps the sign bit clear, since the range runs over |x| and the run adds
            // the negative input itself; it also makes the narrowing cast lossless. The default
            // end 0x7fffffff takes in infinity and the NaN patterns.
            o.run.from = static_cast<std::uint32_t>(ParseNumber(value(), 0x7fffffffu, "--from"));
        } else if (arg == "--to") {
            o.run.to = static_cast<std::uint32_t>(ParseNumber(value(), 0x7fffffffu, "--to"));
        } else if (arg == "--threads") {
            o.run.threads = static_cast<unsigned>(ParseNumber(value(), 1024, "--threads"));
            // With no worker no input would be checked, and the run would report zero mismatches.
            if (o.run.threads == 0) UsageError("--threads must be at least 1");
        } else if (arg == "--show") {
            o.run.shown = ParseNumber(value(), 1u << 20, "--show");
        } else if (arg == "--fast") {
            o.run.fast_evaluations = true;
        } else if (arg == "--write-tables") {
            o.write_tables = true;
            // The hard-case table is made from the undecided inputs, which are gathered only when
            // the fast evaluations run, so this option turns them on by itself.
            o.run.fast_evaluations = true;
        } else if (arg == "--source-dir") {
            o.source_dir = value();
        } else if (arg == "--spot-check") {
            o.spot_check = ParseNumber(value(), ~0ull, "--spot-check");
        } else if (arg == "--seed") {
            o.seed = ParseNumber(value(), ~0ull, "--seed");
        } else if (arg == "--explain") {
            o.explain = true;
            o.explain_bits =
                static_cast<std::uint32_t>(ParseNumber(value(), 0xffffffffu, "--explain"));
        } else if (arg == "--no-progress") {
            o.run.progress = false;
        } else {
            UsageError("unknown option " + arg);
        }
    }
    if (o.run.from > o.run.to) UsageError("--from is above --to");
    // A narrowed run would write tables that lack the inputs it skipped, so the request is refused
    // before any work starts.
    if (o.write_tables && (o.functions.size() != kAllFunctions.size() || o.run.from != 0 ||
                           o.run.to != 0x7fffffffu)) {
        UsageError("--write-tables needs every input of all five functions");
    }
    return o;
}

void PrintMismatches(const char* title, const std::vector<Mismatch>& list) {
    for (const Mismatch& m : list) {
        std::printf("    %s x = 0x%08x (%.9g): got 0x%08x (%.9g), expected 0x%08x (%.9g)\n", title,
                    static_cast<unsigned>(m.input), static_cast<double>(FromBits(m.input)),
                    static_cast<unsigned>(m.got), static_cast<double>(FromBits(m.got)),
                    static_cast<unsigned>(m.expected), static_cast<double>(FromBits(m.expected)));
    }
}

// The oracle's result for the hardest inputs, checked once more against MPFR
// alone: these are the inputs where a fault of the oracle would matter most.
std::uint64_t RecheckHardest(const FunctionReport& r) {
    std::uint64_t wrong = 0;
    for (const HardestInput& h : r.hardest) {
        // h.result belongs to +|x|, so the positive input is the one recomputed. Comparing bits
        // rather than floats makes +0 and -0 differ and lets equal NaN patterns match.
        if (Bits(MpfrRounded(r.function, FromBits(h.abs_input))) != h.result) ++wrong;
    }
    return wrong;
}

void PrintReport(const FunctionReport& r) {
    const FunctionInfo& info = Info(r.function);
    std::printf(
        "%-4.*s %llu inputs, %llu mismatches  (%.1f s; oracle: %llu double, "
        "%llu double-word, %llu MPFR, %llu fixed by rule)\n",
        static_cast<int>(info.name.size()), info.name.data(),
        static_cast<unsigned long long>(r.inputs), static_cast<unsigned long long>(r.mismatches),
        r.seconds, static_cast<unsigned long long>(r.oracle_quick),
        static_cast<unsigned long long>(r.oracle_fast),
        static_cast<unsigned long long>(r.oracle_mpfr),
        static_cast<unsigned long long>(r.oracle_special));
    PrintMismatches("mismatch", r.first_mismatches);
    std::printf("     several at once:");
    for (int k = 0; k < FunctionReport::kWidePaths; ++k) {
        const auto path = static_cast<morvel::elementary::WidePath>(k);
        // A path that was not run is left out, as its count of 0 would read like a pass.
        if (r.wide_path_checked[k]) {
            std::printf(" %s path (%d a vector) %llu mismatches;",
                        morvel::elementary::WidePathName(path),
                        morvel::elementary::WidePathLanes(path),
                        static_cast<unsigned long long>(r.wide_mismatches[k]));
        }
    }
    std::printf("\n");
    PrintMismatches("several at once", r.first_wide_mismatches);
    if (r.fast_evaluations_checked) {
        std::printf("     fast evaluation: %zu |x| undecided, %llu inputs decided wrongly\n",
                    r.undecided.size(), static_cast<unsigned long long>(r.fast_wrong));
        PrintMismatches("fast path wrong", r.first_fast_wrong);
    }
    if (!r.hardest.empty()) {
        // Merge leaves the list sorted hardest first, so the front is the input nearest to a
        // rounding boundary. Its distance is relative and is shown as a power of two: a distance
        // of 0.125 would print as 2^-3.00.
        const HardestInput& h = r.hardest.front();
        std::printf(
            "     hardest: |x| = 0x%08x (%.9g) -> 0x%08x, 2^%.2f from a rounding boundary; "
            "%llu of the %zu hardest disagree with MPFR\n",
            static_cast<unsigned>(h.abs_input), static_cast<double>(FromBits(h.abs_input)),
            static_cast<unsigned>(h.result), std::log2(h.distance),
            static_cast<unsigned long long>(RecheckHardest(r)), r.hardest.size());
    }
    std::fflush(stdout);
}

int RunSpotCheck(const Options& o) {
    int status = 0;
    for (Function f : o.functions) {
        const SpotCheckReport r = SpotCheckOracle(f, o.spot_check, o.seed, o.run.threads);
        // Passing takes more than correct roundings: the largest error seen in each tier must also
        // stay within its analysed bound, because the error analysis is what justifies the
        // oracle's decisions. A run without a single mismatch can therefore still print FAILED.
        const bool ok = r.mismatches == 0 && r.quick_mismatches == 0 && r.fast_mismatches == 0 &&
                        r.loose_mismatches == 0 && r.worst_error <= AnalysedBound(f) &&
                        r.worst_quick_error <= AnalysedQuickBound(f);
        const FunctionInfo& info = Info(f);
        auto u = [](std::uint64_t v) { return static_cast<unsigned long long>(v); };
        std::printf(
            "%-4.*s %llu random inputs, %llu compared with MPFR: %llu oracle mismatches%s\n"
            "     double tier: %llu decided, %llu wrong; largest error 2^%.2f at 0x%08x "
            "(analysed bound 2^%.0f)\n"
            "     double-word tier: %llu decided, %llu wrong; largest error 2^%.2f at "
            "0x%08x (analysed bound 2^%.0f); decided with 2^%.0f: %llu, %llu wrong\n",
            static_cast<int>(info.name.size()), info.name.data(), u(r.inputs), u(r.compared),
            u(r.mismatches), ok ? "" : "  FAILED", u(r.quick_decided), u(r.quick_mismatches),
            std::log2(r.worst_quick_error), static_cast<unsigned>(r.worst_quick_input),
            std::log2(AnalysedQuickBound(f)), u(r.fast_decided), u(r.fast_mismatches),
            std::log2(r.worst_error), static_cast<unsigned>(r.worst_input),
            std::log2(AnalysedBound(f)), std::log2(kLooseDecisionBound), u(r.loose_decided),
            u(r.loose_mismatches));
        std::fflush(stdout);
        if (!ok) status = 1;
    }
    return status;
}

// Shows one input through the chosen functions on the calling thread. The status depends on the
// library's final function alone: an undecided or differing fast evaluation, or a differing MPFR
// value, is printed without changing it.
int Explain(const Options& o) {
    const std::uint32_t bits = o.explain_bits;
    const float x = FromBits(bits);
    std::printf("x = 0x%08x = %.9g = %a\n", static_cast<unsigned>(bits), static_cast<double>(x),
                static_cast<double>(x));
    int status = 0;
    for (Function f : o.functions) {
        const FunctionInfo& info = Info(f);
        // The oracle works on |x| and returns the results for both signs; the top bit then picks
        // one. For 0xbf800000 it is asked about 0x3f800000 and e.negative is taken.
        const ExpectedPair e = Expected(f, bits & 0x7fffffffu);
        const std::uint32_t expected = (bits >> 31) != 0 ? e.negative : e.positive;
        const std::uint32_t got = Bits(info.final_function(x));
        const morvel::elementary::FastResult fast = info.fast_function(x);
        std::printf("%-4.*s expected 0x%08x (%.9g, %s", static_cast<int>(info.name.size()),
                    info.name.data(), static_cast<unsigned>(expected),
                    static_cast<double>(FromBits(expected)),
                    e.path == OraclePath::kSpecial ? "by rule"
                    : e.path == OraclePath::kQuick ? "double reference"
                    : e.path == OraclePath::kFast  ? "double-word reference"
                                                   : "MPFR");
        if (e.path == OraclePath::kFast || e.path == OraclePath::kMpfr) {
            std::printf(", 2^%.2f from a rounding boundary", std::log2(e.distance));
        }
        if (e.path != OraclePath::kSpecial) {
            std::printf("; MPFR alone 0x%08x", static_cast<unsigned>(Bits(MpfrRounded(f, x))));
        }
        std::printf("); library 0x%08x, fast evaluation %s 0x%08x%s\n", static_cast<unsigned>(got),
                    fast.decided ? "decided" : "undecided", static_cast<unsigned>(Bits(fast.value)),
                    got == expected ? "" : "  MISMATCH");
        if (got != expected) status = 1;
    }
    return status;
}

int RunAll(const Options& o) {
    std::vector<FunctionReport> reports;
    std::uint64_t mismatches = 0;
    std::uint64_t fast_wrong = 0;
    for (Function f : o.functions) {
        reports.push_back(RunExhaustive(f, o.run));
        PrintReport(reports.back());
        mismatches += reports.back().mismatches;
        // The wide paths count separately, so an input that fails in the final function and on two
        // paths adds 3 to the total. Paths that were not run add 0.
        for (std::uint64_t wide : reports.back().wide_mismatches) mismatches += wide;
        // Kept out of mismatches: it sets the exit status only when tables are written.
        fast_wrong += reports.back().fast_wrong;
    }
    if (o.write_tables) {
        std::vector<std::vector<std::uint64_t>> hashes;
        // Filled in the order of o.functions, as reports is, so that equal indices in the two
        // vectors refer to the same function.
        for (Function f : o.functions) hashes.push_back(SpreadHashes(f, o.run.threads));
        const std::string table = o.source_dir + "/src/numeric/elementary_hard_cases.inc";
        const std::string data = o.source_dir + "/tests/numeric/elementary_reference_data.inc";
        WriteHardCaseTable(table, reports);
        WriteReferenceData(data, reports, hashes);
        std::printf("wrote %s\nwrote %s\n", table.c_str(), data.c_str());
        // The final functions were checked with the table they were built
        // with; the fast evaluations' wrong decisions are what a table cannot
        // mend.
        if (fast_wrong != 0) {
            // The files are already written at this point, so a status of 1 does not mean they are
            // absent.
            std::printf("FAILED: the fast evaluation decided %llu inputs wrongly\n",
                        static_cast<unsigned long long>(fast_wrong));
            return 1;
        }
        return 0;
    }
    std::printf("%s: %llu mismatches\n", mismatches == 0 ? "PASSED" : "FAILED",
                static_cast<unsigned long long>(mismatches));
    return mismatches == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options o = Parse(argc, argv);
    if (o.run.threads > 1 && !mpfr_buildopt_tls_p()) {
        // Without thread-local storage MPFR shares its caches between
        // threads; its calls are then safe only from one.
        std::fprintf(stderr,
                     "morvel_elementary_exhaustive: MPFR lacks thread-local storage; "
                     "running on one thread\n");
        o.run.threads = 1;
    }
    try {
        // Inside the try so that an exception from building the constants is reported like one
        // from the checks.
        Constants();  // computed before any thread starts
        if (o.explain) return Explain(o);
        if (o.spot_check > 0) return RunSpotCheck(o);
        return RunAll(o);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "morvel_elementary_exhaustive: %s\n", e.what());
        return 2;
    }
}
