#!/usr/bin/env python3
"""A family of alternatives counted on a Dask cluster, chunk by chunk.

Each member's search is its own, so a family spreads over many machines as
it is: the family is cut into chunks, each chunk is sent to a worker
(scattered), each worker counts its chunk with brevane.count_all on all of
its cores, and the counts come back in the members' order (gathered). Here
the cluster is a LocalCluster of worker processes on this machine; for a
real one, give the scheduler's address instead:

    python3 examples/family_on_a_cluster.py --members 10000
    python3 examples/family_on_a_cluster.py --scheduler tcp://10.0.0.5:8786

Every worker needs brevane (python3-brevane, or the build's folder on
PYTHONPATH) and Dask's python3-distributed; brevane itself does not.
"""
import argparse
import time

import numpy

import brevane


def alternatives(members):
    """A family of `members` alternatives of the demo: L1 and R2 moved over
    a grid around the windows in which it balances; every seventh has a 0
    in L2, so that it cannot be searched."""
    family = []
    for n in range(members):
        l1 = 440000 + (n % 100) * 200
        r2 = 200000 + (n // 100) * 5000
        l2 = [0] + list(range(501, 5002, 500)) if n % 7 == 6 else list(range(1, 5002, 500))
        family.append(brevane.Object(f"alt{n}", range(1, 12), range(r2, r2 + 110000, 10000),
                                     range(l1, l1 + 1100, 100), l2, direction="l"))
    return family


def count_chunk(chunk, jobs):
    """What a worker runs: one chunk's counts, on `jobs` threads."""
    return brevane.count_all(chunk, jobs=jobs)


def count_on_cluster(client, family, chunks, jobs=None):
    """count_all of `family`, cut into `chunks` chunks over the cluster of
    `client`: the same array as one count_all of the whole family."""
    size = -(-len(family) // chunks)
    pieces = [family[start:start + size] for start in range(0, len(family), size)]
    sent = client.scatter(pieces)
    counted = client.map(count_chunk, sent, jobs=jobs)
    return numpy.concatenate(client.gather(counted))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--members", type=int, default=10000)
    parser.add_argument("--chunks", type=int, default=8)
    parser.add_argument("--workers", type=int, default=2,
                        help="the LocalCluster's worker processes (without --scheduler)")
    parser.add_argument("--jobs", type=int, default=None,
                        help="each worker's threads (every core when left out)")
    parser.add_argument("--scheduler", help="a running cluster's scheduler address")
    parser.add_argument("--save", help="writes the gathered counts to this .npy file")
    options = parser.parse_args()

    # Imported here: brevane does not need Dask, this example does.
    from distributed import Client, LocalCluster

    family = alternatives(options.members)
    started = time.perf_counter()
    if options.scheduler:
        cluster = None
        client = Client(options.scheduler)
    else:
        cluster = LocalCluster(n_workers=options.workers, threads_per_worker=1, processes=True,
                               dashboard_address=None)
        client = Client(cluster)
    client.wait_for_workers(1 if options.scheduler else options.workers)
    up = time.perf_counter() - started
    try:
        started = time.perf_counter()
        gathered = count_on_cluster(client, family, options.chunks, options.jobs)
        on_cluster = time.perf_counter() - started
    finally:
        client.close()
        if cluster is not None:
            cluster.close()
    started = time.perf_counter()
    here = brevane.count_all(family, jobs=options.jobs)
    alone = time.perf_counter() - started
    if options.save:
        numpy.save(options.save, gathered)
    searched = gathered["searched"]
    print(f"{len(family)} members in {options.chunks} chunks: "
          f"{int(searched.sum())} searched, {int(gathered['accepted'][searched].sum())} "
          f"lines accepted; {'equal to' if numpy.array_equal(gathered, here) else 'NOT equal to'}"
          " one count_all here")
    print(f"cluster started in {up:.2f} s; counted on it in {on_cluster:.3f} s, "
          f"here in {alone:.3f} s")
    return 0 if numpy.array_equal(gathered, here) else 1


if __name__ == "__main__":
    raise SystemExit(main())
