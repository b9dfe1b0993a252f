"""The bundled design table: sized sections of a cantilever wall, 2 to 10 m.

The base wall (examples/design-table-wall.json) has a level backfill with a
10 kN/m² surcharge, φ = 30°, γ = 19 kN/m³, a footing on ground with μ = 0.6
and qa = 300 kN/m². At each height H from 2 m to 10 m by 0.5 m, for the
ordinary case alone (kh = 0) and with a seismic case (kh = 0.15), the stem
base and the footing are H/10 thick (at least 0.3 m, rounded up to 0.05 m),
and the toe and the heel are sized for the least concrete area on the
default grid (0.05 m steps).

    /usr/bin/python3 design_table_example.py                  # writes the table, the sheet, the plot
    /usr/bin/python3 design_table_example.py --check          # regenerates the table and compares

Writes examples/design-table.csv, design-table.html (the sheet of drawings)
and docs/design-table.png (B, toe and heel against H).
"""

import argparse
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
WALL = ROOT / "examples" / "design-table-wall.json"
TABLE = ROOT / "examples" / "design-table.csv"
PLOT = ROOT / "docs" / "design-table.png"

# The table's command line, less its outputs.
ARGUMENTS = [str(WALL), "--heights", "2:10:0.5", "--seismic", "0,0.15",
             "--scale", "StemBaseThickness=0.1:0.3", "--scale", "ToeEndThickness=0.1:0.3",
             "--scale", "HeelEndThickness=0.1:0.3"]


def make_table(table: Path, sheet: Path = None, workers: int = 2) -> None:
    from morvel.design_table_command import main

    outputs = ["-o", str(table)] + (["--sheet", str(sheet)] if sheet else [])
    status = main(ARGUMENTS + outputs + ["--workers", str(workers)])
    if status != 0:
        sys.exit(status)


def plot(table: Path, png: Path) -> None:
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    import pandas as pd

    t = pd.read_csv(table)
    figure, axes = plt.subplots(figsize=(7.5, 4.5), dpi=100)
    for kh, style in ((0.0, "-"), (0.15, "--")):
        part = t[t.seismic_coefficient == kh]
        label = "kh = 0" if kh == 0 else f"kh = {kh:g}"
        axes.plot(part.height, part.B, "k" + style, marker="o", ms=3, label=f"footing width B, {label}")
        axes.plot(part.height, part.HeelLength, "C0" + style, label=f"heel, {label}")
        axes.plot(part.height, part.ToeLength, "C1" + style, label=f"toe, {label}")
    axes.set_xlabel("wall height H (m)")
    axes.set_ylabel("sized length (m)")
    axes.set_title("Design table: level backfill, 10 kN/m² surcharge (least concrete area)")
    axes.grid(True, alpha=0.3)
    axes.legend(fontsize=8)
    figure.tight_layout()
    figure.savefig(png, metadata={"Software": None})


def main() -> int:
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--check", action="store_true",
                   help="regenerate the table and compare it with examples/design-table.csv")
    p.add_argument("--sheet", default="design-table.html", help="the sheet of drawings to write")
    args = p.parse_args()
    if args.check:
        with tempfile.TemporaryDirectory() as folder:
            fresh = Path(folder) / "table.csv"
            make_table(fresh)
            if fresh.read_bytes() != TABLE.read_bytes():
                print(f"{TABLE} differs from the table made now", file=sys.stderr)
                return 1
        print(f"{TABLE}: the same bytes")
        return 0
    make_table(TABLE, Path(args.sheet))
    plot(TABLE, PLOT)
    return 0


if __name__ == "__main__":
    sys.exit(main())
