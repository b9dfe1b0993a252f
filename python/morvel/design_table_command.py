"""morvel-design-table: a design table of sized sections over a range of heights."""

from __future__ import annotations

import argparse
import math
import sys
from typing import Callable, Dict, List, Optional, Sequence, Tuple

import numpy as np
import pandas as pd

from . import _core
from .single import shortest_text
from .sizing import _DIMENSION_COLUMNS, OBJECTIVES, design_table
from .sweep_command import _Once, _Parser, _note_input, _reason, _write_outputs
from .wall import InputError, Wall

EXIT_OUTPUT = 1
EXIT_INPUT = 2
EXIT_FAILS = 3

_DESCRIPTION = """\
Sizes WALL.json at every height of --heights (and every seismic coefficient
of --seismic), as morvel-wall --size sizes one wall, and writes the design
table as CSV: one row per section with the sized dimensions, the footing
width B, the governing check of each varied dimension and, for a section
that cannot pass within the bounds, the checks it fails; a height at which
the wall cannot be sized at all has the reason in its error column. StemHeight is
derived at every height. --sheet also writes an HTML page with the drawing
of every sized section.

--scale FIELD=RATIO[:LEAST] sets a field at each height H to RATIO x H,
rounded up to a multiple of 0.05 m and at least LEAST (m): thicknesses that
follow the height, e.g. --scale StemBaseThickness=0.1:0.3.
"""

_EPILOG = """\
Outputs are written as morvel-wall writes its own: all of them or none, each
file replaced whole through a temporary file beside it.

Exit status: 0 done; 1 an output could not be written; 2 bad command line,
unreadable or rejected input; 3 with --fail-on-check, a section of the table
cannot pass within its bounds (the outputs are written first).
"""

