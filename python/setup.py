"""Builds the extension morvel._core with the project's CMake for pip.

The package's Python modules come from python/morvel; the extension and the
MorvelDLL shared library it loads are built by CMake from the whole source
tree (this folder's parent) and placed inside the package, where the
extension finds the library beside itself.
"""

import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent


def can_build_wheels():
    """setuptools builds wheels with its own bdist_wheel (version 70.1 on) or
    with the wheel package's; pip needs one of them even for the metadata."""
    for module in ("setuptools.command.bdist_wheel", "wheel.bdist_wheel"):
        try:
            __import__(module)
            return True
        except ImportError:
            pass
    return False


if not can_build_wheels():
    sys.exit(
        f"morvel: the interpreter {sys.executable} cannot build wheels: it has no 'wheel' "
        "package and its setuptools is older than 70.1. On Debian, build with a venv made "
        "from /usr/bin/python3 with --system-site-packages (python3-wheel, python3-numpy and "
        "python3-pandas come from there):\n"
        "  /usr/bin/python3 -m venv --system-site-packages VENV\n"
        "  VENV/bin/pip install --no-build-isolation ./python\n"
        "or install wheel into this interpreter first. See python/README.md.")


def library_version():
    header = (ROOT / "include" / "MorvelDLL.h").read_text(encoding="utf-8")
    parts = [re.search(rf"#define MORVEL_VERSION_{p} (\d+)", header).group(1)
             for p in ("MAJOR", "MINOR", "PATCH")]
    return ".".join(parts)


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        if not (ROOT / "CMakeLists.txt").is_file():
            raise RuntimeError("morvel is built from the MorvelDLL source tree: "
                               "pip install the python/ folder of a checkout")
        build = Path(self.build_temp).resolve() / "cmake"
        stage = Path(self.build_temp).resolve() / "stage"
        configure = [
            "cmake", "-S", str(ROOT), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
            "-DMORVEL_BUILD_TESTS=OFF", "-DMORVEL_BUILD_PYTHON=ON",
            "-DMORVEL_PYTHON_BUNDLE_LIBRARY=ON", "-DMORVEL_PYTHON_INSTALL_DIR=.",
            f"-DPython3_EXECUTABLE={sys.executable}",
        ]
        if shutil.which("ninja"):
            configure += ["-G", "Ninja"]
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", "2")
        subprocess.run(configure, check=True)
        subprocess.run(["cmake", "--build", str(build), "--target", "morvel_python_core",
                        "--parallel", jobs], check=True)
        shutil.rmtree(stage, ignore_errors=True)
        subprocess.run(["cmake", "--install", str(build), "--component", "python",
                        "--prefix", str(stage)], check=True)
        target = Path(self.get_ext_fullpath(ext.name)).parent
        target.mkdir(parents=True, exist_ok=True)
        installed = stage / "morvel"
        # The extension, and the library under its SONAME (libMorvelDLL.so.1),
        # the one name the extension asks the loader for.
        for path in installed.iterdir():
            if path.name.startswith("_core.") or re.fullmatch(r"libMorvelDLL\.so\.\d+", path.name):
                shutil.copy(path, target / path.name)


setup(version=library_version(),
      ext_modules=[Extension("morvel._core", sources=[])],
      cmdclass={"build_ext": CMakeBuild})
