# Fails if LIBRARY takes sin, cos, tan, asin, atan or sincos (double or float
# forms) from the platform: the library and the analysis evaluate them with
# the numeric leaf, so that their bits do not depend on the platform's maths
# library. A shared library is read through its dynamic symbols; a static
# archive (-DARCHIVE=ON) through the undefined symbols of its objects.
#   cmake -DNM=... -DLIBRARY=... [-DARCHIVE=ON] -P check_no_platform_trig.cmake
cmake_policy(VERSION 3.25)
if(ARCHIVE)
    set(symbol_table "")
else()
    set(symbol_table -D)
endif()
execute_process(COMMAND ${NM} ${symbol_table} --undefined-only ${LIBRARY}
                OUTPUT_VARIABLE table RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${LIBRARY}")
endif()
set(platform_functions sin cos tan asin atan sincos sinf cosf tanf asinf atanf sincosf)
string(REGEX MATCHALL "[^\n]+" lines "${table}")
set(found "")
set(imported "")
foreach(line IN LISTS lines)
    # "                 U sin@GLIBC_2.2.5": the name, without its version.
    string(REGEX REPLACE "^.* " "" name "${line}")
    string(REGEX REPLACE "@.*$" "" name "${name}")
    list(APPEND imported ${name})
    if(name IN_LIST platform_functions)
        list(APPEND found ${name})
    endif()
endforeach()
if(found)
    message(FATAL_ERROR "${LIBRARY} imports ${found} from the platform")
endif()
message(STATUS "imports: ${imported}")
