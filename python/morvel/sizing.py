"""Sizing one wall, and design tables of sized walls over a range of heights.

The search is the analysis library's (``morvel-wall --size``): the least
section on a grid of the varied dimensions that passes every check in every
design case, verified by a full analysis of the sized description. Python
only builds each wall and collects the results.
"""

from __future__ import annotations

import json
import math
import os
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass
from typing import Any, Callable, Dict, Iterable, List, Mapping, Optional, Sequence, Tuple, Union

import numpy as np
import pandas as pd

from . import _core
from .wall import InputError, Wall, raise_input_error

__all__ = ["Sizing", "size", "design_table", "DIMENSIONS", "OBJECTIVES"]

DIMENSIONS = ("ToeLength", "HeelLength", "StemBaseThickness", "FootingThickness",
              "StemBarPitch", "ToeBarPitch", "HeelBarPitch")
OBJECTIVES = ("concrete-area", "footing-width")

Bounds = Union[None, Tuple[float, float], Tuple[float, float, float]]
Vary = Union[Sequence[str], Mapping[str, Bounds]]


def _number(value: float) -> str:
    # repr is the shortest decimal that reads back as the same double.
    value = float(value)
    if not math.isfinite(value):
        raise ValueError(f"sizing bounds must be finite numbers, got {value}")
    return repr(value)


def _variables(vary: Vary) -> List[str]:
    """The variables as the analysis reads them: "Name", "Name=from:to[:step]"."""
    if isinstance(vary, str):
        raise TypeError("vary must be a sequence of dimension names or a mapping "
                        "name -> (from, to[, step]), not a str")
    items = vary.items() if isinstance(vary, Mapping) else ((name, None) for name in vary)
    out = []
    for name, bounds in items:
        if bounds is None:
            out.append(str(name))
            continue
        bounds = tuple(bounds)
        if len(bounds) not in (2, 3):
            raise ValueError(f"{name}: bounds are (from, to) or (from, to, step), got {bounds}")
        out.append(f"{name}=" + ":".join(_number(b) for b in bounds))
    return out


@dataclass(frozen=True)
class Sizing:
    """The result of :func:`size`.

    Attributes
    ----------
    wall : Wall
        The sized wall, read back from ``description``.
    description : str
        The sized wall description (JSON), the one ``morvel-wall --size -o``
        writes: every door reads it.
    passes : bool
        The sized wall passes every check in every case. When no wall on the
        grid passes, ``wall`` is the best found and ``failing`` says why.
    objective : str
        ``"concrete-area"`` (m² per metre of wall) or ``"footing-width"`` (m).
    objective_value : float
    dimensions : pandas.DataFrame
        One row per varied dimension: ``value`` (float32, as the wall holds it), ``unit``, the grid (``from``,
        ``to``, ``step``), ``at_bound``, ``neighbour`` (one step smaller; a
        pitch one step larger), ``governing`` (the checks that fail there,
        joined by "; ") and ``neighbour_invalid``.
    checks : pandas.DataFrame
        Every check of the sized wall in every case: ``case``, ``check``,
        ``verdict`` ("pass", "fail", "not checked"), ``value``, ``limit``.
    failing : list of str
        The checks the sized wall fails (empty when it passes).
    trials : int
        Walls analysed by the search.
    """

    wall: Wall
    description: str
    passes: bool
    objective: str
    objective_value: float
    dimensions: pd.DataFrame
    checks: pd.DataFrame
    failing: List[str]
    trials: int

    @property
    def governing(self) -> Dict[str, List[str]]:
        """Each varied dimension's governing checks (those that fail one step smaller)."""
        return {row.Index: [g for g in row.governing.split("; ") if g]
                for row in self.dimensions.itertuples()}

    def to_svg(self) -> str:
        """The drawing of the sized wall (``morvel-wall --svg``)."""
        from .analysis import analyse

        return analyse(self.wall).to_svg()

    @classmethod
    def _from_json(cls, text: str) -> "Sizing":
        data = json.loads(text)
        dimensions = pd.DataFrame(
            [{"dimension": d["name"], "value": d["value"], "unit": d["unit"], "from": d["from"],
              "to": d["to"], "step": d["step"], "at_bound": d["atBound"],
              "neighbour": d["neighbour"], "governing": "; ".join(d["governing"]),
              "neighbour_invalid": d["neighbourInvalid"]} for d in data["dimensions"]],
            columns=["dimension", "value", "unit", "from", "to", "step", "at_bound", "neighbour",
                     "governing", "neighbour_invalid"]).set_index("dimension")
        # The JSON holds each float's shortest decimal: as float32 it is the
        # very value the description holds.
        dimensions["value"] = dimensions["value"].astype(np.float32)
        dimensions["neighbour"] = dimensions["neighbour"].astype(np.float32)
        checks = pd.DataFrame(data["checks"], columns=["case", "check", "verdict", "value", "limit"])
        return cls(wall=Wall.from_json(data["description"]), description=data["description"],
                   passes=data["passes"], objective=data["objective"]["name"],
                   objective_value=data["objective"]["value"], dimensions=dimensions,
                   checks=checks, failing=list(data["failing"]), trials=data["trials"])


