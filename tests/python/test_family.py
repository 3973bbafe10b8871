"""A family's answers from Python against the command line's: compare()
row for row as `brevane compare --all --csv` writes them, and that CSV, the
text of `brevane compare` and the family page giving the same rows."""
import csv
import html
import io
import re

import pytest

import brevane
from conftest import demo, fill, run


def family():
    """Members that differ from the first in the volumes, in one range, in
    two, that accept nothing (one that a shift of L1 brings to balance, one
    that no shift does), and one that cannot be searched; names a CSV must
    quote."""
    first = demo()
    volumes = brevane.Object("volumes", first.r1, first.r2, first.l1, first.l2,
                             volumes=(7, 8, 9), direction="l")
    one = brevane.Object('one, "R2"', first.r1, fill(250000, 750000, 50000), first.l1,
                         first.l2, volumes=(1, 2, 3), direction="l")
    two = brevane.Object("two", first.r1, fill(250000, 750000, 50000),
                         fill(449000, 459000, 1000), first.l2, volumes=(1, 2, 3), direction="l")
    away = brevane.Object("away", first.r1, first.r2, fill(470000, 471000, 1000), first.l2)
    none = brevane.Object("none", [1] * 11, [0] * 11, [0] * 11, [1] * 11)
    zero = brevane.Object("zero", fill(0, 10, 1), first.r2, first.l1, first.l2)
    return [first, volumes, one, two, away, none, zero]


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
        # The CSV's columns, then the ranges that vary, which Python has in
        # each object.
        assert tuple(line.keys())[:len(row._fields)] == row._fields
        assert tuple(line.keys())[len(row._fields):] == tuple(
            f"{r}_{part}" for r in ("r1", "r2", "l1", "l2") for part in ("low", "high", "step"))
        for field in row._fields:
            value, text = getattr(row, field), line[field]
            if field in ("name", "differs", "stops_at"):
                assert value == text, (row.name, field)
            else:
                assert value == (int(text) if text else None), (row.name, field)
    # The members are told apart: each kind of row is there.
    assert [row.stops_at for row in rows] == [
        "accepts", "accepts", "accepts", "accepts", "p1", "p2",
        "not searched: R1 and L2 must hold no 0"]
    # A margin around 0 where lines are accepted, the nearest shift twice
    # where none are, nothing where no shift balances or none was sought.
    assert [(row.l1_to_balance_low, row.l1_to_balance_high) for row in rows] == [
        (-1791, 3709), (-1791, 3709), (-1791, 3709), (-9791, 4709), (-16291, -16291),
        (None, None), (None, None)]
    assert [row.differs for row in rows[:4]] == [
        "(the first)", "left 7, right 8, gross 9", "R2 250000..750000 by 50000",
        "R2 250000..750000 by 50000; L1 449000..459000 by 1000"]
    # One thread or many, the same rows.
    assert brevane.compare(members, jobs=1) == rows


SHIFTS = ["l1_to_balance_low", "l1_to_balance_high", "r2_to_balance_low", "r2_to_balance_high"]


