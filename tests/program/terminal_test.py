#!/usr/bin/env python3
"""Drives brevane at a pseudo-terminal through what only a person at a
terminal gets: the summary after a search, Ctrl-C cancelling, the guards of
unsaved work, Tab completion, the history kept between runs, the notes, and
a family's progress.

Usage: terminal_test.py PATH-TO-BREVANE [--built-without-line-editor]
"""
import fcntl
import os
import pty
import stat
import subprocess
import tempfile
import time

from line_editor_test import (CTRL_D, MAIN_PROMPT, UP, VALUE_PROMPTS, Terminal, answer_empty,
                              program_or_skip)

CTRL_C, TAB = b"\x03", b"\t"
DEMO = [b"1", b"11", b"1", b"300000", b"400000", b"100000", b"450000", b"451000", b"1000",
        b"1", b"5001", b"500", b"1", b"2", b"3"]
# R1 and L2 all 1, the rest 0: a search that accepts nothing.
NOTHING = [b"1", b"1", b"0", b"", b"", b"", b"", b"", b"", b"1", b"1", b"0", b"", b"", b""]
# The worked example of two ranges at once: no single range balances it.
SITE = [b"5", b"15", b"1", b"100000", b"600000", b"50000", b"400000", b"410000", b"1000",
        b"2000", b"7000", b"500", b"", b"", b""]
SITE_OPTIONS = ["--r1", "5:15", "--r2", "100000:600000:50000", "--l1", "400000:410000:1000",
                "--l2", "2000:7000:500"]
# Every combination accepted: a search of a few tens of milliseconds.
EVERYTHING = [b"300000", b"300000", b"0", b"400000", b"400000", b"0", b"50000", b"50000", b"0",
              b"100000", b"100000", b"0", b"", b"", b""]
DEMO_SUMMARY = (b"4 of 1,771,561 combinations accepted, written to out.txt\r\n"
                b"  accepted ranges: r1 11..11, r2 300000..400000, L1 450000..451000, "
                b"L2 4501..4501, dvchk -134430..-34430, m1 49412..49412, m2 59..59\r\n")


def check(what, condition):
    if not condition:
        raise AssertionError(what)


def create(term, name, values, direction=b"r"):
    term.send(b"c\r")
    term.expect(b"please name your data object: ")
    term.send(name + b"\r")
    term.expect(b"(l) Left: ")
    term.send(direction + b"\r")
    for prompt, value in zip(VALUE_PROMPTS, values):
        term.expect(prompt)
        term.send(value + b"\r")
    term.expect(MAIN_PROMPT)


def search(term, name, file_name):
    term.send(b"cl\r")
    term.expect(b"run calculations: ")
    term.send(name + b"\r")
    term.expect(b"(leave blank for default): ")
    term.send(file_name + b"\r")
    term.expect(b"Please hit enter to start.")
    term.send(b"\r")
    return term.expect(MAIN_PROMPT)


def listed(term):
    term.send(b"ls\r")
    return term.expect(MAIN_PROMPT).replace(b"\r\n", b"\n").split(b"\nBREVANE")[0]


