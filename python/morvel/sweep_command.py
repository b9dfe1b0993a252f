"""morvel-sweep: analyse every wall of a CSV table, here or on a Dask cluster."""

from __future__ import annotations

import argparse
import errno
import os
import stat
import sys
import tempfile
from typing import List, Optional

import numpy as np
import pandas as pd

from .sweeps import VALUE_COLUMNS, sweep
from .wall import InputError, Wall, example_wall

EXIT_OUTPUT = 1
EXIT_INPUT = 2

_DESCRIPTION = """\
Analyses one wall per row of WALLS.csv with the MorvelDLL library, as
morvel-wall would analyse each, and writes the table with the results added.
Columns are morvel-wall JSON field names (WallHeight, Slope, FrictionAngle,
...); fields without a column take the base wall's values. A row that
morvel-wall would reject gets its message in the error column and the sweep
goes on.

Results: PH, PV, R (force/m) and psi (rad) on the virtual back face, the
critical outer_angle and inner_angle (rad), Ce, Cpt and Cdc of stem, toe and
heel, warnings and error. Floats are the shortest decimals that read back as
the library's single-precision values.
"""

_EPILOG = """\
Runs on this machine's cores unless --scheduler names a Dask scheduler, e.g.
  dask scheduler                         # on one machine: tcp://HOST:8786
  dask worker tcp://HOST:8786            # on every machine that should work
  morvel-sweep walls.csv -o results.csv --scheduler tcp://HOST:8786
Every worker needs the package morvel installed.

Exit status: 0 done (rejected rows included), 1 the output could not be
written, 2 bad command line or unreadable input.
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
        # numpy's str of a float32 is the shortest decimal that reads back as
        # the same float32.
        out[name] = out[name].to_numpy(np.float32).astype(str)
    return out


def _write(table: pd.DataFrame, path: str) -> None:
    if path == "-":
        table.to_csv(sys.stdout, index=False)
        return
    target = os.path.realpath(path)  # a link is followed: the file it names is replaced
    try:
        existing: Optional[os.stat_result] = os.stat(target)
    except FileNotFoundError:
        existing = None
    if existing is not None and not stat.S_ISREG(existing.st_mode):
        # A device or a FIFO is written in place, as a shell redirection would.
        with open(target, "w", encoding="utf-8", newline="") as f:
            table.to_csv(f, index=False)
        return
    if existing is not None and not os.access(target, os.W_OK):
        raise PermissionError(errno.EACCES, os.strerror(errno.EACCES), path)
    if existing is not None:
        mode = stat.S_IMODE(existing.st_mode)
    else:
        umask = os.umask(0)
        os.umask(umask)
        mode = 0o666 & ~umask
    # A regular file is replaced whole or not at all: a temporary file beside
    # it, flushed to disk, renamed over it, and the folder flushed too.
    folder = os.path.dirname(target)
    fd, temporary = tempfile.mkstemp(prefix=".morvel-sweep-", suffix=".csv", dir=folder)
    try:
        os.fchmod(fd, mode)
        with os.fdopen(fd, "w", encoding="utf-8", newline="") as f:
            table.to_csv(f, index=False)
            f.flush()
            os.fsync(f.fileno())
        os.replace(temporary, target)
    except BaseException:
        try:
            os.unlink(temporary)
        except FileNotFoundError:
            pass
        raise
    directory = os.open(folder, os.O_RDONLY)
    try:
        os.fsync(directory)
    finally:
        os.close(directory)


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

    progress = False if args.no_progress else None
    if args.scheduler:
        from distributed import Client

        with Client(args.scheduler) as client:
            results = sweep(walls, base, client=client, progress=progress)
    else:
        results = sweep(walls, base, workers=args.workers, progress=progress)

    table = pd.concat([walls, _text_table(results)], axis=1)
    try:
        _write(table, args.output)
    except OSError as e:
        print(f"morvel-sweep: cannot write {args.output}: {e.strerror or e}", file=sys.stderr)
        return EXIT_OUTPUT
    rejected = int(results.error.notna().sum())
    warned = int((results.warnings != "").sum())
    print(f"morvel-sweep: {len(results)} walls, {rejected} rejected, {warned} with warnings",
          file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
