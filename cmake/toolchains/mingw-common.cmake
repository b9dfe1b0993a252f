# Shared part of the MinGW-w64 toolchain files; the including file sets
# MORVEL_MINGW_TRIPLET and CMAKE_SYSTEM_PROCESSOR.
set(CMAKE_SYSTEM_NAME Windows)

# The "posix" thread-model variants: GoogleTest needs std::mutex, which the
# "win32" variants of Debian's GCC 12 lack. The library itself uses no threads.
set(CMAKE_C_COMPILER ${MORVEL_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MORVEL_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${MORVEL_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${MORVEL_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The compiler's own runtime (libgcc, libstdc++, winpthreads) is linked in, so
# that MorvelDLL.dll and the test programs need only DLLs that Windows itself
# provides (KERNEL32.dll, msvcrt.dll).
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# Debian's libgtest-dev is built for Linux only; GoogleTest comes from its
# sources for this target.
set(MORVEL_GTEST_FROM_SOURCE ON CACHE BOOL "Build GoogleTest from /usr/src/googletest")

# Wine runs 64-bit test programs (Debian installs wine64 outside PATH).
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
    find_program(MORVEL_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
    if(MORVEL_WINE)
        set(CMAKE_CROSSCOMPILING_EMULATOR ${MORVEL_WINE})
    endif()
endif()
