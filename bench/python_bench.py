#!/usr/bin/env python3
"""The Python module's figures for `make bench`: search() of the demo, 15
searches on a thread pool against one after another, the peak memory of the
largest array, and a family of 10,000 members: count_all against a loop of
count(), search_all against the program's `search --all --csv`, and
count_all over a Dask cluster against one count_all.

Usage: python_bench.py MODULE-FOLDER PROGRAM
"""
import importlib.util
import os
import statistics
import subprocess
import sys
import tempfile
import time
import warnings
from concurrent.futures import ThreadPoolExecutor

import numpy

sys.path.insert(0, sys.argv[1])
import brevane  # noqa: E402

PROGRAM = os.path.abspath(sys.argv[2])
EXAMPLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "examples",
                       "family_on_a_cluster.py")


def fill(start, end, step):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", brevane.FillWarning)
        return brevane.fill(start, end, step)


def small_family():
    """Fifteen alternatives of the demo, L1 and R2 moved member to member:
    tens of accepted lines each, a search of a tenth of a millisecond."""
    return [brevane.Object(f"alt{n}", fill(1, 11, 1), fill(240000 + 20000 * n, 640000 + 20000 * n,
                                                          40000),
                           fill(449000 + 150 * n, 450000 + 150 * n, 100), fill(1, 5001, 500))
            for n in range(15)]


# Fifteen searches that accept from 21,296 to 211,629 lines, found by a
# random search over the ranges' starts and steps: (R1 start, step, R2 start,
# step, L1 start, step, L2 start, step), each range filled with eleven.
MEDIUM = [(300000, 0, 757563, 40000, 22102, 1000, 90000, 1),
          (300000, 0, 530910, 100000, 67751, 10000, 90000, 100),
          (300000, 1, 594490, 100000, 6880, 1000, 1, 10000),
          (10000, 10000, 144326, 40000, 379432, 10000, 90000, 10000),
          (300000, 100, 194977, 100000, 26946, 100, 1, 10000),
          (300000, 0, 775434, 100000, 152966, 10000, 90000, 10000),
          (300000, 1000, 688424, 100000, 19247, 100, 10000, 10000),
          (300000, 1, 595190, 100000, 39217, 100, 10000, 10000),
          (300000, 10, 240873, 40000, 65473, 10000, 1000, 10000),
          (300000, 10000, 650577, 100000, 205057, 1000, 90000, 10000),
          (300000, 100, 182069, 40000, 262453, 1000, 90000, 10000),
          (300000, 1, 28715, 100000, 17986, 10000, 100, 10000),
          (300000, 0, 108927, 100000, 83366, 100, 1000, 10000),
          (10000, 10000, 131026, 40000, 236816, 100, 90000, 0),
          (300000, 1, 682955, 100000, 77586, 100, 90000, 0)]


def medium_family():
    return [brevane.Object(f"mid{n}", *(fill(start, start + 10 * step, step)
                                        for start, step in zip(ranges[::2], ranges[1::2])))
            for n, ranges in enumerate(MEDIUM)]


def large_family():
    """Fifteen alternatives that accept from 0.7 to 1.3 million lines each."""
    return [brevane.Object(f"wide{n}", [300000] * 11,
                           fill(300000 + 10000 * n, 500000 + 10000 * n, 20000),
                           fill(50000 - 5000 * n, 150000 - 5000 * n, 10000),
                           fill(90000, 140000, 5000)) for n in range(15)]


def pool_against_one_by_one(objects, rounds):
    """Medians of `rounds` in alternation: the searches one after another,
    and on a pool of a thread each, each round's arrays freed outside its
    timing; the arrays of both checked equal first."""
    alone, together = [], []
    with ThreadPoolExecutor(max_workers=len(objects)) as pool:
        one = [obj.search() for obj in objects]
        many = list(pool.map(lambda obj: obj.search(), objects))
        assert all((a == b).all() for a, b in zip(one, many))
        counts = sorted(len(lines) for lines in one)
        del one, many
        for _ in range(rounds):
            start = time.perf_counter()
            arrays = [obj.search() for obj in objects]
            alone.append(time.perf_counter() - start)
            del arrays
            start = time.perf_counter()
            arrays = list(pool.map(lambda obj: obj.search(), objects))
            together.append(time.perf_counter() - start)
            del arrays
    return counts, statistics.median(alone) * 1e3, statistics.median(together) * 1e3


def peak_of_the_largest_array():
    """In a process of its own: how far its peak address space (VmPeak, which
    huge pages do not blur as they do the resident count) grows for the
    search of the everything-accepted object, against its array's size."""
    script = (
        "import sys\n"
        f"sys.path.insert(0, {sys.argv[1]!r})\n"
        "import brevane\n"
        "def peak():\n"
        "    status = open('/proc/self/status').read()\n"
        "    return int(status.split('VmPeak:')[1].split()[0]) * 1024\n"
        "big = brevane.Object('big', [300000] * 11, [400000] * 11, [50000] * 11, [100000] * 11)\n"
        "brevane.Object('warm', [1] * 11, [1] * 11, [1] * 11, [1] * 11).search()\n"
        "before = peak()\n"
        "lines = big.search()\n"
        "print(lines.nbytes, peak() - before)\n")
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, check=True)
    return map(int, done.stdout.split())


def demo_search_us(calls):
    """search() of the demo, `calls` calls in a row: microseconds a call,
    the median of 5 rounds."""
    demo = brevane.Object("demo", fill(1, 11, 1), fill(300000, 400000, 100000),
                          fill(450000, 451000, 1000), fill(1, 5001, 500))
    assert len(demo.search()) == 4
    rounds = []
    for _ in range(5):
        start = time.perf_counter()
        for _ in range(calls):
            demo.search()
        rounds.append((time.perf_counter() - start) / calls * 1e6)
    return statistics.median(rounds)


