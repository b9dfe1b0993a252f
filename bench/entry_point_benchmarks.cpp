/*
 * Times the steps of a wall analysis, singly and as one chain, for two loaded builds of the
 * library, and counts the walls on which the builds agree bit for bit. Registration runs
 * HaimenKeijo and KusabiWeight once per wall and build and keeps what they leave, so that a later
 * step can be timed without its predecessors. Each benchmark then repeats one pass over the walls,
 * reading that shared constant data and writing to a scratch area of its own. The comparison uses
 * none of this: it runs the chain afresh through the chain runner.
 */
#include "entry_point_benchmarks.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <string>

namespace morvel_bench {
namespace {

// What KusabiWeight and Kaidoatu take for one wall, as the wall's own
// HaimenKeijo and KusabiWeight calls in one build left it.
struct PreparedWall {
    BackShape shape{};
    int16_t count = 0;
    std::vector<WedgeRecord> outerWedges, innerWedges;
    // ScanInnerWedges takes this by value, so every pass starts from the same state whatever
    // Kaidoatu writes through its pointer.
    InnerWedgeInfo infoAfterKusabiWeight{};
};

// Every record a chain writes, allocated once for the largest count so that
// the timed loops allocate nothing.
struct Scratch {
    explicit Scratch(std::size_t count)
        : outerWedges(count), innerWedges(count), pressures(count) {}
    BackShape shape{};
    std::vector<WedgeRecord> outerWedges, innerWedges;
    std::vector<PressureRecord> pressures;
    MemberFactors factors[3]{};
};

// walls[k] belongs to workload->walls[k]: the passes index both with one k, so neither may be
// reordered or filtered alone. The two pointers are borrowed.
struct PreparedWorkload {
    const Workload* workload = nullptr;
    const LoadedEntryPoints* entries = nullptr;
    std::vector<PreparedWall> walls;
    std::size_t largestCount = 0;
};

// The index in the low 16 bits of Kaidoatu's result word, read as signed.
int32_t LowSigned16(int32_t word) {
    // Masking drops the high half: 0x0005FFFF gives 65535, and 65535 - 65536 = -1, while
    // 0x00050003 gives 3.
    const auto low = static_cast<uint16_t>(static_cast<uint32_t>(word) & 0xFFFFu);
    return low >= 0x8000u ? static_cast<int32_t>(low) - 0x10000 : static_cast<int32_t>(low);
}

// Kaidoatu for every inner wedge against all outer wedges, carrying the
// running maximum as a host does; returns the largest horizontal thrust.
float ScanInnerWedges(const LoadedEntryPoints& e, const WallRecord& wall, int16_t count,
                      const WedgeRecord* outerWedges, const WedgeRecord* innerWedges,
                      InnerWedgeInfo info, PressureRecord* pressures) {
    // Starting below every finite thrust lets even a negative one become the maximum; with a count
    // of 0 the result stays minus infinity.
    float maximum = -std::numeric_limits<float>::infinity();
    for (int32_t j = 0; j < count; ++j) {
        const int32_t chosen = LowSigned16(
            e.Kaidoatu(&wall, outerWedges, &innerWedges[j], count, maximum, pressures, &info));
        // The range test must come first, since an index such as -1 would read outside pressures.
        // A NaN thrust fails the comparison and leaves the maximum unchanged.
        if (chosen >= 0 && chosen < count && pressures[chosen].HorizontalThrust > maximum) {
            maximum = pressures[chosen].HorizontalThrust;
        }
    }
    return maximum;
}

// The shape gives the count, and the count sets how many wedges are requested and scanned. The
// vectors of s are not resized here, so they must already hold that many; Register sizes them by
// the largest count Prepare found for the same walls and build.
float RunChain(const LoadedEntryPoints& e, const BenchWall& w, Scratch& s) {
    e.HaimenKeijo(&w.wall, w.slopeFlag, &s.shape);
    const int16_t count = MorvelChainCountFor(&s.shape);
    InnerWedgeInfo info{};
    e.KusabiWeight(&w.wall, w.slopeFlag, count, &s.shape, s.outerWedges.data(),
                   s.innerWedges.data(), &info);
    return ScanInnerWedges(e, w.wall, count, s.outerWedges.data(), s.innerWedges.data(), info,
                           s.pressures.data());
}

// Runs the first two steps in the very build that will be timed, so each build's later steps read
// its own wedges and not the other's.
std::shared_ptr<const PreparedWorkload> Prepare(const Workload& workload,
                                                const LoadedEntryPoints& entries) {
    auto prepared = std::make_shared<PreparedWorkload>();
    prepared->workload = &workload;
    prepared->entries = &entries;
    for (const BenchWall& w : workload.walls) {
        PreparedWall p;
        entries.HaimenKeijo(&w.wall, w.slopeFlag, &p.shape);
        p.count = MorvelChainCountFor(&p.shape);
        // KusabiWeight gets only raw pointers and the count, so the vectors need their full length
        // before the call.
        p.outerWedges.resize(static_cast<std::size_t>(p.count));
        p.innerWedges.resize(static_cast<std::size_t>(p.count));
        entries.KusabiWeight(&w.wall, w.slopeFlag, p.count, &p.shape, p.outerWedges.data(),
                             p.innerWedges.data(), &p.infoAfterKusabiWeight);
        prepared->largestCount =
            std::max(prepared->largestCount, static_cast<std::size_t>(p.count));
        prepared->walls.push_back(std::move(p));
    }
    return prepared;
}

// One pass over a workload's walls per benchmark iteration; items are walls,
// or Kaidoatu calls for Kaidoatu.
using Pass = std::function<int64_t(const PreparedWorkload&, Scratch&)>;

int64_t HaimenKeijoPass(const PreparedWorkload& p, Scratch& s) {
    for (const BenchWall& w : p.workload->walls) {
        p.entries->HaimenKeijo(&w.wall, w.slopeFlag, &s.shape);
        benchmark::DoNotOptimize(s.shape);
    }
    return static_cast<int64_t>(p.workload->walls.size());
}

int64_t KusabiWeightPass(const PreparedWorkload& p, Scratch& s) {
    for (std::size_t k = 0; k < p.walls.size(); ++k) {
        const BenchWall& w = p.workload->walls[k];
        const PreparedWall& pw = p.walls[k];
        InnerWedgeInfo info{};
        p.entries->KusabiWeight(&w.wall, w.slopeFlag, pw.count, &pw.shape, s.outerWedges.data(),
                                s.innerWedges.data(), &info);
        benchmark::DoNotOptimize(info);
        benchmark::ClobberMemory();
    }
    return static_cast<int64_t>(p.walls.size());
}

// A wall adds count items, one per inner wedge, so counts of 40 and 60 make 100 items and the item
// rate is that of single Kaidoatu calls.
int64_t KaidoatuPass(const PreparedWorkload& p, Scratch& s) {
    int64_t calls = 0;
    for (std::size_t k = 0; k < p.walls.size(); ++k) {
        const PreparedWall& pw = p.walls[k];
        benchmark::DoNotOptimize(ScanInnerWedges(*p.entries, p.workload->walls[k].wall, pw.count,
                                                 pw.outerWedges.data(), pw.innerWedges.data(),
                                                 pw.infoAfterKusabiWeight, s.pressures.data()));
        calls += pw.count;
    }
    return calls;
}

int64_t TaHosePass(const PreparedWorkload& p, Scratch& s) {
    for (const BenchWall& w : p.workload->walls) {
        p.entries->taHose(&w.wall, w.barTable.data(), &w.shearSpans, w.sectionWidth, s.factors);
        benchmark::DoNotOptimize(s.factors);
    }
    return static_cast<int64_t>(p.workload->walls.size());
}

int64_t ChainPass(const PreparedWorkload& p, Scratch& s) {
    for (const BenchWall& w : p.workload->walls) {
        benchmark::DoNotOptimize(RunChain(*p.entries, w, s));
    }
    return static_cast<int64_t>(p.workload->walls.size());
}

// The lambda runs after registration has returned, so it shares ownership of prepared and holds
// its own copy of pass. The scratch area is built ahead of the loop, outside the timing.
void Register(const std::string& name, std::shared_ptr<const PreparedWorkload> prepared,
              Pass pass) {
    benchmark::RegisterBenchmark(name.c_str(), [prepared, pass](benchmark::State& state) {
        Scratch scratch(prepared->largestCount);
        int64_t items = 0;
        for (auto _ : state) items += pass(*prepared, scratch);
        state.SetItemsProcessed(items);
    })->Unit(benchmark::kMicrosecond);
}

// The whole record of a chain as text, for a bit-for-bit comparison.
void AppendLine(void* context, const char* line) {
    std::string& text = *static_cast<std::string*>(context);
    text += line;
    text += '\n';
}

std::string ChainRecord(const LoadedEntryPoints& e, const BenchWall& w) {
    MorvelChain chain;
    if (MorvelChainRun(&chain, &e.chain, &w.wall, w.slopeFlag,
                       -std::numeric_limits<float>::infinity()) != 0) {
        throw std::bad_alloc();
    }
    std::string text;
    MorvelChainWrite(&chain, w.title.c_str(), AppendLine, &text);
    MorvelChainFree(&chain);
    MemberFactors factors[3]{};
    e.taHose(&w.wall, w.barTable.data(), &w.shearSpans, w.sectionWidth, factors);
    // Raw bytes are compared, not values: 0.0f and -0.0f are equal as floats but make the records
    // differ. The explicit length keeps zero bytes from ending the text early.
    text.append(reinterpret_cast<const char*>(factors), sizeof factors);
    return text;
}

}  // namespace

void RegisterEntryPointBenchmarks(const std::vector<Workload>& workloads,
                                  const LoadedEntryPoints& library,
                                  const LoadedEntryPoints& platform) {
    struct Step {
        const char* name;
        Pass pass;
    };
    const Step steps[] = {{"HaimenKeijo", HaimenKeijoPass}, {"KusabiWeight", KusabiWeightPass},
                          {"Kaidoatu", KaidoatuPass},       {"taHose", TaHosePass},
                          {"Chain", ChainPass}};
    for (const Workload& workload : workloads) {
        // The five steps share one preparation per build, which gives ten benchmarks per workload,
        // such as Kaidoatu/level/library.
        const auto preparedLibrary = Prepare(workload, library);
        const auto preparedPlatform = Prepare(workload, platform);
        for (const Step& step : steps) {
            const std::string stem = std::string(step.name) + "/" + workload.name + "/";
            Register(stem + "library", preparedLibrary, step.pass);
            Register(stem + "platform", preparedPlatform, step.pass);
        }
    }
}

// Titles are added to whatever differing already holds; the return value plus the number added is
// the workload's wall count.
int CountIdenticalWalls(const Workload& workload, const LoadedEntryPoints& library,
                        const LoadedEntryPoints& platform, std::vector<std::string>& differing) {
    int identical = 0;
    for (const BenchWall& w : workload.walls) {
        if (ChainRecord(library, w) == ChainRecord(platform, w)) {
            ++identical;
        } else {
            differing.push_back(w.title);
        }
    }
    return identical;
}

}  // namespace morvel_bench