def summaries_and_cancelling(program, workdir):
    term = Terminal(program, workdir)
    term.expect(MAIN_PROMPT)
    create(term, b"demo", DEMO, b"l")
    create(term, b"empty", NOTHING)
    shown = search(term, b"demo", b"out.txt")
    check(f"the demo's summary, on a fresh line: {shown[-400:]!r}",
          b"...........\r\n" + DEMO_SUMMARY + b"\r\nBREVANE" in shown)
    shown = search(term, b"empty", b"")
    check(f"nothing accepted: the count and where the test stopped: {shown[-300:]!r}",
          b"0 of 1,771,561 combinations accepted, written to app.csv\r\n"
          b"  no combination gives p2 = 1\r\n"
          b"note: no r1, L2, m1 and m2 of this object satisfy m1 = m2 \xc3\x97 (L2 div r1) + "
          b"(278091 div r1): change R1 or L2\r\n"
          b"note: two ranges at once: no pair of ranges within 100 steps each balances\r\n"
          b"\r\nBREVANE" in shown)
    # No single range balances the site: the note names the best pair in the
    # words of solve's text.
    create(term, b"site", SITE)
    shown = search(term, b"site", b"site.txt")
    subprocess.run([program, "new", "site", "-s", "site-state.csv"] + SITE_OPTIONS, cwd=workdir,
                   check=True, capture_output=True)
    solved = subprocess.run([program, "solve", "site", "-s", "site-state.csv"], cwd=workdir,
                            check=True, capture_output=True).stdout.splitlines()[-1]
    check(f"solve's closing line: {solved!r}", solved.startswith(b"two ranges at once: R1 by -3"))
    # solve names the other file its state is in; the console's state is the default one.
    check(f"solve's command names its file: {solved!r}", b" -s site-state.csv --into" in solved)
    check(f"the site's note is solve's line: {shown[-500:]!r}",
          b"\r\nnote: " + solved.replace(b" -s site-state.csv", b"") + b"\r\n\r\nBREVANE" in shown)
    term.send(b"r\r")
    term.expect(b"you wish to remove: ")
    term.send(b"site\r")
    term.expect(MAIN_PROMPT)
    shown = search(term, b"demo", b"no/such/x.csv")
    check(f"an unwritable file: its message, no summary: {shown[-300:]!r}",
          b"could not write output file no/such/x.csv" in shown
          and b"combinations accepted" not in shown)

    # Ctrl-C while a search runs does not end the program.
    create(term, b"big", EVERYTHING)
    term.send(b"cl\r")
    term.expect(b"run calculations: ")
    term.send(b"big\r")
    term.expect(b"(leave blank for default): ")
    term.send(b"big.txt\r")
    term.expect(b"Please hit enter to start.")
    # Enter starts it; Ctrl-C comes while it writes its 132 MB (or, on a
    # fast machine, at the next prompt, which is handled as well).
    term.send(b"\r")
    time.sleep(0.02)
    term.send(CTRL_C)
    term.expect(b"1,771,561 of 1,771,561 combinations accepted (1 distinct), written to big.txt")
    term.expect(MAIN_PROMPT)
    term.send(b"r\r")
    term.expect(b"you wish to remove: ")
    term.send(b"big\r")
    term.expect(MAIN_PROMPT)

    # Ctrl-C at the main menu drops the typed text and asks again.
    term.send(b"xyz", CTRL_C)
    term.expect(b"xyz\r\n>> ")
    check("the main menu after Ctrl-C", listed(term) == b"ls\n\ndemo\nempty\n")

    # Ctrl-C inside the create dialogue: the new object goes again.
    term.send(b"c\r")
    term.expect(b"please name your data object: ")
    term.send(b"half\r")
    term.expect(b"(l) Left: ")
    term.send(b"r\r")
    term.expect(b"low R1 value: ")
    term.send(b"5\r")
    term.expect(b"high R1 valut: ")
    term.send(b"9", CTRL_C)
    term.expect(b"9\r\n(cancelled)\r\n")
    term.expect(MAIN_PROMPT)
    check("the registry after a cancelled create", listed(term) == b"ls\n\ndemo\nempty\n")

    # Ctrl-C inside "ev" changes nothing; Ctrl-D there cancels too.
    term.send(b"v\r")
    term.expect(b"you wish to view: ")
    term.send(b"demo\r")
    term.expect(b">> ")
    term.send(b"ev\r")
    term.expect(b"() to go back\r\n>> ")
    term.send(b"r1\r")
    term.expect(b"enter low R1 value: ")
    term.send(b"70\r")
    term.expect(b"enter high R1 value: ")
    term.send(CTRL_C)
    term.expect(b"(cancelled)\r\n")
    term.expect(MAIN_PROMPT)
    term.send(b"v\r")
    term.expect(b"you wish to view: ")
    term.send(b"demo\r")
    term.expect(b">> ")
    term.send(b"p\r")
    table = term.expect(b">> ")
    check(f"R1 kept after the cancelled edit: {table!r}", b"\r\n1 ; 300000 ; 450000 ; 1\r\n" in table)
    term.send(b"en\r")
    term.expect(b"new name: ")
    term.send(CTRL_D)
    term.expect(b"(cancelled)\r\n")
    term.expect(MAIN_PROMPT)

    # The guards: "q" and "ld" warn once while changes are unsaved.
    term.send(b"q\r")
    term.expect(b"There are unsaved changes (2 objects). Type s to save them, or q again to "
                b"quit without saving.\r\n")
    term.expect(MAIN_PROMPT)
    term.send(b"ld\r")
    term.expect(b"Loading replaces the 2 objects here, which have unsaved changes. "
                b"Type ld again to load anyway.\r\n")
    term.expect(MAIN_PROMPT)
    term.send(b"s\r")
    term.expect(MAIN_PROMPT)
    term.send(b"ld\r")
    shown = term.expect(MAIN_PROMPT)
    check(f"no guard after a save: {shown!r}",
          b"previous envioronment state has been loaded." in shown and b"unsaved" not in shown)
    term.send(b"q\r")
    check("quits at once after a save", term.wait() == 0)

    # "q" given again quits without saving.
    term = Terminal(program, workdir)
    term.expect(MAIN_PROMPT)
    create(term, b"one", NOTHING)
    term.send(b"q\r")
    term.expect(b"There are unsaved changes (1 object).")
    term.expect(MAIN_PROMPT)
    term.send(b"q\r")
    check("the second q quits", term.wait() == 0)


