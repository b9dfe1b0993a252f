# The analysis's header-only dependencies: JSON input through nlohmann-json
# (Debian: nlohmann-json3-dev) and decimal-to-binary conversion through
# fast_float (Debian: libfast-float-dev). Header-only code is the same for
# every target, so a cross build whose target root lacks it (32-bit x86, ARM,
# WebAssembly) uses a copy of the build machine's headers (a copy, because
# adding the build machine's whole include directory would mix in its C
# library headers).
function(morvel_header_only_library target package version header_dir debian_package)
    find_package(${package} ${version} QUIET)
    if(TARGET ${target})
        return()
    endif()
    find_path(_morvel_${package}_include ${header_dir} NO_CMAKE_FIND_ROOT_PATH)
    if(NOT _morvel_${package}_include)
        message(FATAL_ERROR "the wall analysis needs ${package} ${version} or later (Debian: "
                            "${debian_package}); configure with -DMORVEL_BUILD_TOOLS=OFF to skip it")
    endif()
    get_filename_component(_top ${header_dir} DIRECTORY)
    if(NOT _top)
        set(_top ${header_dir})
    endif()
    set(_copy ${PROJECT_BINARY_DIR}/header_only_copies/${package})
    file(COPY ${_morvel_${package}_include}/${_top} DESTINATION ${_copy})
    add_library(${target} INTERFACE IMPORTED GLOBAL)
    target_include_directories(${target} SYSTEM INTERFACE ${_copy})
endfunction()

morvel_header_only_library(nlohmann_json::nlohmann_json nlohmann_json 3.2 nlohmann/json.hpp
                           nlohmann-json3-dev)
morvel_header_only_library(FastFloat::fast_float FastFloat 3.9 fast_float/fast_float.h
                           libfast-float-dev)
