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


def transcript_steps(lines):
    """The (command, expected lines) of a transcript: each line that begins
    with "$ " is a command, the lines after it what it prints."""
    steps = []
    for line in lines:
        if line.startswith("$ "):
            steps.append((line[2:], []))
        else:
            steps[-1][1].append(line)
    return steps


def run_transcript(program, steps, source, skip=lambda command: None, more_env=None):
    """Runs `steps` in order in one fresh folder with `program`'s folder on
    the PATH (and `more_env`), each with its standard error, and compares
    what each prints with what `source` shows. A command for which `skip`
    gives a reason is passed over with it. Answers how many ran."""
    env = {"PATH": os.path.dirname(program) + ":/usr/bin:/bin", "LC_ALL": "C", **(more_env or {})}
    ran = 0
    with tempfile.TemporaryDirectory() as workdir:
        for command, expected in steps:
            reason = skip(command)
            if reason:
                print(f"{source}: skipped, {reason}: {command}")
                continue
            run = subprocess.run(["bash", "-c", "{ " + command + "\n} 2>&1"], cwd=workdir,
                                 env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                 check=False)
            shown = run.stdout.decode()
            wanted = "".join(line + "\n" for line in expected)
            if shown != wanted:
                raise AssertionError(f"$ {command}\nprinted:\n{shown}\nthe {source} shows:\n"
                                     f"{wanted}")
            ran += 1
    return ran


def main():
    program, page_path = os.path.abspath(sys.argv[1]), sys.argv[2]
    with open(page_path, encoding="utf-8") as page:
        steps = transcript_steps(examples(page.read()))
    run_transcript(program, steps, "manual")
    print(f"manual: {len(steps)} example commands print what the manual shows")

if __name__ == "__main__":
    main()