def completion_history_and_notes(program, workdir, home):
    env = {"HOME": home}
    open(os.path.join(workdir, "results-2026.txt"), "w").close()
    term = Terminal(program, workdir, env)
    term.expect(MAIN_PROMPT)
    # Commands: "l" could be "ld" or "ls", which are listed.
    term.send(b"l", TAB)
    term.expect(b"ld  ls")
    term.send(b"s\r")
    term.expect(MAIN_PROMPT)
    # The notes: a duplicate name, and a number that is not written plainly.
    create(term, b"harbour", NOTHING)
    term.send(b"c\r")
    term.expect(b"please name your data object: ")
    term.send(b"harbour\r")
    term.expect(b"(l) Left: ")
    term.send(b"r\r")
    term.expect(b"note: another object is named harbour; v, r and cl reach the first one\r\n")
    term.expect(b"low R1 value: ")
    term.send(b"1,000\r")
    term.expect(b'note: read "1,000" as 1\r\n')
    for prompt, value in zip(VALUE_PROMPTS[1:], NOTHING[1:]):
        term.expect(prompt)
        term.send(value + b"\r")
    term.expect(MAIN_PROMPT)
    # An object's name, then a file's name, each completed by Tab.
    term.send(b"cl\r")
    term.expect(b"run calculations: ")
    term.send(b"har", TAB, b"\r")
    term.expect(b"(leave blank for default): ")
    term.send(b"res", TAB, b"\r")
    term.expect(b"Please hit enter to start.")
    term.send(b"\r")
    shown = term.expect(MAIN_PROMPT)
    check(f"completed names: {shown[-200:]!r}", b"written to results-2026.txt" in shown)
    term.send(b"s\r")
    term.expect(MAIN_PROMPT)
    term.send(CTRL_D)
    check("Ctrl-D quits after a save", term.wait() == 0)

    history = os.path.join(home, ".local", "state", "brevane", "history")
    check("the history file is private", stat.S_IMODE(os.stat(history).st_mode) == 0o600)
    check("its folder too", stat.S_IMODE(os.stat(os.path.dirname(history)).st_mode) == 0o700)

    # A second run recalls the first one's answers after its own: "harbour"
    # and "cl" of this run, then "s" and the file name of the first.
    term = Terminal(program, workdir, env)
    term.expect(MAIN_PROMPT)
    term.send(b"cl\r")
    term.expect(b"run calculations: ")
    term.send(b"harbour\r")
    term.expect(b"(leave blank for default): ")
    # At a file-name prompt, Up recalls the file names of the earlier run.
    term.send(UP, b"\r")
    shown = term.expect(b"Please hit enter to start.")
    check(f"Up recalls the last run's file name: {shown[-120:]!r}", b"results-2026.txt" in shown)
    term.send(b"\r")
    term.expect(MAIN_PROMPT)
    term.send(b"q\r")
    check("ends", term.wait() == 0)


