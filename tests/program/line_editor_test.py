#!/usr/bin/env python3
"""Drives brevane at a pseudo-terminal: an answer corrected with the cursor
keys, earlier answers of the same kind recalled with the up arrow (refused
commands not among them, the view's choices apart), a name typed in UTF-8
arriving byte for byte (the environment names no locale), and Ctrl-D at the
main prompt ending the program with status 0.

Usage: line_editor_test.py PATH-TO-BREVANE [--built-without-line-editor]
"""
import os
import pty
import select
import sys
import tempfile
import time

LEFT, UP, BACKSPACE, CTRL_D = b"\x1b[D", b"\x1b[A", b"\x7f", b"\x04"
MAIN_PROMPT = b"\n>> "
PLACE = "Sønderstrand Île-d'Oléron".encode()


class Terminal:
    """The program at a pseudo-terminal, with no environment but TERM, PATH
    and `env`."""

    def __init__(self, program, workdir, env=None, args=()):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(workdir)
            os.execve(program, [program, *args],
                      {"TERM": "xterm", "PATH": "/usr/bin:/bin", **(env or {})})
        self.seen = b""

    def expect(self, text, timeout=10):
        """Reads until the output since the last expect holds `text`."""
        deadline = time.monotonic() + timeout
        while text not in self.seen:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.fd], [], [], left)[0]:
                raise AssertionError(f"timed out waiting for {text!r}; saw {self.seen[-400:]!r}")
            try:
                chunk = os.read(self.fd, 4096)
            except OSError:
                chunk = b""
            if not chunk:
                raise AssertionError(f"program ended before {text!r}; saw {self.seen[-400:]!r}")
            self.seen += chunk
        before, _, self.seen = self.seen.partition(text)
        return before

    def send(self, *keys):
        for key in keys:
            os.write(self.fd, key)
            time.sleep(0.02)

    def wait(self):
        _, status = os.waitpid(self.pid, 0)
        return os.waitstatus_to_exitcode(status)


def answer_empty(term, prompts):
    for prompt in prompts:
        term.expect(prompt)
        term.send(b"\r")


VALUE_PROMPTS = [b"low R1", b"high R1", b"R1 increment", b"low R2", b"high R2", b"R2 increment",
                 b"low L1", b"high L1", b"L1 increment", b"low L2", b"high L2", b"L2 increment",
                 b"?Vleft: ", b"?Vright: ", b"?Vgross: "]


def program_or_skip():
    """The program named on the command line; a build without the line
    editor ends the test as skipped (status 77, which CTest reads so)."""
    if "--built-without-line-editor" in sys.argv[2:]:
        print("skipped: brevane was built without the line editor "
              "(libedit not found, or BREVANE_LINE_EDITOR=OFF)")
        sys.exit(77)
    return os.path.abspath(sys.argv[1])


def main():
    program = program_or_skip()
    with tempfile.TemporaryDirectory() as workdir:
        term = Terminal(program, workdir)
        term.expect(MAIN_PROMPT)
        term.send(b"c\r")
        term.expect(b"please name your data object: ")
        # "pxer", two to the left, delete the x, type i: "pier".
        term.send(b"pxer", LEFT, LEFT, BACKSPACE, b"i", b"\r")
        term.expect(b"(l) Left: ")
        term.send(b"r\r")
        answer_empty(term, VALUE_PROMPTS)  # empty answers stay out of the history
        term.expect(MAIN_PROMPT)
        # Each kind of answer recalls its own: up at the main prompt is the
        # last command, "c", and up at the name prompt the last name, "pier".
        term.send(UP, b"\r")
        term.expect(b"please name your data object: ")
        term.send(UP, b" two\r")
        term.expect(b"(l) Left: ")
        term.send(b"l\r")
        answer_empty(term, VALUE_PROMPTS)
        term.expect(MAIN_PROMPT)
        term.send(b"c\r")
        term.expect(b"please name your data object: ")
        term.send(PLACE, b"\r")
        term.expect(b"(l) Left: ")
        term.send(b"r\r")
        answer_empty(term, VALUE_PROMPTS)
        term.expect(MAIN_PROMPT)
        term.send(b"ls\r")
        listing = term.expect(MAIN_PROMPT)
        # The editor's echo of "ls", the program's line feed, then the names.
        shown = listing.replace(b"\r\n", b"\n").split(b"\nBREVANE")[0]
        if shown != b"ls\n\npier\npier two\n" + PLACE + b"\n":
            raise AssertionError(f"listed {shown!r}")
        # A refused command is not recalled: up after "help" is "ls" again.
        term.send(b"help\r")
        term.expect(b"invalid input")
        term.expect(MAIN_PROMPT)
        term.send(UP, b"\r")
        if b"pier two" not in term.expect(MAIN_PROMPT):
            raise AssertionError("up after a refused command did not recall ls")
        # The view keeps its own list: up there is not the main menu's "v".
        term.send(b"v\r")
        term.expect(b"wish to view: ")
        term.send(b"pier\r")
        term.expect(b"done viewing")
        term.expect(b">> ")
        term.send(UP, b"\r")
        typed = term.expect(b"invalid input").replace(b"\r\n", b"\n")
        if b"v" in typed:
            raise AssertionError(f"up in the view recalled {typed!r}")
        term.expect(b">> ")
        term.send(b"b\r")
        term.expect(MAIN_PROMPT)
        term.send(b"s\r")
        term.expect(MAIN_PROMPT)
        with open(os.path.join(workdir, "BrevaneSystemSavedState.csv"), "rb") as saved:
            if b"\n" + PLACE + b"\n" not in saved.read():
                raise AssertionError("the saved file lacks the UTF-8 name")
        term.send(CTRL_D)
        status = term.wait()
        if status != 0:
            raise AssertionError(f"exit status {status} after Ctrl-D")


if __name__ == "__main__":
    main()
