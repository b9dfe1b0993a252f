"""morvel-sweep: analyse every wall of a CSV table, here or on a Dask cluster."""

from __future__ import annotations

import argparse
import sys
from typing import List, Optional

import numpy as np
import pandas as pd

from . import _core
from .single import shortest_text
from .sweeps import VALUE_COLUMNS, WorkerImportError, derive_stem_height, sweep
from .wall import InputError, Wall, example_wall

EXIT_OUTPUT = 1
EXIT_INPUT = 2
EXIT_CLUSTER = 3

_DESCRIPTION = """\
Analyses one wall per row of WALLS.csv with the MorvelDLL library, as
morvel-wall would analyse each, and writes the table with the results added.
Columns are morvel-wall JSON field names (WallHeight, Slope, FrictionAngle,
...); fields without a column take the base wall's values. A row that
morvel-wall would reject gets its message in the error column and the sweep
goes on.

A table that varies WallHeight, ToeEndThickness or ToeHaunch without a
StemHeight column leaves StemHeight to the reader, which derives it as
WallHeight - ToeEndThickness - ToeHaunch.

Results: ph, pv, r (kN/m): the horizontal, vertical and resultant thrust on
the virtual back face; psi: its inclination below the horizontal; the
critical outer_angle and inner_angle; each angle in rad and again in degrees
(psi_deg ...); ce, cpt and cdc of stem, toe and heel (stem_ce ...); warnings,
notes and error. Floats are the shortest decimals that read back as the
library's single-precision values.
"""

_EPILOG = """\
Runs on this machine's cores unless --scheduler names a Dask scheduler, e.g.
  dask scheduler                         # on one machine: tcp://HOST:8786
  dask worker tcp://HOST:8786            # on every machine that should work
  morvel-sweep walls.csv -o results.csv --scheduler tcp://HOST:8786
Every worker needs the package morvel installed.

Exit status: 0 done (rejected rows included), 1 the output could not be
written, 2 bad command line or unreadable input, 3 the Dask cluster could not
run the sweep (unreachable, or a worker without morvel).
"""


def _parser() -> argparse.ArgumentParser:
    p = argparse.ArgumentParser(prog="morvel-sweep", description=_DESCRIPTION, epilog=_EPILOG,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("walls", help="CSV table, one wall per row ('-' reads standard input)")
    p.add_argument("-o", "--output", required=True, help="CSV file for the results ('-' for standard output)")
    p.add_argument("--base", metavar="WALL.json",
                   help="wall description that supplies fields without a column "
                        "(default: the bundled example wall)")
    p.add_argument("--workers", type=int, metavar="N",
                   help="threads on this machine (default: one per core)")
    p.add_argument("--scheduler", metavar="ADDRESS",
                   help="Dask scheduler to run on, e.g. tcp://HOST:8786")
    p.add_argument("--no-progress", action="store_true", help="no progress bar")
    return p


def _read_table(path: str) -> pd.DataFrame:
    source = sys.stdin if path == "-" else path
    # round_trip: each decimal is read as the nearest double, as Python's
    # float() reads it, so a CSV row and the same values given in Python
    # give the same bits.
    return pd.read_csv(source, float_precision="round_trip")


def _text_table(table: pd.DataFrame) -> pd.DataFrame:
    out = table.copy()
    for name in VALUE_COLUMNS:
        out[name] = [shortest_text(v) for v in out[name].to_numpy(np.float32)]
    return out


def _write(table: pd.DataFrame, path: str) -> None:
    text = table.to_csv(index=False, lineterminator="\n")
    if path == "-":
        sys.stdout.write(text)
        sys.stdout.flush()
        return
    # The writer of morvel-wall: links followed, modes kept, devices written
    # in place, a regular file replaced atomically or left as it was.
    _core.write_outputs([(path, text)])


def main(argv: Optional[List[str]] = None) -> int:
    args = _parser().parse_args(argv)
    if args.workers is not None and args.workers < 1:
        print("morvel-sweep: --workers must be at least 1", file=sys.stderr)
        return EXIT_INPUT
    try:
        base = Wall.from_json(args.base) if args.base else example_wall()
    except InputError as e:
        print(f"morvel-sweep: {e}", file=sys.stderr)
        return EXIT_INPUT
    except OSError as e:
        print(f"morvel-sweep: cannot read {args.base}: {e.strerror or e}", file=sys.stderr)
        return EXIT_INPUT
    try:
        walls = _read_table(args.walls)
    except OSError as e:
        print(f"morvel-sweep: cannot read {args.walls}: {e.strerror or e}", file=sys.stderr)
        return EXIT_INPUT
    except (ValueError, pd.errors.ParserError) as e:  # malformed or empty CSV
        print(f"morvel-sweep: {args.walls}: {e}", file=sys.stderr)
        return EXIT_INPUT
    unknown = [c for c in walls.columns if c not in Wall.field_names]
    if unknown:
        print(f"morvel-sweep: {args.walls}: columns that are not wall fields: {', '.join(unknown)}",
              file=sys.stderr)
        return EXIT_INPUT

    derive_stem_height(walls)
    progress = False if args.no_progress else None
    if args.scheduler:
        try:
            results = _sweep_on(args.scheduler, walls, base, progress)
        except (WorkerImportError, OSError) as e:
            print(f"morvel-sweep: {args.scheduler}: {e}", file=sys.stderr)
            return EXIT_CLUSTER
    else:
        results = sweep(walls, base, workers=args.workers, progress=progress)

    table = pd.concat([walls, _text_table(results)], axis=1)
    try:
        _write(table, args.output)
    except (OSError, ValueError) as e:
        # The writer's message names the file and the reason.
        print(f"morvel-sweep: {e}", file=sys.stderr)
        return EXIT_OUTPUT
    rejected = int(results.error.notna().sum())
    warned = int((results.warnings != "").sum())
    print(f"morvel-sweep: {len(results)} walls, {rejected} rejected, {warned} with warnings",
          file=sys.stderr)
    return 0


def _sweep_on(scheduler: str, walls: pd.DataFrame, base: Wall, progress: Optional[bool]) -> pd.DataFrame:
    from distributed import Client

    with Client(scheduler) as client:
        return sweep(walls, base, client=client, progress=progress)


if __name__ == "__main__":
    sys.exit(main())
