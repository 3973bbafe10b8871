"""Two ranges moved at once from Python, against the program's own commands:
sweep_pair as `sweep --ranges --csv`, nearest_pair as `nearest --ranges
--csv`, and nearest_pair's into= as `nearest --ranges --into`."""
import csv
import io
import itertools
import subprocess

import pytest

import brevane
from conftest import PROGRAM, demo, fill, random_objects, run
from test_state import STATE, new_while_saving

PAIRS = list(itertools.permutations(["r1", "r2", "l1", "l2"], 2))


def site(name="site"):
    """Accepts nothing, and no range alone balances it; R1 and L1 together do."""
    return brevane.Object(name, fill(5, 15, 1), fill(100000, 600000, 50000),
                          fill(400000, 410000, 1000), fill(2000, 7000, 500))


def objects_of_every_kind():
    # Near the 32-bit ends: a few steps take L1 and R2 out of them.
    edge = brevane.Object("edge", fill(1, 11, 1), [2**31 - 1 - 2 * n for n in range(11)],
                          [-2**31 + 3 * n for n in range(11)], fill(1, 5001, 500))
    # One slot repeated: the counts repeat lines the distinct counts do not.
    repeated = brevane.Object("repeated", [11] * 10 + [12], [300000] * 10 + [400000],
                              [450000] * 10 + [451000], [4501] * 10 + [4001])
    return [demo(), site(), edge, repeated] + random_objects(4, seed=52)


def field(value):
    return "" if value is None else str(value)


def csv_rows(text):
    return list(csv.DictReader(io.StringIO(text.decode())))


def test_sweep_pair_and_nearest_pair_answer_as_the_commands(folder):
    objects = objects_of_every_kind()
    brevane.save(objects)
    kinds = set()
    for obj, (a, b) in itertools.product(objects, PAIRS):
        what = f"{obj.name} {a},{b}"
        swept = subprocess.run([PROGRAM, "sweep", obj.name, "--ranges", f"{a},{b}", "--steps",
                                "2", "--csv"], cwd=folder, capture_output=True)
        if swept.returncode != 0:
            # A range of one value: the program asks for --by, Python for by.
            assert swept.returncode == 2, what
            with pytest.raises(ValueError) as raised:
                obj.sweep_pair(a, b, steps=2)
            assert swept.stderr.decode().startswith(f"brevane: {raised.value}"[:-2]), what
            continue
        # The CSV's empty counts are Python's -1, with the same note.
        rows = [(r["range_a"], int(r["shift_a"]), r["range_b"], int(r["shift_b"]),
                 int(r["accepted"] or -1), int(r["distinct"] or -1), r["note"])
                for r in csv_rows(swept.stdout)]
        assert rows == obj.sweep_pair(a, b, steps=2).tolist(), what
        kinds.update(r[6] or ("accepts" if r[4] > 0 else "nothing") for r in rows)

        program = csv_rows(run("nearest", obj.name, "--ranges", f"{a},{b}", "--steps", "50",
                               "--csv", cwd=folder))
        answer = obj.nearest_pair(a, b, steps=50)
        assert type(answer) is brevane.NearestPair
        assert [tuple(r.values()) for r in program] == \
            [tuple(field(value) for value in answer)], what
        kinds.add(answer.kind)
    # Every kind of cell and answer came up.
    assert {"accepts", "nothing", "R1 would hold 0", "L1 would leave 32 bits", "nearest",
            "object", "none"} - kinds == set(), sorted(kinds)
    assert list(brevane.NearestPair._fields) == list(program[0].keys())


def test_the_worked_example_and_steps_given_by():
    assert site().nearest_pair("r1", "l1") == (
        "R1", "L1", "nearest", -3, 40000, 8, 8, "")
    # By R1's step of 1 and L1's of 10,000: +40,000 is four of them.
    assert site().nearest_pair("r1", "l1", by=(1, 10000))[3:5] == (-3, 40000)
    cells = site().sweep_pair("l1", "r1", steps=4, by=(10000, 1))
    assert cells[(cells["shift_a"] == 40000) & (cells["shift_b"] == -3)][
        ["accepted", "distinct"]].tolist() == [(8, 8)]
    assert cells.dtype.names == ("range_a", "shift_a", "range_b", "shift_b", "accepted",
                                 "distinct", "note")
    # Ten steps each way unless given; the steps of by reach the 32-bit ends.
    assert len(site().sweep_pair("r1", "l1")) == 21 * 21
    ends = site().sweep_pair("r1", "l1", steps=1, by=(2**31 - 1, -2**31))
    assert [ends[n][["shift_a", "shift_b", "note"]].tolist() for n in (0, 1, 6)] == [
        (-(2**31 - 1), 2**31, "L1 would leave 32 bits"), (-(2**31 - 1), 0, ""),
        (2**31 - 1, 2**31, "R1 would leave 32 bits")]
    # The most steps each is allowed: 100 for the map, 1000 for the pair.
    assert len(site().sweep_pair("r1", "l1", steps=100)) == 201 * 201
    assert site().nearest_pair("r1", "l1", steps=1000)[3:5] == (-3, 40000)


