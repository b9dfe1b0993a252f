# The page's module must stay within what a phone downloads quickly: at most
# LIMIT bytes gzipped (gzip -9, as a server would send it). Run by ctest:
#   cmake -DMODULE=morvel-page.wasm -DLIMIT=204800 -DWORK=dir -P module-size-check.cmake
find_program(GZIP gzip REQUIRED)
set(_gzipped ${WORK}/morvel-page.wasm.gz)
execute_process(COMMAND ${GZIP} -9c ${MODULE} OUTPUT_FILE ${_gzipped} RESULT_VARIABLE _status)
if(NOT _status EQUAL 0)
    message(FATAL_ERROR "gzip could not read the page's module ${MODULE}")
endif()
file(SIZE ${MODULE} _plain)
file(SIZE ${_gzipped} _size)
math(EXPR _kib "${_size} / 1024")
if(_size GREATER LIMIT)
    message(FATAL_ERROR "the page's WebAssembly module ${MODULE} is ${_size} bytes gzipped (${_kib} KiB), "
                        "over its limit of ${LIMIT} bytes: see docs/web.md, \"The module's size\", for what "
                        "makes it large and how it was made small")
endif()
message(STATUS "the page's module: ${_plain} bytes, ${_size} gzipped (${_kib} KiB; limit ${LIMIT})")
