"""morvel-sweep: analyse every wall of a CSV table, here or on a Dask cluster."""

from __future__ import annotations

import argparse
import socket
import sys
from typing import Any, List, Optional, Sequence

import numpy as np
import pandas as pd

from . import _core
from .bounded_input import TABLE_LIMIT, InputTooLarge, read_bounded
from .single import shortest_text
from .sweep_table import SweepTable, TableError, read_sweep_table
from .sweeps import VALUE_COLUMNS, VERDICT_COLUMNS, WorkerImportError, derive_stem_height, sweep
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
(psi_deg ...); ce, cpt and cdc of stem, toe and heel (stem_ce ...); for a
wall with a Stability object the sliding factor, the moment ratio Mr/Mo, the
eccentricity e (m) and the checked ground pressure q1 (kN/m2) of the design
case the wall's kh names, then each case's PH and those four
(ordinary_ph, ordinary_sliding_factor, ... seismic_q1; the seismic ones nan
for kh = 0, which has no seismic case), each case's largest member stress
ratios (ordinary_concrete_stress_ratio, ordinary_steel_stress_ratio,
ordinary_shear_stress_ratio, then seismic_...; nan without
ConcreteAllowableStress and SteelAllowableStress), and the verdicts
overturning_verdict, sliding_verdict, bearing_verdict, verdict (the wall's,
the worse of its cases), ordinary_verdict, seismic_verdict,
ordinary_members_verdict and seismic_members_verdict (pass, fail or not
checked; empty without a Stability object); warnings, notes and error. Floats are the
shortest decimals that read back as the library's single-precision values.

Each cell is read as its field's kind: a cell that is not one (abc for a
number) rejects its row alone, text fields (Title) stay text, and a row with
more or fewer fields than the header, or an empty cell where a value is
needed, is rejected with its line number. The table's cells are written
back as they were given. -- ends the options: a table named -x is read
by morvel-sweep -o out.csv -- -x.
"""

_EPILOG = """\
Runs on this machine's cores unless --scheduler names a Dask scheduler, e.g.
  dask scheduler                         # on one machine: tcp://HOST:8786
  dask worker tcp://HOST:8786            # on every machine that should work
  morvel-sweep walls.csv -o results.csv --scheduler tcp://HOST:8786
Every worker needs the package morvel installed.

The output is written as morvel-wall writes its own: a file is replaced
whole through a temporary file beside it, a link is followed, a device or
pipe is written in place, and standard output (-, /dev/stdout) is written
where it stands, so that `-o - >> log` appends. The output may not be the
table or the base wall. Interrupted (SIGINT, SIGTERM, SIGHUP) while it
writes, the program removes its temporary file.

