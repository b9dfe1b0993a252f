"""Shared helpers: the built morvel-wall and its bundled examples.

The tests run against the package in the build tree (ctest sets PYTHONPATH,
MORVEL_WALL and MORVEL_WALL_EXAMPLES).
"""

import json
import os
import subprocess
from pathlib import Path

import numpy as np
import pytest

EXAMPLES = Path(os.environ["MORVEL_WALL_EXAMPLES"])
EXAMPLE_FILES = sorted(EXAMPLES.glob("*.json"))


def run_cli(*args, stdin=None):
    """morvel-wall with these arguments: (exit status, stdout, stderr)."""
    done = subprocess.run([os.environ["MORVEL_WALL"], *map(str, args)], capture_output=True,
                          input=stdin, text=True)
    return done.returncode, done.stdout, done.stderr


def cli_message(path):
    """The message morvel-wall prints for a rejected file, without its own name."""
    status, out, err = run_cli(path)
    assert status == 2, (status, out)
    assert err.startswith("morvel-wall: ")
    return err[len("morvel-wall: "):].rstrip("\n")


def bits(values):
    """float32 values as their bit patterns, for exact comparison (NaN == NaN)."""
    return np.asarray(values, dtype=np.float32).view(np.uint32)


def example_dict(name="cantilever-wall"):
    with open(EXAMPLES / f"{name}.json", encoding="utf-8") as f:
        return json.load(f)


@pytest.fixture
def write_wall(tmp_path):
    """Writes a wall description (a dict, or text) to a file and returns its path."""
    count = 0

    def write(content):
        nonlocal count
        count += 1
        path = tmp_path / f"wall{count}.json"
        path.write_text(content if isinstance(content, str) else json.dumps(content), encoding="utf-8")
        return path

    return write


def _number(value):
    return float("nan") if value is None else value


def _same(a, b):
    """Equal doubles, NaN equal to NaN: the checks' figures are the report's doubles."""
    a, b = float(a), float(_number(b))
    return (a != a and b != b) or a == b


def _same_pressure(got, expected):
    assert got.shape == expected["shape"]
    for key in ("qToe", "qHeel", "q1", "q2", "contactFrom", "contactTo"):
        assert _same(getattr(got, _snake(key)), expected.get(key)), key


def _snake(key):
    from morvel.naming import python_name

    return python_name(key)


def assert_stability_is_the_report(got, expected):
    """A morvel.Stability against the --json object it stands for (None for
    null): every figure the same double, every text and verdict the same."""
    import pandas as pd

    if expected is None:
        assert got is None
        return
    for key in ("seismicCoefficient", "footingWidth", "groundHeight", "thrustHeight", "sumV",
                "sumH", "resistingMoment", "overturningMoment", "resultantFromToe",
                "eccentricity", "momentRatio", "adhesionWidth", "slidingResistance"):
        assert _same(getattr(got, _snake(key)), expected[key]), key
    assert got.seismic is expected["seismic"] and got.verdict == expected["verdict"]
    for key in ("overturning", "sliding", "bearing"):
        check, want = getattr(got, key), expected[key]
        assert _same(check.value, want["value"]), key
        assert (check.limit, check.verdict, check.remark) == (
            want["limit"], want["verdict"], want.get("remark", "")), key
    _same_pressure(got.pressure, expected["bearingPressure"])

    # Whole numbers come as JSON integers.
    parts = pd.DataFrame(expected["thrustParts"],
                         columns=["name", "force", "heightRatio", "height", "moment"])
    parts = parts.astype({"force": float, "heightRatio": float, "height": float, "moment": float})
    pd.testing.assert_frame_equal(got.thrust_parts, parts.rename(columns=_snake), check_exact=True)
    loads = pd.DataFrame(expected["loads"])
    assert list(got.loads.columns) == ["name", "direction", "force", "arm", "moment", "resisting"]
    pd.testing.assert_frame_equal(got.loads, loads[list(got.loads.columns)], check_exact=True)

    variable = expected["variableSurcharge"]
    if variable is None:
        assert got.variable_surcharge is None
    else:
        v = got.variable_surcharge
        assert v.load._asdict() == variable["load"]
        for key in ("sumV", "resistingMoment", "resultantFromToe", "eccentricity"):
            assert _same(getattr(v, _snake(key)), variable[key]), key
        assert v.governs_bearing is variable["governsBearing"]
        _same_pressure(v.pressure, variable["bearingPressure"])

    slabs = expected["slabShear"] or []
    assert got.slab_shear.index.tolist() == [s["member"] for s in slabs]
    for (member, row), slab in zip(got.slab_shear.iterrows(), slabs):
        assert bool(row.on_slab) == slab["onSlab"], member
        assert _same(row.section_from_toe, slab["sectionFromToe"]), member
        assert _same(row.shear, slab.get("shear")), member
        assert bool(row.with_surcharge) == slab.get("withSurcharge", False), member
        check = slab["check"]
        assert _same(row.value, check["value"]) and row.limit == check["limit"], member
        assert (row.verdict, row.remark) == (check["verdict"], check.get("remark", "")), member

    assert_members_are_the_report(got, expected)


