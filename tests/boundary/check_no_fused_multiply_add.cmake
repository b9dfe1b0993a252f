# Fails if the disassembly of FILES (objects or archives of the project's own
# code) holds a fused multiply-add instruction.
#   cmake -DOBJDUMP=... -DFILES=a.a,b.o -P check_no_fused_multiply_add.cmake
# (FILES is comma-separated: a semicolon would split the test's command.)
#
# A fused multiply-add rounds a * b + c once instead of twice, so wherever the
# compiler contracts a multiplication and an addition the last bit can move.
# The numeric rules turn contraction off (-ffp-contract=off); this reads the
# machine code to show that nothing was fused on the way. AArch64 compilers
# fuse by default, x86 compilers as soon as FMA is enabled (-mfma, -march=
# haswell and later). The instructions looked for:
#   AArch64 scalar      fmadd fmsub fnmadd fnmsub
#   AArch64 vector      fmla fmls, by element too, and the widening fmlal
#                       fmlal2 fmlsl fmlsl2 bfmlalb bfmlalt
#   AArch64 SVE         fmad fmsb fnmad fnmsb fnmla fnmls
#   x86 FMA3 and FMA4   vfmadd* vfmsub* vfnmadd* vfnmsub* vfmaddsub* vfmsubadd*
# Integer multiply-adds (madd, msub, mla, mls on AArch64) round nothing and
# are allowed.
#
# So that the check cannot pass on a listing it fails to read, it also counts
# the separate floating-point multiplications and fails when there are none.
cmake_policy(VERSION 3.25)
string(REPLACE "," ";" FILES "${FILES}")
execute_process(COMMAND ${OBJDUMP} -d -C --no-show-raw-insn ${FILES}
                OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} failed on ${FILES}")
endif()

# Instruction lines look like "  1f:\tfmadd\ts0, s1, s2, s3" (GNU objdump, AArch64), or
# with spaces before the tab (llvm-objdump, which CMake picks for clang), or
# "  1f:\tvfmadd231ss %xmm2,%xmm1,%xmm0" (x86).
set(line_start "\n[ \t]*[0-9a-f]+:[ \t]+")
set(fused "(v?fn?m(add|sub)[a-z0-9]*|fn?m(la|ls|ad|sb)[a-z0-9]*|bfmlal[bt]?)")
set(multiply "(fn?mul|v?mul[sp][sd])")

string(REGEX MATCHALL "${line_start}" instruction_starts "${listing}")
list(LENGTH instruction_starts instructions)
string(REGEX MATCHALL "${line_start}${multiply}[ \t]" multiplies "${listing}")
list(LENGTH multiplies multiply_count)
# The fused instructions with the object and function each one is in.
string(REGEX MATCHALL "\n[^\n]+:[ \t]+file format[^\n]*|\n[0-9a-f]+ <[^\n]+>:|${line_start}${fused}[ \t][^\n]*"
       landmarks "${listing}")
set(object "")
set(function "")
set(offenders "")
foreach(landmark IN LISTS landmarks)
    if(landmark MATCHES "^\n([^\n]+):[ \t]+file format")
        set(object "${CMAKE_MATCH_1}")
    elseif(landmark MATCHES "^\n[0-9a-f]+ <([^\n]+)>:$")
        set(function "${CMAKE_MATCH_1}")
    else()
        string(STRIP "${landmark}" instruction)
        list(APPEND offenders "${object} ${function}: ${instruction}")
    endif()
endforeach()

if(instructions LESS 100)
    message(FATAL_ERROR "only ${instructions} instructions disassembled from ${FILES}")
endif()
if(multiply_count EQUAL 0)
    message(FATAL_ERROR "no floating-point multiplication found in ${instructions} instructions "
                        "of ${FILES}; has objdump's format changed?")
endif()
if(offenders)
    list(LENGTH offenders offender_count)
    list(SUBLIST offenders 0 20 shown)
    list(JOIN shown "\n  " text)
    message(FATAL_ERROR "${offender_count} fused multiply-add instructions in the project's own "
                        "code (up to 20 shown):\n  ${text}")
endif()
message(STATUS "${instructions} instructions, ${multiply_count} floating-point multiplications, "
               "no fused multiply-add")
