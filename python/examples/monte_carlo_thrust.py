"""Monte Carlo study of the earth thrust on a cantilever wall.

The soil behind the bundled example wall is uncertain: the friction angle φ,
the unit weight γ and the cohesion c are drawn from distributions, and so is
the seismic coefficient kh of the design earthquake. Each draw is one wall;
100,000 walls are analysed with morvel.sweep (on every core, or on a Dask
cluster with --scheduler), and the horizontal thrust PH on the virtual back
face is compared with a design value.

    /usr/bin/python3 monte_carlo_thrust.py                 # 100,000 walls
    /usr/bin/python3 monte_carlo_thrust.py --walls 20000 --design-ph 200
    /usr/bin/python3 monte_carlo_thrust.py --scheduler tcp://HOST:8786

Writes a histogram of PH with the design value marked (monte_carlo_ph.png)
and prints P(PH > design value) with its 95 % confidence interval.
"""

import argparse
import math
import time

import numpy as np
import pandas as pd
from matplotlib.figure import Figure

import morvel


def draw_soils(walls: int, seed: int) -> pd.DataFrame:
    """One row of soil parameters per wall, named as the Wall fields."""
    rng = np.random.default_rng(seed)
    # φ: normal, mean 30°, standard deviation 2.5°, kept within 20°..40°.
    phi = np.clip(rng.normal(30.0, 2.5, walls), 20.0, 40.0)
    # γ: normal, mean 19 kN/m³, coefficient of variation 5 %.
    gamma = rng.normal(19.0, 0.95, walls)
    # c: lognormal, median 8 kN/m², coefficient of variation about 40 %.
    cohesion = rng.lognormal(math.log(8.0), 0.385, walls)
    # kh: triangular from 0 (no earthquake) to 0.25, most likely 0.05.
    kh = rng.triangular(0.0, 0.05, 0.25, walls)
    return pd.DataFrame({"FrictionAngle": phi, "UnitWeight": gamma, "Cohesion": cohesion,
                         "SeismicCoefficient": kh})


def exceedance(ph: np.ndarray, design: float):
    """P(PH > design) and a 95 % Wilson interval for it."""
    n, k = len(ph), int(np.count_nonzero(ph > design))
    p = k / n
    z = 1.959964
    centre = (p + z * z / (2 * n)) / (1 + z * z / n)
    half = z * math.sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / (1 + z * z / n)
    return p, max(0.0, centre - half), min(1.0, centre + half)


def histogram(ph: np.ndarray, design: float, p: float, title: str) -> Figure:
    fig = Figure(figsize=(8, 5), layout="constrained")
    ax = fig.subplots()
    ax.hist(ph, bins=80, color="#9dc3e6", edgecolor="#2e75b6", linewidth=0.4)
    ax.axvline(design, color="#c00000", lw=2)
    ax.annotate(f"design PH = {design:g} kN/m\nP(PH > design) = {p:.2%}", (design, 0.95),
                xycoords=("data", "axes fraction"), xytext=(8, 0), textcoords="offset points",
                va="top", color="#c00000")
    ax.set_xlabel("horizontal thrust PH on the virtual back face (kN/m)")
    ax.set_ylabel("walls")
    ax.set_title(title)
    return fig


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--walls", type=int, default=100_000)
    parser.add_argument("--design-ph", type=float, default=220.0, help="design PH, kN/m")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--output", default="monte_carlo_ph.png")
    parser.add_argument("--scheduler", help="Dask scheduler address, e.g. tcp://HOST:8786")
    args = parser.parse_args()

    base = morvel.example_wall()
    soils = draw_soils(args.walls, args.seed)
    start = time.perf_counter()
    if args.scheduler:
        from distributed import Client

        with Client(args.scheduler) as client:
            results = morvel.sweep(soils, base, client=client)
    else:
        results = morvel.sweep(soils, base)
    elapsed = time.perf_counter() - start

    analysed = results.error.isna()
    ph = results.PH[analysed].to_numpy(np.float64)
    p, low, high = exceedance(ph, args.design_ph)
    print(f"{args.walls} walls in {elapsed:.1f} s; {int((~analysed).sum())} rejected by the input checks, "
          f"{int((results.warnings[analysed] != '').sum())} with design warnings")
    print(f"PH: mean {ph.mean():.1f} kN/m, standard deviation {ph.std():.1f} kN/m, "
          f"5 % to 95 %: {np.percentile(ph, 5):.1f} to {np.percentile(ph, 95):.1f} kN/m")
    print(f"P(PH > {args.design_ph:g} kN/m) = {p:.4f} (95 % interval {low:.4f} to {high:.4f})")
    title = f"Bundled example wall, {len(ph)} random draws of φ, γ, c and kh"
    histogram(ph, args.design_ph, p, title).savefig(args.output, dpi=120)
    print(f"histogram: {args.output}")


if __name__ == "__main__":
    main()
