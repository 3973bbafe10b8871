"""What the module's tests share: the program they hold the module against,
a fresh folder for each test, and objects of known and random kinds."""
import os
import random
import subprocess

import pytest

import brevane

PROGRAM = os.environ.get("BREVANE_PROGRAM", "brevane")


def run(*args, cwd, check=True):
    """Runs the program in `cwd`; answers its standard output as bytes."""
    done = subprocess.run([PROGRAM, *args], cwd=cwd, stdin=subprocess.DEVNULL,
                          capture_output=True, check=False)
    if check and done.returncode != 0:
        raise AssertionError(f"brevane {' '.join(args)}: status {done.returncode}: "
                             f"{done.stderr.decode()}")
    return done.stdout


@pytest.fixture
def folder(tmp_path, monkeypatch):
    """A fresh folder, the current one for the test."""
    monkeypatch.chdir(tmp_path)
    return tmp_path


def fill(start, end, step):
    """brevane.fill without its warning: most ranges here fill all eleven."""
    import warnings
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", brevane.FillWarning)
        return brevane.fill(start, end, step)


def demo(name="demo"):
    return brevane.Object(name, fill(1, 11, 1), fill(300000, 400000, 100000),
                          fill(450000, 451000, 1000), fill(1, 5001, 500),
                          volumes=(1, 2, 3), direction="l")


def everything_accepted():
    """Every one of the 1,771,561 combinations is accepted, each the same line."""
    return brevane.Object("big", [300000] * 11, [400000] * 11, [50000] * 11, [100000] * 11)


def random_objects(count, seed):
    """Objects of several kinds: the demo moved about its windows (a few
    accepted lines), wide ranges near them (tens to thousands), values of
    one repeated slot (many equal lines), and anything at all (mostly none)."""
    chance = random.Random(seed)
    objects = []
    for n in range(count):
        kind = n % 4
        if kind == 0:
            l1 = chance.randrange(440000, 460000)
            r2 = chance.randrange(200000, 700000)
            objects.append(brevane.Object(
                f"near{n}", fill(1, 11, 1), fill(r2, r2 + 100000, 10000),
                fill(l1, l1 + 1000, 100), fill(1, 5001, 500)))
        elif kind == 1:
            objects.append(brevane.Object(
                f"wide{n}", fill(1, 11, 1), fill(240000, 640000, 40000),
                fill(450000 + n, 451000 + n, 100), fill(1, 5001, 500)))
        elif kind == 2:
            value = chance.randrange(1, 20)
            objects.append(brevane.Object(
                f"repeated{n}", [value] * 11, fill(0, 1000000, 100000),
                [chance.randrange(0, 500000)] * 11, fill(1, 100001, 10000)))
        else:
            def anything():
                return [chance.choice([chance.randrange(-2**31, 2**31), chance.randrange(1, 10),
                                       chance.randrange(1, 600000)]) or 1 for _ in range(11)]
            objects.append(brevane.Object(f"any{n}", anything(), anything(), anything(),
                                          anything()))
    return objects
