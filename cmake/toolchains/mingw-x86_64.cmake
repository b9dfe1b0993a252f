# Cross build of MorvelDLL.dll for 64-bit Windows with Debian's MinGW-w64
# compilers (g++-mingw-w64-x86-64). Tests run under Wine (wine64) when it is
# installed.
#   cmake -S . -B build-win64 -G Ninja \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-x86_64.cmake
set(MORVEL_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
