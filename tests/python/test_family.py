"""A family's answers from Python against the command line's: compare()
row for row as `brevane compare --all --csv` writes them."""
import csv
import io

import pytest

import brevane
from conftest import demo, fill, run


def family():
    """Members that differ from the first in the volumes, in one range, in
    two, that accept nothing, and one that cannot be searched; names a CSV
    must quote."""
    first = demo()
    volumes = brevane.Object("volumes", first.r1, first.r2, first.l1, first.l2,
                             volumes=(7, 8, 9), direction="l")
    one = brevane.Object('one, "R2"', first.r1, fill(250000, 750000, 50000), first.l1,
                         first.l2, volumes=(1, 2, 3), direction="l")
    two = brevane.Object("two", first.r1, fill(250000, 750000, 50000),
                         fill(449000, 459000, 1000), first.l2, volumes=(1, 2, 3), direction="l")
    none = brevane.Object("none", [1] * 11, [0] * 11, [0] * 11, [1] * 11)
    zero = brevane.Object("zero", fill(0, 10, 1), first.r2, first.l1, first.l2)
    return [first, volumes, one, two, none, zero]


def program_rows(folder):
    done = run("compare", "--all", "--csv", cwd=folder, check=False)
    return list(csv.DictReader(io.StringIO(done.decode())))


def test_compare_gives_the_command_lines_rows(folder):
    members = family()
    brevane.save(members)
    expected = program_rows(folder)
    rows = brevane.compare(members)
    assert [row.name for row in rows] == [m.name for m in members]
    assert len(rows) == len(expected)
    for row, line in zip(rows, expected):
        assert row._fields == tuple(line.keys())
        for field, text in line.items():
            value = getattr(row, field)
            if field in ("accepted", "distinct", "windows"):
                assert value == (int(text) if text else None), (row.name, field)
            else:
                assert value == text, (row.name, field)
    # The members are told apart: each kind of row is there.
    assert [row.stops_at for row in rows] == [
        "accepts", "accepts", "accepts", "accepts", "p2",
        "not searched: R1 and L2 must hold no 0"]
    assert [row.differs for row in rows[:4]] == [
        "(the first)", "left 7, right 8, gross 9", "R2 250000..750000 by 50000",
        "R2 250000..750000 by 50000; L1 449000..459000 by 1000"]
    # One thread or many, the same rows.
    assert brevane.compare(members, jobs=1) == rows


def test_compare_reads_into_pandas_with_numbers_as_numbers():
    pandas = pytest.importorskip("pandas")
    frame = pandas.DataFrame(brevane.compare(family()[:5]))
    assert frame.columns.tolist() == ["name", "differs", "accepted", "distinct", "stops_at",
                                      "windows"]
    assert str(frame["accepted"].dtype) == "int64"
    assert frame["accepted"].tolist()[0] == 4


@pytest.mark.parametrize("objects, jobs, error", [
    ([], None, None),
    ([demo()], 0, ValueError),
    ([demo(), "demo"], None, TypeError),
])
def test_compare_of_no_members_or_wrong_arguments(objects, jobs, error):
    if error is None:
        assert brevane.compare(objects, jobs=jobs) == []
        return
    with pytest.raises(error):
        brevane.compare(objects, jobs=jobs)
