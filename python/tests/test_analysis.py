"""morvel.analyse against morvel-wall: the same reports, messages and values."""

import collections.abc
import dataclasses
import io
import os
import re
import json
import random
import subprocess
import sys

import numpy as np
import pandas as pd
import pytest

import morvel
from morvel import _core, raw
from morvel.naming import python_name
from conftest import EXAMPLE_FILES, bits, cli_message, example_dict, run_cli


@pytest.mark.parametrize("path", EXAMPLE_FILES, ids=lambda p: p.stem)
def test_to_json_is_the_command_lines_json(path):
    status, expected, err = run_cli(path, "--json")
    assert status == 0, err
    assert morvel.analyse(morvel.Wall.from_json(path)).to_json() == expected
    assert morvel.analyse(path).to_json() == expected


def test_printed_ph_is_the_command_lines_ph():
    command = "import morvel; print(morvel.analyse(morvel.example_wall()).ph)"
    done = subprocess.run([sys.executable, "-c", command], capture_output=True, text=True, check=True)
    status, out, _ = run_cli("--json")
    assert status == 0
    # The JSON holds the shortest decimal that reads back as the float.
    ph_text = out.split('"pressure": {', 1)[1].split('"HorizontalThrust": ', 1)[1].split(",", 1)[0]
    assert done.stdout.strip() == ph_text


def _perturbed_walls():
    # Walls whose floats are long decimals (Python's shortest repr of a
    # double), so that each must be rounded once to the float the command line
    # reads from the same text.
    rng = random.Random(20240611)
    cases = []
    for name, changes in [("cantilever-wall", {}),
                          ("cantilever-wall-seismic", {}),
                          ("cantilever-wall", {"Slope": False, "SurchargeOn": False}),
                          ("cantilever-wall", {"Count": 25, "Title": "short count \"quoted\""}),
                          ("cantilever-wall-seismic", {"Cohesion": 0.0})]:
        wall = example_dict(name)
        for key, value in wall.items():
            if isinstance(value, float) and value > 0 and key not in ("Cohesion", "StemHeight"):
                wall[key] = value * rng.uniform(0.97, 1.03)
        # The stem still reaches the wall top.
        wall["StemHeight"] = wall["WallHeight"] - wall["ToeEndThickness"] - wall["ToeHaunch"]
        wall.update(changes)
        cases.append(wall)
    return cases


@pytest.mark.parametrize("wall", _perturbed_walls())
def test_walls_from_python_values_match_the_same_decimals_in_a_file(wall, write_wall):
    status, expected, err = run_cli(write_wall(wall), "--json")
    assert status == 0, err
    assert morvel.analyse(morvel.Wall(**wall)).to_json() == expected
    assert morvel.analyse(wall).to_json() == expected


BAD_INPUTS = [
    ("negative height", {"WallHeight": -1}),
    ("unknown field", {"Bogus": 1}),
    ("bar outside the table", {"StemBarNo": 9}),
    ("friction angle", {"FrictionAngle": 90.0}),
    ("boolean", {"Slope": "yes"}),
    ("missing field", {"HeelCover": None}),
    ("section width", {"SectionWidth": 0}),
    ("empty bar table", {"BarTable": []}),
    ("whole number", {"Count": 2.5}),
]


@pytest.mark.parametrize("changes", [c for _, c in BAD_INPUTS], ids=[n for n, _ in BAD_INPUTS])
def test_rejections_carry_the_command_lines_message(changes, write_wall):
    wall = example_dict()
    wall.update(changes)
    wall = {k: v for k, v in wall.items() if v is not None}
    path = write_wall(wall)
    expected = cli_message(path)
    with pytest.raises(morvel.InputError) as from_file:
        morvel.Wall.from_json(path)
    assert str(from_file.value) == expected
    with pytest.raises(morvel.InputError) as analysed_file:
        morvel.analyse(path)
    assert str(analysed_file.value) == expected
    # A wall held in memory is read from the text it describes (where 90.0
    # is written 90), and has no file name in front of the reason.
    memory_path = write_wall(_core.description_text(list(wall.items())))
    with pytest.raises(morvel.InputError) as in_memory:
        morvel.analyse(wall)
    assert str(in_memory.value) == cli_message(memory_path)[len(f"{memory_path}: "):]
    assert isinstance(in_memory.value, ValueError)


def test_malformed_json_is_reported_as_the_command_line_reports_it(write_wall):
    path = write_wall('{"WallHeight": 6.0,, }')
    with pytest.raises(morvel.InputError) as error:
        morvel.Wall.from_json(path)
    assert str(error.value) == cli_message(path)


