"""The stability and slab shear checks of one wall, as Python objects.

Built from the native analysis's own results (``--json`` key ``stability``),
named by :mod:`morvel.naming`. Unlike the earth-pressure figures these are
double-precision values (Python ``float``): the checks work in double
precision. Forces are per metre run of wall (kN/m), lengths in m, moments in
kN·m/m about the toe end of the footing underside, pressures in kN/m².
"""

from __future__ import annotations

import math
from dataclasses import dataclass
from typing import Any, Mapping, NamedTuple, Optional

import pandas as pd

from .naming import python_name

__all__ = ["Stability", "StabilityCheck", "BearingPressure", "Load", "VariableSurcharge",
           "MemberLoad", "LOAD_COLUMNS", "THRUST_PART_COLUMNS", "SLAB_SHEAR_COLUMNS",
           "MEMBER_COLUMNS"]

#: The columns of :attr:`Stability.loads`.
LOAD_COLUMNS = ("name", "direction", "force", "arm", "moment", "resisting")
#: The columns of :attr:`Stability.thrust_parts`.
THRUST_PART_COLUMNS = ("name", "force", "height_ratio", "height", "moment")
#: The columns of :attr:`Stability.slab_shear` (indexed by ``member``).
SLAB_SHEAR_COLUMNS = ("shear", "value", "limit", "verdict", "remark", "section_from_toe",
                      "on_slab", "with_surcharge")

#: The columns of :attr:`Stability.members`, one row per member section.
MEMBER_COLUMNS = ("member", "section", "depth_below_top", "section_from_toe", "moment", "shear",
                  "with_surcharge", "simpson_intervals", "simpson_change", "thickness",
                  "effective_depth", "steel_area", "steel_ratio", "k", "j",
                  "concrete_stress", "concrete_limit", "concrete_verdict",
                  "steel_stress", "steel_limit", "steel_verdict",
                  "shear_stress", "shear_limit", "shear_verdict", "shear_remark",
                  "resisting_moment", "required_steel_area", "verdict", "remark", "loads")


def _number(value: Optional[float]) -> float:
    """A value the case may lack, NaN where it has none (``null`` in ``--json``)."""
    return math.nan if value is None else float(value)


@dataclass(frozen=True)
class StabilityCheck:
    """One check: its value against its limit, and the verdict.

    Attributes
    ----------
    value : float
        The checked figure (|e| in m, Fs, q1 in kN/m², τ in N/mm²); NaN when
        the case has no number (``value`` is null), ``remark`` says why.
    limit : float
        What the value is held against, in the same unit.
    verdict : str
        ``"pass"``, ``"fail"`` or ``"not checked"``.
    remark : str
        Why there is no value, or how the verdict came; may be empty.
    """

    value: float
    limit: float
    verdict: str
    remark: str

    @classmethod
    def _from(cls, d: Mapping[str, Any]) -> "StabilityCheck":
        return cls(_number(d["value"]), float(d["limit"]), str(d["verdict"]), str(d["remark"]))


@dataclass(frozen=True)
class BearingPressure:
    """The ground pressure under the footing, linear over the part that bears
    (``bearingPressure``).

    Attributes
    ----------
    shape : str
        ``"trapezoid"`` (the whole underside bears), ``"triangle"`` (it bears
        over 3 d') or ``"none"`` (the wall tips or lifts off: every number NaN).
    q_toe, q_heel : float
        kN/m²: pressure at the toe and heel ends of the underside.
    q1, q2 : float
        kN/m²: the larger (what the bearing check compares) and the smaller
        (0 for the triangle).
    contact_from, contact_to : float
        m from the toe end: the part of the underside that bears.
    """

    shape: str
    q_toe: float
    q_heel: float
    q1: float
    q2: float
    contact_from: float
    contact_to: float

    @classmethod
    def _from(cls, d: Mapping[str, Any]) -> "BearingPressure":
        values = {python_name(k): _number(v) for k, v in d.items() if k != "shape"}
        return cls(shape=str(d["shape"]), **values)


class Load(NamedTuple):
    """One load on the wall, a row of :attr:`Stability.loads`."""

    name: str
    direction: str    #: "vertical" (positive downward) or "horizontal" (positive towards the toe)
    force: float      #: kN/m
    arm: float        #: m: from the toe end (vertical), above the underside (horizontal)
    moment: float     #: kN·m/m about the toe end: positive holds the wall up, negative turns it over
    resisting: bool   #: the moment counts in Mr (moment >= 0), else in Mo


class MemberLoad(NamedTuple):
    """One load on a member section, in the ``loads`` cell of :attr:`Stability.members`."""

    name: str
    force: float   #: kN/m: slabs vertical, positive as it acts (the ground up, the rest down); stem horizontal, towards the toe
    arm: float     #: m from the section; NaN where the force is 0 (no line of action)
    moment: float  #: kN·m/m about the section, positive when it puts the face with the bars in tension


