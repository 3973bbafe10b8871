"""A family's searches in one call against the program's `search --all
--csv`: the members in their order, each one's lines in its search's order,
a member that cannot be searched marked and passed over."""
import csv
import io
import warnings

import numpy
import pytest

import brevane
from conftest import demo, everything_accepted, random_objects, run
from test_answers import SEARCH_FIELDS, as_columns


def cannot_be_searched(name, divisor):
    ranges = {"r1": [1] * 11, "r2": [1] * 11, "l1": [1] * 11, "l2": [1] * 11}
    ranges[divisor] = [5] * 10 + [0]
    return brevane.Object(name, **ranges)


def accepts_nothing(name):
    return brevane.Object(name, [1] * 11, [1] * 11, [1] * 11, [1] * 11)


@pytest.fixture
def family():
    """Members that accept, accept nothing and cannot be searched, the last
    two kinds first, between and last, so that a member's rows shifted onto
    its neighbour's index or place shows."""
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", brevane.FillWarning)
        return ([cannot_be_searched("zero-r1", "r1"), demo("demo"), accepts_nothing("flat"),
                 demo("demo-again"), cannot_be_searched("zero-l2", "l2")]
                + random_objects(12, seed=57) + [everything_accepted(), accepts_nothing("last"),
                                                 cannot_be_searched("end", "r1")])


def program_rows(folder):
    """`search --all --csv`'s rows as (member index, numbers) and what it said."""
    done = run("search", "--all", "--csv", cwd=folder, check=False)
    reader = csv.reader(io.StringIO(done.decode()))
    assert next(reader) == ["name"] + SEARCH_FIELDS
    names = [obj.name for obj in brevane.load()]
    rows = numpy.array([[names.index(row[0])] + [int(v) for v in row[1:]] for row in reader],
                       dtype=numpy.int64)
    return rows.reshape(-1, 1 + len(SEARCH_FIELDS))


def test_search_all_gives_the_rows_of_search_all_csv_in_their_order(folder, family):
    brevane.save(family)
    lines = brevane.search_all(family)
    assert list(lines.dtype.names) == ["member"] + SEARCH_FIELDS
    numpy.testing.assert_array_equal(as_columns(lines), program_rows(folder))
    # Each member's rows are its own search's, under its index.
    for n, obj in enumerate(family):
        mine = lines[lines["member"] == n]
        if obj.name.startswith(("zero", "end")):
            assert len(mine) == 0, obj.name
        else:
            numpy.testing.assert_array_equal(as_columns(mine)[:, 1:], as_columns(obj.search()),
                                             err_msg=obj.name)


def test_count_all_counts_each_member_and_marks_those_that_cannot_be_searched(folder, family):
    brevane.save(family)
    counts = brevane.count_all(family)
    assert counts.dtype.names == ("accepted", "searched")
    skipped = {obj.name for obj in family if obj.name.startswith(("zero", "end"))}
    assert [bool(s) for s in counts["searched"]] == [obj.name not in skipped for obj in family]
    for obj, count in zip(family, counts["accepted"].tolist()):
        assert count == (-1 if obj.name in skipped else obj.count()), obj.name
    # The program's own rows, member by member.
    program = program_rows(folder)[:, 0]
    searched = counts["accepted"] >= 0
    assert numpy.bincount(program, minlength=len(family))[searched].tolist() == \
        counts["accepted"][searched].tolist()
    assert counts["accepted"][0] == -1 and counts["accepted"][2] == 0


@pytest.mark.parametrize("jobs", [1, 2, 7, 64])
def test_any_crew_gives_the_answers_of_every_core(family, jobs):
    numpy.testing.assert_array_equal(brevane.search_all(objects=family, jobs=jobs),
                                     brevane.search_all(family))
    numpy.testing.assert_array_equal(brevane.count_all(objects=family, jobs=jobs),
                                     brevane.count_all(family))


def test_a_family_of_none_or_only_the_unsearchable_has_no_rows():
    for members in ([], [cannot_be_searched("z", "l2")], (accepts_nothing(str(n)) for n in range(3))):
        assert len(brevane.search_all(members)) == 0
    assert brevane.count_all([]).tolist() == []
    assert brevane.count_all(iter([cannot_be_searched("z", "l2")])).tolist() == [(-1, False)]


@pytest.mark.parametrize("call", [brevane.search_all, brevane.count_all])
def test_what_is_not_a_family_of_objects_is_refused(call):
    name = call.__name__
    with pytest.raises(ValueError, match=rf"^{name} takes brevane.Object items; item 1 is 'demo'"):
        call([demo(), "demo"])
    with pytest.raises(ValueError, match=rf"^{name} takes a sequence of brevane.Object, not 5"):
        call(5)
    for jobs in (0, -1, 1025):
        with pytest.raises(ValueError, match=rf"^jobs must be from 1 to 1024, not {jobs}"):
            call([demo()], jobs=jobs)


def test_a_family_of_many_pieces_gives_each_member_its_own_answer():
    # Hundreds of members, so that the crew takes them in several pieces,
    # with members that cannot be searched and that accept nothing on the
    # pieces' edges and between.
    members = random_objects(300, seed=571)
    for n in (0, 63, 64, 65, 127, 128, 299):
        members[n] = cannot_be_searched(f"zero{n}", "r1" if n % 2 else "l2")
    for n in (1, 62, 66, 129, 200):
        members[n] = accepts_nothing(f"flat{n}")
    counts = brevane.count_all(members, jobs=4)
    assert counts["accepted"].tolist() == [-1 if obj.name.startswith("zero") else obj.count()
                                           for obj in members]
    lines = brevane.search_all(members, jobs=4)
    expected = [numpy.column_stack([numpy.full(len(rows), n), as_columns(rows)])
                for n, obj in enumerate(members) if not obj.name.startswith("zero")
                for rows in [obj.search()]]
    numpy.testing.assert_array_equal(as_columns(lines), numpy.concatenate(expected))
