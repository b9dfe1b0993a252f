"""Throughput of the Python package on the varied walls of bench/varied_walls.csv.

Measures, on this machine:
  - native: the rows run in one call of the extension, on one thread: each
    wall read from its cells and checked, and the chain driven, with no
    Python in between; this is the cost of the analysis itself;
  - sweep with 1 worker: the same rows through morvel.sweep (table to
    columns, chunks, result table), so the difference is the Python layer's
    overhead per wall;
  - sweep with 2 workers, and its speed-up over the single thread;
  - optionally (--walls N) a sweep of N walls, the varied set repeated, timed
    end to end with all cores.

Each rate is the best of --repeats runs (the machine may be shared). Only
walls that pass morvel-wall's checks are timed; rejected ones are counted.

usage: PYTHONPATH=build/python /usr/bin/python3 python/benchmarks/sweep_throughput.py
           [--csv bench/varied_walls.csv] [--first N] [--repeats 3] [--tile 4] [--walls 1000000]

ctest runs it once on a few walls (--first 6 --repeats 1 --tile 1), so that it
keeps working as the package changes; its rates then mean nothing.
"""

import argparse
import os
import sys
import time
from pathlib import Path

import numpy as np
import pandas as pd

import morvel
from morvel import _core
ROOT = Path(__file__).resolve().parents[2]


def best_of(repeats, run):
    """The shortest elapsed time of the runs, and the processor time (all
    threads) of that run: their ratio is how many cores it kept busy."""
    best = (float("inf"), 0.0)
    for _ in range(repeats):
        start, cpu = time.perf_counter(), time.process_time()
        run()
        elapsed = time.perf_counter() - start
        if elapsed < best[0]:
            best = (elapsed, time.process_time() - cpu)
    return best


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--csv", default=str(ROOT / "bench" / "varied_walls.csv"))
    p.add_argument("--first", type=int, default=0, help="only the first N walls of the table")
    p.add_argument("--repeats", type=int, default=3)
    p.add_argument("--tile", type=int, default=4, help="repeat the set this often per timed run")
    p.add_argument("--walls", type=int, default=0, help="also time a sweep of this many walls")
    args = p.parse_args()

    table = pd.read_csv(args.csv, float_precision="round_trip")
    if args.first:
        table = table.head(args.first)
    base = morvel.example_wall()
    check = morvel.sweep(table, base, workers=1)
    good = table[check.error.isna()].reset_index(drop=True)
    print(f"{args.csv}: {len(table)} walls, {len(good)} pass the checks "
          f"({len(table) - len(good)} rejected, not timed)")
    if len(good) == 0:
        return 1
    walls = pd.concat([good] * args.tile, ignore_index=True)
    n = len(walls)
    cores = len(os.sched_getaffinity(0))
    print(f"{n} walls per timed run, best of {args.repeats}; {cores} cores available; "
          f"load average {os.getloadavg()[0]:.2f}")

    job = _core.Sweep(base._members(), [(c, walls[c].to_numpy()) for c in walls.columns], n)
    # The native figures of a row, as many as the extension writes (the
    # sweep's table adds a twin in degrees to each angle).
    values = np.empty((n, len(_core.sweep_value_names)), np.float32)
    native, native_cpu = best_of(args.repeats, lambda: job.run(0, n, values))
    one, one_cpu = best_of(args.repeats, lambda: morvel.sweep(walls, base, workers=1, progress=False))
    two, two_cpu = best_of(args.repeats, lambda: morvel.sweep(walls, base, workers=2, progress=False))

    for name, elapsed, cpu in [("native, 1 thread", native, native_cpu),
                               ("sweep, 1 worker", one, one_cpu),
                               ("sweep, 2 workers", two, two_cpu)]:
        print(f"{name + ':':22s}{n / elapsed:8.0f} walls/s  ({elapsed / n * 1e6:6.1f} µs per wall; "
              f"{cpu / n * 1e6:6.1f} µs of processor time, {cpu / elapsed:.2f} cores busy)")
    print(f"Python layer overhead: {(one - native) / native * 100:+.1f} % of the analysis "
          f"({(one_cpu - native_cpu) / native_cpu * 100:+.1f} % in processor time)")
    print(f"2 workers / 1 thread:  {native / two:.2f} x  (sweep 1 worker: {one / two:.2f} x)")
    print(f"1,000,000 walls at the 2-worker rate: {1e6 * two / n / 60:.1f} min")

    if args.walls:
        repeat = -(-args.walls // len(good))
        big = pd.concat([good] * repeat, ignore_index=True).iloc[:args.walls]
        start, cpu = time.perf_counter(), time.process_time()
        results = morvel.sweep(big, base)
        elapsed, cpu = time.perf_counter() - start, time.process_time() - cpu
        print(f"sweep of {len(big)} walls on {cores} cores: {elapsed:.1f} s "
              f"({elapsed / 60:.1f} min, {len(big) / elapsed:.0f} walls/s, "
              f"{cpu / len(big) * 1e6:.1f} µs of processor time per wall), "
              f"{int(results.error.notna().sum())} rejected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