Exit status: 0 done (rejected rows included), 1 the output could not be
written, 2 bad command line, unreadable input, an output that is an input,
or a scheduler that cannot be reached, 3 the Dask cluster could not run the
sweep (a worker without morvel).
"""


# How long to wait for the scheduler: it answers at once when it runs.
_CONNECT_SECONDS = 5.0
_HANDSHAKE_SECONDS = 10.0


class _UsageError(Exception):
    """A bad command line: exit status 2 with one line."""


class _Parser(argparse.ArgumentParser):
    def error(self, message: str) -> None:  # type: ignore[override]
        self.exit(EXIT_INPUT, f"{self.prog}: {message}\nRun {self.prog} --help for the options.\n")


class _Once(argparse.Action):
    """An option that may be given once: a second one would silently win."""

    def __call__(self, parser: argparse.ArgumentParser, namespace: argparse.Namespace,
                 values: Any, option_string: Optional[str] = None) -> None:
        given = namespace.__dict__.setdefault("_given", set())
        if self.dest in given:
            parser.error(f"{'/'.join(self.option_strings)} is given more than once")
        given.add(self.dest)
        setattr(namespace, self.dest, self.const if self.nargs == 0 else values)


def _parser() -> argparse.ArgumentParser:
    p = _Parser(prog="morvel-sweep", description=_DESCRIPTION, epilog=_EPILOG, allow_abbrev=False,
                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("walls", help="CSV table, one wall per row ('-' reads standard input)")
    p.add_argument("-o", "--output", action=_Once, required=True,
                   help="CSV file for the results ('-' for standard output)")
    p.add_argument("--base", action=_Once, metavar="WALL.json",
                   help="wall description that supplies fields without a column "
                        "(default: the bundled example wall)")
    p.add_argument("--workers", action=_Once, type=int, metavar="N",
                   help="threads on this machine (default: one per core)")
    p.add_argument("--scheduler", action=_Once, metavar="ADDRESS",
                   help="Dask scheduler to run on, e.g. tcp://HOST:8786")
    p.add_argument("--no-progress", action=_Once, nargs=0, const=True, default=False,
                   help="no progress bar")
    return p


# --- Inputs ---------------------------------------------------------------------

def _read_base(path: Optional[str], inputs: List[tuple]) -> Wall:
    if not path:
        return example_wall()
    with open(path, "rb") as f:
        _note_input(f.fileno(), path, inputs)
        return Wall.from_json(f)


def _read_table(path: str, inputs: List[tuple]) -> SweepTable:
    name = "standard input" if path == "-" else path
    if path == "-":
        _note_input(0, name, inputs)
        data = read_bounded(sys.stdin.buffer, name, TABLE_LIMIT, "a table of walls (CSV)")
    else:
        with open(path, "rb") as f:
            _note_input(f.fileno(), path, inputs)
            data = read_bounded(f, name, TABLE_LIMIT, "a table of walls (CSV)")
    try:
        text = data.decode("utf-8-sig")
    except UnicodeDecodeError as error:
        raise TableError(f"{name}: not UTF-8 text (byte {error.start})") from None
    return read_sweep_table(text, name)


def _note_input(fd: int, name: str, inputs: List[tuple]) -> None:
    """Records a regular file read, which no output may replace."""
    identity = _core.input_identity(fd, name)
    if identity is not None:
        inputs.append(identity)


def _reject_rows(results: pd.DataFrame, rejected: dict) -> None:
    """Rows the table itself rejects: ran with the base's values in place of
    their cells, they keep none of those figures or messages."""
    if not rejected:
        return
    rows = results.index[list(rejected)]
    results.loc[rows, list(VALUE_COLUMNS)] = np.float32(np.nan)
    results.loc[rows, list(VERDICT_COLUMNS) + ["warnings", "notes"]] = ""
    results.loc[rows, "error"] = list(rejected.values())


# --- The scheduler ------------------------------------------------------------------

def _scheduler_address(address: str) -> str:
    """Checks that a scheduler listens at address before Dask is asked to
    connect, which would retry for half a minute: an address that cannot
    be one, a host that cannot be found, or a port where nothing listens is
    a _UsageError within seconds."""
    from distributed.comm.addressing import parse_address, parse_host_port

    try:
        scheme, location = parse_address(address)
        host, port = parse_host_port(location)
    except ValueError as error:
        raise _UsageError(f"{error}; expected tcp://HOST:PORT") from None
    if scheme not in ("tcp", "tls", "ws", "wss"):
        return address
    if not 0 < port < 65536:
        raise _UsageError(f"port {port} is outside 1 to 65535")
    try:
        with socket.create_connection((host, port), timeout=_CONNECT_SECONDS):
            pass
    except socket.gaierror as error:
        raise _UsageError(f"cannot find the host {host}: {error.strerror}") from None
    except socket.timeout:
        raise _UsageError(f"no answer within {_CONNECT_SECONDS:g} s") from None
    except OSError as error:
        raise _UsageError(f"cannot connect: {error.strerror or error}") from None
    return address


def _sweep_on(scheduler: str, walls: pd.DataFrame, base: Wall, progress: Optional[bool]) -> pd.DataFrame:
    from distributed import Client

    try:
        client = Client(scheduler, timeout=_HANDSHAKE_SECONDS)
    except OSError as error:  # listening, but no Dask scheduler answers
        raise _UsageError(str(error)) from None
    with client:
        return sweep(walls, base, client=client, progress=progress)


# --- Output ------------------------------------------------------------------------

def _text_table(table: pd.DataFrame) -> pd.DataFrame:
    out = table.copy()
    for name in VALUE_COLUMNS:
        out[name] = [shortest_text(v) for v in out[name].to_numpy(np.float32)]
    return out


def _stdout_descriptor() -> Optional[int]:
    try:
        return sys.stdout.fileno()
    except (AttributeError, OSError, ValueError):  # io.UnsupportedOperation is both
        return None


def _write(text: str, path: str, inputs: Sequence[tuple]) -> None:
    """Writes as morvel-wall writes: links followed, modes kept, devices and
    standard output written in place, a regular file replaced atomically or
    left as it was, never an input."""
    if path == "-":
        fd = _stdout_descriptor()
        if fd is None:  # a stream of the interpreter's own, not a file
            sys.stdout.write(text)
            sys.stdout.flush()
            return
        sys.stdout.flush()
        outputs = [("standard output", text, fd)]
    else:
        outputs = [(path, text)]
    _write_outputs(outputs, inputs)


def _write_outputs(outputs: Sequence[tuple], inputs: Sequence[tuple]) -> None:
    """Writes files as one unit, as morvel-wall writes its outputs."""
    # A signal during the write removes the temporary file. Only a handler
    # in native code can: the interpreter runs its own handlers between
    # bytecodes, after the writer has returned.
    _core.write_outputs(list(outputs), list(inputs), remove_on_signals=True)


# --- The run -----------------------------------------------------------------------

def _fail(status: int, message: str) -> int:
    print(f"morvel-sweep: {message}", file=sys.stderr)
    return status


def _reason(error: OSError) -> str:
    return error.strerror or str(error)


def main(argv: Optional[List[str]] = None) -> int:
    args = _parser().parse_args(argv)
    if args.workers is not None and args.workers < 1:
        return _fail(EXIT_INPUT, "--workers must be at least 1")
    inputs: List[tuple] = []
    try:
        base = _read_base(args.base, inputs)
    except InputError as e:
        return _fail(EXIT_INPUT, str(e))
    except OSError as e:
        return _fail(EXIT_INPUT, f"cannot read {args.base}: {_reason(e)}")
    try:
        table = _read_table(args.walls, inputs)
    except (InputTooLarge, TableError) as e:
        return _fail(EXIT_INPUT, str(e))
    except OSError as e:
        return _fail(EXIT_INPUT, f"cannot read {args.walls}: {_reason(e)}")

    walls = derive_stem_height(table.walls)
    progress = False if args.no_progress else None
    if args.scheduler:
        try:
            results = _sweep_on(_scheduler_address(args.scheduler), walls, base, progress)
        except _UsageError as e:
            return _fail(EXIT_INPUT, f"--scheduler {args.scheduler}: {e}")
        except (WorkerImportError, OSError) as e:
            return _fail(EXIT_CLUSTER, f"{args.scheduler}: {e}")
    else:
        results = sweep(walls, base, workers=args.workers, progress=progress)
    _reject_rows(results, table.rejected)

    output = pd.concat([table.text, _text_table(results)], axis=1)
    try:
        _write(output.to_csv(index=False, lineterminator="\n"), args.output, inputs)
    except ValueError as e:  # the output is an input: nothing written
        return _fail(EXIT_INPUT, str(e))
    except OSError as e:  # the writer's message names the file and the reason
        return _fail(EXIT_OUTPUT, str(e))
    rejected = int(results.error.notna().sum())
    warned = int((results.warnings != "").sum())
    print(f"morvel-sweep: {len(results)} walls, {rejected} rejected, {warned} with warnings",
          file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