def notes_and_guards(program, workdir):
    """Every note and guard of a session, on standard error at a terminal."""
    with open(os.path.join(workdir, "BrevaneSystemSavedState.csv"), "wb") as saved:
        saved.write(b"Brevane Saved State System File  - do not alter!\n\n0\n4")
    term = Terminal(program, workdir)
    term.expect(MAIN_PROMPT)
    # A fill that keeps 11 of 100 values, and a create that leaves 0 in L2.
    values = [b"1", b"100", b""] + DEMO[3:9] + [b"1", b"3", b"1", b"250", b"-40", b"7"]
    term.send(b"c\r")
    term.expect(b"please name your data object: ")
    term.send(b"pier\r")
    term.expect(b"(l) Left: ")
    term.send(b"l\r")
    for n, (prompt, value) in enumerate(zip(VALUE_PROMPTS, values)):
        term.expect(prompt)
        term.send(value + b"\r")
        if n == 2:
            term.expect(b"note: R1 holds 1..11 (11 values); the range 1..100 by 1 covers 100\r\n")
    term.expect(b"note: L2 holds 0 in 8 of its 11 values; a search needs no 0 in R1 or L2\r\n")
    term.expect(MAIN_PROMPT)
    # A name that no object has, said at once; then the refusal for the zero.
    term.send(b"cl\r")
    term.expect(b"run calculations: ")
    term.send(b"Pier\r")
    term.expect(b"note: no object is named Pier; did you mean pier?\r\n")
    term.expect(b"(leave blank for default): ")
    term.send(CTRL_C)
    term.expect(MAIN_PROMPT)
    term.send(b"v\r")
    term.expect(b"you wish to view: ")
    term.send(b"pier\r")
    term.expect(b">> ")
    term.send(b"p\r")
    term.expect(b"note: downdrift l; left 250, right -40, gross 7\r\n")
    term.send(b"c\r")
    term.expect(b"(leave blank for default): ")
    term.send(b"x.csv\r")
    term.expect(b"Please hit enter to start.")
    term.send(b"\r")
    term.expect(b"Can not divide by zero")
    term.expect(b"note: L2 holds 0 in 8 of its 11 values")
    term.expect(b">> ")
    term.send(b"ev\r")
    term.expect(b">> ")
    term.send(b"l2\r")
    for prompt, value in zip([b"low L2", b"high L2", b"L2 increment"], [b"1", b"5001", b"500"]):
        term.expect(prompt)
        term.send(value + b"\r")
    term.expect(b">> ")
    # Output files that cannot be written, or must not be.
    for name, note in [(b"no/such/x.csv", b"note: no/such/x.csv: No such file or directory\r\n"),
                       (b"BrevaneSystemSavedState.csv",
                        b"note: BrevaneSystemSavedState.csv is the saved-state file; "
                        b"choose another name\r\n")]:
        term.send(b"c\r")
        term.expect(b"(leave blank for default): ")
        term.send(name + b"\r")
        term.expect(b"Please hit enter to start.")
        term.send(b"\r")
        term.expect(note)
        term.expect(b">> ")
    term.send(b"b\r")
    term.expect(MAIN_PROMPT)
    term.send(b"s\r")
    term.expect(b"note: saved 1 object to BrevaneSystemSavedState.csv\r\n")
    term.expect(MAIN_PROMPT)
    term.send(b"q\r")
    check("q after a save ends", term.wait() == 0)

    # The next run is told what waits here; a save over it is guarded until
    # it is loaded; then it saves at once.
    term = Terminal(program, workdir)
    term.expect(b"note: BrevaneSystemSavedState.csv here holds 1 object, saved ")
    term.expect(b"; type ld to load it\r\n")
    term.expect(MAIN_PROMPT)
    create(term, b"jetty", DEMO)
    term.send(b"s\r")
    term.expect(b"BrevaneSystemSavedState.csv holds 1 object that is not loaded here; saving "
                b"replaces it with the 1 object here. Type s again to save anyway.\r\n")
    term.expect(MAIN_PROMPT)
    term.send(b"ld\r")
    term.expect(b"Type ld again to load anyway.")
    term.expect(MAIN_PROMPT)
    term.send(b"ld\r")
    term.expect(b"note: loaded 1 object from BrevaneSystemSavedState.csv\r\n")
    term.expect(MAIN_PROMPT)
    term.send(b"s\r")
    term.expect(b"note: saved 1 object to BrevaneSystemSavedState.csv\r\n")
    term.expect(MAIN_PROMPT)
    os.chmod(workdir, 0o555)
    try:
        if os.geteuid() != 0:
            term.send(b"s\r")
            term.expect(b"note: BrevaneSystemSavedState.csv: Permission denied\r\n")
            term.expect(MAIN_PROMPT)
    finally:
        os.chmod(workdir, 0o755)
    with open(os.path.join(workdir, "BrevaneSystemSavedState.csv"), "wb") as saved:
        saved.write(b"root:x:0:0:root:/root:/bin/bash\nbin:x:2:2::/bin:\nsys:x:3:3::/dev:\n")
    term.send(b"ld\r")
    term.expect(b"note: BrevaneSystemSavedState.csv: line 3 holds no count of objects\r\n")
    term.expect(MAIN_PROMPT)
    check("the objects stay after a refused load", listed(term) == b"ls\n\npier\n")
    term.send(b"q\r")
    check("ends", term.wait() == 0)


