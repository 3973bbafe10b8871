#!/usr/bin/env python3
"""Runs the README's short session at a pseudo-terminal and checks that the
program shows what the README shows, and writes the output file it shows;
then runs its loop of alternatives and compares what it prints, and its
transcripts; where the Python module is built, its Python session too.

Usage: readme_test.py PATH-TO-BREVANE PATH-TO-README.md [PYTHON-MODULE-FOLDER]
"""
import json
import os
import re
import subprocess
import sys
import tempfile

from line_editor_test import MAIN_PROMPT, Terminal
from manual_test import run_transcript, transcript_steps

ANSWER = re.compile(r"^((?:please|enter|Is the) .*?: )(.*)$")


def blocks_after(readme, heading):
    """The fenced blocks of the section `heading`, as lists of lines."""
    section = readme.split(heading, 1)[1].split("\n## ", 1)[0]
    return [block.split("\n") for block in re.findall(r"```\n(.*?)\n```", section, re.S)]


def run_transcripts(program, readme, module):
    """Runs every fenced block of the README whose lines start "$ ", in order
    and in one fresh folder, and compares what each command prints, standard
    error included, with the lines after it. A command that needs pandas is
    skipped where pandas is not installed, one that imports brevane where the
    module (in the folder `module`) is not built. Answers how many ran."""
    lines = []
    for block in re.findall(r"```\n(.*?)\n```", readme, re.S):
        if block.startswith("$ "):
            lines += block.split("\n")
    env = {"PATH": os.path.dirname(program) + ":/usr/bin:/bin", "LC_ALL": "C"}
    has_pandas = subprocess.run(["bash", "-c", "python3 -c 'import pandas'"], env=env,
                                capture_output=True).returncode == 0

    def skip(command):
        if "pandas" in command and not has_pandas:
            if os.environ.get("CI"):
                raise AssertionError(f"pandas is not installed, and CI must run: {command}")
            return "pandas is not installed"
        if "import brevane" in command and module is None:
            return "the Python module is not built"
        return None
    ran = run_transcript(program, transcript_steps(lines), "README", skip,
                         {"PYTHONPATH": module} if module else {})
    if ran < 3:
        raise AssertionError(f"only {ran} README commands ran")
    return ran


def run_python_session(program, readme, module):
    """Runs the README's Python sessions as doctests, one after another in one
    interpreter (a later one uses what an earlier one made) and in a fresh
    folder that holds the demo object, made by the program; one that imports
    pandas is skipped where pandas is not installed. Answers how many ran."""
    sessions = re.findall(r"```pycon\n(.*?)\n```", readme.split("## From Python", 1)[1].split(
        "\n## ", 1)[0], re.S)
    env = {"PATH": os.path.dirname(program) + ":/usr/bin:/bin", "PYTHONPATH": module}
    script = ("import doctest, importlib.util, json, sys\n"
              "has_pandas = importlib.util.find_spec('pandas') is not None\n"
              "names, ran = {}, 0\n"
              "for n, session in enumerate(json.load(sys.stdin)):\n"
              "    if 'import pandas' in session and not has_pandas:\n"
              "        print('readme: a Python session skipped: pandas is not installed')\n"
              "        continue\n"
              "    test = doctest.DocTestParser().get_doctest(session, names, f'README {n}', "
              "'README.md', 0)\n"
              "    runner = doctest.DocTestRunner()\n"
              "    runner.run(test, clear_globs=False)\n"
              "    if runner.failures or not runner.tries:\n"
              "        sys.exit(1)\n"
              "    names = test.globs\n"
              "    ran += 1\n"
              "print(f'ran {ran}')\n")
    with tempfile.TemporaryDirectory() as workdir:
        subprocess.run([program, "new", "demo", "--direction", "l", "--r1", "1:11", "--r2",
                        "300000:400000:100000", "--l1", "450000:451000:1000", "--l2",
                        "1:5001:500"], cwd=workdir, capture_output=True, check=True)
        run = subprocess.run(["/usr/bin/python3", "-c", script], cwd=workdir,
                             input=json.dumps(sessions).encode(), capture_output=True, env=env)
    if run.returncode != 0:
        raise AssertionError("the README's Python session:\n" + run.stdout.decode() +
                             run.stderr.decode())
    ran = int(run.stdout.decode().split("ran ")[-1])
    if ran < 2:
        raise AssertionError(f"only {ran} of the README's Python sessions ran")
    return ran


