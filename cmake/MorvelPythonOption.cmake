# MORVEL_BUILD_PYTHON: the Python package morvel (python/). On by default when
# the host programs are built natively and Python 3 with its headers and
# pybind11 are found; off for cross builds, and under MORVEL_SANITIZE, where
# an extension module would need the sanitizer runtime preloaded into Python.
#
# The package's Python is the system one (Debian: /usr/bin/python3, which sees
# the python3-* packages); a python3 earlier on PATH (pyenv, a venv) often
# lacks numpy and pandas. Pass -DPython3_EXECUTABLE=... to choose another.
set(_morvel_python_default OFF)
if(MORVEL_BUILD_TOOLS AND NOT CMAKE_CROSSCOMPILING AND NOT MORVEL_SANITIZE)
    if(NOT DEFINED Python3_EXECUTABLE AND EXISTS /usr/bin/python3)
        set(Python3_EXECUTABLE /usr/bin/python3 CACHE FILEPATH "Python 3 interpreter")
    endif()
    find_package(Python3 3.8 QUIET COMPONENTS Interpreter Development.Module)
    if(Python3_FOUND)
        find_package(pybind11 2.6 CONFIG QUIET)
        if(pybind11_FOUND)
            set(_morvel_python_default ON)
        endif()
    endif()
endif()
option(MORVEL_BUILD_PYTHON "Build the Python package morvel (needs Python 3 headers and pybind11)"
       ${_morvel_python_default})
if(MORVEL_BUILD_PYTHON AND NOT _morvel_python_default)
    message(FATAL_ERROR "MORVEL_BUILD_PYTHON needs MORVEL_BUILD_TOOLS, a native build without "
                        "MORVEL_SANITIZE, Python 3 with its headers and pybind11 (Debian: "
                        "python3-dev pybind11-dev)")
endif()