def test_a_value_of_no_json_type_is_a_type_error():
    with pytest.raises(TypeError, match='"WallHeight"'):
        morvel.analyse(morvel.example_wall().replace(WallHeight=object()))


def _list_holding_itself():
    bars = [126.7]
    bars.append(bars)
    return bars


def _nested(depth):
    value = [126.7]
    for _ in range(depth):
        value = [value]
    return value


@pytest.mark.parametrize("bars, message", [
    (_list_holding_itself(), "contains itself"),
    (_nested(50_000), "nested more than"),
], ids=["cycle", "50000 deep"])
@pytest.mark.parametrize("convert", [
    lambda wall: morvel.analyse(wall),
    lambda wall: wall.to_json(),
    lambda wall: morvel.sweep(pd.DataFrame({"BarTable": [wall.BarTable, None]})),
], ids=["analyse", "to_json", "sweep cell"])
def test_lists_that_never_end_are_refused_before_the_stack_runs_out(bars, message, convert):
    with pytest.raises(ValueError, match=f'"BarTable" holds .*{message}'):
        convert(morvel.example_wall().replace(BarTable=bars))


# Ways a wall held in memory reaches the reader.
CONVERSIONS = {
    "analyse": morvel.analyse,
    "analyse a mapping": lambda wall: morvel.analyse(wall.to_dict()),
    "to_json": lambda wall: wall.to_json(),
    "raw.records": raw.records,
}


@pytest.mark.parametrize("changes, message", [
    ({"Title": "\ud800"}, 'field "Title" holds text with a lone surrogate (U+D800 at character 0)'),
    ({"ForceUnit": "k\udcff"}, 'field "ForceUnit" holds text with a lone surrogate (U+DCFF at character 1)'),
    ({"Stability": {"BaseFriction\udfff": 0.5}},
     'field "Stability" holds a member name with a lone surrogate (U+DFFF at character 12)'),
    ({"BarTable": [126.7, "a\udc80"]},
     'field "BarTable" holds text with a lone surrogate (U+DC80 at character 1)'),
], ids=["Title", "ForceUnit", "member name", "list item"])
@pytest.mark.parametrize("convert", CONVERSIONS.values(), ids=CONVERSIONS.keys())
def test_text_with_a_lone_surrogate_is_an_input_error_naming_its_field(changes, message, convert):
    # A lone surrogate has no UTF-8 form: no description can hold it.
    with pytest.raises(morvel.InputError, match=f"^{re.escape(message)}, which is not Unicode text$") as error:
        convert(morvel.example_wall().replace(**changes))
    if convert is morvel.analyse:
        assert error.value.field == next(iter(changes))


@pytest.mark.parametrize("read", [morvel.Wall.from_json, raw.records], ids=["from_json", "raw.records"])
def test_description_text_with_a_lone_surrogate_is_refused_by_the_reader(read, write_wall):
    # The text goes to the reader as the bytes a file would hold, and is
    # refused where the surrogate stands, as morvel-wall refuses that file.
    text = morvel.example_wall().to_json().replace('"kN"', '"k\ud800N"')
    path = write_wall("")
    path.write_bytes(text.encode("utf-8", "surrogatepass"))
    with pytest.raises(morvel.InputError) as error:
        read(text)
    assert str(error.value) == cli_message(path)[len(f"{path}: "):]
    assert "ill-formed UTF-8" in str(error.value)


def test_a_file_name_that_is_not_utf8_shows_its_bytes(tmp_path):
    name = os.fsdecode(os.fsencode(tmp_path) + b"/wall-\xff.json")
    with open(name, "w", encoding="utf-8") as f:
        f.write(morvel.example_wall().replace(WallHeight=-6.0).to_json())
    shown = f"{tmp_path}/wall-\\xff.json"
    for read in (morvel.analyse, morvel.Wall.from_json):
        with pytest.raises(morvel.InputError) as error:
            read(name)
        assert str(error.value).startswith(f'{shown}: field "WallHeight" must be a number')
        assert (error.value.field, error.value.value) == ("WallHeight", -6.0)
    report = morvel.analyse(morvel.example_wall()).report(name)
    assert f"Input: {shown}\n" in report


class _EntriesNeverRead(collections.abc.Sequence):
    """A bar table of a given length whose entries fail the test when read."""

    def __init__(self, rows):
        self.rows = rows

    def __len__(self):
        return self.rows

    def __getitem__(self, row):
        raise AssertionError("an entry of the bar table was converted")