def _text(wall: Union[Wall, Mapping[str, Any], str, "os.PathLike[str]"]) -> Tuple[bytes, str, Any]:
    if isinstance(wall, Wall):
        return wall.to_json().encode(), "", wall.to_dict()
    if isinstance(wall, Mapping):
        return _core.description_text(list(wall.items())).encode(), "", wall
    path = os.fspath(wall)
    with open(path, "rb") as f:
        text = f.read()
    return text, str(path), text


def size(wall: Union[Wall, Mapping[str, Any], str, "os.PathLike[str]"],
         vary: Vary = ("ToeLength", "HeelLength"), *,
         objective: str = "concrete-area") -> Sizing:
    """Size a wall: the least section on a grid that passes every check.

    Parameters
    ----------
    wall
        A :class:`Wall` (with a ``Stability`` object), a mapping of its
        fields, or a path to a JSON description.
    vary
        The dimensions to vary: names (the default bounds and steps of
        docs/sizing.md) or a mapping name -> ``(from, to)`` or
        ``(from, to, step)``, or ``None`` for the defaults. Names:
        ``DIMENSIONS``; lengths in m, pitches in mm.
    objective
        ``"concrete-area"`` (the default) or ``"footing-width"``.

    Returns
    -------
    Sizing

    Raises
    ------
    InputError
        When the wall or the request cannot be sized, with the message of
        ``morvel-wall --size``.

    Examples
    --------
    >>> import morvel
    >>> s = morvel.size(morvel.example_wall())
    >>> print(s.passes, s.wall.ToeLength, s.wall.HeelLength)
    True 0.9 0.7
    """
    if objective not in OBJECTIVES:
        raise ValueError(f"objective must be one of {OBJECTIVES}, got {objective!r}")
    text, source, described = _text(wall)
    variables = _variables(vary)
    with raise_input_error(described, source=source):
        return Sizing._from_json(_core.size_text(text, source, variables, objective))


def _row_walls(base: Wall, heights: Iterable[float], seismic: Sequence[float],
               per_height: Optional[Callable[[float], Mapping[str, Any]]]) -> List[Tuple[float, float, Wall]]:
    rows = []
    for kh in seismic:
        for height in heights:
            # StemHeight left out: derived from the height and the footing.
            changes = {"WallHeight": float(height), "StemHeight": None,
                       "SeismicCoefficient": float(kh)}
            if per_height is not None:
                changes.update(per_height(float(height)))
            rows.append((float(height), float(kh), base.replace(**changes)))
    return rows


_TABLE_COLUMNS = ["height", "seismic_coefficient", "passes", "objective"]


_DIMENSION_COLUMNS = ("ToeLength", "HeelLength", "StemBaseThickness", "ToeEndThickness",
                      "HeelEndThickness", "StemBarPitch", "ToeBarPitch", "HeelBarPitch")


def _table_row(height: float, kh: float, wall: Wall, variables: List[str], objective: str) -> Dict[str, Any]:
    row: Dict[str, Any] = {"height": height, "seismic_coefficient": kh}
    try:
        result = Sizing._from_json(_core.size_text(wall.to_json().encode(), "", variables, objective))
    except InputError as error:
        # A height at which the wall cannot be sized (the reader refuses it,
        # or no wall on the grid is valid): the table goes on.
        row.update({"passes": False, "objective": math.nan, "error": str(error)})
        return row
    w = result.wall
    row.update({"passes": result.passes, "objective": result.objective_value, "error": ""})
    for name in _DIMENSION_COLUMNS:
        row[name] = float(getattr(w, name))
    row["B"] = row["ToeLength"] + row["StemBaseThickness"] + row["HeelLength"]
    for name, checks in result.governing.items():
        row[f"governing_{name}"] = "; ".join(checks)
    row["failing"] = "; ".join(result.failing)
    row["description"] = result.description
    return row


def _table_part(rows: List[Tuple[float, float, Wall]], variables: List[str], objective: str) -> pd.DataFrame:
    # One task of a Dask graph: the rows of one partition, in order.
    return _frame([_table_row(h, kh, w, variables, objective) for h, kh, w in rows])


