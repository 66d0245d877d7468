"""The Python package's build beyond the metadata of pyproject.toml: the
version, read from project() in CMakeLists.txt so that it is written once,
the extension module quillet._quillet, built by CMake, and the package's
files under python/. (setuptools 66 calls the [tool.setuptools] table of
pyproject.toml beta and warns at every build, so they are here.)

A build configures the project without the window, the command line, the
tests and the benchmarks, and builds the one target quillet_python (the
core, the codec, the samples, quillet_front and the module): a few minutes
of compiling on two cores. The CMake build folder lives in setuptools'
build_temp, so a second build in the same tree compiles only what changed.
"""

import os
import pathlib
import re
import shutil
import subprocess
import sys

from setuptools import Extension, find_packages, setup
from setuptools.command.build_ext import build_ext

SOURCE = pathlib.Path(__file__).resolve().parent


def project_version():
    """The VERSION of project(Quillet VERSION x.y ...) in CMakeLists.txt."""
    text = (SOURCE / "CMakeLists.txt").read_text(encoding="utf-8")
    found = re.search(r"^project\(\s*Quillet\s+VERSION\s+([0-9][0-9.]*)", text, re.MULTILINE)
    if not found:
        raise RuntimeError("CMakeLists.txt holds no project(Quillet VERSION ...)")
    return found.group(1)


class CMakeExtension(Extension):
    """An extension module that is the CMake target `target`."""

    def __init__(self, name, target):
        super().__init__(name, sources=[])
        self.target = target


class CMakeBuild(build_ext):
    """Builds each CMakeExtension with CMake, for the interpreter running
    the build, and copies the module to where setuptools expects it."""

    def build_extension(self, ext):
        build_dir = pathlib.Path(self.build_temp).resolve() / "cmake"
        subprocess.run(["cmake", "-S", str(SOURCE), "-B", str(build_dir), *self.cmake_options()],
                       check=True)
        command = ["cmake", "--build", str(build_dir), "--target", ext.target]
        if "CMAKE_BUILD_PARALLEL_LEVEL" not in os.environ:
            command += ["--parallel", str(self.parallel or os.cpu_count() or 1)]
        subprocess.run(command, check=True)
        # The module's folder in the build mirrors the package's.
        built = build_dir / "python" / self.get_ext_filename(ext.name)
        target = pathlib.Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built, target)

    def cmake_options(self):
        options = [
            f"-DCMAKE_BUILD_TYPE={'Debug' if self.debug else 'Release'}",
            f"-DQUILLET_PYTHON={sys.executable}",
            "-DQUILLET_BUILD_APP=OFF",
            "-DQUILLET_BUILD_CLI=OFF",
            "-DQUILLET_BUILD_BENCH=OFF",
            "-DBUILD_TESTING=OFF",
        ]
        # Debian keeps pybind11's CMake files where CMake looks anyway; a
        # pybind11 from PyPI keeps them inside the Python package.
        try:
            import pybind11
        except ImportError:
            return options
        cmake_dir = pathlib.Path(pybind11.get_cmake_dir())
        if (cmake_dir / "pybind11Config.cmake").is_file():
            options.append(f"-Dpybind11_DIR={cmake_dir}")
        return options


setup(
    version=project_version(),
    package_dir={"": "python"},
    packages=find_packages("python", include=["quillet", "quillet.*"]),
    package_data={"quillet": ["py.typed", "*.pyi"]},
    ext_modules=[CMakeExtension("quillet._quillet", target="quillet_python")],
    cmdclass={"build_ext": CMakeBuild},
    # Not build/, the CMake build folder of the project itself.
    options={"build": {"build_base": "build-python"}},
)