@pytest.mark.parametrize("rows", [32_769, 10_000_000])
@pytest.mark.parametrize("convert", CONVERSIONS.values(), ids=CONVERSIONS.keys())
def test_a_bar_table_too_long_is_refused_by_its_length_alone(rows, convert):
    # The reader's own message, as for the same table in a file.
    with pytest.raises(morvel.InputError) as from_text:
        morvel.Wall.from_json(json.dumps(example_dict() | {"BarTable": [126.7] * 32_769}))
    expected = str(from_text.value).replace("32769", str(rows))
    assert expected == f'field "BarTable" has {rows} rows; a 16-bit bar number reaches at most 32768'
    with pytest.raises(morvel.InputError, match=f"^{re.escape(expected)}$"):
        convert(morvel.example_wall().replace(BarTable=_EntriesNeverRead(rows)))
    with pytest.raises(morvel.InputError, match=f"^{re.escape(expected)}$"):
        convert(morvel.example_wall().replace(BarTable=np.broadcast_to(np.float32(126.7), rows)))


def test_the_longest_bar_table_reaches_the_reader():
    wall = morvel.example_wall().replace(BarTable=[126.7] * 32_768, HeelBarNo=32_767)
    read = morvel.analyse(wall).wall
    assert len(read.BarTable) == 32_768 and read.BarTable[32_767] == np.float32(126.7)


@pytest.mark.parametrize("depth", [1, 31])
def test_nesting_within_the_bound_reaches_the_reader(depth):
    # Nested lists within the bound are converted; the reader rejects them.
    with pytest.raises(morvel.InputError):
        morvel.analyse(morvel.example_wall().replace(BarTable=_nested(depth)))


@pytest.mark.parametrize("source", ["/dev/zero", lambda: open("/dev/zero", "rb")],
                         ids=["path", "open file"])
def test_an_endless_description_is_read_no_further_than_16_mib(source):
    source = source() if callable(source) else source
    with pytest.raises(morvel.InputError,
                       match="^input /dev/zero is larger than 16 MiB; expected a wall description"):
        morvel.Wall.from_json(source)


def test_warnings_and_notes_are_the_reports(write_wall):
    wall = example_dict()
    del wall["StemHeight"]              # derived from WallHeight and the footing: a note
    wall["SeismicCoefficient"] = 0.55   # above what design practice uses: a warning
    status, out, _ = run_cli(write_wall(wall), "--json")
    assert status == 0
    report = json.loads(out)
    analysis = morvel.analyse(wall)
    assert [w._asdict() for w in analysis.warnings] == report["warnings"]
    assert "high-seismic-coefficient" in [w.code for w in analysis.warnings]
    assert analysis.notes == report["notes"]


@pytest.mark.parametrize("changes", [{}, {"ToeLength": 0.3}],
                         ids=["example", "toe without a shear section"])
def test_results_are_those_of_the_json_report(changes):
    # Every computed name is its --json key in snake_case; each radian value
    # has a twin in degrees. A toe shorter than T0/2 has no check section:
    # its factors and section values are null.
    a = morvel.analyse(morvel.example_wall().replace(**changes))
    report = json.loads(a.to_json(), parse_float=np.float32)
    shape = report["backShape"]
    assert all(bits(getattr(a.geometry, python_name(k))) == bits(v) for k, v in shape.items())
    for family in ("outerRange", "innerRange"):
        r = getattr(a.geometry, family.replace("Range", "_range"))
        assert (r.from_degrees, r.to_degrees, r.angles) == tuple(report[family].values())
    assert a.geometry.count == report["count"]

    critical = report["critical"]
    assert (a.critical.outer_index, a.critical.inner_index) == (critical["outerIndex"], critical["innerIndex"])
    p = critical["pressure"]
    assert bits([a.ph, a.pv, a.r, a.psi]).tolist() == bits(
        [p["HorizontalThrust"], p["VerticalThrust"], p["ResultantThrust"], p["ThrustAngle"]]).tolist()
    assert all(bits(a.critical.pressure[python_name(k)]) == bits(v) for k, v in p.items())
    assert bits(a.critical.stem_thrust) == bits(critical["innerWedgeInfo"]["StemThrust"])

    def frame(rows, index):
        return pd.DataFrame(rows).set_index(index).rename(columns=python_name)

    for mine, theirs in [(a.outer_wedges, frame(report["outerWedges"], "index")),
                         (a.inner_wedges, frame(report["innerWedges"], "index")),
                         (a.pressures, frame(report["criticalPressures"], "outerIndex")),
                         (a.shear_factors, frame(report["members"], "member")),
                         (a.sections, frame(report["members"], "member"))]:
        assert list(mine.index) == list(theirs.index)
        radians = [c for c in theirs.columns if c.endswith("angle")]
        for column in radians:
            assert (bits(mine[column + "_deg"]) ==
                    bits(np.degrees(theirs[column].astype(np.float64)).astype(np.float32))).all()
        mine = mine.drop(columns=[c + "_deg" for c in radians])
        assert set(mine.columns) <= set(theirs.columns)
        for column in mine.columns:
            if mine[column].dtype == np.float32:
                assert (bits(mine[column]) == bits(theirs[column].astype(np.float32))).all(), column
            else:
                expected = theirs[column].astype(object).where(theirs[column].notna(), None).tolist()
                assert mine[column].astype(object).where(mine[column].notna(), None).tolist() == expected, column
    scan = frame(report["innerScan"], "inner")
    assert (bits(a.inner_scan.best_horizontal_thrust) ==
            bits(scan.best_horizontal_thrust.astype(np.float32))).all()
    assert a.inner_scan.raised_maximum.tolist() == scan.raised_maximum.tolist()
    assert bits(a.psi_deg) == bits(np.float32(np.degrees(np.float64(a.psi))))
    assert bits(a.critical.outer_angle_deg) == bits(np.float32(np.degrees(np.float64(a.critical.outer_angle))))