def _parser() -> argparse.ArgumentParser:
    p = _Parser(prog="morvel-design-table", description=_DESCRIPTION, epilog=_EPILOG,
                allow_abbrev=False, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("wall", metavar="WALL.json", help="the base wall description, with a Stability object")
    p.add_argument("--heights", action=_Once, required=True, metavar="FROM:TO:STEP",
                   help="wall heights, m")
    p.add_argument("--seismic", action=_Once, default="0", metavar="KH[,KH...]",
                   help="seismic coefficients, one block of rows each (default 0)")
    p.add_argument("--vary", action="append", metavar="DIMENSION",
                   help="a dimension to vary, as morvel-wall --vary (default ToeLength "
                        "and HeelLength); repeatable")
    p.add_argument("--objective", action=_Once, default="concrete-area", choices=OBJECTIVES)
    p.add_argument("--scale", action="append", default=[], metavar="FIELD=RATIO[:LEAST]",
                   help="a field that follows the height; repeatable")
    p.add_argument("-o", "--output", action=_Once, required=True, help="CSV file for the table")
    p.add_argument("--sheet", action=_Once, metavar="FILE.html",
                   help="also write the sheet of drawings")
    p.add_argument("--workers", action=_Once, type=int, metavar="N",
                   help="threads (default: one per core)")
    p.add_argument("--fail-on-check", action=_Once, nargs=0, const=True, default=False,
                   help="exit with status 3 when a section cannot pass")
    return p


class _Refused(Exception):
    """A value of the command line that cannot be used."""


def _number(text: str, what: str) -> float:
    try:
        value = float(text)
    except ValueError:
        raise _Refused(f"{what}: {text!r} is not a number") from None
    if not math.isfinite(value):
        raise _Refused(f"{what}: {text!r} is not a finite number")
    return value


def _heights(text: str) -> List[float]:
    parts = text.split(":")
    if len(parts) != 3:
        raise _Refused(f"--heights {text}: expected FROM:TO:STEP")
    first, last, step = (_number(p, "--heights") for p in parts)
    if not (step > 0 and first <= last and first > 0):
        raise _Refused(f"--heights {text}: expected 0 < FROM <= TO and STEP > 0")
    count = math.floor((last - first) / step + 1e-9) + 1
    if count > 1000:
        raise _Refused(f"--heights {text}: more than 1000 heights")
    # Rounded to 10 places: 2 + 3 x 0.1 is 2.3, not its binary neighbour.
    return [round(first + k * step, 10) for k in range(count)]


def _scales(items: Sequence[str]) -> Callable[[float], Dict[str, float]]:
    rules: List[Tuple[str, float, float]] = []
    for item in items:
        name, _, rule = item.partition("=")
        if name not in Wall.field_names or not rule:
            raise _Refused(f"--scale {item}: expected FIELD=RATIO[:LEAST], FIELD a wall field")
        ratio, _, least = rule.partition(":")
        rules.append((name, _number(ratio, "--scale"), _number(least, "--scale") if least else 0.0))

    def fields(height: float) -> Dict[str, float]:
        # A multiple of 0.05 m at or above RATIO x H: the nearest decimal,
        # not a binary tail, so the description reads as written.
        return {name: max(least, round(math.ceil(round(ratio * height / 0.05, 9)) * 0.05, 10))
                for name, ratio, least in rules}

    return fields


def table_csv(table: pd.DataFrame) -> str:
    """The table as CSV: each float32 dimension as its shortest decimal."""
    out = table.drop(columns=["description"]).copy()
    # A height that could not be sized has no figures: its cells stay empty.
    for name in _DIMENSION_COLUMNS:
        out[name] = ["" if np.isnan(v) else shortest_text(v) for v in out[name].to_numpy(np.float32)]
    # Derived figures, to the precision an engineer writes them.
    out["B"] = ["" if np.isnan(v) else f"{v:.3f}" for v in out["B"]]
    out["objective"] = ["" if np.isnan(v) else f"{v:.4f}" for v in out["objective"]]
    return out.to_csv(index=False, lineterminator="\n")


def drawing_sheet(table: pd.DataFrame, title: str) -> str:
    """The HTML sheet of the sized sections' drawings, one per row."""
    from .analysis import analyse

    entries = []
    for row in table.itertuples():
        if row.error:
            entries.append((f"H = {row.height:g} m, kh = {row.seismic_coefficient:g}: "
                            f"cannot be sized: {row.error}", ""))
            continue
        verdict = "passes" if row.passes else "FAILS: " + row.failing
        caption = (f"H = {row.height:g} m, kh = {row.seismic_coefficient:g}: "
                   f"toe {shortest_text(row.ToeLength)} m, heel {shortest_text(row.HeelLength)} m, "
                   f"B = {row.B:.3f} m; {verdict}")
        entries.append((caption, analyse(Wall.from_json(row.description)).to_svg()))
    return _core.drawing_sheet(title, entries)


def _fail(status: int, message: str) -> int:
    print(f"morvel-design-table: {message}", file=sys.stderr)
    return status


def main(argv: Optional[List[str]] = None) -> int:
    args = _parser().parse_args(argv)
    if args.workers is not None and args.workers < 1:
        return _fail(EXIT_INPUT, "--workers must be at least 1")
    try:
        heights = _heights(args.heights)
        seismic = [_number(k, "--seismic") for k in args.seismic.split(",")]
        per_height = _scales(args.scale)
    except _Refused as e:
        return _fail(EXIT_INPUT, str(e))
    inputs: List[tuple] = []
    try:
        with open(args.wall, "rb") as f:
            _note_input(f.fileno(), args.wall, inputs)
            base = Wall.from_json(f)
    except InputError as e:
        return _fail(EXIT_INPUT, str(e))
    except OSError as e:
        return _fail(EXIT_INPUT, f"cannot read {args.wall}: {_reason(e)}")
    try:
        table = design_table(base, heights, vary=args.vary or ("ToeLength", "HeelLength"),
                             objective=args.objective, seismic_coefficients=seismic,
                             per_height=per_height if args.scale else None, workers=args.workers)
    except InputError as e:
        return _fail(EXIT_INPUT, f"{args.wall}: {e}")
    outputs = [(args.output, table_csv(table))]
    if args.sheet:
        title = f"Design table: {base.Title}" if base.Title else "Design table"
        outputs.append((args.sheet, drawing_sheet(table, title)))
    try:
        _write_outputs(outputs, inputs)
    except ValueError as e:
        return _fail(EXIT_INPUT, str(e))
    except OSError as e:
        return _fail(EXIT_OUTPUT, str(e))
    failing = int((~table.passes.astype(bool)).sum())
    print(f"morvel-design-table: {len(table)} sections, {failing} cannot pass", file=sys.stderr)
    return EXIT_FAILS if args.fail_on_check and failing else 0


if __name__ == "__main__":
    sys.exit(main())
