"""Analysis.cases and Analysis.verdict: each design case's pair, thrust and
checks, against morvel-wall --json and against the walls each case stands for."""

import json

import pytest

import morvel
from morvel.naming import python_name
from conftest import bits, example_dict, run_cli


def level_wall(kh, surcharge=10.0, **stability):
    """The first example on level backfill, where the surcharge lies over the heel."""
    wall = example_dict()
    wall.update(Slope=False, SlopeHeight=0.0, SlopeGradient=0.0, SeismicCoefficient=kh,
                Surcharge=surcharge, SurchargeOn=surcharge > 0)
    wall["Stability"].update(stability)
    return wall


# name, wall, the cases, whether each case's record is the description's
CASES = [
    ("kh = 0", level_wall(0.0), ("ordinary",), (True,)),
    ("kh > 0", level_wall(0.15), ("ordinary", "seismic"), (False, False)),
    ("kh > 0, surcharge in the seismic case", level_wall(0.15, SurchargeInSeismicCase=True),
     ("ordinary", "seismic"), (False, True)),
    ("kh > 0, no surcharge", level_wall(0.15, surcharge=0.0), ("ordinary", "seismic"),
     (False, True)),
    ("sloping backfill, kh > 0", example_dict("cantilever-wall-seismic"), ("ordinary", "seismic"),
     (False, True)),
]


def _pair(a):
    """(outer index, inner index, PH bits) of an analysis's own critical pair."""
    return a.critical.outer_index, a.critical.inner_index, int(bits(a.ph))


def _case_pair(c):
    return c.outer_index, c.inner_index, int(bits(c.ph))


@pytest.mark.parametrize("wall, kinds, described", [c[1:] for c in CASES],
                         ids=[c[0] for c in CASES])
def test_each_case_is_the_wall_its_record_describes(wall, kinds, described, write_wall):
    a = morvel.analyse(wall)
    assert tuple(c.case for c in a.cases) == kinds
    assert tuple(c.as_described for c in a.cases) == described

    # The ordinary case is the wall with kh = 0; the seismic case the wall
    # with its kh and the surcharge only where SurchargeInSeismicCase says.
    ordinary = morvel.analyse(dict(wall, SeismicCoefficient=0.0))
    assert _case_pair(a.cases[0]) == _pair(ordinary)
    if len(a.cases) == 2:
        keeps = wall["Stability"].get("SurchargeInSeismicCase", False)
        seismic = morvel.analyse(wall if keeps else dict(wall, Surcharge=0.0))
        assert _case_pair(a.cases[1]) == _pair(seismic)
        assert bits(a.cases[1].seismic_coefficient) == bits(wall["SeismicCoefficient"])
    for c in a.cases:
        if c.as_described:
            assert _case_pair(c) == _pair(a)

    # The top-level checks are those of the case the description's kh names.
    assert a.stability.seismic_coefficient == float(a.cases[-1].seismic_coefficient)
    assert a.stability.thrust_parts.equals(a.cases[-1].stability.thrust_parts)

    status, out, err = run_cli("--json", write_wall(wall))
    assert status in (0, 1), err
    assert a.to_json() == out
    report = json.loads(out)
    assert a.verdict == report["verdict"]
    for c, expected in zip(a.cases, report["cases"], strict=True):
        assert c.case == expected["case"] and c.as_described is expected["asDescribed"]
        assert bits([c.seismic_coefficient, c.surcharge]).tolist() == bits(
            [expected["seismicCoefficient"], expected["surcharge"]]).tolist()
        critical = expected["critical"]
        assert (c.outer_index, c.inner_index) == (critical["outerIndex"], critical["innerIndex"])
        assert bits([c.outer_angle, c.inner_angle]).tolist() == bits(
            [critical["outerAngle"], critical["innerAngle"]]).tolist()
        for key, value in critical["pressure"].items():
            assert bits(c.pressure[python_name(key)]) == bits(value), key
        assert bits([c.ph, c.pv, c.r, c.psi]).tolist() == bits(
            [critical["pressure"][k] for k in ("HorizontalThrust", "VerticalThrust",
                                                "ResultantThrust", "ThrustAngle")]).tolist()


@pytest.mark.parametrize("wall", [c[1] for c in CASES] + [
    level_wall(0.15, SingleThrustHeight=True)], ids=[c[0] for c in CASES] + ["single height"])
def test_the_thrust_parts_add_up_to_the_case_ph(wall):
    for c in morvel.analyse(wall).cases:
        parts = c.stability.thrust_parts
        names = tuple(parts.name)
        if wall["Stability"].get("SingleThrustHeight"):
            assert names == ("whole",)
        else:
            surcharge = ("surcharge",) if c.surcharge > 0 else ()
            seismic = ("seismic increment",) if c.case == "seismic" else ()
            assert names == ("soil", *surcharge, *seismic)
        # Each part is a difference of two floats, exact in double: in
        # order, they add up to PH with no rounding at all.
        total = 0.0
        for force in parts.force:
            total += force
        assert total == float(c.ph), (c.case, list(parts.force))
        assert (parts.moment == -(parts.force * parts.height)).all()


# Stability members that fail one case and not the other: the wall takes the worse.
@pytest.mark.parametrize("members, verdicts", [
    ({}, ("pass", "pass", "pass")),
    ({"SlidingFactor": 5.0}, ("fail", "pass", "fail")),
    ({"SeismicBearingFactor": 0.2}, ("pass", "fail", "fail")),
    (None, ("not checked", "not checked", "not checked")),
], ids=["both pass", "ordinary fails", "seismic fails", "no stability"])
def test_the_wall_takes_the_worse_verdict(members, verdicts):
    wall = level_wall(0.15, **(members or {}))
    if members is None:
        del wall["Stability"]
    a = morvel.analyse(wall)
    assert (a.cases[0].verdict, a.cases[1].verdict, a.verdict) == verdicts
    assert (a.stability is None) == (members is None)
    assert all((c.stability is None) == (members is None) for c in a.cases)


def test_the_stability_switches_travel_through_a_wall(write_wall):
    wall = level_wall(0.15, SurchargeInSeismicCase=True, SurchargeResists=True,
                      SingleThrustHeight=True, HeelShearAtStemFace=False)
    read = morvel.Wall.from_json(write_wall(wall))
    switches = {k: read.Stability[k] for k in ("SurchargeInSeismicCase", "SurchargeResists",
                                               "SingleThrustHeight", "HeelShearAtStemFace")}
    assert switches == {"SurchargeInSeismicCase": True, "SurchargeResists": True,
                        "SingleThrustHeight": True, "HeelShearAtStemFace": False}
    assert all(type(v) is bool for v in switches.values())
    # Read, written out and read again, the wall is the one morvel-wall analyses.
    _, out, _ = run_cli("--json", write_wall(wall))
    assert morvel.analyse(morvel.Wall.from_json(read.to_json())).to_json() == out
    assert morvel.analyse(read).cases[1].as_described
