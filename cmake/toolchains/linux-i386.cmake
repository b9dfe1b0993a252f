# 32-bit x86 Linux build (gcc -m32, packages g++-multilib), for running the
# whole test suite on 32-bit arithmetic under qemu-i386-static
# (qemu-user-static). The numeric rules add -msse2 -mfpmath=sse because
# CMAKE_SYSTEM_PROCESSOR is i686.
#   cmake -S . -B build-i386 -G Ninja \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/linux-i386.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_C_FLAGS_INIT "-m32")
set(CMAKE_CXX_FLAGS_INIT "-m32")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-m32")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-m32")
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)

# Debian's libgtest-dev is 64-bit only; GoogleTest comes from its sources.
set(MORVEL_GTEST_FROM_SOURCE ON CACHE BOOL "Build GoogleTest from /usr/src/googletest")

find_program(MORVEL_QEMU_I386 NAMES qemu-i386-static qemu-i386)
if(MORVEL_QEMU_I386)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${MORVEL_QEMU_I386})
endif()
