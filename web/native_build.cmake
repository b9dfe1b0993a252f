# From a native build: the WebAssembly build of the page as an external
# project in <build>/web-wasm, and its tests: the golden corpus replayed in
# WebAssembly under Node.js, the module's size, and the page in headless
# Chromium against the native morvel-wall.
include(ExternalProject)

set(_wasm_build ${CMAKE_BINARY_DIR}/web-wasm)
ExternalProject_Add(morvel_web
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${_wasm_build}
    CMAKE_GENERATOR Ninja
    CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/toolchains/wasm32-wasi.cmake
               -DCMAKE_BUILD_TYPE=Release
               -DMORVEL_WERROR=${MORVEL_WERROR}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    USES_TERMINAL_BUILD ON)

if(NOT MORVEL_BUILD_TESTS)
    return()
endif()

add_test(NAME web_golden_corpus
         COMMAND ${MORVEL_NODE} --no-warnings ${CMAKE_CURRENT_SOURCE_DIR}/tools/run-wasi.mjs
                 ${_wasm_build}/tests/golden/morvel_golden_corpus.wasm check
                 ${PROJECT_SOURCE_DIR}/tests/golden/golden_corpus.txt)

# The module's download size: at most 200 KiB gzipped.
add_test(NAME web_module_size
         COMMAND ${CMAKE_COMMAND} -DMODULE=${_wasm_build}/web/site/morvel-page.wasm -DLIMIT=204800
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR} -P ${CMAKE_CURRENT_SOURCE_DIR}/tools/module-size-check.cmake)

file(GLOB _page_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.test.mjs)
if(_page_tests)
    # Screenshots of the page at a desktop and a phone width are left in
    # <build>/web-screenshots for people to look at.
    add_test(NAME web_page
             COMMAND ${MORVEL_NODE} --test --test-concurrency=1 ${_page_tests}
             WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/tests)
    set_tests_properties(web_page PROPERTIES
        TIMEOUT 900
        ENVIRONMENT "MORVEL_WEB_SITE=${_wasm_build}/web/site;MORVEL_WALL=$<TARGET_FILE:morvel-wall>;MORVEL_CHROMIUM=${MORVEL_CHROMIUM};MORVEL_WEB_SCREENSHOTS=${CMAKE_BINARY_DIR}/web-screenshots")
endif()