def test_report_and_drawing_are_the_command_lines(tmp_path):
    path = EXAMPLE_FILES[0]
    a = morvel.analyse(path)
    svg = tmp_path / "wall.svg"
    status, text, _ = run_cli(path, "--svg", svg)
    assert status == 0
    assert a.report(str(path)) == text
    assert a.to_svg() == svg.read_text(encoding="utf-8")


def test_from_json_reads_text_bytes_paths_and_files():
    path = EXAMPLE_FILES[0].with_name("cantilever-wall.json")
    text = path.read_text(encoding="utf-8")
    expected = morvel.Wall.from_json(path)
    assert morvel.Wall.from_json(str(path)) == expected
    assert morvel.Wall.from_json(text) == expected
    assert morvel.Wall.from_json(text.encode()) == expected
    assert morvel.Wall.from_json(io.StringIO(text)) == expected
    with open(path, "rb") as f:
        assert morvel.Wall.from_json(f) == expected
    assert morvel.example_wall() == expected
    linked = json.dumps({"$schema": "wall-description.schema.json", **json.loads(text)})
    assert morvel.Wall.from_json(linked) == expected
    # The text a Wall is analysed from reads back as the same wall.
    assert morvel.Wall.from_json(expected.to_json()) == expected


def test_read_floats_are_the_single_precision_values():
    wall = morvel.Wall.from_json(json.dumps(example_dict() | {"Cohesion": 0.1}))
    assert wall.Cohesion == float(np.float32(0.1))


def test_wall_fields_are_the_readers_fields():
    # "$schema" only points editors at the schema; a Wall has no use for it.
    table = [entry for entry in _core.input_fields() if entry["kind"] != "schema link"]
    fields = dataclasses.fields(morvel.Wall)
    assert [f.name for f in fields] == [entry["name"] for entry in table]
    python_type = {"text": "Optional[str]", "unit label": "str", "boolean": "bool", "flag": "bool",
                   "real": "float", "bar number": "int", "bar areas": "List[float]",
                   "whole": "int"}
    member_type = {"number": "float", "boolean": "bool"}
    for f, entry in zip(fields, table):
        if entry["kind"] == "object":
            # The members are numbers and switches: the dict holds both.
            kinds = sorted({member_type[m["kind"]] for m in entry["members"]}, reverse=True)
            python_type["object"] = f"Dict[str, Union[{', '.join(kinds)}]]"
        required = f.default is dataclasses.MISSING
        if f.name in morvel.wall.DERIVABLE:
            # The reader derives it from the other heights when it is left out.
            assert not required and f.type == "Optional[float]"
            continue
        assert required == entry["required"], f.name
        expected = python_type[entry["kind"]]
        assert f.type == (expected if required or expected.startswith("Optional") or
                          entry["kind"] == "unit label" else f"Optional[{expected}]"), f.name
        assert f.metadata["unit"] == entry["unit"] and f.metadata["meaning"] == entry["meaning"]
    assert "WallHeight [m]" in morvel.Wall.__doc__
    assert "Stability.SurchargeInSeismicCase (bool)" in morvel.Wall.__doc__
    assert "Stability.AllowableBearing (float) [kN/m²]" in morvel.Wall.__doc__