def _member_row(m: Mapping[str, Any]) -> dict:
    """A member section's ``--json`` object as a row of :attr:`Stability.members`."""
    row = {"member": m["member"], "section": m["section"],
           "depth_below_top": _number(m.get("depthBelowTop")),
           "section_from_toe": _number(m.get("sectionFromToe")),
           "with_surcharge": bool(m.get("withSurcharge", False)),
           "simpson_intervals": _number(m.get("simpsonIntervals")),
           "simpson_change": _number(m.get("simpsonChange")),
           "verdict": m["verdict"], "remark": m["remark"],
           "loads": tuple(MemberLoad(str(n), float(f), _number(a), float(mo))
                          for n, f, a, mo in m["loads"])}
    for key in ("moment", "shear", "thickness", "effectiveDepth", "steelArea", "steelRatio", "k",
                "j", "concreteStress", "steelStress", "shearStress", "resistingMoment",
                "requiredSteelArea"):
        row[python_name(key)] = _number(m[key])
    for key, prefix in (("concrete", "concrete"), ("steel", "steel"), ("shearCheck", "shear")):
        check = m[key]
        row[prefix + "_limit"] = math.nan if check is None else _number(check["limit"])
        row[prefix + "_verdict"] = None if check is None else str(check["verdict"])
    # Why the stem base's shear was not checked (no AllowableShearStress).
    shear = m["shearCheck"]
    row["shear_remark"] = "" if shear is None else str(shear.get("remark", ""))
    return row


@dataclass(frozen=True)
class VariableSurcharge:
    """The surcharge on the heel in a case where it does not resist
    (``variableSurcharge``): kept out of the load table, and so out of
    sliding and overturning, it is added for bearing and the slabs, where it
    may govern.

    Attributes
    ----------
    load : Load
        Its row: the surcharge over the level length on the heel.
    sum_v : float
        kN/m: ΣV of the load table with it.
    resisting_moment : float
        kN·m/m: Mr with it.
    resultant_from_toe, eccentricity : float
        m: d and e with it; NaN when ΣV ≤ 0 (null).
    pressure : BearingPressure
        The ground pressure with it.
    governs_bearing : bool
        Its q1 is the larger, so the bearing check uses it.
    """

    load: Load
    sum_v: float
    resisting_moment: float
    resultant_from_toe: float
    eccentricity: float
    pressure: "BearingPressure"
    governs_bearing: bool

    @classmethod
    def _from(cls, d: Optional[Mapping[str, Any]]) -> Optional["VariableSurcharge"]:
        if d is None:
            return None
        return cls(load=Load(*d["load"]), sum_v=float(d["sumV"]),
                   resisting_moment=float(d["resistingMoment"]),
                   resultant_from_toe=_number(d["resultantFromToe"]),
                   eccentricity=_number(d["eccentricity"]),
                   pressure=BearingPressure._from(d["bearingPressure"]),
                   governs_bearing=bool(d["governsBearing"]))


