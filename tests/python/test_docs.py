"""The examples of the module's docstrings, run: what help() shows is what
the module does."""
import doctest
import warnings

import brevane
from conftest import run


def test_the_docstrings_examples_run_as_shown(folder):
    run("new", "demo", "--direction", "l", "--r1", "1:11", "--r2", "300000:400000:100000",
        "--l1", "450000:451000:1000", "--l2", "1:5001:500", cwd=folder)
    runner = doctest.DocTestRunner(optionflags=doctest.ELLIPSIS)
    ran = set()
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", brevane.FillWarning)
        for test in doctest.DocTestFinder().find(brevane, globs={"brevane": brevane}):
            if test.examples:
                runner.run(test)
                ran.add(test.name)
    assert runner.failures == 0
    for documented in ("brevane", "brevane.Object", "brevane.Object.search", "brevane.Object.count",
                       "brevane.Object.solve", "brevane.Object.sweep", "brevane.Object.nearest",
                       "brevane.Object.sweep_pair", "brevane.Object.nearest_pair", "brevane.fill", "brevane.load", "brevane.compare",
                       "brevane.Object.replace", "brevane.search_all", "brevane.count_all"):
        assert documented in ran, f"{documented}'s examples were not found; found {sorted(ran)}"
