#!/usr/bin/env python3
"""The Windows build's line editor at a console, as a person uses it: the
program runs under wine in a tmux window (wine makes the terminal its
console), keys are sent with send-keys and the screen is read back with
capture-pane. Editing keys, UTF-8, Tab completion, the history (within a run
and in the next one, through %LOCALAPPDATA%), Ctrl-C and the saved file.

Usage: windows_console_test.py PATH-TO-brevane.exe
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
WINE_RUN = os.path.join(HERE, "..", "..", "scripts", "wine-run")
SOCKET = f"brevane-windows-console-{os.getpid()}"
PLACE = "Sønderstrand"


def tmux(*args):
    return subprocess.run(["tmux", "-L", SOCKET, *args], check=True, capture_output=True,
                          text=True).stdout


def screen():
    return tmux("capture-pane", "-p", "-t", "console")


def wait_for(text, timeout=30):
    text = text.rstrip(" ")  # the pane keeps no blanks at the ends of lines
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        shown = screen()
        if text in shown:
            return shown
        time.sleep(0.2)
    raise AssertionError(f"timed out waiting for {text!r}; the screen shows:\n{screen()}")


def keys(*sent):
    for key in sent:
        tmux("send-keys", "-t", "console", *([key] if isinstance(key, str) else key))
        time.sleep(0.15)


def last_prompt_line():
    lines = [line for line in screen().split("\n") if line.strip()]
    return lines[-1] if lines else ""


def start(program, folder):
    command = f"cd '{folder}' && '{WINE_RUN}' '{program}'; echo EXIT=$?; sleep 600"
    tmux("new-session", "-d", "-s", "console", "-x", "150", "-y", "50", command)
    wait_for(">> ")


def main():
    program = os.path.abspath(sys.argv[1])
    if shutil.which("tmux") is None:
        if os.environ.get("CI"):
            print("windows console: tmux is not installed, and CI must run this test "
                  "(scripts/install-deps --windows installs it)")
            return 1
        print("windows console: tmux is not installed; skipped")
        return 77
    with tempfile.TemporaryDirectory() as folder:
        try:
            start(program, folder)
            # A name typed with a slip, mended with Ctrl-A (home), Right, Delete
            # and Ctrl-E (end). (wine's terminal console gives no key for the
            # Home and End sequences that tmux sends.)
            keys(("c", "Enter"))
            wait_for("please name your data object: ")
            keys(("-l", "Sxnderstrand"), "C-a", "Right", "DC", ("-l", "ø"), "C-e", "Enter")
            wait_for("downdrift?")
            keys(("l", "Enter"))
            for _ in range(15):
                time.sleep(0.1)
                keys("Enter")
            wait_for("\n>> ")
            keys(("ls", "Enter"))
            wait_for(PLACE)
            # Tab completes the name; the view opens it.
            keys(("v", "Enter"))
            wait_for("name of data object you wish to view: ")
            keys(("S", "Tab"))
            shown = wait_for(f"view: {PLACE}")
            keys("Enter")
            wait_for(f"currently viewing: {PLACE}")
            keys(("b", "Enter"))
            # The up key recalls the commands of this run; Ctrl-C drops the line.
            time.sleep(0.5)
            keys("Up")
            time.sleep(0.5)
            if not last_prompt_line().endswith(">> b") and not last_prompt_line().endswith(">> v"):
                raise AssertionError(f"Up recalled nothing: {last_prompt_line()!r}")
            # Ctrl-U and Esc clear the line, as Ctrl-U does at a POSIX terminal.
            for clear in ("C-u", "Escape"):
                keys(("x", "y", clear))
                time.sleep(0.5)
                if "xy" in last_prompt_line():
                    raise AssertionError(f"{clear} left {last_prompt_line()!r}")
            keys(("C-c",))
            time.sleep(0.5)
            keys(("s", "Enter"))
            wait_for("\n>> ")
            keys(("q", "Enter"))
            shown = wait_for("EXIT=")
            if "EXIT=0" not in shown:
                raise AssertionError(f"the program did not end well:\n{shown}")
            with open(os.path.join(folder, "BrevaneSystemSavedState.csv"), encoding="utf-8") as f:
                if PLACE not in f.read():
                    raise AssertionError("the saved state lacks the name as typed")
            tmux("kill-session", "-t", "console")
            # The next run recalls the last command, from the history file.
            start(program, folder)
            keys("Up")
            time.sleep(1)
            if not last_prompt_line().endswith(">> q"):
                raise AssertionError(f"the next run recalled {last_prompt_line()!r}, not q")
            keys(("C-c",), ("q", "Enter"))
            wait_for("EXIT=0")
        finally:
            subprocess.run(["tmux", "-L", SOCKET, "kill-server"], capture_output=True,
                           check=False)
    print("windows console: editing, completion, history and Ctrl-C work at a console")
    return 0


if __name__ == "__main__":
    sys.exit(main())
