"""The saved state from Python: the program's reader, writer and lock, so
that Python and the program read each other's files, write the same bytes,
and never lose each other's changes."""
import errno
import fcntl
import io
import os
import pickle
import select
import signal
import subprocess
import sys
import threading
import time

import pytest

import brevane
from conftest import PROGRAM, demo, random_objects, run

STATE = "BrevaneSystemSavedState.csv"


def test_python_and_the_program_read_each_others_files(folder):
    objects = random_objects(12, seed=3) + [demo()]
    brevane.save(objects)
    assert run("list", cwd=folder).decode().split("\n")[:-1] == [o.name for o in objects]
    shown = run("show", "demo", cwd=folder).decode()
    assert "downdrift: l" in shown and "volumes: left 1, right 2, gross 3" in shown
    run("new", "pier", "--direction", "l", "--r1", "100:1100:100", "--l2", "1:11",
        "--volumes", "5,6,7", cwd=folder)
    loaded = brevane.load()
    assert loaded[:-1] == objects
    pier = loaded[-1]
    assert (pier.name, pier.direction, pier.volumes) == ("pier", "l", (5, 6, 7))
    assert pier.r1 == tuple(range(100, 1200, 100)) and pier.r2 == (0,) * 11


def test_a_file_saved_from_python_is_the_programs_to_the_byte(folder):
    os.mkdir("program")
    for args in (["new", "demo", "--direction", "l", "--r1", "1:11", "--r2", "300000:400000:100000",
                  "--l1", "450000:451000:1000", "--l2", "1:5001:500", "--volumes", "1,2,3"],
                 ["new", "ends", "--r1", "-2147483648:2147483647:429496729"],
                 ["new", "blank name \u00e9\u00e8"],
                 ["copy", "demo", "again"]):
        run(*args, cwd=folder / "program")
    program_bytes = (folder / "program" / STATE).read_bytes()
    brevane.save(brevane.load("program/" + STATE))
    assert (folder / STATE).read_bytes() == program_bytes
    # Made in Python, not loaded: the same bytes too.
    brevane.save([demo(), demo("again")], "made.csv")
    run("new", "demo", "--direction", "l", "--r1", "1:11", "--r2", "300000:400000:100000",
        "--l1", "450000:451000:1000", "--l2", "1:5001:500", "--volumes", "1,2,3", "-s",
        "theirs.csv", cwd=folder)
    run("copy", "demo", "again", "-s", "theirs.csv", cwd=folder)
    assert (folder / "made.csv").read_bytes() == (folder / "theirs.csv").read_bytes()


def folder_is_locked(path):
    """True when another holds the lock on the folder `path`."""
    fd = os.open(path, os.O_RDONLY | os.O_DIRECTORY)
    try:
        fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
        fcntl.flock(fd, fcntl.LOCK_UN)
        return False
    except BlockingIOError:
        return True
    finally:
        os.close(fd)


def new_while_saving(folder, save, *args, **kwargs):
    """What the program's `new latecomer` says when run while `save(*args,
    **kwargs)`, on a thread, holds the lock on `folder`; it must have waited."""
    saving = threading.Thread(target=save, args=args, kwargs=kwargs)
    saving.start()
    while saving.is_alive() and not folder_is_locked(folder):
        pass
    assert saving.is_alive(), "the save ended before it was seen holding the lock"
    added = subprocess.run([PROGRAM, "new", "latecomer"], cwd=folder, capture_output=True,
                           check=True)
    saving.join()
    said = added.stderr.decode()
    assert said.startswith("brevane: waiting for "), said
    return said


def test_a_brevane_new_during_a_python_save_is_kept(folder):
    objects = random_objects(100, seed=11) * 2000
    said = new_while_saving(folder, brevane.save, objects)
    assert said.endswith(f"brevane: added latecomer (200001 objects in {STATE})\n"), said
    loaded = brevane.load()
    assert len(loaded) == 200001 and loaded[-1].name == "latecomer"


def write(path, text):
    with open(path, "w", encoding="utf-8") as file:
        file.write(text)


@pytest.mark.parametrize("content, line, reason", [
    ("x\ny\nnone\n", 3, "line 3 holds no count of objects"),
    ("x\ny\n", 3, "it ends before line 3, its count of objects"),
    ("x\ny\n-4\n", 3, "line 3 counts -4 objects"),
    ("x\ny\n2\npier\n R1 ; R2 ; L1 ; L2\n", 4, "it ends inside record 1 of 2"),
])
def test_a_malformed_file_raises_state_error_with_line_and_reason(folder, content, line, reason):
    write("state.csv", content)
    with pytest.raises(brevane.StateError) as raised:
        brevane.load("state.csv")
    error = raised.value
    assert (error.path, error.line, error.reason) == ("state.csv", line, reason)
    assert str(error) == f"cannot load state.csv: {reason}"
    assert isinstance(error, ValueError)
    # The program says the same.
    said = subprocess.run([PROGRAM, "list", "-s", "state.csv"], cwd=folder, capture_output=True)
    assert said.stderr.decode() == f"brevane: cannot load state.csv: {reason}\n"


