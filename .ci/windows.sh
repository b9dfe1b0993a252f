#!/usr/bin/env bash
# CI for Windows hosts, runnable on its own on a fresh Debian 12 machine (as
# root it installs what it needs):
#  - 64-bit: MorvelDLL.dll built with MinGW-w64 (Release), its image checked,
#    and the whole test suite, the C Windows host (names, ordinals, worked
#    examples, chain golden records) and the golden corpus run under Wine.
#  - 32-bit: MorvelDLL.dll built with MinGW-w64 (Release); 32-bit Windows
#    programs cannot run on this machine, so the DLL is checked without
#    running it: system imports only, exactly the four plain names at ordinals
#    1 to 4, stdcall returns of 20/12/28/28 argument bytes, no x87 arithmetic
#    in the library's own code. The tests and the C hosts are compiled and
#    linked against its import library.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=2

step() { printf '\n=== %s ===\n' "$*"; }

if [ "$(id -u)" = 0 ]; then
    step "install the MinGW-w64 cross compilers and Wine (64-bit only)"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends \
        cmake ninja-build googletest \
        g++-mingw-w64-x86-64 g++-mingw-w64-i686 wine64 >/dev/null
fi

windows_build() {  # architecture
    local arch=$1 dir=build-ci-win-$1
    step "Windows $arch: build"
    rm -rf "$dir"
    cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="cmake/toolchains/mingw-$arch.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DMORVEL_WERROR=ON -DMORVEL_BUILD_TOOLS=OFF >/dev/null
    cmake --build "$dir" -j"$jobs"
    step "Windows $arch: tests"
    ctest --test-dir "$dir" -j"$jobs" --timeout 600 --output-on-failure
}

windows_build x86_64
windows_build i686
