#!/usr/bin/env bash
# CI for 64-bit ARM, runnable on its own on a fresh Debian 12 machine (as root
# it installs what it needs): the whole test suite, the chain golden records
# and the golden corpus built with aarch64-linux-gnu-g++ and run under
# qemu-aarch64, so the AArch64 build must reproduce every bit of the x86 one;
# plus the export list and the scan of the library's and the analysis's own
# code for fused multiply-add instructions, which AArch64 compilers emit
# unless contraction is off.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=2

step() { printf '\n=== %s ===\n' "$*"; }

if [ "$(id -u)" = 0 ]; then
    # The cross compiler brings the AArch64 C library and C++ runtime
    # (/usr/aarch64-linux-gnu); GoogleTest is compiled from Debian's sources
    # and the header-only nlohmann-json and CLI11 are the build machine's, so
    # no foreign architecture has to be added. Debian 12's gcc-multilib, which
    # the 32-bit x86 build needs, conflicts with every cross gcc: installing
    # one removes the other, so each script installs its own before it builds
    # (and .ci/run runs this one after .ci/i386.sh).
    step "install the AArch64 cross compiler and qemu"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends \
        cmake ninja-build g++-aarch64-linux-gnu binutils-aarch64-linux-gnu \
        googletest nlohmann-json3-dev libfast-float-dev libcli11-dev qemu-user-static >/dev/null
fi

dir=build-ci-arm64
step "64-bit ARM Linux: build"
rm -rf "$dir"
cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/linux-aarch64.cmake \
    -DMORVEL_WERROR=ON >/dev/null
cmake --build "$dir" -j"$jobs"
# The proof that nothing is fused must not vanish with a missing objdump.
scans=$(ctest --test-dir "$dir" -N -R '_code_has_no_fused_multiply_add$' | grep -c 'Test *#' || true)
if [ "$scans" != 2 ]; then
    echo "expected the 2 fused multiply-add scans among the tests, found $scans" >&2
    exit 1
fi
step "64-bit ARM Linux: tests under qemu-aarch64"
ctest --test-dir "$dir" -j"$jobs" --timeout 900 --output-on-failure
