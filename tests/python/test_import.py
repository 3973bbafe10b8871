"""Importing the module where NumPy cannot be imported: the ImportError names
the interpreter and NumPy the module was built for and what installs what is
missing, for a virtual environment, another interpreter and the same one."""
import os
import re
import shutil
import subprocess
import sys

import numpy
import pytest

import brevane

MODULE_FOLDER = os.path.dirname(brevane.__file__)


def virtual_environment(folder):
    """A virtual environment of this interpreter, without its site packages."""
    subprocess.run([sys.executable, "-m", "venv", "--without-pip", str(folder / "venv")],
                   check=True, capture_output=True)
    return [str(folder / "venv" / "bin" / "python")], {}


def another_interpreter(folder):
    """A copy of this interpreter elsewhere, its standard library found, its
    site packages (and NumPy with them) not."""
    copy = folder / "bin" / "python3"
    copy.parent.mkdir()
    shutil.copy(os.path.realpath(sys.executable), copy)
    return [str(copy), "-S"], {"PYTHONHOME": sys.base_prefix}


def this_interpreter_without_site(folder):
    return [sys.executable, "-S"], {}


@pytest.mark.parametrize("interpreter, remedy", [
    (virtual_environment,
     r"install it into this virtual environment \((?P<python>.*) -m pip install 'numpy>=(?P<v>.*)'\),"
     r" or make the environment with --system-site-packages to use Debian's python3-numpy$"),
    (another_interpreter,
     r"run the module with (?P<built>.*), or install NumPy for this interpreter: "
     r"(?P<python>.*) -m pip install 'numpy>=(?P<v>.*)'$"),
    (this_interpreter_without_site, r"install it: sudo apt-get install python3-numpy$"),
])
def test_without_numpy_the_import_says_what_is_missing_and_how_to_install_it(
        tmp_path, interpreter, remedy):
    command, environment = interpreter(tmp_path)
    done = subprocess.run(command + ["-c", "import sys; print(sys.executable); import brevane"],
                          capture_output=True, text=True, cwd=tmp_path,
                          env={"PATH": "/usr/bin:/bin", "PYTHONPATH": MODULE_FOLDER,
                               **environment})
    assert done.returncode == 1
    running = done.stdout.strip()
    last = done.stderr.strip().splitlines()[-1]
    said = re.fullmatch(
        r"ImportError: brevane needs NumPy, which (?P<running>.*) \(Python (?P<version>[0-9.]+)\)"
        r" cannot import \(No module named 'numpy'\); the module was built for (?P<for>.*) "
        r"\(Python (?P<for_version>[0-9.]+)\) with NumPy (?P<numpy>[0-9.]+): " + remedy, last)
    assert said, last
    assert said["running"] == running
    assert said["version"] == said["for_version"] == sys.version.split()[0]
    assert said["for"] == sys.executable and said["numpy"] == numpy.__version__
    if "python" in said.groupdict():
        assert said["python"] == running and said["v"] == numpy.__version__
    if "built" in said.groupdict():
        assert said["built"] == sys.executable
    # What NumPy's import said stays behind it.
    assert "ModuleNotFoundError: No module named 'numpy'" in done.stderr
