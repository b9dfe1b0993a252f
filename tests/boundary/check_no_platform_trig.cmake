# Fails if LIBRARY takes sin, cos, tan, asin, atan or sincos (double or float
# forms) from the platform: the library evaluates them itself, so that its
# bits do not depend on the platform's maths library.
#   cmake -DNM=... -DLIBRARY=... -P check_no_platform_trig.cmake
cmake_policy(VERSION 3.25)
execute_process(COMMAND ${NM} -D --undefined-only ${LIBRARY}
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
