"""morvel-sweep's CSV table: each cell as written, read as its field's kind.

A cell that does not read as its field's kind (``abc`` for a number) stays
text, so that the reader rejects that row alone, with its own message; the
other rows of the column keep their numbers. Text fields (Title, ForceUnit)
stay text whatever they look like (``007``). A row whose number of fields
differs from the header's, or with an empty cell where a value is needed, is
rejected with its line number.
"""

from __future__ import annotations

import contextlib
import csv
import gc
import io
import json
import re
from dataclasses import dataclass
from typing import Any, Callable, Dict, Iterator, List, Optional, Sequence, Tuple

import numpy as np
import pandas as pd

from . import _core

__all__ = ["SweepTable", "TableError", "read_sweep_table"]

# A decimal as a table writes it: sign, digits with an optional point,
# exponent. Not nan, inf, digit separators, spaces or control characters.
_DECIMAL = r"[+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?"
_INTEGER = r"[+-]?[0-9]+"
_DECIMAL_CELL = re.compile(_DECIMAL)
_INTEGER_CELL = re.compile(_INTEGER)
# The characters of a whole column of decimals (or integers), joined by
# newlines: one quick scan before float() (int()) reads each cell, which
# within these characters takes the decimals above and nothing else.
_DECIMAL_CHARACTERS = re.compile(r"[0-9+\-.eE\n]*")
_INTEGER_CHARACTERS = re.compile(r"[0-9+\-\n]*")
# Integers that surely fit int64 (18 digits and a sign).
_INT64_WIDTH = 19

_TEXT_KINDS = {"text", "unit label", "schema link"}
_BOOLEAN_KINDS = {"boolean", "flag"}
_WHOLE_KINDS = {"whole", "bar number"}
_LIST_KINDS = {"bar areas"}
_OBJECT_KINDS = {"object"}


class TableError(ValueError):
    """A table that cannot be read at all: no header, or unknown or repeated columns."""


@dataclass
class SweepTable:
    text: pd.DataFrame      # the cells as written, for the output
    walls: pd.DataFrame     # the values the sweep reads
    rejected: Dict[int, str]  # row -> why the table itself rejects it


def _number(cell: str) -> Any:
    if _INTEGER_CELL.fullmatch(cell):
        return int(cell)
    return float(cell) if _DECIMAL_CELL.fullmatch(cell) else cell


def _real(cell: str) -> Any:
    return float(cell) if _DECIMAL_CELL.fullmatch(cell) else cell


def _boolean(cell: str) -> Any:
    return {"true": True, "false": False}.get(cell.lower(), cell)


class _CellRejected(Exception):
    """A cell whose row the table rejects, with the reason."""


class _RepeatedKey(Exception):
    pass


def _unique_keys(pairs: List[Tuple[str, Any]]) -> Dict[str, Any]:
    # json.loads keeps the last of repeated keys; the reader refuses them.
    members = dict(pairs)
    if len(members) != len(pairs):
        raise _RepeatedKey
    return members


def _json_cell(cell: str, kind: type) -> Any:
    """A cell holding JSON text of the given kind; anything else stays text,
    which the reader then rejects with the field's own message. An object
    with a key given twice rejects the row with the message of the reader's
    JSON parser, as morvel-wall refuses such a description."""
    def no_constant(name: str) -> Any:
        raise ValueError(name)

    try:
        value = json.loads(cell, parse_constant=no_constant, object_pairs_hook=_unique_keys)
    except _RepeatedKey:
        raise _CellRejected(_core.json_error(cell)) from None
    except (ValueError, RecursionError):
        return cell
    return value if isinstance(value, kind) else cell


def _bar_areas(cell: str) -> Any:
    """A JSON list of numbers ([100, 200.5])."""
    return _json_cell(cell, list)


def _object(cell: str) -> Any:
    """A JSON object ({"BaseFriction": 0.5, "AllowableBearing": 300})."""
    return _json_cell(cell, dict)


def _fast_column(cells: Sequence[str], kind: str) -> Optional[np.ndarray]:
    """The numpy array of a number column whose every cell reads as one."""
    if not cells:
        return None
    whole = kind in _WHOLE_KINDS
    characters = _INTEGER_CHARACTERS if whole else _DECIMAL_CHARACTERS
    if not characters.fullmatch("\n".join(cells)):
        return None
    try:
        if whole:
            if max(map(len, cells)) >= _INT64_WIDTH:
                return None
            return np.array(list(map(int, cells)), dtype=np.int64)
        # float() reads each decimal as the nearest double, as Python does:
        # a CSV row and the same values given in Python give the same bits.
        return np.array(list(map(float, cells)), dtype=np.float64)
    except ValueError:  # "", "1e", "+-1": read cell by cell
        return None