def test_into_saves_what_the_program_saves_to_the_byte(tmp_path, monkeypatch):
    for kind, obj, a, b in [("nearest", site(), "r1", "l1"), ("object", demo(), "l1", "r2")]:
        mine, theirs = tmp_path / f"python-{kind}", tmp_path / f"program-{kind}"
        for where in (mine, theirs):
            where.mkdir()
            brevane.save([obj, demo("other")], str(where / STATE))
        monkeypatch.chdir(mine)
        assert obj.nearest_pair(a, b, into="balanced").kind == kind
        run("nearest", obj.name, "--ranges", f"{a},{b}", "--into", "balanced", cwd=theirs)
        assert (mine / STATE).read_bytes() == (theirs / STATE).read_bytes(), kind
    # A missing file is an empty one, and path= names another.
    site().nearest_pair("r1", "l1", into="alone", path=str(tmp_path / "new.csv"))
    assert [(o.name, o.r1[0], o.l1[0]) for o in brevane.load(str(tmp_path / "new.csv"))] == \
        [("alone", 2, 440000)]


@pytest.mark.parametrize("into, words", [
    ("site", "an object named 'site' exists in BrevaneSystemSavedState.csv"),
    ("other", "an object named 'other' exists in BrevaneSystemSavedState.csv"),
    ("", "into '': a name must be 1 to 256 bytes with no control character"),
    ("a\tb", "into 'a\\tb': a name must be 1 to 256 bytes"),
])
def test_into_refused_leaves_the_file_as_it_was(folder, into, words):
    brevane.save([site(), demo("other")])
    before = (folder / STATE).read_bytes()
    with pytest.raises(ValueError) as raised:
        site().nearest_pair("r1", "l1", into=into)
    assert str(raised.value).startswith(words)
    assert (folder / STATE).read_bytes() == before


def test_a_brevane_new_during_a_pair_saved_into_is_kept(folder):
    # A file that takes a while to read and write: the program's new, run
    # while Python holds the lock, waits until the pair is saved.
    brevane.save(random_objects(100, seed=11) * 2000)
    new_while_saving(folder, site().nearest_pair, "r1", "l1", into="balanced")
    loaded = brevane.load()
    assert len(loaded) == 200002
    assert [o.name for o in loaded[-2:]] == ["balanced", "latecomer"]


@pytest.mark.parametrize("call, words", [
    (lambda: site().nearest_pair("r2", "l1", into="x"),
     "no pair of R2 and L1 within 100 steps each balances for 'site'"),
    (lambda: site().sweep_pair("r1", "R1"), "a and b must name two different ranges, not 'r1'"),
    (lambda: site().nearest_pair("r1", "l3"),
     "range must be one of 'r1', 'r2', 'l1', 'l2', not 'l3'"),
    (lambda: site().sweep_pair("r1", "l1", steps=101), "steps must be from 1 to 100, not 101"),
    (lambda: site().nearest_pair("r1", "l1", steps=0), "steps must be from 1 to 1000, not 0"),
    (lambda: site().sweep_pair("r1", "l1", by=(1, 0)),
     "by must be two 32-bit integers other than 0, not (1, 0)"),
    (lambda: site().nearest_pair("r1", "l1", by=(2**31, 1)),
     "by must be two 32-bit integers other than 0"),
    (lambda: brevane.Object("flat", [1] * 11, [1] * 11, [1] * 11, [1] * 11).sweep_pair("r1", "l1"),
     "R1's step (slot 1 less slot 0) is 0: give by"),
    (lambda: brevane.Object("zero", [0] * 11, [1] * 11, [1] * 11, [1] * 11).nearest_pair("r1", "l1"),
     "cannot search 'zero': R1 and L2 must hold no 0"),
])
def test_what_cannot_be_answered_says_why(folder, call, words):
    brevane.save([site()])
    before = (folder / STATE).read_bytes()
    with pytest.raises(ValueError) as raised:
        call()
    assert str(raised.value).startswith(words)
    assert (folder / STATE).read_bytes() == before
