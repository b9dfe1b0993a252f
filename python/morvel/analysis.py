"""One wall analysed end to end: what ``morvel-wall`` reports, as Python objects.

Names follow :mod:`morvel.naming`: inputs keep the description's field names,
computed values are the ``--json`` keys in snake_case, and every angle in
radians has a twin in degrees (``_deg``).
"""

from __future__ import annotations

import functools
import os
from dataclasses import dataclass
from typing import TYPE_CHECKING, Any, Dict, List, Mapping, NamedTuple, Optional, Union

import numpy as np
import pandas as pd

from . import _core, raw
from .naming import add_degree_columns, python_name, to_degrees
from .plotting import plot_analysis
from .single import shortest_text
from .stability import Stability
from .wall import Wall, raise_input_error

if TYPE_CHECKING:  # matplotlib is imported only when a plot is made
    from matplotlib.figure import Figure

__all__ = ["analyse", "Analysis", "Geometry", "TrialRange", "CriticalPair", "DesignCase",
           "DesignWarning"]

MEMBERS = ("stem", "toe slab", "heel slab")


class DesignWarning(NamedTuple):
    """A value the analysis accepts but design practice seldom uses; never an error."""

    code: str     #: stable identifier, e.g. "high-seismic-coefficient"
    message: str  #: what was found and why the result deserves a second look


@dataclass(frozen=True)
class TrialRange:
    """A family's trial slip-plane angles in whole degrees, both ends included.

    ``--json``: ``outerRange`` / ``innerRange`` with ``fromDegrees``,
    ``toDegrees`` and ``angles``.
    """

    from_degrees: int  #: deg, first trial angle from the horizontal
    to_degrees: int    #: deg, last trial angle
    angles: int        #: number of trial angles scanned
@dataclass(frozen=True)
class Geometry:
    """The backfill seen from the virtual back face (HaimenKeijo's BackShape).

    The virtual back face is the vertical plane through the heel end, on which
    the earth thrust is reckoned. Every float is the library's single-precision
    value (``numpy.float32``); ``--json`` key ``backShape`` with the field
    names of the record (``OuterFrom`` → ``outer_from``).

    Attributes
    ----------
    outer_from, outer_to : numpy.float32
        rad, from the horizontal: the first and last trial angle of the
        outer slip planes (behind the virtual back face), whole degrees.
    inner_from, inner_to : numpy.float32
        rad: the same for the inner slip planes (between the virtual back
        face and the stem).
    crack_depth : numpy.float32
        m: depth hc of the tension crack of a cohesive soil, 0 without cohesion.
    crest_distance : numpy.float32
        m: horizontal distance between the crest of the slope and the
        virtual back face.
    crest_angle : numpy.float32
        rad: angle from the horizontal of the line from the heel bottom to the
        point ``crack_depth`` below the crest; 0 for level backfill.
    slope_run : numpy.float32
        m: horizontal length of the slope; 0 for level backfill.
    seismic_angle : numpy.float32
        rad: θ = atan(kh), the seismic inclination; 0 in the ordinary case.
    back_distance : numpy.float32
        m: from the top back corner of the stem to the virtual back face.
    ground_height : numpy.float32
        m: height of the ground surface at the virtual back face, above the
        footing underside.
    slope_remainder : numpy.float32
        m: how far the slope still rises behind the virtual back face.
    outer_range, inner_range : TrialRange
        The trial angles scanned, in whole degrees.
    count : int
        Trial wedges per family handed to KusabiWeight.
    stem_crack_angle : numpy.float32
        rad: inner slip planes flatter than this meet the stem back face.

    Each angle has a twin in degrees: ``outer_from_deg`` ... ``stem_crack_angle_deg``.
    """

    outer_from: np.float32
    outer_to: np.float32
    inner_from: np.float32
    inner_to: np.float32
    crack_depth: np.float32
    crest_distance: np.float32
    crest_angle: np.float32
    slope_run: np.float32
    seismic_angle: np.float32
    back_distance: np.float32
    ground_height: np.float32
    slope_remainder: np.float32
    outer_range: TrialRange
    inner_range: TrialRange
    count: int
    stem_crack_angle: np.float32

    outer_from_deg = property(lambda self: to_degrees(self.outer_from))
    outer_to_deg = property(lambda self: to_degrees(self.outer_to))
    inner_from_deg = property(lambda self: to_degrees(self.inner_from))
    inner_to_deg = property(lambda self: to_degrees(self.inner_to))
    crest_angle_deg = property(lambda self: to_degrees(self.crest_angle))
    seismic_angle_deg = property(lambda self: to_degrees(self.seismic_angle))
    stem_crack_angle_deg = property(lambda self: to_degrees(self.stem_crack_angle))


