"""morvel.sweep and morvel.grid: one row per wall, the bits of one-at-a-time analyses."""

import json
import os

import numpy as np
import pandas as pd
import pytest

import morvel
from morvel.sweeps import VALUE_COLUMNS, VERDICT_COLUMNS
from conftest import bits, member_stress_ratios

VARIED = os.environ["MORVEL_VARIED_WALLS"]


def read_varied():
    return pd.read_csv(VARIED, float_precision="round_trip")


def one_at_a_time(walls, base):
    """The sweep's figures and errors, each row analysed alone with morvel.analyse."""
    rows, errors = [], []
    for _, row in walls.iterrows():
        try:
            a = morvel.analyse(base.replace(**row.to_dict()))
        except morvel.InputError as e:
            rows.append([np.nan] * len(VALUE_COLUMNS))
            errors.append(str(e))
            continue
        f = a.shear_factors
        c = a.critical
        cases = {case.case: case for case in a.cases}
        rows.append([a.ph, a.pv, a.r, a.psi, a.psi_deg, c.outer_angle, c.outer_angle_deg,
                     c.inner_angle, c.inner_angle_deg,
                     *[f.loc[m, k] for m in ("stem", "toe slab", "heel slab") for k in ("ce", "cpt", "cdc")],
                     *checked_figures(a.stability)])
        for name in ("ordinary", "seismic"):
            case = cases.get(name)
            rows[-1] += [case.ph, *checked_figures(case.stability)] if case else [np.nan] * 5
        for name in ("ordinary", "seismic"):
            case = cases.get(name)
            rows[-1] += member_stress_ratios(case.stability if case else None)
        errors.append(None)
    return np.array(rows, np.float32), errors


def checked_figures(s):
    """Fs, Mr / Mo, e and the checked q1 of a Stability (the larger with and
    without a variable surcharge)."""
    return [s.sliding_factor, s.moment_ratio, s.eccentricity, s.bearing.value]


@pytest.fixture(scope="module")
def varied():
    walls = read_varied()
    return (walls, *one_at_a_time(walls, morvel.example_wall()))


@pytest.mark.parametrize("workers", [1, 2, 3])
def test_sweep_gives_the_bits_of_single_analyses_for_any_number_of_workers(varied, workers):
    walls, expected, errors = varied
    results = morvel.sweep(walls, workers=workers)
    assert list(results.columns) == list(morvel.RESULT_COLUMNS)
    assert results.index.equals(walls.index)
    assert (results[list(VALUE_COLUMNS)].dtypes == np.float32).all()
    assert (bits(results[list(VALUE_COLUMNS)]) == bits(expected)).all()
    assert results.error.tolist() == errors


def test_a_bad_row_gets_its_message_and_stops_nothing():
    walls = read_varied().head(6).copy()
    walls.loc[1, "WallHeight"] = -2.0
    walls.loc[3, "FrictionAngle"] = np.nan
    walls.loc[4, "StemBarNo"] = 17
    results = morvel.sweep(walls, workers=2)
    for row in (1, 3, 4):
        with pytest.raises(morvel.InputError) as alone:
            morvel.analyse(morvel.example_wall().replace(**walls.loc[row].to_dict()))
        assert results.error[row] == str(alone.value)
        assert np.isnan(results.loc[row, list(VALUE_COLUMNS)].to_numpy(np.float32)).all()
    good = [0, 2, 5]
    assert results.error[good].isna().all()
    assert (bits(results.loc[good, list(VALUE_COLUMNS)]) ==
            bits(morvel.sweep(walls.loc[good], workers=1)[list(VALUE_COLUMNS)])).all()


