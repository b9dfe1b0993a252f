# Included by tests/CMakeLists.txt before the test programs are declared. When
# the toolchain runs Windows programs under Wine (cmake/toolchains/
# mingw-x86_64.cmake), wrap Wine so that its prefix lives in the build folder
# and its background server never holds CTest's output, and add the CTest
# fixture that starts and stops the server around the tests.
#
# Sets MORVEL_TEST_FIXTURES: the fixture every test of the build requires
# (empty when no Wine is involved).
set(MORVEL_TEST_FIXTURES "")
if(NOT CMAKE_CROSSCOMPILING_EMULATOR OR NOT CMAKE_SYSTEM_NAME STREQUAL "Windows")
    return()
endif()
list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 _morvel_emulator)
get_filename_component(_morvel_emulator_name ${_morvel_emulator} NAME)
if(NOT _morvel_emulator_name MATCHES "^wine")
    return()
endif()

set(MORVEL_WINE ${_morvel_emulator})
get_filename_component(_morvel_wine_dir ${MORVEL_WINE} DIRECTORY)
find_program(MORVEL_WINESERVER NAMES wineserver wineserver64
             HINTS ${_morvel_wine_dir} PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(MORVEL_WINEPREFIX ${PROJECT_BINARY_DIR}/wineprefix)
set(MORVEL_WINE_LOG ${PROJECT_BINARY_DIR}/wine.log)
configure_file(${CMAKE_CURRENT_LIST_DIR}/run_under_wine.sh.in
               ${PROJECT_BINARY_DIR}/run_under_wine.sh
               @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
                                      GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Targets declared from here on (and their discovered tests) run through it.
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_BINARY_DIR}/run_under_wine.sh)

add_test(NAME wine_start COMMAND ${PROJECT_BINARY_DIR}/run_under_wine.sh --start)
add_test(NAME wine_stop COMMAND ${PROJECT_BINARY_DIR}/run_under_wine.sh --stop)
set_tests_properties(wine_start PROPERTIES FIXTURES_SETUP morvel_wine)
set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP morvel_wine)
set(MORVEL_TEST_FIXTURES morvel_wine)
