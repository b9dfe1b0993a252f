"""Analysis.stability and the stability columns of a sweep, against morvel-wall --json."""

import json

import numpy as np
import pandas as pd
import pytest

import morvel
from morvel.sweeps import VERDICT_COLUMNS
from conftest import (EXAMPLE_FILES, assert_stability_is_the_report, bits, example_dict,
                      members_verdict, run_cli)

STABILITY_FIGURES = ("sliding_factor", "moment_ratio", "eccentricity", "q1")
CASE_FIGURES = tuple(f"{case}_{name}" for case in ("ordinary", "seismic")
                     for name in ("ph",) + STABILITY_FIGURES)


def _walls():
    """The bundled examples; the first one made to fail each check in turn
    and to lose its Stability object; and walls that reach the other paths
    of the checks: a surcharge on level ground over the heel (apart from the
    load table, or resisting), the whole thrust at one height, a toe too
    short to have a shear section."""
    walls = [(p.stem, json.loads(p.read_text(encoding="utf-8"))) for p in EXAMPLE_FILES]
    base = example_dict()
    level = {"Slope": False, "SlopeHeight": 0.0, "SlopeGradient": 0.0, "SeismicCoefficient": 0.15}
    variants = {
        "bearing fails": ({}, {"AllowableBearing": 60.0}),
        "sliding fails": ({}, {"BaseFriction": 0.2}),
        "overturning fails": ({}, {"EccentricityDivisor": 60.0}),
        "variable surcharge": (level, {}),
        "surcharge resists, and in the seismic case": (
            level, {"SurchargeResists": True, "SurchargeInSeismicCase": True}),
        "single thrust height, heel at T0/2": (
            level, {"SingleThrustHeight": True, "HeelShearAtStemFace": False}),
        "toe shorter than T0/2": ({"ToeLength": 0.3}, {}),
    }
    for name, (fields, members) in variants.items():
        wall = json.loads(json.dumps(base))
        wall.update(fields)
        wall["Stability"].update(members)
        walls.append((name, wall))
    bare = {k: v for k, v in base.items() if k != "Stability"}
    walls.append(("no stability", bare))
    return walls


WALLS = _walls()


@pytest.mark.parametrize("wall", [w for _, w in WALLS], ids=[n for n, _ in WALLS])
def test_values_are_those_of_the_json_report(wall, write_wall):
    status, out, err = run_cli("--json", write_wall(wall))
    assert status in (0, 1), err
    report = json.loads(out)
    a = morvel.analyse(wall)
    assert_stability_is_the_report(a.stability, report["stability"])
    assert len(a.cases) == len(report["cases"])
    for case, expected in zip(a.cases, report["cases"]):
        assert_stability_is_the_report(case.stability, expected["stability"])


def test_the_walls_reach_every_path():
    stabilities = [c.stability for _, w in WALLS if "Stability" in w
                   for c in morvel.analyse(w).cases]
    slabs = pd.concat([s.slab_shear for s in stabilities])
    assert {s.variable_surcharge is None for s in stabilities} == {True, False}
    assert {tuple(s.thrust_parts.name) for s in stabilities} >= {
        ("soil",), ("soil", "surcharge"), ("soil", "seismic increment"),
        ("soil", "surcharge", "seismic increment"), ("whole",)}
    assert set(slabs.on_slab) == {True, False} and set(slabs.with_surcharge) == {True, False}


def test_the_cases_cover_every_verdict():
    verdicts = {morvel.analyse(w).stability.verdict for _, w in WALLS if "Stability" in w}
    checks = {(k, getattr(morvel.analyse(w).stability, k).verdict)
              for _, w in WALLS if "Stability" in w for k in ("overturning", "sliding", "bearing")}
    assert verdicts == {"pass", "fail"}
    assert {v for _, v in checks} >= {"pass", "fail"}
    assert {k for k, v in checks if v == "fail"} == {"overturning", "sliding", "bearing"}


def _sweep_table():
    """The walls as rows of one sweep over a base without a Stability
    object, each row giving its fields."""
    fields = sorted({k for _, w in WALLS for k in w} - {"Title"}, key=morvel.Wall.field_names.index)
    table = pd.DataFrame({k: pd.Series([w.get(k) for _, w in WALLS], dtype=object) for k in fields
                          if k != "Stability"})
    table["Stability"] = pd.Series([w.get("Stability") for _, w in WALLS], dtype=object)
    base = morvel.Wall.from_json(json.dumps(example_dict())).replace(Stability=None)
    return base, table


def _expected_row(a):
    """The sweep's stability figures and verdicts of one analysis."""
    def figures(s):
        return [s.sliding.value, s.moment_ratio, s.eccentricity, s.bearing.value]

    cases = {c.case: c for c in a.cases}
    values = figures(a.stability)
    for name in ("ordinary", "seismic"):
        c = cases.get(name)
        values += [c.ph, *figures(c.stability)] if c else [np.nan] * 5
    s = a.stability
    verdicts = [s.overturning.verdict, s.sliding.verdict, s.bearing.verdict, a.verdict,
                cases["ordinary"].verdict,
                cases["seismic"].verdict if "seismic" in cases else "not checked",
                members_verdict(cases["ordinary"].stability),
                members_verdict(cases["seismic"].stability) if "seismic" in cases
                else "not checked"]
    return values, verdicts


def test_sweep_columns_are_the_analyses_rounded_to_single_precision():
    base, table = _sweep_table()
    results = morvel.sweep(table, base)
    columns = list(STABILITY_FIGURES + CASE_FIGURES)
    for row, (name, wall) in enumerate(WALLS):
        got = results.iloc[row]
        if "Stability" not in wall:  # a cell without a value: the row is rejected
            assert got.error == '"Stability" has no value (NA)'
            continue
        a = morvel.analyse(wall)
        figures, verdicts = _expected_row(a)
        assert got.error is None, name
        assert (bits(got[columns].to_numpy(np.float32)) == bits(figures)).all(), name
        # NaN for a slab without a check section, as in Analysis.shear_factors.
        factors = got[[f"{m}_{k}" for m in ("stem", "toe", "heel") for k in ("ce", "cpt", "cdc")]]
        assert (bits(factors.to_numpy(np.float32)) ==
                bits(a.shear_factors[["ce", "cpt", "cdc"]].to_numpy().ravel())).all(), name
        assert got[list(VERDICT_COLUMNS)].tolist() == verdicts, name
