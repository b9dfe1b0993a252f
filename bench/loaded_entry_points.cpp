/*
 * Loads a shared library by path and turns four exported names into typed function pointers,
 * through the Windows loader or dlopen. An object is either fully resolved or its constructor
 * throws. The pointers are valid only while the object lives, because its destructor unloads the
 * library.
 */
#include "loaded_entry_points.hpp"

#include <stdexcept>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace morvel_bench {
namespace {

template <typename Fn>
Fn As(void* address) {
    return reinterpret_cast<Fn>(address);
}

}  // namespace

LoadedEntryPoints::LoadedEntryPoints(const std::string& path) : path_(path) {
#if defined(_WIN32)
    handle_ = reinterpret_cast<void*>(LoadLibraryA(path.c_str()));
#else
    // RTLD_LOCAL: the two builds export the same names, and each must keep
    // its own.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
#endif
    if (handle_ == nullptr) throw std::runtime_error("cannot load " + path);
    try {
        HaimenKeijo = As<MorvelHaimenKeijoFn>(Find("HaimenKeijo"));
        KusabiWeight = As<MorvelKusabiWeightFn>(Find("KusabiWeight"));
        Kaidoatu = As<MorvelKaidoatuFn>(Find("Kaidoatu"));
        taHose = As<TaHoseFn>(Find("taHose"));
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the handle must
        // be released here before the exception goes on.
        Close();
        throw;
    }
    // Copies the pointers, so it has to follow the lookups.
    chain = MorvelChainEntries{HaimenKeijo, KusabiWeight, Kaidoatu};
}

LoadedEntryPoints::~LoadedEntryPoints() { Close(); }

void LoadedEntryPoints::Close() {
#if defined(_WIN32)
    FreeLibrary(reinterpret_cast<HMODULE>(handle_));
#else
    dlclose(handle_);
#endif
}

void* LoadedEntryPoints::Find(const char* name) const {
#if defined(_WIN32)
    void* address = reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(handle_), name));
#else
    void* address = dlsym(handle_, name);
#endif
    if (address == nullptr) throw std::runtime_error(path_ + " does not export " + name);
    return address;
}

}  // namespace morvel_bench