def lock_waits(program, workdir):
    """A save or a load that waits for another brevane's lock: the file as
    the holder left it is what the guard looks at, and Ctrl-C ends the wait."""
    state = os.path.join(workdir, "BrevaneSystemSavedState.csv")
    other = (b"Brevane Saved State System File  - do not alter!\n\n1\nfromCLI\n"
             + b" R1    ;  R2    ;  L1    ;  L2    \n" + b"1 ; 0 ; 0 ; 1\n" * 11
             + b"0\n0\n0\nr\n11\n 200000\n\n4")
    term = Terminal(program, workdir)
    term.expect(MAIN_PROMPT)
    create(term, b"demo", DEMO)
    folder = os.open(workdir, os.O_RDONLY)
    fcntl.flock(folder, fcntl.LOCK_EX)
    term.send(b"s\r")
    term.expect(b"note: waiting for " + os.path.realpath(workdir).encode()
                + b", locked by another brevane\r\n")
    # The holder adds an object and lets go: the save must not undo it.
    with open(state, "wb") as saved:
        saved.write(other)
    fcntl.flock(folder, fcntl.LOCK_UN)
    term.expect(b"BrevaneSystemSavedState.csv holds 1 object that is not loaded here")
    term.expect(MAIN_PROMPT)
    with open(state, "rb") as saved:
        check("the holder's edit stays", saved.read() == other)
    # Waits that Ctrl-C ends, nothing written or loaded.
    for command in [b"s", b"ld"]:
        fcntl.flock(folder, fcntl.LOCK_EX)
        term.send(command + b"\r")
        if command == b"ld":
            term.expect(b"Type ld again to load anyway.")
            term.expect(MAIN_PROMPT)
            term.send(command + b"\r")
        term.expect(b", locked by another brevane\r\n")
        term.send(CTRL_C)
        term.expect(b"(cancelled)")
        term.expect(MAIN_PROMPT)
        fcntl.flock(folder, fcntl.LOCK_UN)
        with open(state, "rb") as saved:
            check(f"{command!r} cancelled: the file as it was", saved.read() == other)
        check(f"{command!r} cancelled: the objects as they were", listed(term) == b"ls\n\ndemo\n")
    os.close(folder)
    # A saved state that is a FIFO is refused, not waited on.
    os.remove(state)
    os.mkfifo(state)
    for command, refusal in [(b"s", b"could not save state to BrevaneSystemSavedState.csv"),
                             (b"ld", b"Error loading previous state.")]:
        term.send(command + b"\r")
        if command == b"ld":
            term.expect(b"Type ld again to load anyway.")
            term.expect(MAIN_PROMPT)
            term.send(command + b"\r")
        term.expect(refusal)
        term.expect(b"note: BrevaneSystemSavedState.csv: not a regular file\r\n")
        term.expect(MAIN_PROMPT)
    term.send(b"q\r")
    term.expect(b"q again to quit without saving.")
    term.send(b"q\r")
    check("ends", term.wait() == 0)


