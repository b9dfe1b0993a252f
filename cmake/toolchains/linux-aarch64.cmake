# 64-bit ARM Linux build (Debian: g++-aarch64-linux-gnu), for running the
# whole test suite on AArch64 arithmetic under qemu-aarch64-static
# (qemu-user-static). AArch64 has fused multiply-add instructions (fmadd,
# fmla) that GCC uses wherever contraction is allowed; the numeric rules turn
# contraction off, and the test library_code_has_no_fused_multiply_add checks
# the disassembly.
#   cmake -S . -B build-aarch64 -G Ninja \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/linux-aarch64.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# The cross C library and C++ runtime (libc6-dev-arm64-cross,
# libstdc++6-arm64-cross) live here; qemu loads the programs' shared
# libraries from the same root.
set(MORVEL_AARCH64_ROOT /usr/aarch64-linux-gnu CACHE PATH "Root of the AArch64 C library and runtime")

# Debian's libgtest-dev is for the build machine; GoogleTest comes from its
# sources, compiled with the cross compiler.
set(MORVEL_GTEST_FROM_SOURCE ON CACHE BOOL "Build GoogleTest from /usr/src/googletest")

find_program(MORVEL_QEMU_AARCH64 NAMES qemu-aarch64-static qemu-aarch64)
if(MORVEL_QEMU_AARCH64)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${MORVEL_QEMU_AARCH64} -L ${MORVEL_AARCH64_ROOT})
endif()