NUMBERS = {"Five": 5, "Six": 6, "Seven": 7, "Eight": 8, "Nine": 9, "Ten": 10, "Eleven": 11}


def check_command_lists(program, readme):
    """The README's two lists of commands, those that read and those that
    change the saved state, say their number and give together every form of
    `brevane --help`'s Usage but the console's, --help's and --version's."""
    from manual_test import usage
    listed = []
    for heading in ("## Scripts and spreadsheets", "## Alternatives from a script"):
        section = readme.split(heading, 1)[1].split("\n## ", 1)[0]
        said = re.match(r"\s*(\w+) (?:more )?commands", section)
        forms = [" ".join(line.split("  #")[0].split()) for line in blocks_after(readme, heading)[0]]
        commands = {form.split()[1] for form in forms}
        if said is None or NUMBERS.get(said.group(1)) != len(commands):
            raise AssertionError(f"{heading}: the README counts {said and said.group(1)} commands "
                                 f"and lists {len(commands)}: {sorted(commands)}")
        listed += forms
    wanted = [form for form in usage(program)
              if form != "brevane" and not form.startswith(("brevane --help", "brevane --version"))]
    # The README sums up the edit commands' options, -s and -j among them.
    def summed(form):
        if form.split()[1] not in ("new", "set", "copy", "rename", "rm"):
            return form
        form = re.sub(r"\[the (?:same )?options(?: of new)?\]", "[options]", form)
        return form.replace(" [-s FILE]", "").replace(" [-j N]", "")
    normal = [summed(form) for form in wanted]
    given = [summed(form) for form in listed]
    if sorted(given) != sorted(normal):
        raise AssertionError("the README's commands are not brevane --help's:\n" +
                             "\n".join(sorted(given)) + "\n--help:\n" + "\n".join(sorted(normal)))


def main():
    program, readme_path = os.path.abspath(sys.argv[1]), sys.argv[2]
    module = os.path.abspath(sys.argv[3]) if len(sys.argv) > 3 else None
    with open(readme_path, encoding="utf-8") as readme_file:
        session, output_file = blocks_after(readme_file.read(), "## A short session")[:2]
    with tempfile.TemporaryDirectory() as workdir:
        term = Terminal(program, workdir)
        for line in session:
            text = line.encode()
            if line == "...":
                continue
            if line.startswith(">> "):
                term.expect(MAIN_PROMPT)
                term.send(text[3:] + b"\r")
            elif line.endswith("Please hit enter to start."):
                term.expect(text)
                term.send(b"\r")
            elif ANSWER.match(line):
                prompt, answer = ANSWER.match(line).groups()
                term.expect(prompt.encode())
                term.send(answer.encode() + b"\r")
            else:
                # What the program says, on a line of its own.
                term.expect(text + b"\r\n")
        status = term.wait()
        if status != 0:
            raise AssertionError(f"exit status {status}")
        name = next(line.split(": ")[1] for line in session if line.startswith("enter desired"))
        with open(os.path.join(workdir, name), encoding="utf-8") as written:
            if written.read() != "\n".join(output_file) + "\n":
                raise AssertionError(f"{name} differs from the README's")
    # The script of alternatives prints what the README shows.
    with open(readme_path, encoding="utf-8") as readme_file:
        readme = readme_file.read()
    script = re.search(r"```sh\n(.*?)\n```\n\n```\n(.*?)\n```", readme.split(
        "## Alternatives from a script", 1)[1], re.S)
    with tempfile.TemporaryDirectory() as workdir:
        env = {"PATH": os.path.dirname(program) + ":/usr/bin:/bin", "LC_ALL": "C"}
        run = subprocess.run(["bash", "-e", "-c", script.group(1)], cwd=workdir, env=env,
                             stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, check=True)
        if run.stdout.decode() != script.group(2) + "\n":
            raise AssertionError(f"the loop printed:\n{run.stdout.decode()}")
    check_command_lists(program, readme)
    commands = run_transcripts(program, readme, module)
    sessions = run_python_session(program, readme, module) if module else 0
    print(f"readme: the short session, the loop of alternatives, {commands} transcript "
          f"commands and {sessions} Python sessions do what the README says")


if __name__ == "__main__":
    main()
