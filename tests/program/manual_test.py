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
            lines.append(line.replace("\\-", "-").replace("\\(mu", "\u00d7").replace("\\e", "\\"))
    return lines


def troff_words(line):
    """The words of one line of the page's source as the reader sees them: a
    font macro's arguments (.B, .I, .BR, .RB, .IR, ...) set side by side,
    quotes undone."""
    line = line.replace("\\-", "-")
    if not line.startswith("."):
        return line
    macro, _, rest = line.partition(" ")
    arguments = [a.strip('"') for a in re.findall(r'"[^"]*"|\S+', rest)]
    alternating = len(macro) == 3  # .BR, .RB, .IR, ...: the fonts alternate, no space between
    return ("" if alternating else " ").join(arguments)


def synopsis(page):
    """The SYNOPSIS section's lines, one a command form, spaces folded."""
    section = page.split("\n.SH SYNOPSIS\n", 1)[1].split("\n.SH ", 1)[0]
    forms = []
    for form in section.split("\n.br\n"):
        text = " ".join(troff_words(line) for line in form.split("\n"))
        forms.append(" ".join(text.split()))
    return forms


def usage(program):
    """The forms of `brevane --help`'s Usage lines, continuations joined,
    spaces folded."""
    text = subprocess.run([program, "--help"], capture_output=True, check=True).stdout.decode()
    forms = []
    for line in text.split("\n\n", 1)[0].split("\n"):
        line = line.removeprefix("Usage:").strip()
        if line.startswith("brevane"):
            forms.append(line)
        else:
            forms[-1] += " " + line
    return [" ".join(form.split()) for form in forms]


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
    # Each example is one command line that cmd and PowerShell run as the
    # shells of POSIX do: no pipe, redirection or substitution.
    for command, _ in steps:
        if not re.fullmatch(r"brevane( [^|<>;&`$()*]+)?", command):
            raise AssertionError(f"the manual's example needs a POSIX shell: {command}")
    run_transcript(program, steps, "manual")
    print(f"manual: {len(steps)} example commands print what the manual shows")
    with open(page_path, encoding="utf-8") as page:
        documented = synopsis(page.read())
    if documented != usage(program):
        raise AssertionError("the manual's SYNOPSIS is not brevane --help's Usage:\n" +
                             "\n".join(documented) + "\n--help:\n" + "\n".join(usage(program)))

if __name__ == "__main__":
    main()