@dataclass(frozen=True)
class CriticalPair:
    """The outer and inner trial wedge with the largest horizontal thrust on
    the virtual back face, and their two-wedge force balance.

    ``--json`` key ``critical``.

    Attributes
    ----------
    outer_index, inner_index : int
        Rows of :attr:`Analysis.outer_wedges` and :attr:`Analysis.inner_wedges`
        (``outerIndex``, ``innerIndex``).
    outer_angle, inner_angle : numpy.float32
        rad, from the horizontal: the slip-plane angles ωo and ωi; their
        twins ``outer_angle_deg`` and ``inner_angle_deg`` in degrees.
    inner_meets_stem : bool
        The inner slip plane meets the stem back face (below the top of the
        stem), so the stem above it carries ``stem_thrust``.
    stem_thrust : numpy.float32
        kN/m: thrust Ps on the part of the stem above the inner slip plane,
        taken as a load by the balance (``innerWedgeInfo.StemThrust``).
    pressure : dict of str to numpy.float32
        The balance of the pair (``critical.pressure``), by snake_case name:
        angle (rad, ωo), run (m, level ground on the outer wedge),
        slip_length (m), total_weight, outer_weight (kN/m), outer_reaction
        F1 and inner_reaction F2 (kN/m, soil reactions on the slip planes),
        thrust_angle (rad, ψ below the horizontal), resultant_thrust R,
        horizontal_thrust PH (towards the wall), vertical_thrust PV
        (downward), all kN/m; plus angle_deg and thrust_angle_deg.
    """

    outer_index: int
    inner_index: int
    outer_angle: np.float32
    inner_angle: np.float32
    inner_meets_stem: bool
    stem_thrust: np.float32
    pressure: Dict[str, np.float32]

    outer_angle_deg = property(lambda self: to_degrees(self.outer_angle))
    inner_angle_deg = property(lambda self: to_degrees(self.inner_angle))


@dataclass(frozen=True)
class DesignCase:
    """One design case of the wall: the loads one combination puts on it, its
    own critical wedge pair and thrust, and its checks against its own limits.

    Every wall is checked in the ordinary case (kh = 0, the surcharge as
    described); a wall with SeismicCoefficient > 0 in the seismic case as
    well (kh as given, the surcharge only with the Stability member
    SurchargeInSeismicCase). Each case runs the library's chain on its own
    WallRecord. ``--json``: an entry of ``cases``.

    Attributes
    ----------
    case : str
        ``"ordinary"`` or ``"seismic"``.
    seismic_coefficient : numpy.float32
        kh of the case's record.
    surcharge : numpy.float32
        kN/m²: the surcharge q of the case's record (0 where it does not act).
    as_described : bool
        The case's record is the description's, so its pair is
        :attr:`Analysis.critical`.
    outer_index, inner_index : int
        The critical pair, rows of the case's own wedge families (which have
        the description's trial ranges and count).
    outer_angle, inner_angle : numpy.float32
        rad: the critical slip-plane angles; twins ``outer_angle_deg``,
        ``inner_angle_deg``.
    pressure : dict of str to numpy.float32
        The pair's balance, named as :attr:`CriticalPair.pressure`.
    ph, pv, r, psi : numpy.float32
        kN/m and rad: the case's thrust on the virtual back face, as
        :attr:`Analysis.ph` ...; ``psi_deg`` in degrees.
    stability : Stability or None
        The case's checks; None without a Stability object.
    """

    case: str
    seismic_coefficient: np.float32
    surcharge: np.float32
    as_described: bool
    outer_index: int
    inner_index: int
    outer_angle: np.float32
    inner_angle: np.float32
    pressure: Dict[str, np.float32]
    stability: Optional[Stability]

    outer_angle_deg = property(lambda self: to_degrees(self.outer_angle))
    inner_angle_deg = property(lambda self: to_degrees(self.inner_angle))
    ph = property(lambda self: self.pressure["horizontal_thrust"])
    pv = property(lambda self: self.pressure["vertical_thrust"])
    r = property(lambda self: self.pressure["resultant_thrust"])
    psi = property(lambda self: self.pressure["thrust_angle"])
    psi_deg = property(lambda self: self.pressure["thrust_angle_deg"])

    @property
    def verdict(self) -> str:
        """The case's verdict: ``"fail"`` when any check fails, else
        ``"pass"``; ``"not checked"`` without a Stability object."""
        return self.stability.verdict if self.stability is not None else "not checked"

    @classmethod
    def _from(cls, d: Mapping[str, Any]) -> "DesignCase":
        return cls(case=str(d["case"]), seismic_coefficient=np.float32(d["seismicCoefficient"]),
                   surcharge=np.float32(d["surcharge"]), as_described=bool(d["asDescribed"]),
                   outer_index=int(d["outerIndex"]), inner_index=int(d["innerIndex"]),
                   outer_angle=np.float32(d["outerAngle"]), inner_angle=np.float32(d["innerAngle"]),
                   pressure=_record_values(d["pressure"], raw.PRESSURE_RECORD),
                   stability=Stability._from(d["stability"]))