# The figures of a member section: its --json key, and the column it is in.
MEMBER_FIGURES = ("depthBelowTop", "sectionFromToe", "moment", "shear", "simpsonChange",
                  "thickness", "effectiveDepth", "steelArea", "steelRatio", "k", "j",
                  "concreteStress", "steelStress", "shearStress", "resistingMoment",
                  "requiredSteelArea")
MEMBER_CHECKS = (("concrete", "concrete"), ("steel", "steel"), ("shearCheck", "shear"))


def assert_members_are_the_report(got, expected):
    """Stability.members and stress_factor against the --json members (null
    without the allowables): every number the same double, NaN for null."""
    sections = expected["members"]
    if sections is None:
        assert got.members is None and got.stress_factor != got.stress_factor
        return
    assert got.stress_factor == expected["stressFactor"]
    assert len(got.members) == len(sections)
    for (_, row), m in zip(got.members.iterrows(), sections):
        where = (m["member"], m["section"])
        assert (row.member, row.section, row.verdict, row.remark) == (
            m["member"], m["section"], m["verdict"], m.get("remark", "")), where
        for key in MEMBER_FIGURES:
            assert _same(row[_snake(key)], m.get(key)), (where, key)
        assert _same(row.simpson_intervals, m.get("simpsonIntervals")), where
        assert bool(row.with_surcharge) == m.get("withSurcharge", False), where
        for key, prefix in MEMBER_CHECKS:
            check = m[key]
            if check is None:
                assert row[prefix + "_limit"] != row[prefix + "_limit"], (where, key)
                assert row[prefix + "_verdict"] is None, (where, key)
            else:
                # A check's value is the stress in the row's own column; a
                # check not made (value null) leaves the section's figure.
                stress = "shear_stress" if prefix == "shear" else prefix + "_stress"
                if check["value"] is not None:
                    assert _same(row[stress], check["value"]), (where, key)
                assert _same(row[prefix + "_limit"], check["limit"]), (where, key)
                assert row[prefix + "_verdict"] == check["verdict"], (where, key)
        shear = m["shearCheck"]
        assert row.shear_remark == ("" if shear is None else shear.get("remark", "")), where
        assert len(row.loads) == len(m["loads"]), where
        for load, want in zip(row.loads, m["loads"]):
            assert load.name == want["name"], where
            for key in ("force", "arm", "moment"):
                assert _same(getattr(load, key), want[key]), (where, load.name, key)


def members_verdict(stability):
    """A case's members as one verdict: fail when a section fails, pass when
    one passes, else not checked (also without the member checks)."""
    verdicts = set() if stability.members is None else set(stability.members.verdict)
    return "fail" if "fail" in verdicts else "pass" if "pass" in verdicts else "not checked"


def member_stress_ratios(stability):
    """The sweep's σc/σca, σs/σsa and τ/τa of a case (None: a case the wall
    lacks), each the largest over the sections with that check, in single
    precision; NaN where no section has it."""
    members = None if stability is None else stability.members
    ratios = []
    for prefix in ("concrete", "steel", "shear"):
        checked = [] if members is None else (
            members[prefix + "_stress"] / members[prefix + "_limit"]).dropna().tolist()
        ratios.append(np.float32(max(checked)) if checked else np.float32(np.nan))
    return ratios