def suspending_and_listing(program, workdir):
    """Ctrl-Z stops the program as a shell's job and fg resumes the line as
    typed; Tab lists names with control characters escaped and never puts one
    into an answer."""
    # An interactive shell with job control, with the program as its job.
    term = Terminal("/bin/bash", workdir, {"PS1": "$ ", "HOME": workdir},
                    ["--norc", "--noprofile", "-i"])
    term.expect(b"$ ")
    term.send(program.encode() + b"\r")
    term.expect(MAIN_PROMPT)
    term.send(b"c\r")
    term.expect(b"please name your data object: ")
    term.send(b"pi", b"\x1a")
    term.expect(b"Stopped")
    term.expect(b"$ ")
    term.send(b"fg\r")
    term.send(b"er\r")
    term.expect(b"(l) Left: ")
    term.send(b"r\r")
    answer_empty(term, VALUE_PROMPTS)
    term.expect(MAIN_PROMPT)
    # A name that ends in a control character (Ctrl-V Ctrl-A), and another
    # that shares "pier".
    term.send(b"v\r")
    term.expect(b"you wish to view: ")
    term.send(b"pier\r")
    term.expect(b">> ")
    term.send(b"en\r")
    term.expect(b"new name: ")
    term.send(b"pier\x16\x01\r")
    term.expect(b">> ")
    term.send(b"b\r")
    term.expect(MAIN_PROMPT)
    create(term, b"pier two", NOTHING)
    term.send(b"v\r")
    term.expect(b"you wish to view: ")
    term.send(b"pi", TAB)
    term.expect(b"er")  # completed to what both names share
    term.send(TAB)
    term.expect(b"pier\\x01  pier two")
    term.send(b"\x15" b"pier two\r")  # Ctrl-U drops the line
    term.expect(b">> ")
    term.send(b"b\r")
    term.expect(MAIN_PROMPT)
    # A line feed typed into an answer (Ctrl-V Enter) ends the answer there,
    # as it ends a line read from a file: no name ever holds one.
    term.send(b"c\r")
    term.expect(b"please name your data object: ")
    term.send(b"two\x16\rlines\r")
    term.expect(b"(l) Left: ")
    term.send(b"r\r")
    answer_empty(term, VALUE_PROMPTS)
    term.expect(MAIN_PROMPT)
    shown = listed(term)
    check(f"names as stored: {shown!r}", shown == b"ls\n\npier\x01\npier two\ntwo\n")
    term.send(b"q\r")
    term.send(b"q\r")
    term.expect(b"$ ")
    term.send(b"exit\r")
    term.wait()


def names_on_a_terminal(program, workdir):
    """A name that would command the terminal reaches it escaped from list,
    show and a search's text; through a pipe, list and the search write the
    stored bytes."""
    name = b"pier\x1b]0;owned\x07\x1b[2J\\x"
    shown = b"pier\\x1b]0;owned\\x07\\x1b[2J\\\\x"
    # new refuses such a name; a saved state may hold it from before.
    subprocess.run([program, "new", "pier", "--r1", "1:11", "--r2", "300000:400000:100000",
                    "--l1", "450000:451000:1000", "--l2", "1:5001:500"],
                   cwd=workdir, check=True, capture_output=True)
    state = os.path.join(workdir, "BrevaneSystemSavedState.csv")
    with open(state, "rb") as saved:
        held = saved.read()
    with open(state, "wb") as saved:
        saved.write(held.replace(b"\npier\n", b"\n" + name + b"\n", 1))
    # Standard output a pipe, the messages at a terminal: the output decides.
    messages, messages_end = pty.openpty()
    piped = subprocess.run([program, "list"], cwd=workdir, check=True, stdout=subprocess.PIPE,
                           stderr=messages_end)
    check(f"list through a pipe: {piped.stdout!r}", piped.stdout == name + b"\n")
    piped = subprocess.run([program, "search", name, "-o", "-"], cwd=workdir, check=True,
                           stdout=subprocess.PIPE, stderr=messages_end)
    os.close(messages)
    os.close(messages_end)
    check(f"a search through a pipe: {piped.stdout[:40]!r}",
          piped.stdout.startswith(b"\t\n\t" + name + b"\n\n"))
    for args, first_line in ((["list"], shown), (["show", name], shown),
                             (["search", name, "-o", "-"], b"\t")):
        term = Terminal(program, workdir, args=args)
        seen = term.expect(b"\r\n") + b"\r\n"
        rest = term.seen
        try:
            while chunk := os.read(term.fd, 4096):
                rest += chunk
        except OSError:
            pass
        check(f"{args[0]} at a terminal: {seen!r}", seen == first_line + b"\r\n")
        if args[0] == "search":
            check(f"the search's heading: {rest[:40]!r}", rest.startswith(b"\t" + shown + b"\r\n"))
        check(f"{args[0]} sends no escape: {rest!r}", b"\x1b" not in seen + rest)
        check(f"{args[0]} ends", term.wait() == 0)


