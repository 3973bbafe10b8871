#!/usr/bin/env python3
"""Runs the same sessions through the Linux build and the Windows build (under
wine) and compares every byte they give: each step's exit status, standard
output and standard error, and every file of the folder after each session.

The sessions: the README's short session fed as lines (off a terminal) and its
loop of alternatives, the manual page's examples in one folder, and scripted
sessions made from a seed, each a few console runs and command-line calls
with values drawn at random, odd answers among them.

Usage: platform_compare.py LINUX-BREVANE WINDOWS-BREVANE.EXE README.md brevane.1
                           [--sessions N] [--seed S]
"""
import argparse
import concurrent.futures
import os
import random
import re
import stat
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
WINE_RUN = os.path.join(HERE, "..", "..", "scripts", "wine-run")
sys.path.insert(0, HERE)
from manual_test import examples  # noqa: E402

# The last line of --help on each platform.
MANUAL_POINTERS = [b"The manual: man brevane (in the source tree: man -l doc/brevane.1).",
                   b"The manual: brevane.html, beside brevane.exe."]
from readme_test import ANSWER, blocks_after  # noqa: E402


class Platform:
    """One build: how to start it, and a folder holding a `brevane` that starts
    it, for shell lines."""

    def __init__(self, name, command, bin_folder, folder_form):
        self.name, self.command, self.folder_form = name, command, folder_form
        os.makedirs(bin_folder, exist_ok=True)
        wrapper = os.path.join(bin_folder, "brevane")
        with open(wrapper, "w", encoding="utf-8") as script:
            script.write("#!/bin/sh\nexec " + " ".join(f"'{part}'" for part in command) +
                         ' "$@"\n')
        os.chmod(wrapper, os.stat(wrapper).st_mode | stat.S_IXUSR)
        self.env = {"PATH": bin_folder + ":/usr/bin:/bin", "LC_ALL": "C"}
        if "WINEPREFIX" in os.environ:
            self.env["WINEPREFIX"] = os.environ["WINEPREFIX"]

    def run(self, step, folder):
        """Runs one step, ("args", [words], stdin) or ("shell", line), in `folder`."""
        if step[0] == "args":
            argv, stdin = self.command + step[1], step[2]
        else:
            argv, stdin = ["bash", "-c", step[1]], b""
        done = subprocess.run(argv, cwd=folder, env=self.env, input=stdin, capture_output=True,
                              timeout=300, check=False)
        # The working folder, as each platform names it, and where --help
        # says the manual is, are the parts whose bytes differ by right.
        shown = self.folder_form(folder).encode()
        out = done.stdout.replace(shown, b"<folder>")
        for manual in MANUAL_POINTERS:
            out = out.replace(manual, b"The manual: <where>.")
        return (done.returncode, out, done.stderr.replace(shown, b"<folder>"))


# A report page says when it was made, to the minute; the builds run a
# session at different moments. The time shown must fall within the run,
# and is then left out of the comparison.
REPORT_TIME = re.compile(rb'(<p class="meta">[^<]*, )(\d{4}-\d\d-\d\d \d\d:\d\d)(</p>)')


def minute(seconds):
    return time.strftime("%Y-%m-%d %H:%M", time.localtime(seconds)).encode()


def without_report_time(content, started, ended):
    """`content` with its report time masked; a time outside the run is left
    in, so that the comparison shows it."""
    def mask(match):
        if minute(started) <= match.group(2) <= minute(ended):
            return match.group(1) + b"<time>" + match.group(3)
        return match.group(0)
    return REPORT_TIME.sub(mask, content)


def folder_contents(folder, started, ended):
    contents = {}
    for root, _, files in os.walk(folder):
        for name in files:
            path = os.path.join(root, name)
            with open(path, "rb") as file:
                contents[os.path.relpath(path, folder)] = without_report_time(
                    file.read(), started, ended)
    return contents


def run_session(platforms, title, steps):
    """Runs `steps` on every platform in a fresh folder each; None when all
    gave the same bytes, else what differed first."""
    results = []
    for platform in platforms:
        with tempfile.TemporaryDirectory() as folder:
            started = time.time()
            outcomes = [platform.run(step, folder) for step in steps]
            results.append((outcomes, folder_contents(folder, started, time.time())))
    (first_steps, first_files), (other_steps, other_files) = results
    for step, mine, theirs in zip(steps, first_steps, other_steps):
        for what, a, b in zip(("exit status", "standard output", "standard error"), mine, theirs):
            if a != b:
                return (f"{title}: step {step[:2]!r}: the {what} differs\n"
                        f"  {platforms[0].name}: {a!r:.600}\n  {platforms[1].name}: {b!r:.600}")
    if first_files.keys() != other_files.keys():
        return (f"{title}: the files differ: {sorted(first_files)} against "
                f"{sorted(other_files)}")
    for name, content in first_files.items():
        if other_files[name] != content:
            return f"{title}: {name} differs"
    return None


def readme_sessions(readme):
    session = blocks_after(readme, "## A short session")[0]
    lines = []
    for line in session:
        if line.startswith(">> "):
            lines.append(line[3:])
        elif line.endswith("Please hit enter to start."):
            lines.append("")
        elif ANSWER.match(line):
            lines.append(ANSWER.match(line).group(2))
    script = re.search(r"```sh\n(.*?)\n```", readme.split("## Alternatives from a script", 1)[1],
                       re.S).group(1)
    stdin = "".join(line + "\n" for line in lines).encode()
    yield "README short session", [("args", [], stdin), ("args", ["list"], b""),
                                   ("args", ["--version"], b""), ("args", ["--help"], b"")]
    yield "README alternatives", [("shell", script)]


