"""Speed of the bundled design table (python/examples/design_table_example.py).

Times morvel.design_table on the example's 34 sections (heights 2 to 10 m by
0.5 m, kh = 0 and 0.15, toe and heel sized on the default 0.05 m grid) with
1 and with 2 worker threads, and the native sizing alone (one section at a
time through the extension, no Python between the walls). Each figure is
the best of --repeats runs (the machine may be shared); the ratio of 1 to 2
workers comes from the same run.

usage: PYTHONPATH=build/python /usr/bin/python3 python/benchmarks/design_table_speed.py
           [--repeats 3] [--heights 2:10:0.5]

ctest runs it once on two heights (--heights 3:4:1 --repeats 1), so that it
keeps working as the package changes; its times then mean nothing.
"""

import argparse
import sys
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "python" / "examples"))

import design_table_example as example  # noqa: E402
import morvel  # noqa: E402
from morvel.design_table_command import _heights, _scales  # noqa: E402


def best_of(repeats, run):
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        result = run()
        times.append(time.perf_counter() - start)
    return min(times), result


def main() -> int:
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--repeats", type=int, default=3)
    p.add_argument("--heights", default="2:10:0.5")
    args = p.parse_args()
    base = morvel.Wall.from_json(example.WALL)
    # The example's --scale rules, from its own command line.
    args_ = example.ARGUMENTS
    per_height = _scales([args_[k + 1] for k, a in enumerate(args_) if a == "--scale"])
    heights = _heights(args.heights)
    table = dict(heights=heights, seismic_coefficients=[0.0, 0.15], per_height=per_height)
    one, t1 = best_of(args.repeats, lambda: morvel.design_table(base, workers=1, **table))
    two, t2 = best_of(args.repeats, lambda: morvel.design_table(base, workers=2, **table))
    if not t1.equals(t2):
        print("1 and 2 workers gave different tables", file=sys.stderr)
        return 1
    sections = len(t1)
    walls = 0
    for wall in (base.replace(WallHeight=h, StemHeight=None, SeismicCoefficient=kh, **per_height(h))
                 for kh in (0.0, 0.15) for h in heights):
        walls += morvel.size(wall).trials
    print(f"design table: {sections} sections, {walls} walls analysed by the sizings")
    print(f"  1 worker : {one:.3f} s ({one / sections * 1000:.1f} ms a section)")
    print(f"  2 workers: {two:.3f} s, {one / two:.2f}x the single thread")
    return 0


if __name__ == "__main__":
    sys.exit(main())