@pytest.mark.parametrize("name, values, plain", [
    ("FrictionAngle", pd.array([30.0, pd.NA, 34.0], dtype="Float64"), [30.0, 32.0, 34.0]),
    ("StemBarNo", pd.array([2, pd.NA, 4], dtype="Int64"), [2, 3, 4]),
    ("Slope", pd.array([True, pd.NA, False], dtype="boolean"), [True, True, False]),
    ("Title", pd.array(["a", pd.NA, "c"], dtype="string"), ["a", "b", "c"]),
    ("BarTable", [[100.0, 200.0, 300.0, 400.0, 500.0], pd.NA, [150.0, 250.0, 350.0, 450.0]], None),
], ids=["Float64", "Int64", "boolean", "string", "object"])
def test_a_cell_without_a_value_rejects_its_row_alone(name, values, plain):
    walls = pd.DataFrame({name: values, "Cohesion": [0.0, 5.0, 10.0]})
    results = morvel.sweep(walls, workers=2)
    assert results.error[1] == f'"{name}" has no value (NA)'
    assert np.isnan(results.loc[1, list(VALUE_COLUMNS)].to_numpy(np.float32)).all()
    assert results.warnings[1] == "" and results.notes[1] == ""
    assert results.error[[0, 2]].isna().all()
    expected = morvel.sweep(walls.iloc[[0, 2]].astype({name: object}))
    assert (bits(results.loc[[0, 2], list(VALUE_COLUMNS)]) ==
            bits(expected[list(VALUE_COLUMNS)])).all()
    if plain is not None:
        # Without NA, a nullable column gives the bits of its plain twin.
        full = walls.assign(**{name: pd.array(plain, dtype=values.dtype)})
        twin = walls.assign(**{name: plain})
        assert (bits(morvel.sweep(full)[list(VALUE_COLUMNS)]) ==
                bits(morvel.sweep(twin)[list(VALUE_COLUMNS)])).all()


STABILITY = {"BaseFriction": 0.5, "AllowableBearing": 250}


# Every spelling of "no value" that pandas knows, in an object column of each
# kind of field: the row is rejected, never analysed as the base wall's value
# (FrictionAngle 30, the base's Stability checks).
@pytest.mark.parametrize("missing", [None, float("nan"), np.float32("nan"), pd.NA, pd.NaT,
                                     np.datetime64("NaT")],
                         ids=["None", "nan", "float32 nan", "NA", "NaT", "datetime64 NaT"])
@pytest.mark.parametrize("name, first, last", [
    ("FrictionAngle", 32.0, 34.0),
    ("StemBarNo", 2, 4),
    ("Slope", True, False),
    ("Title", "a", "c"),
    ("BarTable", [100.0, 200.0, 300.0, 400.0, 500.0], [150.0, 250.0, 350.0, 450.0]),
    ("Stability", STABILITY, dict(STABILITY, BaseFriction=0.6)),
])
def test_a_missing_value_in_an_object_column_rejects_its_row(name, first, last, missing):
    cells = pd.Series([first, missing, last], dtype=object)
    walls = pd.DataFrame({name: cells, "Cohesion": [0.0, 5.0, 10.0]})
    results = morvel.sweep(walls, workers=2)
    assert results.error.tolist() == [None, f'"{name}" has no value (NA)', None]
    assert np.isnan(results.loc[1, list(VALUE_COLUMNS)].to_numpy(np.float32)).all()
    assert results.loc[1, list(VERDICT_COLUMNS) + ["warnings", "notes"]].tolist() == [""] * (
        len(VERDICT_COLUMNS) + 2)
    expected, errors = one_at_a_time(walls.iloc[[0, 2]], morvel.example_wall())
    assert errors == [None, None]
    assert (bits(results.loc[[0, 2], list(VALUE_COLUMNS)]) == bits(expected)).all()


def test_missing_columns_take_the_base_walls_values():
    base = morvel.example_wall().replace(Cohesion=0.0, SeismicCoefficient=0.1)
    walls = pd.DataFrame({"FrictionAngle": [28.0, 34.0]})
    results = morvel.sweep(walls, base)
    for row, phi in enumerate(walls.FrictionAngle):
        alone = morvel.analyse(base.replace(FrictionAngle=phi))
        assert bits(results.ph[row]) == bits(alone.ph)
    # grid keeps its base with the table; sweep uses it when given none.
    kept = morvel.sweep(morvel.grid(base, FrictionAngle=[28.0, 34.0]))
    assert (bits(kept.ph) == bits(results.ph)).all()


