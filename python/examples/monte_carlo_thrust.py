"""Monte Carlo study of the earth thrust on a cantilever wall.

The soil behind the bundled example wall is uncertain: the friction angle φ,
the unit weight γ and the cohesion c are drawn from distributions. The wall
is checked for two design cases, kept apart because they answer different
questions: the ordinary case (no earthquake, kh = 0) and the seismic case,
whose seismic coefficient kh is drawn as well. Each draw is one wall;
100,000 walls per case are analysed with morvel.sweep (on every core, or on a
Dask cluster with --scheduler), and the horizontal thrust PH of the design
case on the virtual back face is compared with each case's design value. The
seismic case's PH is that of its own chain, without the surcharge, a
variable load (ordinary_ph, seismic_ph: see docs/stability.md).

    /usr/bin/python3 monte_carlo_thrust.py                 # 100,000 walls per case
    /usr/bin/python3 monte_carlo_thrust.py --walls 20000 --design-ph 200 --design-ph-seismic 300
    /usr/bin/python3 monte_carlo_thrust.py --scheduler tcp://HOST:8786

Writes histograms of PH with the design values marked (monte_carlo_ph.png)
and prints, per case, P(PH > design value) with its 95 % confidence interval,
the probability that the wall slides or overloads the ground (its sliding or
bearing check fails, from the wall's Stability object) with its interval,
and the design warnings by code.
"""

import argparse
import collections
import math
import time

import numpy as np
import pandas as pd
from matplotlib.figure import Figure

import morvel

CASES = ("ordinary", "seismic")


def draw_soils(walls: int, seed: int, seismic: bool = False) -> pd.DataFrame:
    """One row of soil parameters per wall, named as the Wall fields."""
    rng = np.random.default_rng([seed, int(seismic)])
    # φ: normal, mean 30°, standard deviation 2.5°, kept within 20°..40°.
    phi = np.clip(rng.normal(30.0, 2.5, walls), 20.0, 40.0)
    # γ: normal, mean 19 kN/m³, coefficient of variation 5 %.
    gamma = rng.normal(19.0, 0.95, walls)
    # c: lognormal, median 8 kN/m², coefficient of variation about 40 %.
    cohesion = rng.lognormal(math.log(8.0), 0.385, walls)
    # kh: 0 in the ordinary case; in the seismic case triangular from 0.05
    # to 0.25, most likely 0.1.
    kh = rng.triangular(0.05, 0.1, 0.25, walls) if seismic else np.zeros(walls)
    return pd.DataFrame({"FrictionAngle": phi, "UnitWeight": gamma, "Cohesion": cohesion,
                         "SeismicCoefficient": kh})


def exceedance(ph: np.ndarray, design: float):
    """P(PH > design) and a 95 % Wilson interval for it."""
    return proportion(ph > design)


def proportion(events: np.ndarray):
    """The share of True in events and a 95 % Wilson interval for it."""
    n, k = len(events), int(np.count_nonzero(events))
    p = k / n
    z = 1.959964
    centre = (p + z * z / (2 * n)) / (1 + z * z / n)
    half = z * math.sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / (1 + z * z / n)
    return p, max(0.0, centre - half), min(1.0, centre + half)


def slides_or_overloads(results: pd.DataFrame) -> np.ndarray:
    """Per analysed wall: its sliding check or its bearing check fails."""
    return ((results.sliding_verdict == "fail") | (results.bearing_verdict == "fail")).to_numpy()


def warning_counts(results: pd.DataFrame) -> collections.Counter:
    """Walls per design-warning code (a wall may carry several codes)."""
    return collections.Counter(code for codes in results.warnings for code in codes.split(";") if code)


def histograms(cases: dict, title: str) -> Figure:
    fig = Figure(figsize=(9, 7), layout="constrained")
    for ax, (case, (ph, design, p)) in zip(fig.subplots(len(cases), 1), cases.items()):
        ax.hist(ph, bins=80, color="#9dc3e6", edgecolor="#2e75b6", linewidth=0.4)
        ax.axvline(design, color="#c00000", lw=2)
        ax.annotate(f"design PH = {design:g} kN/m\nP(PH > design) = {p:.2%}", (design, 0.95),
                    xycoords=("data", "axes fraction"), xytext=(8, 0), textcoords="offset points",
                    va="top", color="#c00000")
        ax.set_xlabel("horizontal thrust PH on the virtual back face (kN/m)")
        ax.set_ylabel("walls")
        ax.set_title(f"{case} case")
    fig.suptitle(title)
    return fig


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--walls", type=int, default=100_000, help="walls per case")
    parser.add_argument("--design-ph", type=float, default=150.0,
                        help="design PH of the ordinary case, kN/m")
    parser.add_argument("--design-ph-seismic", type=float, default=230.0,
                        help="design PH of the seismic case, kN/m")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--output", default="monte_carlo_ph.png")
    parser.add_argument("--scheduler", help="Dask scheduler address, e.g. tcp://HOST:8786")
    args = parser.parse_args()

    base = morvel.example_wall()
    designs = {"ordinary": args.design_ph, "seismic": args.design_ph_seismic}
    client = None
    if args.scheduler:
        from distributed import Client

        client = Client(args.scheduler)
    plotted = {}
    try:
        for case in CASES:
            soils = draw_soils(args.walls, args.seed, seismic=case == "seismic")
            start = time.perf_counter()
            results = morvel.sweep(soils, base, client=client)
            elapsed = time.perf_counter() - start
            analysed = results.error.isna()
            # The design case's own thrust: in the seismic draws, the wall as
            # described (ph) still carries the surcharge that the seismic
            # case leaves out.
            ph = results[f"{case}_ph"][analysed].to_numpy(np.float64)
            p, low, high = exceedance(ph, designs[case])
            print(f"{case}: {args.walls} walls in {elapsed:.1f} s; "
                  f"{int((~analysed).sum())} rejected by the input checks")
            print(f"{case}: PH mean {ph.mean():.1f} kN/m, standard deviation {ph.std():.1f} kN/m, "
                  f"5 % to 95 %: {np.percentile(ph, 5):.1f} to {np.percentile(ph, 95):.1f} kN/m")
            print(f"{case}: P(PH > {designs[case]:g} kN/m) = {p:.4f} "
                  f"(95 % interval {low:.4f} to {high:.4f})")
            p, low, high = proportion(slides_or_overloads(results[analysed]))
            print(f"{case}: P(slides or overloads the ground) = {p:.4f} "
                  f"(95 % interval {low:.4f} to {high:.4f})")
            counts = warning_counts(results[analysed])
            listed = ", ".join(f"{code} {n}" for code, n in sorted(counts.items())) or "none"
            print(f"{case}: design warnings by code: {listed}")
            plotted[case] = (ph, designs[case], p)
    finally:
        if client is not None:
            client.close()
    title = f"Bundled example wall, {args.walls} random draws of φ, γ and c per case (and kh, seismic)"
    histograms(plotted, title).savefig(args.output, dpi=120)
    print(f"histograms: {args.output}")


if __name__ == "__main__":
    main()
