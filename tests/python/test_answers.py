"""An object's answers from Python against the program's own commands: the
search's lines, its count, the balance windows, sweep and nearest."""
import csv
import io
import subprocess
import sys
import textwrap

import numpy
import pytest

import brevane
from conftest import PROGRAM, demo, everything_accepted, random_objects, run

SEARCH_FIELDS = ["r1", "r2", "L1", "L2", "p1", "p2", "dvchk", "m1", "m2"]


def csv_numbers(text, fields):
    """The rows of the program's CSV `text`, as an integer array of `fields` columns."""
    header, _, body = text.partition(b"\n")
    assert header.decode().split(",") == fields
    numbers = numpy.fromstring(body.replace(b"\n", b",").decode(), dtype=numpy.int64, sep=",")
    return numbers.reshape(-1, len(fields))


def as_columns(array):
    """A structured array as a plain integer array, a column per field."""
    return numpy.stack([array[name].astype(numpy.int64) for name in array.dtype.names], axis=1) \
        if len(array) else numpy.zeros((0, len(array.dtype.names)), dtype=numpy.int64)


def test_search_gives_the_programs_lines_row_for_row(folder):
    objects = random_objects(24, seed=20270101) + [demo(), everything_accepted()]
    brevane.save(objects)
    counts = set()
    for obj in objects:
        lines = obj.search()
        assert list(lines.dtype.names) == SEARCH_FIELDS
        program = csv_numbers(run("search", obj.name, "--csv", cwd=folder), SEARCH_FIELDS)
        numpy.testing.assert_array_equal(as_columns(lines), program, err_msg=obj.name)
        assert obj.count() == len(lines)
        counts.add(min(len(lines), 1000))
    # The kinds reach from none to many lines.
    assert 0 in counts and 1000 in counts and len(counts) > 4


def test_the_array_is_the_engines_buffer_not_a_copy():
    lines = demo().search()
    assert type(lines.base).__name__ == "PyCapsule"
    assert not lines.flags.owndata
    assert lines.tolist()[0] == (11, 300000, 450000, 4501, 1, 1, -34430, 49412, 59)
    # The memory lives as long as a view of it does.
    view = lines["dvchk"]
    del lines
    assert view.tolist() == [-34430, -34430, -134430, -134430]


def test_the_search_allocates_its_array_and_no_second_one():
    # In a process of its own, whose peak address space (VmPeak: the
    # resident count lags behind huge pages) is its own.
    script = textwrap.dedent("""
        import brevane
        def peak():
            status = open("/proc/self/status").read()
            return int(status.split("VmPeak:")[1].split()[0]) * 1024
        big = brevane.Object("big", [300000] * 11, [400000] * 11, [50000] * 11, [100000] * 11)
        brevane.Object("warm", [1] * 11, [1] * 11, [1] * 11, [1] * 11).search()
        before = peak()
        lines = big.search()
        print(len(lines), lines.nbytes, peak() - before)
    """)
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, check=True)
    count, size, grown = map(int, done.stdout.split())
    assert count == 1771561 and size == count * 36
    assert size * 0.9 <= grown <= 1.2 * size, f"the peak grew by {grown} bytes for {size}"


