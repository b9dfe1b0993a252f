"""Analysis.stability and the stability columns of a sweep, against morvel-wall --json."""

import io
import json
import math

import numpy as np
import pandas as pd
import pytest

import morvel
from morvel.naming import python_name
from morvel.sweeps import VERDICT_COLUMNS
from conftest import EXAMPLE_FILES, bits, example_dict, run_cli

STABILITY_FIGURES = ("sliding_factor", "moment_ratio", "eccentricity", "q1")


def _json_number(value):
    return math.nan if value is None else value


def _same(a, b):
    """Equal floats, NaN equal to NaN: the values are the report's doubles."""
    return (math.isnan(a) and math.isnan(b)) or a == b


def _walls():
    """The bundled examples, and the first one made to fail each check in turn
    and to lose its Stability object."""
    walls = [(p.stem, json.loads(p.read_text(encoding="utf-8"))) for p in EXAMPLE_FILES]
    base = example_dict()
    failing = {
        "bearing fails": {"AllowableBearing": 60.0},
        "sliding fails": {"BaseFriction": 0.2},
        "overturning fails": {"EccentricityDivisor": 60.0},
    }
    for name, change in failing.items():
        wall = json.loads(json.dumps(base))
        wall["Stability"].update(change)
        walls.append((name, wall))
    bare = {k: v for k, v in base.items() if k != "Stability"}
    walls.append(("no stability", bare))
    return walls


WALLS = _walls()


@pytest.mark.parametrize("wall", [w for _, w in WALLS], ids=[n for n, _ in WALLS])
def test_values_are_those_of_the_json_report(wall, write_wall):
    status, out, err = run_cli("--json", write_wall(wall))
    assert status in (0, 1), err
    expected = json.loads(out)["stability"]
    got = morvel.analyse(wall).stability
    if expected is None:
        assert got is None
        return
    for key in ("footingWidth", "groundHeight", "thrustHeight", "sumV", "sumH", "resistingMoment",
                "overturningMoment", "resultantFromToe", "eccentricity", "momentRatio",
                "slidingResistance"):
        assert _same(getattr(got, python_name(key)), _json_number(expected[key])), key
    assert got.seismic is expected["seismic"] and got.verdict == expected["verdict"]
    for key in ("overturning", "sliding", "bearing"):
        check, want = getattr(got, key), expected[key]
        assert _same(check.value, _json_number(want["value"])), key
        assert (check.limit, check.verdict, check.remark) == (
            want["limit"], want["verdict"], want.get("remark", "")), key
    pressure = expected["bearingPressure"]
    assert got.pressure.shape == pressure["shape"]
    for key in ("qToe", "qHeel", "q1", "q2", "contactFrom", "contactTo"):
        assert _same(getattr(got.pressure, python_name(key)), _json_number(pressure.get(key))), key
    loads = pd.DataFrame(expected["loads"])
    assert list(got.loads.columns) == ["name", "direction", "force", "arm", "moment", "resisting"]
    pd.testing.assert_frame_equal(got.loads, loads[list(got.loads.columns)], check_exact=True)
    slabs = expected["slabShear"] or []
    assert got.slab_shear.index.tolist() == [s["member"] for s in slabs]
    assert got.slab_shear.verdict.tolist() == [s["check"]["verdict"] for s in slabs]
    assert got.slab_shear.shear.tolist() == [s["shear"] for s in slabs]


def test_the_cases_cover_every_verdict():
    verdicts = {morvel.analyse(w).stability.verdict for _, w in WALLS if "Stability" in w}
    checks = {(k, getattr(morvel.analyse(w).stability, k).verdict)
              for _, w in WALLS if "Stability" in w for k in ("overturning", "sliding", "bearing")}
    assert verdicts == {"pass", "fail"}
    assert {v for _, v in checks} >= {"pass", "fail"}
    assert {k for k, v in checks if v == "fail"} == {"overturning", "sliding", "bearing"}


def _sweep_table():
    """The walls as sweep rows over the first example without its Stability
    object, each row giving one (None: none)."""
    rows = [w.get("Stability") for _, w in WALLS]
    base = morvel.Wall.from_json(json.dumps(example_dict())).replace(Stability=None)
    return base, pd.DataFrame({"Stability": pd.Series(rows, dtype=object)})


def _expected_row(stability):
    if stability is None:
        return [np.float32("nan")] * 4, [""] * 4
    figures = [stability.sliding.value, stability.moment_ratio, stability.eccentricity,
               stability.pressure.q1]
    verdicts = [stability.overturning.verdict, stability.sliding.verdict,
                stability.bearing.verdict, stability.verdict]
    return [np.float32(f) for f in figures], verdicts


def test_sweep_columns_are_the_analyses_rounded_to_single_precision():
    base, table = _sweep_table()
    results = morvel.sweep(table, base)
    for row, (name, _) in enumerate(WALLS):
        wall = base.replace(Stability=table.Stability[row])
        figures, verdicts = _expected_row(morvel.analyse(wall).stability)
        got = results.iloc[row]
        assert (bits(got[list(STABILITY_FIGURES)].to_numpy(np.float32)) == bits(figures)).all(), name
        assert got[list(VERDICT_COLUMNS)].tolist() == verdicts, name
