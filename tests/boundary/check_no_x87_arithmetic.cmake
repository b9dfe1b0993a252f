# Fails if the disassembly of FILES (objects or archives of the library's own
# code) holds an x87 arithmetic, comparison or conversion instruction.
#   cmake -DOBJDUMP=... -DFILES=a.a,b.obj -P check_no_x87_arithmetic.cmake
# (FILES is comma-separated: a semicolon would split the test's command.)
#
# x87 arithmetic rounds to the unit's precision setting (64-bit significands
# by default on Linux and MinGW, 53 under most Windows hosts), not to single
# precision, so one such instruction can change a last bit. The 32-bit ABI
# still returns float and double results in st(0): a non-inlined function
# returning a float ends with fld, and its caller stores the value with fstp.
# Those moves are exact for every number, so loads, stores and register
# exchanges are allowed; everything that computes is not. (The C library's
# own sin, cos, tan, asin and atan are not in FILES: they are the platform's.)
cmake_policy(VERSION 3.25)
string(REPLACE "," ";" FILES "${FILES}")
execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${FILES}
                OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} failed on ${FILES}")
endif()

# Instruction lines look like "  1f:\tfstps  0x8(%esp)".
set(allowed "^(fld|flds|fldl|fldt|fld1|fldz|fst|fsts|fstl|fstp|fstps|fstpl|fstpt|fxch|ffree|fnstcw|fldcw|fnstsw|fwait|fnclex|fninit)$")
string(REGEX MATCHALL "\n[ \t]*[0-9a-f]+:\t[^\n]*" lines "${listing}")
set(x87_moves 0)
set(offenders "")
foreach(line IN LISTS lines)
    if(line MATCHES ":\t(f[a-z0-9]*)([ \t]|$)")
        set(mnemonic ${CMAKE_MATCH_1})
        if(mnemonic MATCHES "${allowed}")
            math(EXPR x87_moves "${x87_moves} + 1")
        else()
            string(STRIP "${line}" line)
            list(APPEND offenders "${line}")
        endif()
    endif()
endforeach()
list(LENGTH lines instructions)
if(instructions LESS 100)
    message(FATAL_ERROR "only ${instructions} instructions disassembled from ${FILES}")
endif()
if(offenders)
    list(JOIN offenders "\n  " text)
    message(FATAL_ERROR "x87 arithmetic in the library's own code:\n  ${text}")
endif()
message(STATUS "${instructions} instructions, no x87 arithmetic (${x87_moves} x87 loads and stores of ABI return values)")