def test_compare_reads_into_pandas_with_numbers_as_numbers(folder):
    pandas = pytest.importorskip("pandas")
    members = family()[:4]
    frame = pandas.DataFrame(brevane.compare(members))
    assert frame.columns.tolist() == ["name", "differs", "accepted", "distinct", "stops_at",
                                      "windows"] + SHIFTS
    assert {str(frame[c].dtype) for c in ["accepted", "distinct", "windows"] + SHIFTS} == {"int64"}
    assert frame["accepted"].tolist()[0] == 4
    # The program's CSV: every new column of integers, so that accepted
    # lines plot against an input as they are.
    brevane.save(members)
    (folder / "family.csv").write_bytes(run("compare", "--all", "--csv", cwd=folder))
    table = pandas.read_csv(folder / "family.csv")
    ranges = [f"{r}_{part}" for r in ("r2", "l1") for part in ("low", "high", "step")]
    assert table.columns.tolist()[6:] == SHIFTS + ranges
    assert {str(table[c].dtype) for c in SHIFTS + ranges} == {"int64"}, table.dtypes
    assert table["l1_low"].tolist() == [450000, 450000, 450000, 449000]
    assert table["r2_step"].tolist() == [100000, 100000, 50000, 50000]
    # A member whose shift nothing balances has none: that column then
    # reads as floats, or as integers with pandas' own "Int64".
    brevane.save(family()[:5])
    (folder / "family.csv").write_bytes(run("compare", "--all", "--csv", cwd=folder))
    assert str(pandas.read_csv(folder / "family.csv")["r2_to_balance_low"].dtype) == "float64"
    table = pandas.read_csv(folder / "family.csv", dtype={c: "Int64" for c in SHIFTS})
    assert table["r2_to_balance_low"].isna().tolist() == [False] * 4 + [True]
    assert table["l1_to_balance_low"].tolist() == [-1791, -1791, -1791, -9791, -16291]


def numbers(cell):
    """A cell of the text or the page as the CSV writes it: no thousands
    marks, no plus sign."""
    return cell.replace(",", "").replace("+", "")


def text_rows(text):
    """compare's text: a row a member, its cells apart where two blanks or
    more stand; a member not searched has no counts."""
    rows = []
    for line in text.splitlines()[1:]:
        cells = re.split(r"  +", line)
        if cells[-1].startswith("not searched"):
            cells = cells[:2] + ["", ""] + cells[2:] + [""]
        rows.append([cells[0], cells[1]] + [numbers(c) for c in cells[2:]])
    return rows


def page_rows(page):
    """The family page's table: a row a member, each cell's text; a shift's
    cell as two ends."""
    table = page[page.index('<table class="family">'):page.index("</table>")]
    rows = []
    for row in re.findall(r"<tr><td>.*?</tr>", table):
        cells = [html.unescape(c) for c in re.findall(r"<td[^>]*>([^<]*)</td>", row)]
        if len(cells) == 3:
            rows.append(cells[:2] + ["", "", cells[2], ""] + [""] * 4)
            continue
        shifts = []
        for cell in cells[6:]:
            ends = [] if cell == "none" else numbers(cell).split("..")
            shifts += (ends * 2)[:2] if len(ends) == 1 else ends or ["", ""]
        rows.append(cells[:2] + [numbers(c) for c in cells[2:6]] + shifts)
    return rows


def test_the_csv_the_text_and_the_page_give_the_same_rows(folder):
    members = family()
    brevane.save(members)
    table = program_rows(folder)
    csv_rows = [list(line.values())[:10] for line in table]
    text = run("compare", "--all", cwd=folder, check=False).decode()
    run("report", "--all", "-o", "family.html", cwd=folder, check=False)
    page = (folder / "family.html").read_text()
    assert text_rows(text) == [row[:6] for row in csv_rows], text
    assert page_rows(page) == csv_rows
    # The words the three share are the CSV's, one for each.
    assert "<th>stops at</th><th>windows</th><th>L1 to balance</th>" in page
    assert [row[4] for row in csv_rows] == [
        "accepts", "accepts", "accepts", "accepts", "p1", "p2",
        "not searched: R1 and L2 must hold no 0"]
    # Each range that varies, as the fill that made it; the first member's
    # as the ones that do not.
    assert [(line["r2_low"], line["r2_high"], line["r2_step"]) for line in table] == [
        ("300000", "400000", "100000"), ("300000", "400000", "100000"),
        ("250000", "750000", "50000"), ("250000", "750000", "50000"),
        ("300000", "400000", "100000"), ("0", "0", "0"), ("300000", "400000", "100000")]
    assert [line["r1_low"] for line in table] == ["1"] * 5 + ["1", "0"]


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
