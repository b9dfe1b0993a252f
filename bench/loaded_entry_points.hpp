// A build of MorvelDLL loaded by path at run time, its four entry points
// looked up by name: the bench holds two builds in one process this way,
// each with its own copy of every internal symbol.
#ifndef MORVEL_BENCH_LOADED_ENTRY_POINTS_HPP
#define MORVEL_BENCH_LOADED_ENTRY_POINTS_HPP

#include "MorvelDLL.h"
#include "chain_runner.h"

#include <string>

namespace morvel_bench {

using TaHoseFn = int32_t(MORVEL_CALL*)(const WallRecord*, const BarRow*, const ShearSpanRecord*,
                                       int32_t, MemberFactors*);

class LoadedEntryPoints {
public:
    // Throws std::runtime_error when the library or one of the names is missing.
    explicit LoadedEntryPoints(const std::string& path);
    ~LoadedEntryPoints();
    LoadedEntryPoints(const LoadedEntryPoints&) = delete;
    LoadedEntryPoints& operator=(const LoadedEntryPoints&) = delete;

    const std::string& Path() const { return path_; }

    MorvelHaimenKeijoFn HaimenKeijo = nullptr;
    MorvelKusabiWeightFn KusabiWeight = nullptr;
    MorvelKaidoatuFn Kaidoatu = nullptr;
    TaHoseFn taHose = nullptr;
    MorvelChainEntries chain{};  // the first three, for the chain runner

private:
    void* Find(const char* name) const;
    void Close();

    std::string path_;
    void* handle_ = nullptr;
};

}  // namespace morvel_bench

#endif  // MORVEL_BENCH_LOADED_ENTRY_POINTS_HPP
