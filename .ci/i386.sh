#!/usr/bin/env bash
# CI for 32-bit x86, runnable on its own on a fresh Debian 12 machine (as root
# it installs what it needs): the whole test suite, the chain golden records
# and the golden corpus built with gcc -m32 (SSE2 float arithmetic) and run
# under qemu-i386, so the 32-bit build must reproduce every bit of the 64-bit
# one; plus the export list and the x87 scan of the library's own code.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=2

step() { printf '\n=== %s ===\n' "$*"; }

if [ "$(id -u)" = 0 ]; then
    step "install the 32-bit compilers and qemu"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends \
        cmake ninja-build g++ g++-multilib googletest nlohmann-json3-dev libfast-float-dev libcli11-dev binutils \
        qemu-user-static >/dev/null
fi

dir=build-ci-i386
step "32-bit x86 Linux: build"
rm -rf "$dir"
cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/linux-i386.cmake \
    -DMORVEL_WERROR=ON >/dev/null
cmake --build "$dir" -j"$jobs"
step "32-bit x86 Linux: tests under qemu-i386"
ctest --test-dir "$dir" -j"$jobs" --timeout 900 --output-on-failure
