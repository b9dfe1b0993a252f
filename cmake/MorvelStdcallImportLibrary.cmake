# Rebuilds the import library of a 32-bit MinGW MorvelDLL.dll.
#
# The DLL exports plain names (taHose), which GNU ld makes from the
# stdcall-decorated symbols (_taHose@20) with --kill-at. That switch strips the
# import library as well, but a host compiled against the public header asks
# for the decorated symbol (_imp__taHose@20). dlltool --kill-at writes an
# import library that carries the decorated symbols and imports by plain name.
# The decorations are read from the compiled entry points, the names and
# ordinals from the module-definition file, so neither is written twice.
#
#   cmake -DNM=... -DDLLTOOL=... "-DOBJECTS=a.obj;b.obj" -DDEF=MorvelDLL.def
#         -DDLL_NAME=MorvelDLL.dll -DIMPORT_LIBRARY=libMorvelDLL.dll.a
#         -DWORK_DIR=... -P MorvelStdcallImportLibrary.cmake
execute_process(COMMAND ${NM} --defined-only ${OBJECTS}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${OBJECTS}")
endif()

file(STRINGS ${DEF} def_lines)
set(decorated_def "LIBRARY ${DLL_NAME}\nEXPORTS\n")
set(count 0)
foreach(line IN LISTS def_lines)
    if(line MATCHES "^[ \t]+([A-Za-z_][A-Za-z0-9_]*)[ \t]+@([0-9]+)")
        set(name ${CMAKE_MATCH_1})
        set(ordinal ${CMAKE_MATCH_2})
        if(NOT symbols MATCHES " T _${name}@([0-9]+)\n")
            message(FATAL_ERROR "no stdcall symbol _${name}@N in ${OBJECTS}")
        endif()
        string(APPEND decorated_def "    ${name}@${CMAKE_MATCH_1} @${ordinal}\n")
        math(EXPR count "${count} + 1")
    endif()
endforeach()
if(count EQUAL 0)
    message(FATAL_ERROR "no exports found in ${DEF}")
endif()

set(decorated_def_file ${WORK_DIR}/MorvelDLL-stdcall.def)
file(WRITE ${decorated_def_file} "${decorated_def}")
# Run beside the import library: dlltool names internal symbols after the
# output path, which should not carry the build folder.
get_filename_component(library_dir ${IMPORT_LIBRARY} DIRECTORY)
get_filename_component(library_name ${IMPORT_LIBRARY} NAME)
execute_process(COMMAND ${DLLTOOL} --kill-at --input-def ${decorated_def_file}
                        --dllname ${DLL_NAME} --output-lib ${library_name}
                WORKING_DIRECTORY ${library_dir}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${DLLTOOL} failed")
endif()