def manual_session(page):
    commands = [line[2:] for line in examples(page) if line.startswith("$ ")]
    return "manual examples", [("shell", command + " 2>&1") for command in commands]


NAMES = ["demo", "pier", "north groyne", "s", "x1", "Spit", "bay-2"]


def value(rng):
    return str(rng.choice([rng.randint(-5, 20), rng.randint(1, 600000), rng.randint(-2**31, 2**31),
                           0, 1, 2**31 - 1, -2**31]))


def junk(rng):
    return rng.choice(["", " ", "abc", "1.5", "99999999999", "-", "\t", "q q", "0x10", "é",
                       "ls ", "C", "demo\r"])


def range_answers(rng):
    low = rng.randint(-10, 500000)
    return [str(low), str(low + rng.randint(0, 500000)), str(rng.choice([0, 1, 2, 1000, 50000]))]


def creation(rng, name):
    answers = ["c", name, rng.choice(["r", "l", "x", "R"])]
    if answers[-1] not in ("r", "l"):
        answers.append(rng.choice(["r", "l"]))
    for _ in range(4):
        answers += range_answers(rng) if rng.random() < 0.9 else [junk(rng), value(rng),
                                                                  value(rng), value(rng)]
    answers += [value(rng), value(rng), value(rng)]
    return answers


def console_lines(rng, names):
    lines = []
    for _ in range(rng.randint(1, 6)):
        move = rng.random()
        name = rng.choice(names)
        if move < 0.3:
            lines += creation(rng, name)
        elif move < 0.45:
            lines += ["cl", name, rng.choice(["", "out.txt", "a b.txt"]), ""]
        elif move < 0.6:
            lines += ["v", name] + rng.choice([
                ["en", rng.choice(names)], ["ev", "dv", value(rng), value(rng), value(rng)],
                ["ev", rng.choice(["r1", "r2", "l1", "l2"])] + range_answers(rng), ["p"],
                ["c", "view.txt", ""], ["zz"]]) + ["b"]
        elif move < 0.7:
            lines += ["r", name]
        elif move < 0.8:
            lines += [rng.choice(["ls", "s", "ld"])]
        else:
            lines += [junk(rng)]
    lines += ["s", "q"] if rng.random() < 0.8 else []
    return "".join(line + "\n" for line in lines).encode()


def command_line(rng, names):
    name = rng.choice(names)
    return rng.choice([
        ["list"], ["show", name], ["search", name, "-o", "found.txt"], ["search", name, "--csv"],
        ["csv", "found.txt"], ["new", name], ["copy", name, rng.choice(names)],
        ["rename", name, rng.choice(names)], ["rm", name],
        ["set", name, "--r1", f"{rng.randint(1, 5)}:{rng.randint(5, 15)}"],
        ["set", name, "--r2", ":".join(range_answers(rng))],
        ["set", name, "--volumes", f"{value(rng)},{value(rng)},{value(rng)}"],
        ["solve", name], ["solve", name, "--csv"], ["report", name, "-o", "page.html"],
        ["search", "--all", "--csv"], ["show"], ["--bogus"], [rng.choice(["help", "--help"])]])


def scripted_sessions(count, seed):
    rng = random.Random(seed)
    for number in range(count):
        names = rng.sample(NAMES, rng.randint(1, 4))
        steps = []
        for _ in range(rng.randint(1, 5)):
            if rng.random() < 0.4:
                steps.append(("args", [], console_lines(rng, names)))
            else:
                steps.append(("args", command_line(rng, names), b""))
        yield f"scripted session {number} (seed {seed})", steps


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("linux")
    parser.add_argument("windows")
    parser.add_argument("readme")
    parser.add_argument("manual")
    parser.add_argument("--sessions", type=int, default=300)
    parser.add_argument("--seed", type=int, default=2026)
    options = parser.parse_args()
    with tempfile.TemporaryDirectory() as bins:
        platforms = [
            Platform("linux", [os.path.abspath(options.linux)], os.path.join(bins, "linux"),
                     lambda folder: folder),
            # wine shows the Linux root as drive Z:.
            Platform("windows", [os.path.abspath(WINE_RUN), os.path.abspath(options.windows)],
                     os.path.join(bins, "windows"),
                     lambda folder: "Z:" + folder.replace("/", "\\"))]
        with open(options.readme, encoding="utf-8") as readme:
            sessions = list(readme_sessions(readme.read()))
        with open(options.manual, encoding="utf-8") as page:
            sessions.append(manual_session(page.read()))
        sessions += list(scripted_sessions(options.sessions, options.seed))
        server = [WINE_RUN, "--start-server", options.windows]
        subprocess.run(server, check=False)
        try:
            with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
                found = list(pool.map(lambda s: run_session(platforms, *s), sessions))
            # wine under load has, once in thousands of runs, ended a program
            # with no output: a session that differs is run once more, alone,
            # and only a difference that shows again counts.
            differences, passing = [], []
            for session, first in zip(sessions, found):
                if first:
                    again = run_session(platforms, *session)
                    (differences if again else passing).append(again or first)
            if passing:
                print(f"{len(passing)} session(s) differed once and gave the same bytes when "
                      "run again:")
                print("\n".join(passing))
        finally:
            subprocess.run([WINE_RUN, "--stop-server", options.windows], check=False)
    steps = sum(len(steps) for _, steps in sessions)
    if differences:
        print("\n".join(differences[:10]))
        print(f"{len(differences)} of {len(sessions)} sessions differ between the builds")
        return 1
    print(f"{len(sessions)} sessions, {steps} steps: the same bytes from both builds")
    return 0


if __name__ == "__main__":
    sys.exit(main())
