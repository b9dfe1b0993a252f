# Cross build of MorvelDLL.dll for 32-bit Windows with Debian's MinGW-w64
# compilers (g++-mingw-w64-i686). The entry points are stdcall there; the
# numeric rules add -msse2 -mfpmath=sse because CMAKE_SYSTEM_PROCESSOR is i686.
# 32-bit Windows programs cannot run on this kind of build machine, so this
# build is checked by inspecting the DLL (tests/windows/check_dll_i686.cmake).
#   cmake -S . -B build-win32 -G Ninja \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-i686.cmake
set(MORVEL_MINGW_TRIPLET i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
