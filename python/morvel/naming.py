"""The package's names for what the analysis computes, and their degree twins.

Inputs keep the names of the wall description (``Wall`` fields, the columns
given to :func:`morvel.grid` and :func:`morvel.sweep`, the JSON input keys).
Everything the analysis computes is named in snake_case: the key of
``morvel-wall --json`` with an underscore before each inner capital, all in
lower case (``SlipLength`` → ``slip_length``, ``meetsStem`` → ``meets_stem``,
``stem_Ce`` → ``stem_ce``). Every angle in radians has a twin in degrees,
named with ``_deg`` added (``thrust_angle`` → ``thrust_angle_deg``).
"""

from __future__ import annotations

import re
from typing import Iterable, List

import numpy as np
import pandas as pd

__all__ = ["python_name", "is_radian", "add_degree_columns", "to_degrees"]

_INNER_CAPITAL = re.compile(r"(?<=[a-z0-9])(?=[A-Z])")


def python_name(key: str) -> str:
    """The package's name for a ``--json`` key or a record field."""
    return _INNER_CAPITAL.sub("_", key).lower()


def is_radian(name: str) -> bool:
    """Whether a computed value of this name is an angle in radians."""
    return name == "psi" or name.endswith("angle")


def to_degrees(radians):
    """Radians to degrees, worked in double precision and rounded once to
    single precision: the degree twin of a float32 angle is as exact as the
    angle itself (``0.61086524`` rad → ``35.0``)."""
    return np.float32(np.degrees(np.asarray(radians, np.float64)))


def add_degree_columns(frame: pd.DataFrame) -> pd.DataFrame:
    """The frame with a ``<name>_deg`` column right after each radian column."""
    columns: List[str] = list(frame.columns)
    out = frame
    for name in columns:
        if is_radian(name):
            at = out.columns.get_loc(name) + 1
            out.insert(at, name + "_deg", to_degrees(out[name].to_numpy()).astype(np.float32))
    return out


def renamed(frame: pd.DataFrame, keys: Iterable[str] = ()) -> pd.DataFrame:
    """The frame with its columns (and index name) in the package's names."""
    frame = frame.rename(columns=python_name)
    if frame.index.name:
        frame.index.name = python_name(frame.index.name)
    return frame
