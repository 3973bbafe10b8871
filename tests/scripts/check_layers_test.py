#!/usr/bin/env python3
"""Runs scripts/check-layers on the source tree, which must pass, and on
small trees made from the tree's own table (cmake/Layers.cmake), one include
planted in each: an include that the layers allow passes, as does a system
header; one that runs up or sideways (in quotes or in angle brackets), an
include of no folder and a folder the table lacks fail, naming the file and
its line.

Usage: check_layers_test.py PATH-TO-check-layers SOURCE-ROOT
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile


def run(script, root):
    done = subprocess.run([sys.executable, script, root], capture_output=True, text=True)
    return done.returncode, done.stderr


def planted(source_root, path, include, extra_folder=None):
    """A tree of the table's folders, each with one plain file, and `include` in `path`."""
    tree = tempfile.mkdtemp()
    os.makedirs(os.path.join(tree, "cmake"))
    shutil.copy(os.path.join(source_root, "cmake", "Layers.cmake"), os.path.join(tree, "cmake"))
    with open(os.path.join(source_root, "cmake", "Layers.cmake")) as f:
        folders = re.findall(r"set\(brevane_uses_(\w+)", f.read())
    for folder in folders + ([extra_folder] if extra_folder else []):
        os.makedirs(os.path.join(tree, "src", folder))
        with open(os.path.join(tree, "src", folder, "Plain.h"), "w") as f:
            f.write(f'#pragma once\n#include "{folder}/Other.h"\n#include <vector>\n')
    with open(os.path.join(tree, "src", path), "a") as f:
        f.write(f"// {include} in a comment is no include\n#include {include}\n")
    return tree


def main():
    script, source_root = sys.argv[1], sys.argv[2]
    failures = []

    def check(what, got, wanted):
        if got != wanted:
            failures.append(f"{what}: got {got!r}, wanted {wanted!r}")

    status, err = run(script, source_root)
    check("the source tree", (status, err), (0, ""))

    ok = None
    cases = [
        # file, include, what the check says (None: it passes)
        ("report/Page.cpp", '"registry/AppData.h"', ok),
        ("report/Page.cpp", '"data/Range.h"', ok),
        ("console/Menu.cpp", '"report/Notes.h"', ok),
        ("cli/main.cpp", '"console/Console.h"', ok),
        ("cli/main.cpp", '"platform/System.h"', ok),
        ("python/Module.cpp", '"state/Crew.h"', ok),
        ("data/Range.h", '"registry/AppData.h"', "data may not use registry"),
        ("platform/Status.cpp", '"data/Range.h"', "platform may not use data"),
        ("search/RangeShifts.cpp", '"state/SavedStateFile.h"', "search may not use state"),
        ("state/Crew.cpp", '"search/BudgetSearch.h"', "state may not use search"),
        ("registry/Session.cpp", '"report/Notes.h"', "registry may not use report"),
        ("report/Page.cpp", '"console/Console.h"', "report may not use console"),
        ("console/LineEditorWin32.cpp", '"cli/Arguments.h"', "console may not use cli"),
        ("python/Module.cpp", '"report/Notes.h"', "python may not use report"),
        ("python/Module.cpp", '"cli/Arguments.h"', "python may not use cli"),
        ("search/SearchKernel.cpp", '"python/Bindings.h"', "search may not use python"),
        ("cli/CommandLine.cpp", '"console/Console.h"', "of cli, only main.cpp uses console"),
        ("state/Crew.cpp", '"Local.h"', "of no folder of src/"),
        ("data/Range.h", '"tests/TestData.h"', "of no folder of src/"),
        ("python/Module.cpp", "<report/Notes.h>", "python may not use report"),
        ("python/Module.cpp", "<pybind11/numpy.h>", ok),
        ("platform/System-posix.cpp", "<sys/stat.h>", ok),
    ]
    for path, include, said in cases:
        tree = planted(source_root, path, include)
        try:
            status, err = run(script, tree)
        finally:
            shutil.rmtree(tree)
        if said is None:
            check(f"{path} with {include}", (status, err), (0, ""))
        else:
            check(f"{path} with {include}: status", status, 1)
            if f"src/{path}:2: includes {include}" not in err or said not in err:
                failures.append(f"{path} with {include}: said {err!r}, not {said!r}")

    tree = planted(source_root, "data/Range.h", "<vector>", extra_folder="extra")
    try:
        status, err = run(script, tree)
    finally:
        shutil.rmtree(tree)
    check("a folder with no row: status", status, 1)
    if "src/extra: a folder that cmake/Layers.cmake has no row for" not in err:
        failures.append(f"a folder with no row: said {err!r}")

    for failure in failures:
        print(failure, file=sys.stderr)
    if failures:
        sys.exit(1)
    print("check-layers: all cases passed")


if __name__ == "__main__":
    main()
