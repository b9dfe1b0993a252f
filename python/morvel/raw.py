"""The four MorvelDLL entry points on numpy structured arrays.

For host developers who want the library's own calls: each record of
``MorvelDLL.h`` has a dtype here with the same field names (the C header's,
not the package's snake_case names of :mod:`morvel.naming`), byte offsets and
size (little-endian f32 and i16; ``HostBytes`` fields are the host's own bytes,
never read). The functions take arrays of these dtypes, call the library
directly with the GIL released, and return its result word; the records are
written in place, exactly as a C host's would be.

The library itself checks nothing. These wrappers check what keeps memory
safe (dtypes, C-contiguous arrays long enough for ``count``, writeable
outputs, bar numbers inside the bar table) and nothing else: degenerate
input gives the IEEE infinities and NaNs the library stores.

Examples
--------
>>> import numpy as np, morvel
>>> from morvel import raw
>>> rec = raw.records(morvel.example_wall())
>>> shape = np.zeros(1, raw.BACK_SHAPE)
>>> raw.HaimenKeijo(rec.wall, rec.slope_flag, shape)
-1
>>> int(round(np.degrees(shape["OuterFrom"][0])))
41
"""

from __future__ import annotations

from typing import NamedTuple, Sequence, Tuple, Union

import numpy as np

from . import _core
from .wall import Wall, description_bytes, raise_input_error

__all__ = [
    "WALL_RECORD", "BACK_SHAPE", "WEDGE_RECORD", "INNER_WEDGE_INFO", "PRESSURE_RECORD",
    "BAR_ROW", "SHEAR_SPAN_RECORD", "MEMBER_FACTORS", "HaimenKeijo", "KusabiWeight",
    "Kaidoatu", "taHose", "HostRecords", "records",
]


def _record(fields: Sequence[Tuple]) -> np.dtype:
    # Fields one after another, no padding: the header lays its records out
    # that way (WallRecord is packed to 2 bytes and spells its gaps out as
    # HostBytes).
    return np.dtype(list(fields), align=False)


_F = "<f4"
_I = "<i2"

WALL_RECORD = _record([
    ("WallHeight", _F), ("HostBytes4", "u1", (4,)), ("ToeEndThickness", _F), ("ToeHaunch", _F),
    ("StemHeight", _F), ("HeelEndThickness", _F), ("HostBytes24", "u1", (8,)),
    ("StemBaseThickness", _F), ("HeelLength", _F), ("ToeLength", _F), ("HostBytes44", "u1", (4,)),
    ("BackBatter", _F), ("HostBytes52", "u1", (8,)), ("SlopeHeight", _F), ("SlopeGradient", _F),
    ("Surcharge", _F), ("HostBytes72", "u1", (12,)), ("FrictionAngle", _F), ("Cohesion", _F),
    ("UnitWeight", _F), ("HostBytes96", "u1", (40,)), ("StemBarNo", _I), ("HostBytes138", "u1", (2,)),
    ("StemBarPitch", _F), ("StemCover", _F), ("ToeBarNo", _I), ("HostBytes150", "u1", (2,)),
    ("ToeBarPitch", _F), ("ToeCover", _F), ("HeelBarNo", _I), ("HostBytes162", "u1", (2,)),
    ("HeelBarPitch", _F), ("HeelCover", _F), ("HostBytes172", "u1", (8,)),
    ("SeismicCoefficient", _F), ("HostBytes184", "u1", (12,)), ("SurchargeOn", _I),
])
"""WallRecord (198 bytes): wall geometry, soil, loads and reinforcement; read, never written."""

BACK_SHAPE = _record([(n, _F) for n in (
    "OuterFrom", "OuterTo", "InnerFrom", "InnerTo", "CrackDepth", "CrestDistance", "CrestAngle",
    "SlopeRun", "SeismicAngle", "BackDistance", "GroundHeight", "SlopeRemainder")])
"""BackShape (48 bytes): the backfill geometry written by HaimenKeijo."""

WEDGE_RECORD = _record([(n, _F) for n in ("Angle", "Weight", "Run", "SlipLength")])
"""WedgeRecord (16 bytes): one trial wedge of either family."""

INNER_WEDGE_INFO = _record([(n, _F) for n in ("Angle", "Run", "SlipLength", "Weight", "StemThrust")])
"""InnerWedgeInfo (20 bytes); Weight comes fourth here, unlike WedgeRecord."""

PRESSURE_RECORD = _record([(n, _F) for n in (
    "Angle", "Run", "SlipLength", "TotalWeight", "OuterWeight", "OuterReaction", "InnerReaction",
    "ThrustAngle", "ResultantThrust", "HorizontalThrust", "VerticalThrust")])
"""PressureRecord (44 bytes): the two-wedge balance of one outer wedge with the inner wedge."""

BAR_ROW = _record([("HostBytes0", "u1", (12,)), ("BarArea", _F), ("HostBytes16", "u1", (4,))])
"""BarRow (20 bytes): one row of the bar table; only BarArea is read."""

SHEAR_SPAN_RECORD = _record([("HostBytes0", "u1", (4,)), ("ToeShearSpan", _F),
                             ("HostBytes8", "u1", (8,)), ("HeelShearSpan", _F)])