def test_a_failed_call_raises_os_error_with_its_errno(folder):
    with pytest.raises(FileNotFoundError) as raised:
        brevane.load("missing.csv")
    assert raised.value.errno == errno.ENOENT
    assert raised.value.filename == "missing.csv"
    assert raised.value.strerror.startswith("No such file or directory")
    with pytest.raises(FileNotFoundError):
        brevane.save([demo()], "no/such/folder/state.csv")
    # What is no file at all is refused, as the program refuses it.
    os.mkdir("a folder")
    with pytest.raises(brevane.StateError) as raised:
        brevane.load("a folder")
    assert (raised.value.reason, raised.value.line) == ("not a regular file", None)
    # A save the program would refuse says so in the program's words.
    os.mkfifo("pipe")
    with pytest.raises(brevane.StateError) as raised:
        brevane.save([demo()], "pipe")
    assert str(raised.value) == "could not save pipe: not a regular file"


def test_a_saved_state_of_another_folder_through_a_link(folder):
    os.mkdir("site")
    brevane.save([demo()], "site/" + STATE)
    os.symlink("site/" + STATE, STATE)
    # Read through the link, and replaced at its target, the link kept, as
    # the program replaces it; the program in the link's folder reads it.
    assert [o.name for o in brevane.load()] == ["demo"]
    brevane.save([demo(), demo("pier")])
    assert os.path.islink(STATE)
    assert run("list", cwd=folder / "site").decode() == "demo\npier\n"
    assert run("list", cwd=folder).decode() == "demo\npier\n"
    # A link whose target's folder is gone: nothing to read, nowhere to write.
    os.symlink("gone/" + STATE, "dangling.csv")
    with pytest.raises(FileNotFoundError):
        brevane.load("dangling.csv")
    with pytest.raises(FileNotFoundError):
        brevane.save([demo()], "dangling.csv")


def test_save_takes_only_objects(folder):
    with pytest.raises(ValueError, match="save takes brevane.Object items, not 'demo'"):
        brevane.save(["demo"])
    assert not os.path.exists(STATE)


def hold_the_folder_lock(folder):
    """Takes the lock the program takes on `folder`, as a stopped holder keeps it."""
    fd = os.open(folder, os.O_RDONLY | os.O_DIRECTORY)
    fcntl.flock(fd, fcntl.LOCK_EX)
    return fd


@pytest.mark.parametrize("call", [
    "brevane.load()", "brevane.save([])",
    "brevane.Object('d', range(1, 12), [300000, 400000] + [0] * 9, [450000, 451000] + [0] * 9, "
    "range(1, 5002, 500)).nearest_pair('l1', 'r2', into='copy')"])