def test_solve_sweep_and_nearest_answer_as_the_commands(folder):
    moved = brevane.Object("moved", demo().r1, demo().r2, [470000 + 1000 * n for n in range(11)],
                           demo().l2)
    # L1 shifts that balance in two intervals that meet, and two as near.
    abut = brevane.Object("abut", demo().r1, demo().r2, (450000, 454501) + (0,) * 9, demo().l2)
    tie = brevane.Object("tie", demo().r1, demo().r2, (448209, 454709) + (0,) * 9, demo().l2)
    objects = [demo(), moved, abut, tie] + random_objects(8, seed=7)[:4]
    brevane.save(objects)
    for obj in objects:
        windows = obj.solve()
        program = csv_numbers(run("solve", obj.name, "--csv", cwd=folder),
                              ["r1", "L2", "m1", "m2", "L1_low", "L1_high", "r2_low", "r2_high"])
        numpy.testing.assert_array_equal(as_columns(windows), program, err_msg=obj.name)

        swept = subprocess.run([PROGRAM, "sweep", obj.name, "--csv", "--steps", "3"], cwd=folder,
                               capture_output=True)
        if swept.returncode != 0:
            # A range of one value: the program asks for --by, Python for by.
            with pytest.raises(ValueError) as raised:
                obj.sweep(steps=3)
            assert swept.stderr.decode().startswith(f"brevane: {raised.value}"[:-2]), obj.name
        else:
            rows = list(csv.DictReader(io.StringIO(swept.stdout.decode())))
            # The CSV's empty counts are Python's -1, with the same note.
            assert [(r["range"], int(r["shift"]), int(r["accepted"] or -1),
                     int(r["distinct"] or -1), r["note"]) for r in rows] == \
                [(s["range"], int(s["shift"]), int(s["accepted"]), int(s["distinct"]), s["note"])
                 for s in obj.sweep(steps=3)], obj.name

        rows = list(csv.DictReader(io.StringIO(run("nearest", obj.name, "--csv",
                                                   cwd=folder).decode())))
        answers = obj.nearest()
        def field(value):
            return "" if value is None else str(value)
        assert [(r["range"], r["kind"], r["low"], r["high"], r["accepted"], r["distinct"],
                 r["note"]) for r in rows] == \
            [(a.range, a.kind, field(a.low), field(a.high), field(a.accepted), field(a.distinct),
              a.why) for a in answers], obj.name
    # One range alone, by its name either way.
    assert [a.range for a in demo().nearest("l1")] == ["L1"]
    assert set(demo().sweep("R2", steps=1)["range"]) == {"R2"}
    assert demo().sweep("l1", steps=2)["accepted"].tolist() == [0, 2, 4, 4, 4]
    # R1 of 1..11 moved down puts a 0 into it; R2's nine 0s at +3 repeat lines.
    low = demo().sweep("r1", steps=1)
    assert (low["accepted"].tolist(), low["note"].tolist()) == \
        ([-1, 4, 4], ["R1 would hold 0", "", ""])
    assert demo().sweep("r2", steps=3)[["accepted", "distinct"]].tolist()[-1] == (20, 4)
    assert [(a.kind, a.low, a.high, a.accepted) for a in abut.nearest("l1") + tie.nearest("l1")] \
        == [("margin", -5292, 3709, 2), ("nearest", 1000, 1000, 2)]
    # Each answer is a brevane.Nearest; one that no shift gives says why as
    # the program does.
    none = brevane.Object("none", [1] * 11, demo().r2, demo().l1, [1] * 11)
    brevane.save([none])
    said = run("nearest", "none", cwd=folder).decode().splitlines()[1:]
    answers = none.nearest()
    assert all(type(a) is brevane.Nearest for a in answers)
    assert brevane.Nearest._fields == ("range", "kind", "low", "high", "accepted", "distinct",
                                       "why")
    # No single range balances: the program's text ends with the best pair of two.
    assert [f"{a.range}: no shift balances: {a.why}" for a in answers] == said[:-1]
    assert said[-1] == "two ranges at once: no pair of ranges within 100 steps each balances"


@pytest.mark.parametrize("call, words", [
    (lambda o: o.search(), "cannot search 'zero': R1 and L2 must hold no 0"),
    (lambda o: o.count(), "cannot search 'zero': R1 and L2 must hold no 0"),
    (lambda o: o.solve(), "cannot search 'zero': R1 and L2 must hold no 0"),
    (lambda o: o.nearest(), "cannot search 'zero': R1 and L2 must hold no 0"),
    (lambda o: brevane.Object("flat", [1] * 11, [1] * 11, [1] * 11, [1] * 11).sweep("r1"),
     "R1's step (slot 1 less slot 0) is 0: give by"),
    (lambda o: demo().sweep(steps=0), "steps must be from 1 to 1000, not 0"),
    (lambda o: demo().sweep(steps=1001), "steps must be from 1 to 1000, not 1001"),
    (lambda o: demo().sweep(by=0), "by must be a 32-bit integer other than 0, not 0"),
    (lambda o: demo().nearest("r3"), "range must be one of 'r1', 'r2', 'l1', 'l2', not 'r3'"),
])
def test_what_cannot_be_answered_says_why(call, words):
    zero = brevane.Object("zero", [0] + [1] * 10, [1] * 11, [1] * 11, [1] * 11)
    with pytest.raises(ValueError) as raised:
        call(zero)
    assert str(raised.value).startswith(words)