"""ShearSpanRecord (20 bytes): the shear spans of the toe and heel slabs."""

MEMBER_FACTORS = _record([(n, _F) for n in ("Ce", "Cpt", "FixedFactor", "Cdc")])
"""MemberFactors (16 bytes): correction factors of one member; taHose writes three."""

DTYPES = {
    "WallRecord": WALL_RECORD, "BackShape": BACK_SHAPE, "WedgeRecord": WEDGE_RECORD,
    "InnerWedgeInfo": INNER_WEDGE_INFO, "PressureRecord": PRESSURE_RECORD, "BarRow": BAR_ROW,
    "ShearSpanRecord": SHEAR_SPAN_RECORD, "MemberFactors": MEMBER_FACTORS,
}


def _check(array: np.ndarray, dtype: np.dtype, name: str) -> np.ndarray:
    if not isinstance(array, np.ndarray) or array.dtype != dtype:
        got = array.dtype if isinstance(array, np.ndarray) else type(array).__name__
        raise TypeError(f"{name} must be a numpy array of dtype morvel.raw."
                        f"{_name_of(dtype)}, got {got}")
    return array


def _name_of(dtype: np.dtype) -> str:
    return next(k for k, v in globals().items() if k.isupper() and v is dtype)


def HaimenKeijo(wall: np.ndarray, slope_flag: int, shape: np.ndarray) -> int:
    """Backfill geometry: fills ``shape`` (one BACK_SHAPE record). Returns -1."""
    return _core.HaimenKeijo(_check(wall, WALL_RECORD, "wall"), slope_flag,
                             _check(shape, BACK_SHAPE, "shape"))


def KusabiWeight(wall: np.ndarray, slope_flag: int, count: int, shape: np.ndarray,
                 outer_wedges: np.ndarray, inner_wedges: np.ndarray, info: np.ndarray) -> int:
    """Weights of both wedge families (``count`` WEDGE_RECORDs each) and the
    stem thrust of the last inner wedge that meets the stem (``info``). Returns 1."""
    return _core.KusabiWeight(_check(wall, WALL_RECORD, "wall"), slope_flag, count,
                              _check(shape, BACK_SHAPE, "shape"),
                              _check(outer_wedges, WEDGE_RECORD, "outer_wedges"),
                              _check(inner_wedges, WEDGE_RECORD, "inner_wedges"),
                              _check(info, INNER_WEDGE_INFO, "info"))


def Kaidoatu(wall: np.ndarray, outer_wedges: np.ndarray, inner_wedge: np.ndarray, count: int,
             starting_maximum: float, pressures: np.ndarray, info: np.ndarray) -> int:
    """Two-wedge pressure of one inner wedge against ``count`` outer wedges.

    ``starting_maximum`` is rounded to single precision, as a C host's float
    argument is. Returns the library's word: its low 16 bits, read as a signed
    value, are the index of the first outer wedge with the largest horizontal
    thrust above the starting maximum, 0 when none.
    """
    return _core.Kaidoatu(_check(wall, WALL_RECORD, "wall"),
                          _check(outer_wedges, WEDGE_RECORD, "outer_wedges"),
                          _check(inner_wedge, WEDGE_RECORD, "inner_wedge"), count,
                          float(np.float32(starting_maximum)),
                          _check(pressures, PRESSURE_RECORD, "pressures"),
                          _check(info, INNER_WEDGE_INFO, "info"))


def taHose(wall: np.ndarray, bar_table: np.ndarray, shear_spans: np.ndarray, section_width: int,
           factors: np.ndarray) -> int:
    """Shear correction factors of stem, toe slab and heel slab into ``factors``
    (three MEMBER_FACTORS records). Returns -1."""
    return _core.taHose(_check(wall, WALL_RECORD, "wall"), _check(bar_table, BAR_ROW, "bar_table"),
                        _check(shear_spans, SHEAR_SPAN_RECORD, "shear_spans"), section_width,
                        _check(factors, MEMBER_FACTORS, "factors"))


class HostRecords(NamedTuple):
    """The records and words a host passes for one wall."""

    wall: np.ndarray          #: one WALL_RECORD
    slope_flag: int           #: -1 when the backfill rises in a slope, else 0
    bar_table: np.ndarray     #: BAR_ROW records
    shear_spans: np.ndarray   #: one SHEAR_SPAN_RECORD
    section_width: int        #: mm


def records(wall: Union[Wall, str, bytes]) -> HostRecords:
    """The records for a wall, read and checked as ``morvel-wall`` reads it.

    ``wall`` is a :class:`morvel.Wall` or a JSON description.
    Raises :class:`morvel.InputError` for a wall that ``morvel-wall`` rejects.
    """
    text = wall.to_json() if isinstance(wall, Wall) else wall
    data = description_bytes(text)
    with raise_input_error(data):
        w, flag, bars, spans, width = _core.read_wall_records(data)
    return HostRecords(np.frombuffer(w, WALL_RECORD).copy(), flag,
                       np.frombuffer(bars, BAR_ROW).copy(),
                       np.frombuffer(spans, SHEAR_SPAN_RECORD).copy(), width)
