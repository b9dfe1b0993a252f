"""Stability.members: the stem and the slabs in bending and shear, against
morvel-wall --json in every design case."""

import json
import math

import numpy as np
import pandas as pd
import pytest

import morvel
from morvel.stability import MEMBER_COLUMNS
from conftest import (assert_stability_is_the_report, bits, example_dict, member_stress_ratios,
                      members_verdict, run_cli)

# The hand wall of docs/members.md: a vertical stem 0.5 m thick and 4.5 m
# high on a footing 3.5 m wide, level backfill with a surcharge over the heel.
HAND_WALL = {
    "Slope": False, "WallHeight": 5.0, "ToeEndThickness": 0.5, "ToeHaunch": 0.0,
    "StemHeight": 4.5, "HeelEndThickness": 0.5, "StemBaseThickness": 0.5, "HeelLength": 2.0,
    "ToeLength": 1.0, "BackBatter": 0.0, "SlopeHeight": 0.0, "SlopeGradient": 0.0,
    "Surcharge": 10.0, "SurchargeOn": True, "FrictionAngle": 30.0, "Cohesion": 0.0,
    "UnitWeight": 18.0, "SeismicCoefficient": 0.0, "BarTable": [126.7, 198.6, 286.5],
    "StemBarNo": 2, "StemBarPitch": 125.0, "StemCover": 90.0, "ToeBarNo": 1,
    "ToeBarPitch": 250.0, "ToeCover": 100.0, "HeelBarNo": 2, "HeelBarPitch": 250.0,
    "HeelCover": 100.0, "ToeShearSpan": 0.75, "HeelShearSpan": 1.5, "SectionWidth": 1000,
    "Stability": {"BaseFriction": 0.5, "AllowableBearing": 200.0, "AllowableShearStress": 0.35,
                  "ConcreteAllowableStress": 8.0, "SteelAllowableStress": 180.0},
}
ALLOWABLES = {"ConcreteAllowableStress": 8.0, "SteelAllowableStress": 180.0}


def _changed(wall, stability=None, drop=(), **fields):
    wall = json.loads(json.dumps(wall))
    wall.update(fields)
    wall["Stability"].update(stability or {})
    for key in drop:
        del wall["Stability"][key]
    return wall


WALLS = {
    "hand wall": HAND_WALL,
    "hand wall, battered, seismic, other n and factor": _changed(
        HAND_WALL, {"ModularRatio": 9.0, "SeismicStressFactor": 1.25},
        BackBatter=0.05, SeismicCoefficient=0.2),
    # A stem 3 m thick and 1 m high on a heel 1 m long: the ground pushes the
    # heel up harder than its slab and soil press it down (M < 0).
    "squat wall, hogging heel": _changed(HAND_WALL, WallHeight=1.5, StemHeight=1.0,
                                         HeelLength=1.0, StemBaseThickness=3.0, ToeLength=0.3),
    "no allowable shear stress": _changed(HAND_WALL, drop=("AllowableShearStress",)),
    "bundled example, seismic": _changed(example_dict("cantilever-wall-seismic"), ALLOWABLES),
    "bundled example, level, surcharge in the seismic case": _changed(
        example_dict(), dict(ALLOWABLES, SurchargeInSeismicCase=True), Slope=False,
        SlopeHeight=0.0, SlopeGradient=0.0, SeismicCoefficient=0.15),
}


@pytest.mark.parametrize("wall", WALLS.values(), ids=WALLS.keys())
def test_members_are_those_of_the_json_report(wall, write_wall):
    status, out, err = run_cli("--json", write_wall(wall))
    assert status in (0, 1), err
    report = json.loads(out)
    a = morvel.analyse(wall)
    assert a.to_json() == out
    assert_stability_is_the_report(a.stability, report["stability"])
    assert len(a.cases) == len(report["cases"])
    for case, expected in zip(a.cases, report["cases"]):
        assert expected["stability"]["members"] is not None
        assert_stability_is_the_report(case.stability, expected["stability"])