@dataclass(frozen=True)
class Stability:
    """The wall as a rigid body on its footing: overturning, sliding and
    bearing checks, and the shear checks of the footing slabs (``--json``
    key ``stability``). Present when the wall description has a Stability
    object.

    :attr:`Analysis.stability` holds the checks of the design case the
    description's kh names (the seismic case when SeismicCoefficient > 0);
    each case of :attr:`Analysis.cases` has its own.

    Attributes
    ----------
    seismic : bool
        The seismic case: its limits apply.
    seismic_coefficient : float
        kh of the case (0 in the ordinary case).
    footing_width : float
        m: B, from the toe end to the heel end of the footing.
    ground_height : float
        m: h, the ground at the virtual back face above the footing underside.
    thrust_height : float
        m: where the resultant PH acts above the underside, Σ(part × height) / PH
        over :attr:`thrust_parts`.
    thrust_parts : pandas.DataFrame
        The parts of PH, each from the library's chain, adding up to the
        case's PH: ``name`` (``"soil"``, ``"surcharge"``, ``"seismic
        increment"``; ``"whole"`` with SingleThrustHeight); ``force`` (kN/m,
        towards the toe); ``height_ratio`` (its height over h); ``height``
        (m above the underside); ``moment`` (kN·m/m about the toe end,
        negative: it turns the wall over).
    loads : pandas.DataFrame
        One row per load: ``name``; ``direction`` (``"vertical"``, positive
        downward, or ``"horizontal"``, positive towards the toe); ``force``
        (kN/m); ``arm`` (m: from the toe end for a vertical force, above the
        underside for a horizontal one); ``moment`` (kN·m/m about the toe
        end, positive when it holds the wall up); ``resisting`` (the moment
        counts in Mr, else in Mo as its magnitude). The variable surcharge
        is apart, in :attr:`variable_surcharge`.
    sum_v, sum_h : float
        kN/m: ΣV and ΣH.
    resisting_moment, overturning_moment : float
        kN·m/m: Mr and Mo.
    resultant_from_toe : float
        m: d = (Mr − Mo) / ΣV, where the resultant crosses the underside;
        NaN when ΣV ≤ 0.
    eccentricity : float
        m: e = B/2 − d, positive towards the toe; NaN when ΣV ≤ 0.
    moment_ratio : float
        Mr / Mo; NaN when Mo ≤ 0.
    adhesion_width : float
        m: B′, the width that bears, over which the adhesion acts (B under a
        trapezoid, 3 d′ under a triangle, 0 when the wall tips).
    sliding_resistance : float
        kN/m: μ ΣV + cB B′.
    eccentricity_limit : float
        m: B / n.
    overturning, sliding, bearing : StabilityCheck
        |e| against B / n, the sliding factor Fs = resistance / ΣH against
        its least value, q1 against the allowable bearing pressure.
    pressure : BearingPressure
        The ground pressure under the footing, of the load table (without a
        variable surcharge).
    variable_surcharge : VariableSurcharge or None
        The surcharge on the heel where it does not resist, with the
        resultant and ground pressure it gives; None where the case has no
        surcharge or it resists (``variableSurcharge`` is null).
    slab_shear : pandas.DataFrame
        Indexed by member (toe slab, heel slab): ``shear`` S (kN/m),
        ``value`` τ and ``limit`` the allowable (N/mm²), ``verdict``,
        ``remark``, ``section_from_toe`` (m, the check section),
        ``on_slab`` (the section lies on the slab; else ``shear`` and
        ``value`` are NaN and the slab is not checked), ``with_surcharge``
        (the variable surcharge on the heel governs S); empty without
        AllowableShearStress.
    stress_factor : float
        The factor on σca, σsa and the stem's τa in this case
        (SeismicStressFactor in the seismic case, 1 in the ordinary one); NaN
        when the members are not checked.
    members : pandas.DataFrame or None
        The stem (at its base and at 1/4, 1/2, 3/4 of its height), the toe
        slab and the heel slab in bending and shear, one row per section, in
        the order of ``--json`` (columns :data:`MEMBER_COLUMNS`); None
        without ConcreteAllowableStress and SteelAllowableStress
        (``members`` is null). NaN where ``--json`` has null. See
        ``docs/python.md`` for the columns and their units.
    verdict : str
        ``"fail"`` when any check fails, else ``"pass"`` (or ``"not checked"``).
    """

    seismic: bool
    seismic_coefficient: float
    footing_width: float
    ground_height: float
    thrust_height: float
    thrust_parts: pd.DataFrame
    loads: pd.DataFrame
    sum_v: float
    sum_h: float
    resisting_moment: float
    overturning_moment: float
    resultant_from_toe: float
    eccentricity: float
    moment_ratio: float
    adhesion_width: float
    sliding_resistance: float
    eccentricity_limit: float
    overturning: StabilityCheck
    sliding: StabilityCheck
    bearing: StabilityCheck
    pressure: BearingPressure
    variable_surcharge: Optional[VariableSurcharge]
    slab_shear: pd.DataFrame
    stress_factor: float
    members: Optional[pd.DataFrame]
    verdict: str

    @property
    def sliding_factor(self) -> float:
        """Fs, the sliding check's value (NaN when ΣH ≤ 0)."""
        return self.sliding.value

    @classmethod
    def _from(cls, d: Optional[Mapping[str, Any]]) -> Optional["Stability"]:
        if d is None:
            return None
        loads = pd.DataFrame(list(d["loads"]), columns=list(LOAD_COLUMNS))
        loads = loads.astype({"force": float, "arm": float, "moment": float, "resisting": bool})
        parts = pd.DataFrame(list(d["thrustParts"]), columns=list(THRUST_PART_COLUMNS))
        parts = parts.astype({c: float for c in THRUST_PART_COLUMNS[1:]})
        slabs = pd.DataFrame(
            [{"member": s["member"], "shear": _number(s["shear"]), "value": _number(s["value"]),
              "limit": float(s["limit"]), "verdict": s["verdict"], "remark": s["remark"],
              "section_from_toe": float(s["sectionFromToe"]), "on_slab": bool(s["onSlab"]),
              "with_surcharge": bool(s["withSurcharge"])}
             for s in d["slabShear"]],
            columns=["member", *SLAB_SHEAR_COLUMNS]).set_index("member")
        slabs = slabs.astype({"on_slab": bool, "with_surcharge": bool})
        members = None
        if d["members"] is not None:
            members = pd.DataFrame([_member_row(m) for m in d["members"]],
                                   columns=list(MEMBER_COLUMNS))
        plain = ("seismicCoefficient", "footingWidth", "groundHeight", "thrustHeight", "sumV",
                 "sumH", "resistingMoment", "overturningMoment", "resultantFromToe",
                 "eccentricity", "momentRatio", "adhesionWidth", "slidingResistance",
                 "eccentricityLimit")
        return cls(
            seismic=bool(d["seismic"]), thrust_parts=parts, loads=loads, slab_shear=slabs,
            stress_factor=_number(d["stressFactor"]), members=members,
            verdict=str(d["verdict"]),
            overturning=StabilityCheck._from(d["overturning"]),
            sliding=StabilityCheck._from(d["sliding"]),
            bearing=StabilityCheck._from(d["bearing"]),
            pressure=BearingPressure._from(d["bearingPressure"]),
            variable_surcharge=VariableSurcharge._from(d["variableSurcharge"]),
            **{python_name(k): _number(d[k]) for k in plain})
