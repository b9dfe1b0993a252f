# WebAssembly build for the web page and for replaying the golden corpus
# outside x86 (packages clang, lld, llvm, wasi-libc, libc++-14-dev-wasm32,
# libc++abi-14-dev-wasm32, libclang-rt-14-dev-wasm32): Debian's clang with
# its wasm32-wasi target, C++ without exceptions. Programs run under Node.js's
# WASI (web/tools/run-wasi.mjs), which ctest uses as the emulator.
#   cmake -S . -B build-wasm -G Ninja \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/wasm32-wasi.cmake
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_VERSION 1)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
# Platform/WASI.cmake beside the toolchains: CMake 3.25 has none of its own.
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/..)

set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions")
# The build optimises at link time (CMakeLists.txt): its objects are LLVM
# bitcode, which only LLVM's archiver indexes (package llvm).
find_program(MORVEL_LLVM_AR NAMES llvm-ar llvm-ar-14)
find_program(MORVEL_LLVM_RANLIB NAMES llvm-ranlib llvm-ranlib-14)
if(NOT MORVEL_LLVM_AR OR NOT MORVEL_LLVM_RANLIB)
    message(FATAL_ERROR "the WebAssembly build needs LLVM's llvm-ar and llvm-ranlib (Debian package llvm): "
                        "tools/install-prerequisites.sh web installs it")
endif()
set(CMAKE_AR ${MORVEL_LLVM_AR})
set(CMAKE_RANLIB ${MORVEL_LLVM_RANLIB})
# The WebAssembly linker runs no tests of its own; a static library is what
# CMake may try to link while it checks the compilers.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

find_program(MORVEL_NODE NAMES node nodejs)
if(MORVEL_NODE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${MORVEL_NODE} --no-warnings ${CMAKE_CURRENT_LIST_DIR}/../../web/tools/run-wasi.mjs)
endif()
