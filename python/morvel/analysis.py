"""One wall analysed end to end: what ``morvel-wall`` reports, as Python objects."""

from __future__ import annotations

import functools
import os
from dataclasses import dataclass
from typing import TYPE_CHECKING, Any, Dict, List, Mapping, NamedTuple, Optional, Union

import numpy as np
import pandas as pd

from . import _core, raw
from .wall import Wall

if TYPE_CHECKING:  # matplotlib is imported only when a plot is made
    from matplotlib.figure import Figure

__all__ = ["analyse", "Analysis", "Geometry", "TrialRange", "CriticalPair", "DesignWarning"]

MEMBERS = ("stem", "toe slab", "heel slab")


class DesignWarning(NamedTuple):
    """A value the analysis accepts but design practice seldom uses; never an error."""

    code: str     #: stable identifier, e.g. "high-seismic-coefficient"
    message: str  #: what was found and why the result deserves a second look


@dataclass(frozen=True)
class TrialRange:
    """A family's trial slip-plane angles in whole degrees, both ends included."""

    from_degrees: int
    to_degrees: int
    angles: int


@dataclass(frozen=True)
class Geometry:
    """The backfill seen from the virtual back face (HaimenKeijo's BackShape).

    Angles are radians from the horizontal, lengths metres; the values are the
    library's single-precision results.
    """

    OuterFrom: np.float32       #: first outer trial angle
    OuterTo: np.float32         #: last outer trial angle
    InnerFrom: np.float32       #: first inner trial angle
    InnerTo: np.float32         #: last inner trial angle
    CrackDepth: np.float32      #: tension crack depth hc
    CrestDistance: np.float32   #: crest to the virtual back face
    CrestAngle: np.float32      #: heel bottom to the point hc below the crest
    SlopeRun: np.float32        #: horizontal length of the slope
    SeismicAngle: np.float32    #: atan(kh)
    BackDistance: np.float32    #: stem top back corner to the virtual back face
    GroundHeight: np.float32    #: ground surface height at the virtual back face
    SlopeRemainder: np.float32  #: how far the slope still rises behind the virtual back face
    outer_range: TrialRange     #: outer trial angles scanned for, in degrees
    inner_range: TrialRange     #: inner trial angles
    count: int                  #: wedges per family handed to KusabiWeight
    stem_crack_angle: np.float32  #: inner slip planes flatter than this meet the stem


@dataclass(frozen=True)
class CriticalPair:
    """The outer and inner wedge with the largest horizontal thrust on the
    virtual back face, and their two-wedge balance."""

    outer_index: int           #: row of :attr:`Analysis.outer_wedges`
    inner_index: int           #: row of :attr:`Analysis.inner_wedges`
    outer_angle: np.float32    #: rad
    inner_angle: np.float32    #: rad
    inner_meets_stem: bool     #: the inner slip plane meets the stem back face
    stem_thrust: np.float32    #: kN/m: thrust on the stem above the inner plane, used as a load
    pressure: Dict[str, np.float32]  #: the PressureRecord of the pair, by field name