def test_columns_of_every_kind():
    base = morvel.example_wall()
    walls = pd.DataFrame({
        "Title": ["a", "b", "c"],                        # text
        "Slope": [True, False, True],                    # booleans
        "StemBarNo": [2, 3, 4],                          # integers
        "ToeBarNo": [1.0, 2.0, 3.0],                     # whole floats serve integer fields
        "HeelCover": np.array([90, 95, 100], np.float32),  # float32 widens exactly
        "BarTable": [[100.0, 200.0, 300.0, 400.0, 500.0], [150.0, 250.0, 350.0, 450.0],
                     base.BarTable],
    })
    results = morvel.sweep(walls)
    for row in range(len(walls)):
        alone = morvel.analyse(base.replace(**walls.loc[row].to_dict()))
        assert bits(results.ph[row]) == bits(alone.ph)
        assert bits(results.heel_cpt[row]) == bits(alone.shear_factors.cpt["heel slab"])
    assert results.error.isna().all()


def test_warnings_and_notes_are_those_of_the_analysis():
    walls = pd.DataFrame({"Count": [34, 20], "SeismicCoefficient": [0.0, 0.55]})
    results = morvel.sweep(walls)
    assert results.warnings[0] == "" and results.notes[0] == ""
    alone = morvel.analyse(morvel.example_wall().replace(Count=20, SeismicCoefficient=0.55))
    assert results.warnings[1] == ";".join(w.code for w in alone.warnings)
    assert "high-seismic-coefficient" in results.warnings[1].split(";")
    assert results.notes[1] == "\n".join(alone.notes)


def test_unknown_columns_and_other_tables_are_refused():
    with pytest.raises(KeyError, match="Height"):
        morvel.sweep(pd.DataFrame({"Height": [6.0]}))
    with pytest.raises(TypeError):
        morvel.sweep([{"WallHeight": 6.0}])


@pytest.mark.parametrize("columns, repeated", [
    (["FrictionAngle", "FrictionAngle"], "FrictionAngle"),
    (["Cohesion", "FrictionAngle", "Title", "FrictionAngle"], "FrictionAngle"),
    (["Title", "Title", "Cohesion"], "Title"),
])
@pytest.mark.parametrize("call", [morvel.sweep, morvel.descriptions], ids=["sweep", "descriptions"])
def test_a_column_given_twice_is_refused_by_name(columns, repeated, call):
    cells = {"FrictionAngle": 31.0, "Cohesion": 5.0, "Title": "t"}
    walls = pd.DataFrame([[cells[c] for c in columns]] * 2, columns=columns)
    with pytest.raises(morvel.InputError, match=f'^column "{repeated}" is given more than once$') as error:
        call(walls)
    assert error.value.field == repeated


@pytest.mark.parametrize("name, cell, message", [
    ("Title", "lone \ud800", 'field "Title" holds text with a lone surrogate (U+D800 at character 5)'),
    ("Stability", {"BaseFriction\udcff": 0.5}, 'field "Stability" holds a member name with a lone '
                                                'surrogate (U+DCFF at character 12)'),
    ("BarTable", [126.7] * 40_000, 'field "BarTable" has 40000 rows; a 16-bit bar number '
                                   'reaches at most 32768'),
], ids=["surrogate in text", "surrogate in a key", "bar table too long"])
def test_a_cell_that_cannot_become_a_description_rejects_its_row_alone(name, cell, message):
    good = getattr(morvel.example_wall(), name)
    walls = pd.DataFrame({name: pd.Series([good, cell, good], dtype=object)})
    results = morvel.sweep(walls, workers=2)
    with pytest.raises(morvel.InputError) as alone:
        morvel.analyse(morvel.example_wall().replace(**{name: cell}))
    assert str(alone.value).startswith(message)
    assert results.error.tolist() == [None, str(alone.value), None]
    assert np.isnan(results.loc[1, list(VALUE_COLUMNS)].to_numpy(np.float32)).all()
    assert results.verdict[1] == "" and results.verdict[0] != ""
    assert (bits(results.ph[[0, 2]]) == bits(morvel.analyse(morvel.example_wall()).ph)).all()


