# WebAssembly with WASI (cmake/toolchains/wasm32-wasi.cmake): programs are
# .wasm modules and libraries are static archives.
set(CMAKE_EXECUTABLE_SUFFIX .wasm)
set(CMAKE_STATIC_LIBRARY_PREFIX lib)
set(CMAKE_STATIC_LIBRARY_SUFFIX .a)
set(UNIX 1)
