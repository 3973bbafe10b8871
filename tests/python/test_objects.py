"""Objects made in Python: checked as the program checks values, read back
as they were given, filled by the program's rule."""
import multiprocessing
import pickle
import warnings
from concurrent.futures import ProcessPoolExecutor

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
    plain = brevane.Object("x", *[ELEVEN] * 4)
    assert (plain.direction, plain.volumes) == ("r", (0, 0, 0))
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
    (dict(r1=b"12345678901"), "r1 must be a sequence of 11 integers, not b'12345678901'"),
    (dict(l2=bytearray(b"12345678901")),
     "l2 must be a sequence of 11 integers, not bytearray(b'12345678901')"),
    (dict(volumes=b"123"),
     "volumes must be a sequence of 3 integers (left, right, gross), not b'123'"),
    (dict(r2=7), "r2 must be a sequence of 11 integers, not 7"),
    (dict(volumes=(1, 2)), "volumes holds 2 values; it must hold 3 integers (left, right, gross)"),
    (dict(volumes=(1, 2, 2**40)), "volumes[2] (gross) is 1099511627776, outside"),
    (dict(direction="x"), "direction must be 'r' or 'l' (the downdrift side), not 'x'"),
    (dict(direction="R"), "direction must be 'r' or 'l' (the downdrift side), not 'R'"),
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
    assert "fill(start, end, step=1)" in brevane.fill.__doc__
    assert "r1, r2, L1, L2, p1, p2, dvchk, m1, m2" in brevane.Object.search.__doc__


def test_fill_takes_its_step_as_1_when_left_out():
    assert brevane.fill(1, 11) == tuple(ELEVEN)
    assert brevane.fill(-3, 7) == tuple(range(-3, 8))


@pytest.mark.parametrize("changes", [
    dict(name="other"),
    dict(r1=[2] * 11),
    dict(r2=ELEVEN),
    dict(l1=range(0, 11)),
    dict(l2=numpy.arange(11) + 7),
    dict(volumes=(9, 8, 7)),
    dict(direction="r"),
    dict(name="both", r2=[5] * 11, direction="r"),
])
def test_replace_changes_the_fields_named_and_keeps_the_rest(changes):
    original = demo()
    fields = dict(name=original.name, r1=original.r1, r2=original.r2, l1=original.l1,
                  l2=original.l2, volumes=original.volumes, direction=original.direction)
    fields.update(changes)
    assert original.replace(**changes) == brevane.Object(**fields)
    assert original == demo()


def test_replace_checks_its_values_as_object_does():
    with pytest.raises(ValueError, match=r"^r2\[3\] is 2147483648, outside"):
        demo().replace(r2=ELEVEN[:3] + [2**31] + ELEVEN[4:])
    with pytest.raises(ValueError, match=r"^direction must be 'r' or 'l'"):
        demo().replace(direction="x")
    with pytest.raises(TypeError):
        demo().replace([1] * 11)


NAME_RULE = ("a name must be 1 to 256 bytes with no control character "
             "(no tab, line feed or carriage return)")


@pytest.mark.parametrize("name", [
    "", "pier\r", "two\nlines", "nul\0byte", "tab\there", "del\x7f", "n" * 257, "n" * 10240,
])
def test_object_and_replace_refuse_a_name_the_rule_refuses(name):
    for make in (lambda: brevane.Object(name, *[ELEVEN] * 4), lambda: demo().replace(name=name)):
        with pytest.raises(ValueError) as raised:
            make()
        assert str(raised.value) == f"name {name!r}: {NAME_RULE}"


@pytest.mark.parametrize("name", ["m\u00f4le \u2713", "n" * 256, "caf\udce9", " a; b, c ", "~"])
def test_object_and_replace_take_a_name_the_rule_accepts(name):
    assert brevane.Object(name, *[ELEVEN] * 4).name == name
    assert demo().replace(name=name).name == name


def pickled_objects():
    return [demo(), demo("näme, with \"quotes\""),
            brevane.Object("edges", [2**31 - 1] * 11, [-2**31] * 11, [0] * 11, ELEVEN,
                           volumes=(-2**31, 0, 2**31 - 1), direction="r")]


@pytest.mark.parametrize("protocol", range(pickle.HIGHEST_PROTOCOL + 1))
def test_objects_pickle_and_compare_equal_after_the_trip(protocol):
    for obj in pickled_objects():
        back = pickle.loads(pickle.dumps(obj, protocol))
        assert back == obj and repr(back) == repr(obj)
    assert pickle.loads(pickle.dumps(demo().replace(name="x"))) != demo()


def test_a_name_of_any_bytes_makes_the_trip(folder):
    # A saved state may hold a name that is not UTF-8: Latin-1 here.
    brevane.save([demo("cafe")])
    text = (folder / "BrevaneSystemSavedState.csv").read_bytes()
    assert text.count(b"cafe") == 1
    text = text.replace(b"cafe", b"caf\xe9")
    (folder / "BrevaneSystemSavedState.csv").write_bytes(text)
    obj = brevane.load()[0]
    back = pickle.loads(pickle.dumps(obj))
    assert back == obj and back != demo("caf\xe9") and back != demo("cafe")
    brevane.save([back])
    assert (folder / "BrevaneSystemSavedState.csv").read_bytes() == text


def count_and_copy(obj):
    return obj.count(), obj.replace(name=obj.name + "+")


def test_objects_travel_to_a_process_pool_and_back():
    objects = pickled_objects() + [demo(str(n)).replace(r2=[250000 + 1000 * n] * 11)
                                   for n in range(6)]
    pool = ProcessPoolExecutor(max_workers=2, mp_context=multiprocessing.get_context("spawn"))
    try:
        # An object that does not make the trip fails the test, not hangs it.
        answers = list(pool.map(count_and_copy, objects, timeout=30))
    finally:
        pool.shutdown(wait=False, cancel_futures=True)
    for obj, (count, copy) in zip(objects, answers):
        assert count == obj.count(), obj.name
        assert copy == obj.replace(name=obj.name + "+")