def test_an_empty_table_gives_an_empty_result():
    results = morvel.sweep(pd.DataFrame({"WallHeight": np.empty(0)}))
    assert len(results) == 0 and list(results.columns) == list(morvel.RESULT_COLUMNS)


def test_a_long_sweep_shows_progress(capsys):
    morvel.sweep(pd.DataFrame({"FrictionAngle": [30.0] * 600}), progress=True)
    err = capsys.readouterr().err
    assert "600/600" in err


def test_grid_is_the_cartesian_product_first_range_slowest():
    frame = morvel.grid(FrictionAngle=np.array([30.0, 35.0]), Slope=[True, False], StemBarNo=[1, 2, 3])
    assert frame.shape == (12, 3)
    assert frame.FrictionAngle.tolist() == [30.0] * 6 + [35.0] * 6
    assert frame.Slope.tolist()[:6] == [True] * 3 + [False] * 3
    assert frame.StemBarNo.tolist()[:3] == [1, 2, 3]
    assert frame.Slope.dtype == bool and frame.StemBarNo.dtype.kind == "i"
    assert len(morvel.grid(FrictionAngle=[30.0], Cohesion=[])) == 0
    tables = morvel.grid(BarTable=[[100.0, 200.0, 300.0, 400.0], [150.0, 250.0, 350.0, 450.0]])
    assert tables.BarTable.tolist() == [[100.0, 200.0, 300.0, 400.0], [150.0, 250.0, 350.0, 450.0]]
    with pytest.raises(KeyError):
        morvel.grid(Friction=[30.0])


@pytest.mark.parametrize("ranges, stem_height_given", [
    ({"WallHeight": [5.5, 6.5]}, False),
    ({"ToeEndThickness": [0.4, 0.6]}, False),
    ({"ToeHaunch": [0.1, 0.3], "FrictionAngle": [30.0]}, False),
    ({"WallHeight": [5.5, 6.5], "StemHeight": [4.8, 5.8]}, True),
    ({"FrictionAngle": [30.0, 34.0]}, True),
], ids=["wall height", "toe end", "haunch", "stem varied too", "no height"])
def test_grids_over_heights_leave_the_stem_height_to_the_reader(ranges, stem_height_given):
    walls = morvel.grid(**ranges)
    rows = [json.loads(text) for text in morvel.descriptions(walls)]
    assert len(rows) == len(walls)
    for row, (_, values) in zip(rows, walls.iterrows()):
        assert ("StemHeight" in row) == stem_height_given
        for name, value in values.items():
            assert row[name] == value
        if stem_height_given and "StemHeight" not in ranges:
            assert row["StemHeight"] == morvel.example_wall().StemHeight
    # A base of the caller's own is treated the same way.
    base = morvel.example_wall().replace(StemHeight=5.0)
    assert all(("StemHeight" in json.loads(t)) == stem_height_given
               for t in morvel.descriptions(walls, base))


def test_result_columns_are_snake_case_with_degree_twins():
    results = morvel.sweep(morvel.grid(FrictionAngle=[30.0], SeismicCoefficient=[0.0, 0.2]))
    assert list(results.columns[:9]) == ["ph", "pv", "r", "psi", "psi_deg", "outer_angle",
                                         "outer_angle_deg", "inner_angle", "inner_angle_deg"]
    for name in ("psi", "outer_angle", "inner_angle"):
        assert (bits(results[name + "_deg"]) ==
                bits(np.degrees(results[name].astype(np.float64)).astype(np.float32))).all()
    assert all(c == c.lower() for c in results.columns)
