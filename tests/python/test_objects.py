"""Objects made in Python: checked as the program checks values, read back
as they were given, filled by the program's rule."""
import warnings

import numpy
import pytest

import brevane
from conftest import demo

ELEVEN = list(range(1, 12))


def test_an_object_reads_back_what_it_was_given():
    obj = brevane.Object("pier", ELEVEN, numpy.arange(11) * 1000, tuple(range(-5, 6)),
                         [2**31 - 1] * 10 + [-2**31], volumes=(-1, 0, 7), direction="l")
    assert (obj.name, obj.direction, obj.volumes) == ("pier", "l", (-1, 0, 7))
    assert obj.r1 == tuple(ELEVEN)
    assert obj.r2 == tuple(range(0, 11000, 1000))
    assert obj.l1 == tuple(range(-5, 6))
    assert obj.l2 == (2**31 - 1,) * 10 + (-2**31,)
    assert brevane.Object("x", *[ELEVEN] * 4).direction == "r"
    assert eval(repr(obj), {"brevane": brevane}) == obj
    assert obj != demo()


@pytest.mark.parametrize("arguments, words", [
    (dict(r1=ELEVEN[:10]), "r1 holds 10 values; it must hold 11 integers"),
    (dict(l2=ELEVEN + [12]), "l2 holds 12 values; it must hold 11 integers"),
    (dict(r2=ELEVEN[:3] + [2**31] + ELEVEN[4:]),
     "r2[3] is 2147483648, outside the signed 32-bit integers"),
    (dict(l1=[-2**31 - 1] + ELEVEN[1:]), "l1[0] is -2147483649, outside the signed 32-bit"),
    (dict(r1=ELEVEN[:10] + [1.5]), "r1[10] is 1.5, not an integer"),
    (dict(r1="12345678901"), "r1 must be a sequence of 11 integers, not '12345678901'"),
    (dict(r2=7), "r2 must be a sequence of 11 integers, not 7"),
    (dict(volumes=(1, 2)), "volumes holds 2 values; it must hold 3 integers (left, right, gross)"),
    (dict(volumes=(1, 2, 2**40)), "volumes[2] (gross) is 1099511627776, outside"),
    (dict(direction="x"), "direction must be 'r' or 'l' (the downdrift side), not 'x'"),
    (dict(direction="R"), "direction must be 'r' or 'l' (the downdrift side), not 'R'"),
    (dict(name="two\nlines"), "name 'two\\nlines' holds a line feed"),
])
def test_a_wrong_value_is_refused_by_range_and_slot(arguments, words):
    given = dict(name="x", r1=ELEVEN, r2=ELEVEN, l1=ELEVEN, l2=ELEVEN)
    given.update(arguments)
    with pytest.raises(ValueError) as raised:
        brevane.Object(**given)
    assert str(raised.value).startswith(words)


@pytest.mark.parametrize("start, end, step, values, warning", [
    (1, 11, 1, ELEVEN, None),
    (100, 1100, 100, list(range(100, 1200, 100)), None),
    (5, 5, 0, [5] * 11, None),
    (0, 10, -1, list(range(0, -11, -1)), None),
    (10, 0, -1, [0] * 11, "fill(10, 0, -1) stores no value: its start is above its end"),
    (300000, 400000, 100000, [300000, 400000] + [0] * 9,
     "fill(300000, 400000, 100000) stores 2 values: slots 2..10 hold 0"),
    (1, 10, 1, list(range(1, 11)) + [0], "fill(1, 10, 1) stores 10 values: slot 10 holds 0"),
    (1, 100, 1, ELEVEN, "fill(1, 100, 1) stores 11 values, 1..11; the range covers 100"),
    (50, 10, 1, [0] * 11, "fill(50, 10, 1) stores no value: its start is above its end"),
    (2**31 - 3, 2**31 - 1, 1, [2**31 - 3, 2**31 - 2, 2**31 - 1] + [0] * 8,
     "fill(2147483645, 2147483647, 1) stores 3 values"),
])
def test_fill_is_the_programs_rule_and_says_what_it_left(start, end, step, values, warning):
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        assert brevane.fill(start, end, step) == tuple(values)
    said = [str(w.message) for w in caught if issubclass(w.category, brevane.FillWarning)]
    if warning is None:
        assert said == []
    else:
        assert len(said) == 1 and said[0].startswith(warning), said


def test_fill_refuses_what_is_not_a_32_bit_integer():
    with pytest.raises(ValueError, match=r"^end is 2147483648, outside"):
        brevane.fill(1, 2**31, 1)
    with pytest.raises(ValueError, match=r"^step is 0.5, not an integer"):
        brevane.fill(1, 2, 0.5)


def test_help_reads_as_the_manual_does():
    for documented in (brevane, brevane.Object, brevane.Object.search, brevane.Object.count,
                       brevane.Object.solve, brevane.Object.sweep, brevane.Object.nearest,
                       brevane.fill, brevane.load, brevane.save, brevane.StateError):
        assert documented.__doc__ and len(documented.__doc__) > 40, documented
    assert "fill(start, end, step)" in brevane.fill.__doc__
    assert "r1, r2, L1, L2, p1, p2, dvchk, m1, m2" in brevane.Object.search.__doc__
