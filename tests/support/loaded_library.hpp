// The exported surface as a host sees it: the built shared library loaded by
// path at run time and its four functions looked up by name.
#ifndef MORVEL_TESTS_LOADED_LIBRARY_HPP
#define MORVEL_TESTS_LOADED_LIBRARY_HPP

#include "MorvelDLL.h"

#include <stdexcept>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#ifndef MORVEL_LIBRARY_PATH
#error "MORVEL_LIBRARY_PATH must name the built shared library"
#endif

namespace morvel_test {

using TaHoseFn = int32_t(MORVEL_CALL*)(const WallRecord*, const BarRow*, const ShearSpanRecord*,
                                       int32_t, MemberFactors*);
using HaimenKeijoFn = int32_t(MORVEL_CALL*)(const WallRecord*, int32_t, BackShape*);
using KusabiWeightFn = int32_t(MORVEL_CALL*)(const WallRecord*, int32_t, int32_t,
                                             const BackShape*, WedgeRecord*, WedgeRecord*,
                                             InnerWedgeInfo*);
using KaidoatuFn = int32_t(MORVEL_CALL*)(const WallRecord*, const WedgeRecord*,
                                         const WedgeRecord*, int32_t, float, PressureRecord*,
                                         InnerWedgeInfo*);

class LoadedLibrary {
public:
    LoadedLibrary() {
#if defined(_WIN32)
        handle_ = LoadLibraryA(MORVEL_LIBRARY_PATH);
#else
        handle_ = dlopen(MORVEL_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
#endif
        if (handle_ == nullptr) throw std::runtime_error("cannot load " MORVEL_LIBRARY_PATH);
        taHose = Resolve<TaHoseFn>("taHose");
        HaimenKeijo = Resolve<HaimenKeijoFn>("HaimenKeijo");
        KusabiWeight = Resolve<KusabiWeightFn>("KusabiWeight");
        Kaidoatu = Resolve<KaidoatuFn>("Kaidoatu");
    }
    ~LoadedLibrary() {
#if defined(_WIN32)
        FreeLibrary(static_cast<HMODULE>(handle_));
#else
        dlclose(handle_);
#endif
    }
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    // The process-wide instance; loading once keeps the tests fast. Defined
    // in loaded_library.cpp, once per program.
    static LoadedLibrary& Get();

    // Looks up any name, for tests of what is and is not exported.
    void* Find(const char* name) const {
#if defined(_WIN32)
        return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
#else
        return dlsym(handle_, name);
#endif
    }

    TaHoseFn taHose = nullptr;
    HaimenKeijoFn HaimenKeijo = nullptr;
    KusabiWeightFn KusabiWeight = nullptr;
    KaidoatuFn Kaidoatu = nullptr;

private:
    template <typename Fn>
    Fn Resolve(const char* name) {
        void* address = Find(name);
        if (address == nullptr) throw std::runtime_error(std::string("missing export ") + name);
        return reinterpret_cast<Fn>(address);
    }

#if defined(_WIN32)
    HMODULE handle_ = nullptr;
#else
    void* handle_ = nullptr;
#endif
};

}  // namespace morvel_test

#endif  // MORVEL_TESTS_LOADED_LIBRARY_HPP