def _frame(rows: List[Dict[str, Any]]) -> pd.DataFrame:
    # Columns in one order whatever the rows hold: a row that could not be
    # sized has no dimensions.
    table = pd.DataFrame(rows)
    first = ["height", "seismic_coefficient", "passes", "objective", *_DIMENSION_COLUMNS, "B"]
    rest = [c for c in table.columns if c not in first and c not in ("failing", "error", "description")]
    for name in first + ["failing", "description"]:
        if name not in table.columns:
            table[name] = math.nan if name in _DIMENSION_COLUMNS + ("B",) else ""
    table["failing"] = table["failing"].fillna("")
    table["description"] = table["description"].fillna("")
    return table[first + rest + ["failing", "error", "description"]]


def design_table(wall: Union[Wall, Mapping[str, Any], str, "os.PathLike[str]"],
                 heights: Iterable[float], *, vary: Vary = ("ToeLength", "HeelLength"),
                 objective: str = "concrete-area", seismic_coefficients: Sequence[float] = (0.0,),
                 per_height: Optional[Callable[[float], Mapping[str, Any]]] = None,
                 workers: Optional[int] = None, client: Any = None) -> pd.DataFrame:
    """A design table: the sized section for each height (and seismic coefficient).

    Each row is ``wall`` at that ``WallHeight`` (``StemHeight`` derived),
    with that ``SeismicCoefficient`` and the fields ``per_height(height)``
    returns (thicknesses that follow the height, say), sized by
    :func:`size`. Rows are independent, so they run on threads (the sizing
    releases the GIL) or on a Dask cluster with the same bits.

    Parameters
    ----------
    wall
        The base wall, with a ``Stability`` object.
    heights
        Wall heights, m.
    vary, objective
        As for :func:`size`.
    seismic_coefficients
        One table block per coefficient kh, in this order (0 for the
        ordinary case alone).
    per_height
        A function of the height giving fields to set, e.g.
        ``lambda h: {"StemBaseThickness": 0.3 + h / 20}``.
    workers
        Threads; by default the processors this process may use.
    client
        A ``dask.distributed.Client``: the rows are sized on its workers.

    Returns
    -------
    pandas.DataFrame
        One row per (seismic coefficient, height): ``height``,
        ``seismic_coefficient``, ``passes``, ``objective``, the sized
        dimensions (ToeLength, HeelLength, StemBaseThickness,
        ToeEndThickness, HeelEndThickness, the pitches), ``B``,
        ``governing_<dimension>`` for each varied dimension, ``failing``,
        ``error`` (why a height could not be sized at all: its dimensions
        are then NaN) and the sized ``description``. ``to_csv`` writes it as
        CSV.

    Raises
    ------
    InputError
        When the variables cannot be read (an unknown name, bounds out of
        order or range); a height that cannot be sized is a row with its
        ``error`` instead.

    Examples
    --------
    >>> import morvel
    >>> base = morvel.Wall.from_json("examples/design-table-wall.json")
    >>> t = morvel.design_table(base, heights=[3.0, 4.0])
    >>> print(t[["height", "ToeLength", "HeelLength"]].to_string(index=False))
     height  ToeLength  HeelLength
        3.0       0.35        0.05
        4.0       0.65        0.05
    """
    if objective not in OBJECTIVES:
        raise ValueError(f"objective must be one of {OBJECTIVES}, got {objective!r}")
    if not isinstance(wall, Wall):
        wall = Wall(**wall) if isinstance(wall, Mapping) else Wall.from_json(wall)
    variables = _variables(vary)
    # A request that cannot be read fails every row alike: refused at once.
    with raise_input_error(wall.to_dict()):
        _core.check_sizing_variables(wall.to_json().encode(), variables)
    rows = _row_walls(wall, list(heights), list(seismic_coefficients), per_height)
    if not rows:
        return pd.DataFrame(columns=_TABLE_COLUMNS)
    if client is not None:
        futures = [client.submit(_table_part, [row], variables, objective, pure=False) for row in rows]
        return pd.concat(client.gather(futures), ignore_index=True)
    if workers is None:
        workers = len(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else os.cpu_count() or 1
    workers = max(1, int(workers))

    def run(row: Tuple[float, float, Wall]) -> Dict[str, Any]:
        return _table_row(row[0], row[1], row[2], variables, objective)

    if workers == 1:
        results = list(map(run, rows))
    else:
        with ThreadPoolExecutor(max_workers=workers) as pool:
            results = list(pool.map(run, rows))
    return _frame(results)