def test_the_walls_reach_every_path():
    cases = [c.stability for w in WALLS.values() for c in morvel.analyse(w).cases]
    rows = pd.concat([s.members for s in cases], ignore_index=True)
    assert list(rows.columns) == list(MEMBER_COLUMNS)
    assert {s.stress_factor for s in cases} == {1.0, 1.25, 1.5}
    assert set(rows.verdict) == {"pass", "fail", "not checked"}
    assert set(rows.steel_verdict.dropna()) == {"pass", "fail"}
    assert set(rows.shear_verdict.fillna("none")) == {"pass", "not checked", "none"}
    # The stem base's shear without τa says why; no other row has a remark.
    unchecked = rows[rows.shear_verdict == "not checked"]
    assert set(unchecked.shear_remark) == {"no AllowableShearStress: shear not checked"}
    assert unchecked.shear_limit.isna().all() and unchecked.shear_stress.notna().all()
    assert set(rows[rows.shear_verdict != "not checked"].shear_remark) == {""}
    assert set(rows.with_surcharge) == {True, False}
    # A section not checked in bending keeps its M and τ, and says why.
    hogging = rows[rows.verdict == "not checked"]
    assert (hogging.moment < 0).all() and hogging.concrete_stress.isna().all()
    assert hogging.shear_stress.notna().all() and (hogging.remark != "").all()
    # Every stem section but the top quarter, in every case, has its loads.
    stem = rows[rows.member == "stem"]
    assert stem.depth_below_top.notna().all() and stem.section_from_toe.isna().all()
    assert (stem.simpson_intervals % 16 == 0).all()
    assert {len(loads) for loads in stem.loads} == {1, 2}


def test_sweep_has_each_cases_largest_stress_ratios_and_members_verdict():
    # The bundled example without its allowables: its members not checked.
    walls = list(WALLS.values()) + [
        _changed(example_dict(), drop=("ConcreteAllowableStress", "SteelAllowableStress"))]
    fields = [f for f in morvel.Wall.field_names if all(f in w for w in walls)]
    table = pd.DataFrame({f: pd.Series([w[f] for w in walls], dtype=object) for f in fields})
    results = morvel.sweep(table)
    for row, wall in enumerate(walls):
        got = results.iloc[row]
        cases = {c.case: c.stability for c in morvel.analyse(wall).cases}
        for case in ("ordinary", "seismic"):
            columns = [f"{case}_{k}_stress_ratio" for k in ("concrete", "steel", "shear")]
            s = cases.get(case)
            expected = member_stress_ratios(s)
            assert (bits(got[columns].to_numpy(np.float32)) == bits(expected)).all(), (row, case)
            verdict = members_verdict(s) if s else "not checked"
            assert got[f"{case}_members_verdict"] == verdict, (row, case)
    assert set(results.ordinary_members_verdict) == {"pass", "fail", "not checked"}
    assert results.ordinary_shear_stress_ratio.isna().any()


def test_the_hand_wall_is_the_worked_example():
    m = morvel.analyse(HAND_WALL).stability.members.set_index(["member", "section"])
    base, heel = m.loc[("stem", "base")], m.loc[("heel slab", "stem back face")]
    assert (base.effective_depth, base.steel_area) == (410.0, 2292.0)
    assert math.isclose(base.moment, 104.66, abs_tol=0.005)
    assert math.isclose(base.shear, 63.49, abs_tol=0.005)
    assert math.isclose(base.steel_stress, 125.34, abs_tol=0.005)
    assert math.isclose(heel.steel_stress, 191.73, abs_tol=0.005)
    assert (heel.steel_verdict, heel.verdict) == ("fail", "fail")
    assert math.isclose(heel.required_steel_area, 1221, abs_tol=0.5)


@pytest.mark.parametrize("wall", [
    _changed(example_dict(), drop=("ConcreteAllowableStress", "SteelAllowableStress")),
    _changed(HAND_WALL, drop=("ConcreteAllowableStress", "SteelAllowableStress")),
], ids=["bundled example without allowables", "hand wall without allowables"])
def test_no_member_checks_without_the_allowables(wall):
    for case in morvel.analyse(wall).cases:
        assert case.stability.members is None and math.isnan(case.stability.stress_factor)


@pytest.mark.parametrize("given", ["ConcreteAllowableStress", "SteelAllowableStress"])
def test_one_allowable_without_the_other_is_refused(given):
    other = ({"ConcreteAllowableStress", "SteelAllowableStress"} - {given}).pop()
    with pytest.raises(morvel.InputError,
                       match=f'"Stability.{given}" is given without "Stability.{other}"'):
        morvel.analyse(_changed(HAND_WALL, drop=(other,)))