def test_a_lock_wait_says_why_and_ctrl_c_ends_it(folder, call):
    brevane.save([demo()])
    before = open(STATE, "rb").read()
    held = hold_the_folder_lock(folder)
    child = None
    try:
        child = subprocess.Popen(
            [sys.executable, "-c", "import brevane\ntry:\n    " + call + "\n"
             "except KeyboardInterrupt as stop:\n    print(repr(stop), stop.__context__)\n"],
            cwd=folder,
            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        # The word comes at once off a terminal, while the lock is held.
        ready, _, _ = select.select([child.stderr], [], [], 10)
        assert ready, "nothing said while waiting for the lock"
        said = child.stderr.readline().decode()
        assert said == f"brevane: waiting for {os.path.realpath(folder)}, locked by another brevane\n"
        child.send_signal(signal.SIGINT)
        out, err = child.communicate(timeout=5)
    finally:
        if child is not None and child.poll() is None:
            child.kill()
            child.wait()
        os.close(held)
    assert (out, err, child.returncode) == (b"KeyboardInterrupt() None\n", b"", 0)
    assert open(STATE, "rb").read() == before


def test_a_save_waiting_for_the_lock_says_so_on_sys_stderr_and_lands_once_free(folder,
                                                                              monkeypatch):
    """The notice goes to whatever sys.stderr is (a notebook's stream, here
    a StringIO), while the file stays as it was; once the lock is free the
    save is made whole."""
    brevane.save([demo()])
    before = open(STATE, "rb").read()
    said = io.StringIO()
    monkeypatch.setattr(sys, "stderr", said)
    held = hold_the_folder_lock(folder)
    saving = threading.Thread(target=brevane.save, args=([demo(), demo("pier")],))
    try:
        saving.start()
        # A loaded machine may be slow to get there: poll, with a generous end.
        deadline = time.monotonic() + 20
        while not said.getvalue().endswith("\n") and time.monotonic() < deadline:
            time.sleep(0.01)
        assert saving.is_alive(), "the save did not wait for the lock"
        assert open(STATE, "rb").read() == before
    finally:
        os.close(held)
        saving.join()
    assert said.getvalue() == (f"brevane: waiting for {os.path.realpath(folder)}, "
                               "locked by another brevane\n")
    assert [o.name for o in brevane.load()] == ["demo", "pier"]


def refusal_of_unnamed_files():
    """The test support that makes every writer use a named temporary."""
    library = os.environ.get("BREVANE_REFUSE_UNNAMED_FILES", "")
    if not os.path.exists(library):
        if os.environ.get("CI"):
            pytest.fail("BREVANE_REFUSE_UNNAMED_FILES names no library")
        pytest.skip("BREVANE_REFUSE_UNNAMED_FILES names no library (run it through ctest)")
    return library


def test_ctrl_c_under_the_applications_handler_keeps_the_save(folder):
    """A named temporary's clean-up runs only when the signal would end the
    process: with a handler of the application's own, the save goes on to
    its end and the handler is called."""
    script = """
import glob, os, signal, threading
import brevane
from conftest import demo
caught = []
signal.signal(signal.SIGINT, lambda number, frame: caught.append(number))
struck = []
def strike():
    while not glob.glob(".brevane-*.tmp"):
        pass
    os.kill(os.getpid(), signal.SIGINT)
    struck.append(True)
threading.Thread(target=strike, daemon=True).start()
brevane.save([demo()] * 300000)
while not struck:
    pass
print(len(caught), len(brevane.load()), glob.glob(".brevane-*.tmp"))
"""
    environment = dict(os.environ, LD_PRELOAD=refusal_of_unnamed_files(),
                       PYTHONPATH=os.pathsep.join([os.path.dirname(__file__),
                                                   os.environ.get("PYTHONPATH", "")]))
    done = subprocess.run([sys.executable, "-c", script], cwd=folder, env=environment,
                          stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
    assert done.returncode == 0, done.stderr.decode()
    assert done.stdout.decode() == "1 300000 []\n"


def test_names_that_are_not_utf8_round_trip(folder):
    run("new", b"caf\xe9", cwd=folder)
    run("new", b"zero\xff", cwd=folder)
    cafe, zero = brevane.load()
    assert cafe.name == "caf\udce9"
    assert repr(cafe).startswith("brevane.Object('caf\\udce9', r1=")
    with pytest.raises(ValueError, match=r"cannot search 'zero\\udcff': R1 and L2 must hold no 0"):
        zero.search()
    assert [row.name for row in brevane.compare([cafe, zero])] == ["caf\udce9", "zero\udcff"]
    copy = brevane.Object(cafe.name + " 2", cafe.r1, cafe.r2, cafe.l1, cafe.l2)
    brevane.save([cafe, zero, copy])
    assert run("list", cwd=folder) == b"caf\xe9\nzero\xff\ncaf\xe9 2\n"


# Names a saved state may hold from before the name rule, which Object()
# now refuses: each must still load, keep its bytes and be renamed.
KEPT_NAMES = [b"", b"pier\r", b"a\rb", b"tab\there", b"nul\0byte", b"n" * 10240]


def state_holding(names):
    """A saved state of demo's values under `names`, written as the program
    writes such a name (one ending in a carriage return gets another)."""
    brevane.save([demo(f"slot{n}") for n in range(len(names))])
    with open(STATE, "rb") as file:
        lines = file.read().split(b"\n")
    for n, name in enumerate(names):
        assert lines[3 + 20 * n] == b"slot%d" % n
        lines[3 + 20 * n] = name + (b"\r" if name.endswith(b"\r") else b"")
    held = b"\n".join(lines)
    with open(STATE, "wb") as file:
        file.write(held)
    return held


def test_a_name_from_before_the_rule_loads_saves_pickles_and_renames(folder):
    held = state_holding(KEPT_NAMES)
    loaded = brevane.load()
    names = [obj.name.encode("utf-8", "surrogateescape") for obj in loaded]
    assert names == KEPT_NAMES
    # Saved back untouched, and through replace() and a pickle, which keep the name.
    kept = [pickle.loads(pickle.dumps(obj.replace(volumes=(1, 2, 3)))) for obj in loaded]
    assert kept == loaded
    brevane.save(kept)
    with open(STATE, "rb") as file:
        assert file.read() == held
    renamed = [obj.replace(name=f"fixed{n}") for n, obj in enumerate(loaded)]
    brevane.save(renamed)
    assert run("list", cwd=folder) == b"".join(b"fixed%d\n" % n for n in range(len(renamed)))