_CONVERTERS: Dict[str, Callable[[str], Any]] = {
    **{k: _boolean for k in _BOOLEAN_KINDS}, **{k: _number for k in _WHOLE_KINDS},
    **{k: _bar_areas for k in _LIST_KINDS}, **{k: _object for k in _OBJECT_KINDS}, "real": _real}


def _column(name: str, kind: str, cells: Sequence[str], lines: List[int],
            rejected: Dict[int, str]) -> np.ndarray:
    """The values of one column; an empty cell of a field that is not text,
    or a cell the table rejects, rejects its row and holds None (no value)."""
    if kind in _TEXT_KINDS:
        return np.array(cells, dtype=object)
    fast = _fast_column(cells, kind) if kind in _WHOLE_KINDS or kind == "real" else None
    if fast is not None:
        return fast
    convert = _CONVERTERS[kind]
    values = np.empty(len(cells), dtype=object)
    for row, cell in enumerate(cells):
        if cell == "":
            rejected.setdefault(row, f'line {lines[row]}: "{name}" is empty')
            values[row] = None
        else:
            try:
                values[row] = convert(cell)
            except _CellRejected as rejection:
                rejected.setdefault(row, f'line {lines[row]}: "{name}": {rejection}')
                values[row] = None
    return values


def _records(text: str, source: str) -> Tuple[List[str], List[List[str]], List[int]]:
    """Header, rows and each row's first line; blank lines are skipped."""
    reader = csv.reader(io.StringIO(text, newline=""))
    header: Optional[List[str]] = None
    rows: List[List[str]] = []
    lines: List[int] = []
    try:
        while True:
            first_line = reader.line_num + 1
            try:
                record = next(reader)
            except StopIteration:
                break
            if not record:
                continue
            if header is None:
                header = record
            else:
                rows.append(record)
                lines.append(first_line)
    except csv.Error as error:
        raise TableError(f"{source}: line {reader.line_num}: {error}") from None
    if header is None:
        raise TableError(f"{source}: no header line; expected a table of walls (CSV)")
    return header, rows, lines


def _check_header(header: Sequence[str], source: str, kinds: Dict[str, str]) -> None:
    unknown = [c for c in header if c not in kinds]
    if unknown:
        raise TableError(f"{source}: columns that are not wall fields: {', '.join(unknown)}")
    repeated = sorted({c for c in header if header.count(c) > 1})
    if repeated:
        raise TableError(f"{source}: columns given more than once: {', '.join(repeated)}")


def _columns(rows: List[List[str]], width: int) -> List[Sequence[str]]:
    return list(zip(*rows)) if rows else [()] * width


@contextlib.contextmanager
def _no_cycle_collection() -> Iterator[None]:
    """A table of a million rows makes tens of millions of strings and lists,
    none of which refer back: the cycle collector would walk them all again
    and again as they pile up, for several times the time of the reading."""
    was_enabled = gc.isenabled()
    gc.disable()
    try:
        yield
    finally:
        if was_enabled:
            gc.enable()


def read_sweep_table(text: str, source: str) -> SweepTable:
    """The table of CSV text; source names it in messages."""
    with _no_cycle_collection():
        return _read(text, source)


def _read(text: str, source: str) -> SweepTable:
    kinds = {f["name"]: f["kind"] for f in _core.input_fields()}
    header, rows, lines = _records(text, source)
    _check_header(header, source, kinds)
    width = len(header)
    rejected: Dict[int, str] = {}
    shown = []  # the cells of each row that fit under the header
    for row, record in enumerate(rows):
        if len(record) == width:
            shown.append(record)
        else:
            shown.append((record + [""] * width)[:width])
            count = f"{len(record)} field" + ("" if len(record) == 1 else "s")
            rejected[row] = f"line {lines[row]}: {count} where the header has {width}"
            # Its cells are not read: left empty, they take the base's values.
            rows[row] = [""] * width
    text_frame = pd.DataFrame(
        {name: pd.Series(column, dtype=object)
         for name, column in zip(header, _columns(shown, width))}, columns=header)
    cells = dict(zip(header, _columns(rows, width)))
    found: Dict[int, str] = {}
    walls = pd.DataFrame({name: _column(name, kinds[name], c, lines, found)
                          for name, c in cells.items()}, columns=header)
    for row, message in found.items():
        rejected.setdefault(row, message)
    return SweepTable(text_frame, walls, dict(sorted(rejected.items())))
