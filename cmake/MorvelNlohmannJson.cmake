# JSON input through nlohmann-json (Debian: nlohmann-json3-dev). It is
# header-only and the same for every target, so a cross build whose target
# root lacks it uses a copy of the build machine's headers (a copy, because
# adding the build machine's whole include directory would mix in its C
# library headers).
find_package(nlohmann_json 3.2 QUIET)
if(NOT nlohmann_json_FOUND)
    find_path(MORVEL_NLOHMANN_JSON_INCLUDE_DIR nlohmann/json.hpp NO_CMAKE_FIND_ROOT_PATH)
    if(NOT CMAKE_CROSSCOMPILING OR NOT MORVEL_NLOHMANN_JSON_INCLUDE_DIR)
        message(FATAL_ERROR "the wall analysis needs nlohmann-json 3.2 or later (Debian: "
                            "nlohmann-json3-dev); configure with -DMORVEL_BUILD_TOOLS=OFF to skip it")
    endif()
    file(COPY ${MORVEL_NLOHMANN_JSON_INCLUDE_DIR}/nlohmann
         DESTINATION ${PROJECT_BINARY_DIR}/nlohmann_json_copy)
    add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
    target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE
                               ${PROJECT_BINARY_DIR}/nlohmann_json_copy)
endif()
