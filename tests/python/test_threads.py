"""Searches on many threads: the GIL is released, and each thread's array
is its own object's, whatever runs beside it."""
from concurrent.futures import ThreadPoolExecutor

import numpy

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