def ten_thousand():
    """The family of the program's bench: the demo with L1 from 445000 + n."""
    return [brevane.Object(f"m{n}", fill(1, 11, 1), fill(300000, 400000, 100000),
                           fill(445000 + n, 452000, 1000), fill(1, 5001, 500), direction="l")
            for n in range(10000)]


def alternating(rounds, **runs):
    """Medians of `rounds` rounds of each run, in alternation, in seconds."""
    times = {name: [] for name in runs}
    for _ in range(rounds):
        for name, run in runs.items():
            start = time.perf_counter()
            run()
            times[name].append(time.perf_counter() - start)
    return {name: statistics.median(taken) for name, taken in times.items()}


def family_calls():
    family = ten_thousand()
    counts = brevane.count_all(family)
    assert counts["accepted"].tolist() == [obj.count() for obj in family]
    # Milliseconds each: many rounds, for a median that a busy machine moves less.
    taken = alternating(51, loop=lambda: [obj.count() for obj in family],
                        whole=lambda: brevane.count_all(family))
    print(f"python: count of the 10,000-member family ({int(counts['accepted'].sum()):,} lines), "
          f"medians of 51 in alternation: a loop of count() {taken['loop'] * 1e3:.1f} ms, "
          f"count_all {taken['whole'] * 1e3:.1f} ms, {taken['loop'] / taken['whole']:.1f} times "
          f"faster ({os.cpu_count()} cores; target at least 6)")
    with tempfile.TemporaryDirectory() as folder:
        state = os.path.join(folder, "family.csv")
        brevane.save(family, state)
        command = [PROGRAM, "search", "--all", "-s", state, "--csv", "-o", "/dev/null"]
        taken = alternating(11, program=lambda: subprocess.run(command, capture_output=True,
                                                               check=True),
                            module=lambda: brevane.search_all(family))
    print(f"python: the lines of the 10,000-member family, medians of 11 in alternation: "
          f"search_all {taken['module'] * 1e3:.1f} ms, `brevane search --all --csv -o /dev/null` "
          f"{taken['program'] * 1e3:.1f} ms, {taken['module'] / taken['program']:.2f} times it "
          "(target at most 1.2)")


def on_a_cluster():
    """The cluster example's count_all against one count_all: what Dask costs."""
    try:
        from distributed import Client, LocalCluster
    except ImportError:
        print("python: the cluster's figures are skipped: python3-distributed is not installed")
        return
    found = importlib.util.spec_from_file_location("family_on_a_cluster", EXAMPLE)
    example = importlib.util.module_from_spec(found)
    found.loader.exec_module(example)
    family = example.alternatives(10000)
    # The workers find the module where this process found it.
    os.environ["PYTHONPATH"] = os.pathsep.join([sys.argv[1], os.path.dirname(EXAMPLE)])
    start = time.perf_counter()
    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                      dashboard_address=None) as cluster, Client(cluster) as client:
        client.wait_for_workers(2)
        up = time.perf_counter() - start
        whole = brevane.count_all(family)
        assert numpy.array_equal(example.count_on_cluster(client, family, 8), whole)
        taken = alternating(11, cluster=lambda: example.count_on_cluster(client, family, 8),
                            here=lambda: brevane.count_all(family))
    print(f"python: count_all of 10,000 alternatives on a LocalCluster of 2 worker processes "
          f"in 8 chunks, medians of 11 in alternation: {taken['cluster'] * 1e3:.0f} ms, here "
          f"{taken['here'] * 1e3:.0f} ms, Dask's overhead "
          f"{(taken['cluster'] - taken['here']) * 1e3:.0f} ms a call; the cluster started in "
          f"{up:.2f} s")


def main():
    print(f"python: search() of the demo, 10,000 calls: {demo_search_us(10000):.1f} us a call "
          "(median of 5 rounds; target at most 30)")
    print(f"python: 15 searches one after another and on a pool of 15 threads, medians in "
          f"alternation ({os.cpu_count()} cores; target at least 5 times faster):")
    for what, objects, rounds in (("small", small_family(), 51), ("medium", medium_family(), 21),
                                  ("large", large_family(), 11)):
        counts, first, last = pool_against_one_by_one(objects, rounds)
        print(f"  {what} ({counts[0]:,} to {counts[-1]:,} lines): one after another "
              f"{first:.1f} ms, on the pool {last:.1f} ms, {first / last:.1f} times faster")
    # The huge pages of the arrays, on and off in alternation.
    objects = large_family()
    on, off = [], []
    for _ in range(5):
        for advice, times in ((True, on), (False, off)):
            brevane._huge_pages(advice)
            start = time.perf_counter()
            arrays = [obj.search() for obj in objects]
            times.append(time.perf_counter() - start)
            del arrays
    brevane._huge_pages(True)
    print(f"python: huge pages for the arrays, the large searches one after another: on "
          f"{statistics.median(on) * 1e3:.1f} ms, off {statistics.median(off) * 1e3:.1f} ms, "
          f"off/on {statistics.median(off) / statistics.median(on):.2f} (medians of 5 in "
          "alternation)")
    size, grown = peak_of_the_largest_array()
    print(f"python: search() of the everything-accepted object: an array of {size / 2**20:.1f} "
          f"MiB, the peak address space grown by {grown / 2**20:.1f} MiB, {grown / size:.2f} "
          "times it (target at most 1.2)")
    family_calls()
    on_a_cluster()


if __name__ == "__main__":
    main()
