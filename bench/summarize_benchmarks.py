#!/usr/bin/env python3
"""Turns a morvel-bench JSON run into the tables of docs/benchmarks.md: for
each benchmark, the time per item of the library and of the platform-maths
comparison, and the speed-up (platform time / library time); then, for the
analysis of whole walls, the time per wall with the one-wedge route to the
wedge families and stem thrusts and with the plain route it replaced, and the
speed-up (plain time / one-wedge time). All from the same run.

    morvel-bench --benchmark_repetitions=5 --benchmark_format=json > run.json
    bench/summarize_benchmarks.py run.json

With repetitions, the medians are used (these machines are shared and
noisy); without, the single run. Standard library only.
"""

import json
import sys

# Speed-up each comparison must reach: the functions over a wall's arguments,
# one call at a time and in bulk as Kaidoatu takes them, the whole chain on
# both workloads.
TARGETS = {("wall", "Sin"): 3.0, ("wall", "Cos"): 3.0, ("wall", "Tan"): 3.0,
           ("wall", "Asin"): 3.0, ("wall", "Atan"): 3.0,
           ("wall-bulk", "Sin"): 2.0, ("wall-bulk", "Cos"): 2.0, ("wall-bulk", "Tan"): 2.0,
           ("wall-bulk", "Asin"): 2.0, ("wall-bulk", "Atan"): 2.0,
           ("level", "Chain"): 2.0, ("varied", "Chain"): 2.0}

# Speed-up of the one-wedge route over the plain route.
ROUTE_TARGETS = {("varied", "AnalyseWall"): 2.0}

ITEM = {"wall": "call", "wall-chained": "call", "wall-bulk": "call", "all-floats": "call",
        "Kaidoatu": "call"}


def target_verdict(ratio, target):
    """The table's verdict on a ratio against its target (none when target is
    None), and 1 when it is missed."""
    if target is None:
        return "", 0
    met = ratio >= target
    return "≥ %g×: %s" % (target, "met" if met else "MISSED"), 0 if met else 1


def per_item(items_per_second):
    seconds = 1.0 / items_per_second
    if seconds < 1e-6:
        return "%.1f ns" % (seconds * 1e9)
    if seconds < 1e-3:
        return "%.2f µs" % (seconds * 1e6)
    return "%.2f ms" % (seconds * 1e3)


def results(run):
    """{run name: items per second}, medians when the run has them."""
    medians, singles = {}, {}
    for b in run["benchmarks"]:
        if "items_per_second" not in b:
            continue
        if b.get("run_type") == "aggregate":
            if b.get("aggregate_name") == "median":
                medians[b["run_name"]] = b["items_per_second"]
        else:
            singles.setdefault(b.get("run_name", b["name"]), b["items_per_second"])
    return medians or singles, bool(medians)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: summarize_benchmarks.py RUN.json")
    with open(sys.argv[1], encoding="utf-8") as f:
        run = json.load(f)
    speed, are_medians = results(run)

    context = run.get("context", {})
    repetitions = max((b.get("repetitions", 1) for b in run["benchmarks"]), default=1)
    print("Run of %s on %s CPUs at %s MHz; %s." % (
        context.get("date", "?"), context.get("num_cpus", "?"), context.get("mhz_per_cpu", "?"),
        "medians of %d repetitions" % repetitions if are_medians else "one repetition"))
    print("Processor: %s; vector path: %s." % (context.get("morvel_processor", "?"),
                                               context.get("morvel_vector_path", "?")))
    for key in sorted(k for k in context if k.startswith("morvel_identical_")):
        print("%s: %s." % (key[len("morvel_identical_"):], context[key]))
    print()
    print("| Benchmark | Inputs | Library | Platform maths | Speed-up | Target |")
    print("|---|---|---:|---:|---:|---|")
    missed = 0
    for name in speed:
        what, inputs, build = name.split("/")
        if build != "library" or what + "/" + inputs + "/platform" not in speed:
            continue
        library = speed[name]
        platform = speed[what + "/" + inputs + "/platform"]
        ratio = library / platform
        unit = "call" if inputs in ITEM or what in ITEM else "wall"
        target = TARGETS.get((inputs, what))
        verdict, miss = target_verdict(ratio, target)
        missed += miss
        print("| %s | %s | %s / %s | %s / %s | %.2f× | %s |" % (
            what, inputs, per_item(library), unit, per_item(platform), unit, ratio, verdict))
    missed += route_table(speed)
    missed += paired_table(run)
    return 1 if missed else 0


def paired_table(run):
    """The paired analysis benchmarks (both routes alternately, wall by wall):
    processor time per wall of each route and the speed-up, medians when the
    run has them; returns how many targets were missed."""
    medians, singles = {}, {}
    for b in run["benchmarks"]:
        if not b.get("run_name", b["name"]).endswith("/paired") or "speedup" not in b:
            continue
        if b.get("run_type") == "aggregate":
            if b.get("aggregate_name") == "median":
                medians[b["run_name"]] = b
        else:
            singles.setdefault(b.get("run_name", b["name"]), b)
    rows = medians or singles
    if not rows:
        return 0
    print()
    print("| Benchmark (paired) | Inputs | One-wedge route | Plain route | Speed-up | Target |")
    print("|---|---|---:|---:|---:|---|")
    missed = 0
    for name, b in rows.items():
        what, inputs, _ = name.split("/")
        target = ROUTE_TARGETS.get((inputs, what))
        verdict, miss = target_verdict(b["speedup"], target)
        missed += miss
        print("| %s | %s | %.1f µs / wall | %.1f µs / wall | %.2f× | %s |" % (
            what, inputs, b["one_wedge_us"], b["plain_us"], b["speedup"], verdict))
    return missed


def route_table(speed):
    """The analysis benchmarks, one-wedge against plain; returns how many
    targets were missed."""
    pairs = [n for n in speed if n.endswith("/one-wedge")
             and n[:-len("one-wedge")] + "plain" in speed]
    if not pairs:
        return 0
    print()
    print("| Benchmark | Inputs | One-wedge route | Plain route | Speed-up | Target |")
    print("|---|---|---:|---:|---:|---|")
    missed = 0
    for name in pairs:
        what, inputs, _ = name.split("/")
        one_wedge = speed[name]
        plain = speed[what + "/" + inputs + "/plain"]
        ratio = one_wedge / plain
        target = ROUTE_TARGETS.get((inputs, what))
        verdict, miss = target_verdict(ratio, target)
        missed += miss
        print("| %s | %s | %s / wall | %s / wall | %.2f× | %s |" % (
            what, inputs, per_item(one_wedge), per_item(plain), ratio, verdict))
    return missed


if __name__ == "__main__":
    sys.exit(main())
