# Compiler settings that decide the last bit of every float the library
# computes. They are applied PRIVATE to each target that compiles library code
# (and to the tests and tools, whose reference arithmetic must follow the same
# rules), so no consumer of the installed library can lose them.
#
#  - No contraction: fusing a * b + c into one FMA skips a rounding and changes
#    results. GCC fuses across statements by default and Clang within them, so
#    -ffp-contract=off is set explicitly.
#  - No fast-math or other reassociation: the grouping of every sum is part of
#    the result.
#  - 32-bit x86 uses SSE2 for float arithmetic. The x87 unit keeps extended
#    precision in registers and would round differently.
#  - MSVC: /fp:precise (its default, stated so it cannot drift).
function(morvel_apply_numeric_rules target)
    if(MSVC)
        target_compile_options(${target} PRIVATE /fp:precise /fp:contract-)
    else()
        target_compile_options(${target} PRIVATE -ffp-contract=off -fno-fast-math)
        if(CMAKE_SIZEOF_VOID_P EQUAL 4
           AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(i.86|x86|x86_64|AMD64|amd64)$")
            target_compile_options(${target} PRIVATE -msse2 -mfpmath=sse)
        endif()
    endif()
endfunction()

# Warnings for the project's own code; MORVEL_WERROR turns them into errors.
function(morvel_apply_warnings target)
    if(MSVC)
        target_compile_options(${target} PRIVATE /W4)
        if(MORVEL_WERROR)
            target_compile_options(${target} PRIVATE /WX)
        endif()
    else()
        target_compile_options(${target} PRIVATE -Wall -Wextra -Wconversion -Wshadow
                                                  -Wdouble-promotion)
        if(MORVEL_WERROR)
            target_compile_options(${target} PRIVATE -Werror)
            if(MINGW)
                # The PE linker reports real faults only as warnings (such as
                # two copies of one COMDAT object that differ in size).
                target_link_options(${target} PRIVATE "LINKER:--fatal-warnings")
            endif()
        endif()
    endif()
endfunction()