def family_progress(program, workdir):
    """A family's search and page at a terminal: the members' progress on
    one line rewritten in place and taken away, then one summary line; with
    --verbose each member's line before it."""
    commands = [["new", "demo", "--r1", "1:11", "--r2", "300000:400000:100000",
                 "--l1", "450000:451000:1000", "--l2", "1:5001:500"],
                ["new", "empty", "--r1", "1:1:0", "--l2", "1:1:0"],
                ["new", "zero"]]
    for command in commands:
        subprocess.run([program, *command], cwd=workdir, check=True, capture_output=True)
    summary = b"2 members searched, 1 skipped, 4 lines accepted, written to "
    for args, where in [(["search", "--all", "--csv", "-o", "f.csv"], b"f.csv"),
                        (["report", "--all", "-o", "f.html"], b"f.html")]:
        term = Terminal(program, workdir, args=args)
        term.expect(b"brevane: skipped zero: R1 and L2 must hold no 0\r\n")
        shown = term.expect(summary + where + b"\r\n")
        check(f"{args[0]}: progress shown: {shown!r}",
              b"\rsearching: 3 of 3 members\x1b[K" in shown)
        check(f"{args[0]}: progress taken away: {shown!r}", shown.endswith(b"\r\x1b[K"))
        check(f"{args[0]}: no member's line: {shown!r}", b"combinations accepted" not in shown)
        check(f"{args[0]} ends", term.wait() == 1)
        term = Terminal(program, workdir, args=[*args, "--verbose"])
        term.expect(b"demo: 4 of 1,771,561 combinations accepted, written to " + where + b"\r\n")
        term.expect(b"empty: 0 of 1,771,561 combinations accepted, written to " + where)
        term.expect(summary + where + b"\r\n")
        check(f"{args[0]} --verbose ends", term.wait() == 1)
    # Rows to the same terminal: no progress line among them.
    term = Terminal(program, workdir, args=["search", "--all", "--csv"])
    shown = term.expect(summary + b"standard output\r\n")
    check(f"no progress among the rows: {shown!r}",
          b"searching" not in shown and b"\r\nempty," not in shown and b"\r\ndemo,11," in shown)
    check("search to the terminal ends", term.wait() == 1)


def main():
    program = program_or_skip()
    with tempfile.TemporaryDirectory() as workdir:
        family_progress(program, workdir)
    with tempfile.TemporaryDirectory() as workdir:
        summaries_and_cancelling(program, workdir)
    with tempfile.TemporaryDirectory() as workdir, tempfile.TemporaryDirectory() as home:
        completion_history_and_notes(program, workdir, home)
    with tempfile.TemporaryDirectory() as workdir:
        notes_and_guards(program, workdir)
    with tempfile.TemporaryDirectory() as workdir:
        suspending_and_listing(program, workdir)
    with tempfile.TemporaryDirectory() as workdir:
        lock_waits(program, workdir)
    with tempfile.TemporaryDirectory() as workdir:
        names_on_a_terminal(program, workdir)
    print("terminal: all cases passed")


if __name__ == "__main__":
    main()
