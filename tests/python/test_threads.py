"""Searches on many threads: the GIL is released, and each thread's array
is its own object's, whatever runs beside it."""
import subprocess
import sys
import textwrap
from concurrent.futures import ThreadPoolExecutor

import numpy

import brevane
from conftest import everything_accepted, random_objects


def test_searches_on_a_thread_pool_give_the_arrays_of_one_after_another():
    objects = random_objects(14, seed=5) + [everything_accepted()]
    alone = [obj.search() for obj in objects]
    with ThreadPoolExecutor(max_workers=len(objects)) as pool:
        together = list(pool.map(lambda obj: obj.search(), objects))
        counts = list(pool.map(lambda obj: obj.count(), objects))
    for obj, one, other, count in zip(objects, alone, together, counts):
        numpy.testing.assert_array_equal(one, other, err_msg=obj.name)
        assert count == len(one), obj.name


def test_the_first_searches_of_a_process_may_run_on_many_threads_at_once():
    # Nothing searched before: the first calls find NumPy together.
    script = textwrap.dedent("""
        from concurrent.futures import ThreadPoolExecutor
        import brevane
        objects = [brevane.Object(str(n), [1 + n] * 11, [n] * 11, [n] * 11, [1] * 11)
                   for n in range(15)]
        with ThreadPoolExecutor(max_workers=15) as pool:
            print(sum(len(lines) for lines in pool.map(lambda obj: obj.search(), objects)))
    """)
    for _ in range(5):
        done = subprocess.run([sys.executable, "-c", script], capture_output=True, timeout=60,
                              check=True)
        assert done.stdout.strip().isdigit()


def test_the_arrays_are_the_same_with_huge_pages_and_without():
    objects = random_objects(6, seed=9) + [everything_accepted()]
    advised = [obj.search() for obj in objects]
    brevane._huge_pages(False)
    try:
        plain = [obj.search() for obj in objects]
    finally:
        brevane._huge_pages(True)
    for obj, one, other in zip(objects, advised, plain):
        numpy.testing.assert_array_equal(one, other, err_msg=obj.name)
