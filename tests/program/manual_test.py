#!/usr/bin/env python3
"""Runs the manual page's examples: each line of the EXAMPLES section that
begins with "$ " is a shell command, run in a fresh folder with brevane on the
PATH, and the lines after it are what it must print, standard error included.

Usage: manual_test.py PATH-TO-BREVANE PATH-TO-brevane.1
"""
import os
import re
import subprocess
import sys
import tempfile


def examples(page):
    """The lines of the EXAMPLES section's example blocks, troff undone."""
    section = page.split("\n.SH EXAMPLES\n", 1)[1].split("\n.SH ", 1)[0]
    lines = []
    for block in re.findall(r"\n\.EX\n(.*?)\n\.EE", section, re.S):
        for line in block.split("\n"):
            lines.append(line.replace("\\-", "-").replace("\\e", "\\"))
    return lines


def main():
    program, page_path = os.path.abspath(sys.argv[1]), sys.argv[2]
    with open(page_path, encoding="utf-8") as page:
        lines = examples(page.read())
    steps = []  # (command, expected output)
    for line in lines:
        if line.startswith("$ "):
            steps.append((line[2:], []))
        else:
            steps[-1][1].append(line)
    env = {"PATH": os.path.dirname(program) + ":/usr/bin:/bin", "LC_ALL": "C"}
    with tempfile.TemporaryDirectory() as workdir:
        for command, expected in steps:
            run = subprocess.run(["bash", "-c", command + " 2>&1"], cwd=workdir, env=env,
                                 stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, check=False)
            shown = run.stdout.decode()
            wanted = "".join(line + "\n" for line in expected)
            if shown != wanted:
                raise AssertionError(f"$ {command}\nprinted:\n{shown}\nthe manual shows:\n{wanted}")
    print(f"manual: {len(steps)} example commands print what the manual shows")


if __name__ == "__main__":
    main()