class Analysis:
    """The analysis of one wall, as ``morvel-wall`` makes it.

    Obtained from :func:`analyse`. Every float is the library's
    single-precision value (``numpy.float32`` scalars and float32 columns),
    so nothing is lost; ``to_json()`` is byte for byte ``morvel-wall --json``.

    Attributes
    ----------
    wall : Wall
        The wall as read: each float already the single-precision value used.
    geometry : Geometry
    critical : CriticalPair or None
        None when no trial-wedge pair gives a thrust that is a number.
    ph, pv, r, psi : numpy.float32
        Horizontal thrust PH (kN/m, towards the wall), vertical thrust PV
        (kN/m, downward), resultant R (kN/m) and its inclination ψ below the
        horizontal (rad) on the virtual back face.
    warnings : list of DesignWarning
        Values outside what design practice uses (the report's warnings).
    notes : list of str
        The report's remarks on consistent but unusual input.
    """

    def __init__(self, run: "_core.WallRun"):
        self._run = run
        self.wall: Wall = Wall(**run.input_fields)
        shape = np.frombuffer(run.back_shape, raw.BACK_SHAPE)[0]
        self.geometry = Geometry(
            **{name: shape[name] for name in raw.BACK_SHAPE.names},
            outer_range=TrialRange(*run.outer_range), inner_range=TrialRange(*run.inner_range),
            count=run.count, stem_crack_angle=np.float32(run.stem_crack_angle))
        self.warnings: List[DesignWarning] = [DesignWarning(*w) for w in run.warnings]
        self.notes: List[str] = list(run.notes)
        self.critical: Optional[CriticalPair] = None
        nan = np.float32("nan")
        self.ph = self.pv = self.r = self.psi = nan
        if run.found:
            p = np.frombuffer(run.critical, raw.PRESSURE_RECORD)[0]
            info = np.frombuffer(run.critical_info, raw.INNER_WEDGE_INFO)[0]
            outer = np.frombuffer(run.outer_wedges, raw.WEDGE_RECORD)[run.critical_outer]
            inner = np.frombuffer(run.inner_wedges, raw.WEDGE_RECORD)[run.critical_inner]
            self.critical = CriticalPair(
                outer_index=run.critical_outer, inner_index=run.critical_inner,
                outer_angle=outer["Angle"], inner_angle=inner["Angle"],
                inner_meets_stem=bool(run.inner_meets_stem[run.critical_inner]),
                stem_thrust=info["StemThrust"],
                pressure={name: p[name] for name in raw.PRESSURE_RECORD.names})
            self.ph, self.pv = p["HorizontalThrust"], p["VerticalThrust"]
            self.r, self.psi = p["ResultantThrust"], p["ThrustAngle"]

    def __repr__(self) -> str:
        title = f" {self.wall.Title!r}" if self.wall.Title else ""
        return (f"<morvel.Analysis{title}: PH={self.ph} PV={self.pv} R={self.r} psi={self.psi}, "
                f"{len(self.warnings)} warning(s)>")

    @functools.cached_property
    def outer_wedges(self) -> pd.DataFrame:
        """The outer trial-wedge family (behind the virtual back face), one row
        per wedge, indexed from 0 as in ``--json``: Angle (rad), Weight
        (kN/m), Run (m), SlipLength (m), and whether the scan used it."""
        frame = pd.DataFrame(np.frombuffer(self._run.outer_wedges, raw.WEDGE_RECORD).copy())
        first, end = self._run.outer_scan
        frame["scanned"] = (frame.index >= first) & (frame.index < end)
        frame.index.name = "index"
        return frame

    @functools.cached_property
    def inner_wedges(self) -> pd.DataFrame:
        """The inner trial-wedge family (between the virtual back face and the
        stem): the outer family's columns, plus for scanned wedges whether the
        slip plane meets the stem and the stem thrust it carries (kN/m)."""
        frame = pd.DataFrame(np.frombuffer(self._run.inner_wedges, raw.WEDGE_RECORD).copy())
        scanned = frame.index < self._run.inner_scan_end
        frame["scanned"] = scanned
        frame["meetsStem"] = pd.array(np.where(scanned, self._run.inner_meets_stem, pd.NA),
                                      dtype="boolean")
        thrust = np.frombuffer(self._run.inner_stem_thrust, np.float32).copy()
        frame["StemThrust"] = np.where(scanned, thrust, np.float32("nan")).astype(np.float32)
        frame.index.name = "index"
        return frame

    @functools.cached_property
    def pressures(self) -> pd.DataFrame:
        """Kaidoatu's pressure records of the critical inner wedge against every
        scanned outer wedge, indexed by the outer wedge's index (empty without
        a critical pair). Columns are the PressureRecord fields."""
        frame = pd.DataFrame(np.frombuffer(self._run.critical_pressures, raw.PRESSURE_RECORD).copy())
        frame.index = pd.RangeIndex(self._run.outer_scan[0],
                                    self._run.outer_scan[0] + len(frame), name="outerIndex")
        return frame if self._run.found else frame.iloc[:0]

    @functools.cached_property
    def inner_scan(self) -> pd.DataFrame:
        """Per scanned inner wedge: the stem thrust handed to Kaidoatu, its own
        largest thrust and the outer wedge giving it, and whether it raised the
        running maximum."""
        rows = self._run.inner_scan
        frame = pd.DataFrame({
            "StemThrust": np.array([r[1] for r in rows], np.float32),
            "bestOuter": pd.array([r[2] if r[2] >= 0 else pd.NA for r in rows], dtype="Int32"),
            "bestHorizontalThrust": np.array([r[3] if r[2] >= 0 else np.nan for r in rows],
                                             np.float32),
            "raisedMaximum": np.array([r[4] for r in rows], bool),
        }, index=pd.Index([r[0] for r in rows], name="inner", dtype="int64"))
        return frame

    @functools.cached_property
    def shear_factors(self) -> pd.DataFrame:
        """taHose's correction factors of the allowable shear stress, one row
        per member (stem, toe slab, heel slab): Ce, Cpt, FixedFactor, Cdc."""
        frame = pd.DataFrame(np.frombuffer(self._run.factors, raw.MEMBER_FACTORS).copy(),
                             index=pd.Index(MEMBERS, name="member"))
        return frame

    @functools.cached_property
    def sections(self) -> pd.DataFrame:
        """The section values behind the factors, per member: thickness (m),
        effectiveDepth d (mm), bars, steelArea (mm²), steelRatio (%), and for the
        slabs stemFaceDepth d0 (mm), shearSpan a (mm) and spanRatio a/d0."""
        rows = self._run.sections
        frame = pd.DataFrame(rows).set_index("member")
        for column in frame.columns:
            if column != "bars":
                frame[column] = frame[column].astype(np.float32)
        return frame

    def to_json(self) -> str:
        """Every input and result as ``morvel-wall --json`` prints it, byte for byte."""
        return self._run.json_report()

    def to_svg(self) -> str:
        """The drawing of ``morvel-wall --svg``: section, critical planes, thrust curve."""
        return self._run.svg_drawing()

    def report(self, source: str = "") -> str:
        """The text report of ``morvel-wall``; ``source`` names the input in its heading."""
        return self._run.text_report(source or "a morvel.Wall")

    def plot(self, figure: Optional["Figure"] = None) -> "Figure":
        """A matplotlib Figure of the section with the critical slip planes and
        of the horizontal thrust against the outer slip angle (the content of
        the SVG). Works headless (no display is needed)."""
        from .plotting import plot_analysis

        return plot_analysis(self, figure)


def analyse(wall: Union[Wall, Mapping[str, Any], str, "os.PathLike[str]"]) -> Analysis:
    """Analyse one wall as ``morvel-wall`` does.

    Parameters
    ----------
    wall
        A :class:`Wall`, a mapping of its fields, or a path to a JSON description.

    Returns
    -------
    Analysis

    Raises
    ------
    InputError
        When ``morvel-wall`` would reject the wall, with its message.

    Examples
    --------
    >>> import morvel
    >>> a = morvel.analyse(morvel.example_wall())
    >>> print(a.ph, a.critical.outer_index, a.critical.inner_index)
    129.39984 14 8
    """
    if isinstance(wall, Wall):
        return Analysis(_core.analyse(wall._members()))
    if isinstance(wall, Mapping):
        return Analysis(_core.analyse(list(wall.items())))
    path = os.fspath(wall)
    with open(path, "rb") as f:
        return Analysis(_core.analyse_text(f.read(), str(path)))