def _record_values(data: bytes, dtype: np.dtype, row: int = 0) -> Dict[str, np.float32]:
    """One record's fields by the package's names, each radian with its degree twin."""
    record = np.frombuffer(data, dtype)[row]
    values: Dict[str, np.float32] = {}
    for field in dtype.names:
        name = python_name(field)
        values[name] = record[field]
        if name.endswith("angle"):
            values[name + "_deg"] = to_degrees(record[field])
    return values


def _wedge_frame(data: bytes) -> pd.DataFrame:
    frame = pd.DataFrame(np.frombuffer(data, raw.WEDGE_RECORD).copy()).rename(columns=python_name)
    frame.index.name = "index"
    return add_degree_columns(frame)


class Analysis:
    """The analysis of one wall, as ``morvel-wall`` makes it.

    Obtained from :func:`analyse`. Every float is the library's
    single-precision value (``numpy.float32`` scalars and float32 columns),
    printed as its shortest decimal; ``to_json()`` is byte for byte
    ``morvel-wall --json``. Forces are per metre of wall (kN/m), lengths in m,
    angles in rad from the horizontal with a twin in degrees (``_deg``).

    Attributes
    ----------
    wall : Wall
        The wall as read: each float already the single-precision value used.
    geometry : Geometry
        The backfill seen from the virtual back face (``backShape``).
    critical : CriticalPair or None
        The critical pair of trial wedges; None when no pair gives a thrust
        that is a number (``critical`` is null).
    ph : numpy.float32
        kN/m: horizontal thrust PH on the virtual back face, towards the wall
        (``critical.pressure.HorizontalThrust``).
    pv : numpy.float32
        kN/m: vertical thrust PV, downward (``VerticalThrust``).
    r : numpy.float32
        kN/m: resultant thrust R (``ResultantThrust``).
    psi, psi_deg : numpy.float32
        rad and deg: inclination ψ of R below the horizontal (``ThrustAngle``).
        The four are NaN without a critical pair.
    warnings : list of DesignWarning
        Values outside what design practice uses (``warnings``).
    notes : list of str
        Remarks on consistent but unusual input (``notes``).
    stability : Stability or None
        The overturning, sliding, bearing and slab shear checks of the design
        case the description's kh names (the seismic case when kh > 0); None
        when the wall description has no Stability object (``stability`` is
        null).
    cases : list of DesignCase
        The design cases, ordinary first, then the seismic case when
        SeismicCoefficient > 0: each with its own critical pair, thrust and
        checks (``cases``). The top-level pair and thrust above stay the
        chain of the wall as described.
    verdict : str
        The wall's verdict, the worse of its cases': ``"fail"`` when any
        check of any case fails, else ``"pass"``; ``"not checked"`` without
        a Stability object (``verdict``).

    The tables (pandas DataFrames, built on first use): :attr:`outer_wedges`,
    :attr:`inner_wedges`, :attr:`pressures`, :attr:`inner_scan`,
    :attr:`shear_factors`, :attr:`sections`.
    """

    def __init__(self, run: "_core.WallRun"):
        self._run = run
        self.wall: Wall = Wall._from_read(run.input_fields)
        shape = _record_values(run.back_shape, raw.BACK_SHAPE)
        self.geometry = Geometry(
            **{python_name(n): shape[python_name(n)] for n in raw.BACK_SHAPE.names},
            outer_range=TrialRange(*run.outer_range), inner_range=TrialRange(*run.inner_range),
            count=run.count, stem_crack_angle=np.float32(run.stem_crack_angle))
        self.warnings: List[DesignWarning] = [DesignWarning(*w) for w in run.warnings]
        self.notes: List[str] = list(run.notes)
        self.stability: Optional[Stability] = Stability._from(run.stability)
        self.cases: List[DesignCase] = [DesignCase._from(c) for c in run.cases]
        self.verdict: str = run.verdict
        self.critical: Optional[CriticalPair] = None
        nan = np.float32("nan")
        self.ph = self.pv = self.r = self.psi = nan
        if run.found:
            pressure = _record_values(run.critical, raw.PRESSURE_RECORD)
            info = np.frombuffer(run.critical_info, raw.INNER_WEDGE_INFO)[0]
            outer = np.frombuffer(run.outer_wedges, raw.WEDGE_RECORD)[run.critical_outer]
            inner = np.frombuffer(run.inner_wedges, raw.WEDGE_RECORD)[run.critical_inner]
            self.critical = CriticalPair(
                outer_index=run.critical_outer, inner_index=run.critical_inner,
                outer_angle=outer["Angle"], inner_angle=inner["Angle"],
                inner_meets_stem=bool(run.inner_meets_stem[run.critical_inner]),
                stem_thrust=info["StemThrust"], pressure=pressure)
            self.ph, self.pv = pressure["horizontal_thrust"], pressure["vertical_thrust"]
            self.r, self.psi = pressure["resultant_thrust"], pressure["thrust_angle"]

    @property
    def psi_deg(self) -> np.float32:
        return to_degrees(self.psi)

    def __repr__(self) -> str:
        title = f" {self.wall.Title!r}" if self.wall.Title else ""
        figures = ", ".join(f"{name}={shortest_text(getattr(self, name))}"
                            for name in ("ph", "pv", "r", "psi_deg"))
        return f"<morvel.Analysis{title}: {figures}, {len(self.warnings)} warning(s)>"

    @functools.cached_property
    def outer_wedges(self) -> pd.DataFrame:
        """The outer trial-wedge family, behind the virtual back face.

        One row per wedge, indexed from 0 (``index``) as ``outerWedges`` in
        ``--json``.

        Columns
        -------
        angle, angle_deg : float32
            rad and deg: slip-plane angle ωo from the horizontal.
        weight : float32
            kN/m: soil weight of the wedge, plus the surcharge on its run.
        run : float32
            m: length of level ground on top of the wedge, carrying the
            surcharge; 0 where only slope lies on top.
        slip_length : float32
            m: length of the slip plane, on which cohesion acts.
        scanned : bool
            The wedge is within the scanned trial range.
        """
        frame = _wedge_frame(self._run.outer_wedges)
        first, end = self._run.outer_scan
        frame["scanned"] = (frame.index >= first) & (frame.index < end)
        return frame

    @functools.cached_property
    def inner_wedges(self) -> pd.DataFrame:
        """The inner trial-wedge family, between the virtual back face and the stem.

        Indexed from 0 (``index``) as ``innerWedges`` in ``--json``.

        Columns
        -------
        angle, angle_deg, weight, run, slip_length, scanned
            As in :attr:`outer_wedges`, for the inner slip plane ωi.
        meets_stem : boolean (nullable)
            The slip plane meets the stem back face; NA for wedges not scanned.
        stem_thrust : float32
            kN/m: thrust on the stem above the slip plane, carried as a load;
            0 when the plane does not meet the stem, NaN when not scanned.
        """
        frame = _wedge_frame(self._run.inner_wedges)
        scanned = frame.index < self._run.inner_scan_end
        frame["scanned"] = scanned
        frame["meets_stem"] = pd.array(np.where(scanned, self._run.inner_meets_stem, pd.NA),
                                       dtype="boolean")
        thrust = np.frombuffer(self._run.inner_stem_thrust, np.float32).copy()
        frame["stem_thrust"] = np.where(scanned, thrust, np.float32("nan")).astype(np.float32)
        return frame

    @functools.cached_property
    def pressures(self) -> pd.DataFrame:
        """Kaidoatu's two-wedge balance of the critical inner wedge against
        every scanned outer wedge (``criticalPressures``).

        Indexed by the outer wedge's index (``outer_index``); empty without a
        critical pair.

        Columns
        -------
        angle, angle_deg : float32
            rad and deg: the outer slip-plane angle ωo.
        run, slip_length : float32
            m: the outer wedge's run and slip length.
        total_weight, outer_weight : float32
            kN/m: weight of both wedges, and of the outer wedge alone.
        outer_reaction, inner_reaction : float32
            kN/m: soil reactions F1 and F2 on the outer and inner slip planes.
        thrust_angle, thrust_angle_deg : float32
            rad and deg: inclination ψ of the thrust below the horizontal.
        resultant_thrust, horizontal_thrust, vertical_thrust : float32
            kN/m: the thrust R on the virtual back face, its horizontal part PH
            (towards the wall) and its vertical part PV (downward).
        """
        frame = pd.DataFrame(np.frombuffer(self._run.critical_pressures, raw.PRESSURE_RECORD).copy())
        frame = add_degree_columns(frame.rename(columns=python_name))
        frame.index = pd.RangeIndex(self._run.outer_scan[0],
                                    self._run.outer_scan[0] + len(frame), name="outer_index")
        return frame if self._run.found else frame.iloc[:0]

    @functools.cached_property
    def inner_scan(self) -> pd.DataFrame:
        """The scan over the inner wedges (``innerScan``), one row per scanned
        inner wedge, indexed by its index (``inner``).

        Columns
        -------
        stem_thrust : float32
            kN/m: the stem thrust handed to Kaidoatu as a load.
        best_outer : Int32 (nullable)
            The outer wedge giving this inner wedge its largest thrust; NA when
            no thrust was a number.
        best_horizontal_thrust : float32
            kN/m: that largest horizontal thrust PH; NaN with ``best_outer`` NA.
        raised_maximum : bool
            It raised the running maximum over the inner wedges scanned before.
        """
        rows = self._run.inner_scan
        frame = pd.DataFrame({
            "stem_thrust": np.array([r[1] for r in rows], np.float32),
            "best_outer": pd.array([r[2] if r[2] >= 0 else pd.NA for r in rows], dtype="Int32"),
            "best_horizontal_thrust": np.array([r[3] if r[2] >= 0 else np.nan for r in rows],
                                               np.float32),
            "raised_maximum": np.array([r[4] for r in rows], bool),
        }, index=pd.Index([r[0] for r in rows], name="inner", dtype="int64"))
        return frame

    @functools.cached_property
    def shear_factors(self) -> pd.DataFrame:
        """taHose's correction factors of the allowable shear stress of the
        concrete, one row per member: stem, toe slab, heel slab (``members``).

        Columns (float32, no unit; NaN for a slab whose check section,
        T0/2 from the stem face, lies beyond its end: taHose's factors there
        belong to no section of this wall, null in ``--json``)
        -------
        ce
            For the effective depth d of the section.
        cpt
            For the tension-steel ratio pt.
        fixed_factor
            Always 1.
        cdc
            For the shear-span ratio a/d0 of the footing slabs; 1 for the stem.
        """
        frame = pd.DataFrame(np.frombuffer(self._run.factors, raw.MEMBER_FACTORS).copy(),
                             index=pd.Index(MEMBERS, name="member"))
        frame.loc[~self._within_slab()] = np.float32("nan")
        return frame.rename(columns=python_name)

    def _within_slab(self) -> np.ndarray:
        return np.array([s["withinSlab"] for s in self._run.sections], bool)

    @functools.cached_property
    def sections(self) -> pd.DataFrame:
        """The section values behind the factors, one row per member (``members``).

        Columns
        -------
        within_slab : bool
            The check section lies on the member (always for the stem); a
            slab shorter than T0/2 has none, and its values are NaN (NA for
            ``bars``), null in ``--json``.
        thickness : float32
            m: thickness at the check section.
        effective_depth : float32
            mm: effective depth d (thickness less cover).
        bars : Int64 (nullable)
            Bars in the section width.
        steel_area : float32
            mm²: area of the tension steel in the section width.
        steel_ratio : float32
            %: tension-steel ratio pt.
        stem_face_depth : float32
            mm, slabs only (NaN for the stem): effective depth d0 at the stem face.
        shear_span : float32
            mm, slabs only: shear span a.
        span_ratio : float32
            Slabs only: shear-span ratio a/d0.
        """
        rows = self._run.sections
        frame = pd.DataFrame(rows).set_index("member").rename(columns=python_name)
        within = frame.pop("within_slab").to_numpy(bool)
        frame["bars"] = pd.array(np.where(within, frame["bars"], pd.NA), dtype="Int64")
        for column in frame.columns:
            if column != "bars":
                frame[column] = np.where(within, frame[column], np.nan).astype(np.float32)
        frame.insert(0, "within_slab", within)
        return frame

    def to_json(self) -> str:
        """Every input and result as ``morvel-wall --json`` prints it, byte for byte."""
        return self._run.json_report()

    def to_svg(self) -> str:
        """The drawing of ``morvel-wall --svg``: section, critical planes, thrust curve."""
        return self._run.svg_drawing()

    def sheet(self) -> str:
        """The calculation sheet of ``morvel-wall --sheet``: one HTML document for A4.

        The analysis renders it (the same bytes as the command line and the
        page give for the same description): a title block on every page
        with the description's Project, Title, Engineer, Checker and Date,
        the tool's version and the SHA-256 of the description's bytes; the
        inputs in words with symbols and units; every design case with its
        loads, each check as formula, numbers, result, limit and verdict;
        the conventions with their references; the drawing. A wall read
        from a file has the digest of the file's bytes, one given as a
        :class:`Wall` or a mapping that of :meth:`Wall.to_json`'s text.

        Examples
        --------
        >>> import morvel
        >>> html = morvel.analyse(morvel.example_wall()).sheet()
        >>> html.startswith("<!DOCTYPE html>")
        True
        """
        return self._run.calculation_sheet()

    def write_sheet(self, path: Union[str, "os.PathLike[str]"]) -> None:
        """Write :meth:`sheet` into the file ``path`` as UTF-8, replacing it.

        Print it to PDF with headless Chromium:
        ``chromium --headless --no-pdf-header-footer --print-to-pdf=wall.pdf wall.html``.
        """
        with open(path, "w", encoding="utf-8", newline="") as f:
            f.write(self.sheet())

    def report(self, source: str = "") -> str:
        """The text report of ``morvel-wall``; ``source`` names the input in its heading."""
        return self._run.text_report(source or "a morvel.Wall")

    def plot(self, figure: Optional["Figure"] = None) -> "Figure":
        """A matplotlib Figure of the wall: the section and the thrust curve.

        The section shows what the SVG drawing shows: the wall and the
        backfill to scale with a height dimension and a scale bar, the
        virtual back face, the critical outer and inner slip planes (labelled
        with ωo and ωi), the tension crack, the surcharge q, the soil's φ, c
        and γ, and the thrust R. The thrust arrow is drawn at a third of the
        ground height at the virtual back face: a drawing convention that
        places the resultant of a triangular pressure, not a point of
        application that the analysis computes. Beside it, the horizontal
        thrust PH against the outer slip-plane angle ωo for the critical inner
        wedge, with its maximum marked.

        Works headless: no display and no pyplot state are needed. Needs
        matplotlib.
        """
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
    >>> print(a.ph, a.critical.outer_index, a.critical.inner_index, a.critical.outer_angle_deg)
    129.39984 14 8 55.0
    """
    if isinstance(wall, Wall):
        members = wall._members()
        with raise_input_error(dict(members)):
            return Analysis(_core.analyse(members))
    if isinstance(wall, Mapping):
        with raise_input_error(wall):
            return Analysis(_core.analyse(list(wall.items())))
    path = os.fspath(wall)
    with open(path, "rb") as f:
        text = f.read()
    with raise_input_error(text, source=str(path)):
        return Analysis(_core.analyse_text(text, str(path)))
