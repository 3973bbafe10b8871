#!/usr/bin/env python3
"""Runs scripts/install-deps against fake dpkg-query, apt-get, id and sudo
commands: it installs exactly what is missing, says nothing when all is there,
and prints the apt-get line when it may not install.

Usage: install_deps_test.py PATH-TO-install-deps
"""
import os
import stat
import subprocess
import sys
import tempfile

BASE = ["make", "cmake", "g++", "pkg-config", "libedit-dev", "libgtest-dev", "python3", "pybind11-dev",
        "python3-dev", "python3-numpy", "python3-pytest", "python3-distributed"]

FAKES = {
    # Installed are the packages listed in $FAKE/installed.
    "dpkg-query": """#!/bin/sh
for last; do :; done
grep -qx "$last" "$FAKE/installed" && printf 'install ok installed' && exit 0
exit 1
""",
    "apt-get": """#!/bin/sh
echo "apt-get $*" >> "$FAKE/calls"
""",
    "id": """#!/bin/sh
cat "$FAKE/uid"
""",
    # sudo -n works only when $FAKE/sudo-works exists.
    "sudo": """#!/bin/sh
[ -e "$FAKE/sudo-works" ] || exit 1
shift
echo "sudo" >> "$FAKE/calls"
[ "$1" = true ] && exit 0
exec "$@"
""",
}


def run(script, installed, uid, sudo_works, *args):
    with tempfile.TemporaryDirectory() as fake:
        for name, body in FAKES.items():
            path = os.path.join(fake, name)
            with open(path, "w") as f:
                f.write(body)
            os.chmod(path, stat.S_IRWXU)
        with open(os.path.join(fake, "installed"), "w") as f:
            f.write("".join(p + "\n" for p in installed))
        with open(os.path.join(fake, "uid"), "w") as f:
            f.write(f"{uid}\n")
        if sudo_works:
            open(os.path.join(fake, "sudo-works"), "w").close()
        env = {"PATH": fake + ":/usr/bin:/bin", "FAKE": fake}
        done = subprocess.run(["bash", script, *args], env=env, capture_output=True, text=True)
        calls_path = os.path.join(fake, "calls")
        calls = open(calls_path).read().splitlines() if os.path.exists(calls_path) else []
        return done.returncode, done.stdout, done.stderr, calls


def check(what, got, expected):
    if got != expected:
        raise AssertionError(f"{what}: got {got!r}, expected {expected!r}")


def main():
    script = sys.argv[1]
    without_edit = [p for p in BASE if p != "libedit-dev"]
    install = "apt-get install -y -qq"
    cases = [
        # what, installed, uid, sudo works, args, expected stdout, expected calls
        ("all there", BASE, 0, False, [], "", []),
        ("root installs what is missing", without_edit, 0, False, [],
         "install-deps: installing libedit-dev\n",
         ["apt-get update -qq", f"{install} libedit-dev"]),
        ("through sudo -n", without_edit, 1000, True, [],
         "install-deps: installing libedit-dev\n",
         ["sudo", "sudo", "apt-get update -qq", "sudo", f"{install} libedit-dev"]),
        ("no rights: the line to run", without_edit, 1000, False, [],
         "install-deps: missing libedit-dev; to install them: sudo apt-get install libedit-dev\n",
         []),
        ("CI wants more", BASE, 0, False, ["--ci"],
         "install-deps: installing libbenchmark-dev clang libclang-rt-dev clang-format groff chromium poppler-utils python3-pandas dpkg-dev lintian g++-mingw-w64-x86-64-posix googletest wine wine64 tmux\n",
         ["apt-get update -qq",
          f"{install} libbenchmark-dev clang libclang-rt-dev clang-format groff chromium poppler-utils python3-pandas dpkg-dev lintian g++-mingw-w64-x86-64-posix googletest wine wine64 tmux"]),
        ("the benchmark wants its library", BASE, 0, False, ["--bench"],
         "install-deps: installing libbenchmark-dev\n",
         ["apt-get update -qq", f"{install} libbenchmark-dev"]),
        ("the Windows build wants its cross-compiler and wine", BASE, 0, False, ["--windows"],
         "install-deps: installing g++-mingw-w64-x86-64-posix googletest wine wine64 tmux groff\n",
         ["apt-get update -qq",
          f"{install} g++-mingw-w64-x86-64-posix googletest wine wine64 tmux groff"]),
        ("the package wants the Debian tools", BASE, 0, False, ["--package"],
         "install-deps: installing dpkg-dev\n",
         ["apt-get update -qq", f"{install} dpkg-dev"]),
    ]
    for what, installed, uid, sudo_works, args, stdout, calls in cases:
        status, out, err, made = run(script, installed, uid, sudo_works, *args)
        check(f"{what}: status", status, 0)
        check(f"{what}: output", out, stdout)
        check(f"{what}: standard error", err, "")
        check(f"{what}: calls", made, calls)
    status, _, err, made = run(script, BASE, 0, False, "--bogus")
    check("unknown option: status", status, 2)
    check("unknown option: calls", made, [])
    print("install-deps: all cases passed")


if __name__ == "__main__":
    main()
