"""The example that counts a family on a Dask cluster of two worker
processes: what it gathers is one count_all of the whole family."""
import importlib.util
import os
import subprocess
import sys

import numpy
import pytest

import brevane

EXAMPLE = os.path.join(os.path.dirname(__file__), "..", "..", "examples", "family_on_a_cluster.py")


def example():
    found = importlib.util.spec_from_file_location("family_on_a_cluster", EXAMPLE)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


def need_distributed():
    """Dask's python3-distributed, which scripts/install-deps installs for
    the tests; a machine that cannot install it skips, CI fails."""
    try:
        import distributed  # noqa: F401
    except ImportError as missing:
        if os.environ.get("CI"):
            pytest.fail(f"CI needs python3-distributed for the cluster example: {missing}")
        pytest.skip(f"python3-distributed is not installed here: {missing}")


@pytest.mark.parametrize("members, chunks", [(701, 4), (30, 7), (5, 8)])
def test_the_cluster_gathers_one_count_all_of_the_family(tmp_path, members, chunks):
    need_distributed()
    saved = tmp_path / "gathered.npy"
    done = subprocess.run([sys.executable, EXAMPLE, "--members", str(members), "--chunks",
                           str(chunks), "--workers", "2", "--save", str(saved)],
                          capture_output=True, text=True, timeout=120, cwd=tmp_path,
                          env={**os.environ, "PYTHONPATH": os.path.dirname(brevane.__file__)})
    assert done.returncode == 0, done.stdout + done.stderr
    family = example().alternatives(members)
    whole = brevane.count_all(family)
    gathered = numpy.load(saved)
    assert gathered.dtype == whole.dtype
    numpy.testing.assert_array_equal(gathered, whole)
    # The family holds members that accept, that accept nothing and that
    # cannot be searched, so that a chunk out of place shows.
    if members > 100:
        assert {0, -1} <= set(whole["accepted"].tolist()) and whole["accepted"].max() > 0
    assert done.stdout.splitlines()[0].endswith("; equal to one count_all here")
