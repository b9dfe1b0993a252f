"""morvel.size, morvel.design_table and morvel-design-table: the analysis's
sizing through the Python door, the same bits as morvel-wall --size."""

import json
import os
import subprocess
import sys
from pathlib import Path

import numpy as np
import pytest

import morvel
from conftest import run_cli

ROOT = Path(__file__).resolve().parents[2]
EXAMPLES = Path(os.environ["MORVEL_WALL_EXAMPLES"])
TABLE_PROGRAM = Path(os.environ["MORVEL_SWEEP"]).with_name("morvel-design-table")
TABLE_EXAMPLE = ROOT / "python" / "examples" / "design_table_example.py"


def test_size_is_the_command_lines_sizing(tmp_path):
    wall = EXAMPLES / "cantilever-wall-seismic.json"
    vary = {"ToeLength": (0.2, 3.0, 0.05), "HeelLength": (0.5, 5.0)}
    s = morvel.size(wall, vary)
    status, out, err = run_cli("--size", "--json", "--vary", "ToeLength=0.2:3.0:0.05",
                               "--vary", "HeelLength=0.5:5.0", str(wall))
    assert status == 0, err
    cli = json.loads(out)
    assert cli["description"] == s.description
    assert cli["passes"] == s.passes is True
    assert cli["objective"]["value"] == s.objective_value
    # The sized wall is a wall every door reads, and it passes when analysed.
    assert morvel.analyse(s.wall).verdict == "pass"
    assert s.wall == morvel.Wall.from_json(s.description)
    assert list(s.dimensions.index) == ["ToeLength", "HeelLength"]
    assert s.dimensions.loc["ToeLength", "value"] == np.float32(s.wall.ToeLength)
    assert all(s.governing.values())
    assert set(s.checks.case) == {"ordinary", "seismic"}
    assert set(s.checks.verdict) <= {"pass", "not checked"}
    assert s.to_svg().startswith("<?xml")


@pytest.mark.parametrize("vary, objective, message", [
    (["ToeWidth"], "concrete-area", 'cannot vary "ToeWidth"'),
    ({"ToeLength": (2.0, 1.0)}, "concrete-area", "expected from ≤ to"),
    (["ToeLength"], "volume", "objective must be one of"),
])
def test_refused_requests_say_why(vary, objective, message):
    with pytest.raises((morvel.InputError, ValueError), match=message):
        morvel.size(morvel.example_wall(), vary, objective=objective)


def test_a_wall_without_checks_cannot_be_sized():
    with pytest.raises(morvel.InputError, match="Stability"):
        morvel.size(morvel.example_wall().replace(Stability=None))


def test_a_wall_that_cannot_pass_is_the_best_found():
    wall = morvel.example_wall().replace(
        Stability={"BaseFriction": 0.6, "AllowableBearing": 30.0, "AllowableShearStress": 0.35})
    s = morvel.size(wall, {"ToeLength": (0.5, 2.0, 0.25), "HeelLength": (0.5, 2.0, 0.25)})
    assert not s.passes
    assert any("bearing" in f for f in s.failing)
    assert (s.checks.verdict == "fail").any()


def test_design_table_on_threads_and_dask_gives_the_same_bits():
    base = morvel.Wall.from_json(EXAMPLES / "design-table-wall.json")
    kwargs = dict(heights=[3.0, 5.5], seismic_coefficients=[0.0, 0.15],
                  per_height=lambda h: {"StemBaseThickness": 0.3 + h / 20})
    one = morvel.design_table(base, workers=1, **kwargs)
    two = morvel.design_table(base, workers=2, **kwargs)
    assert one.equals(two)
    assert list(one.height) == [3.0, 5.5, 3.0, 5.5]
    assert list(one.seismic_coefficient) == [0.0, 0.0, 0.15, 0.15]
    assert one.passes.all()
    # Each row is the sizing of its own wall.
    s = morvel.size(base.replace(WallHeight=5.5, StemHeight=None, SeismicCoefficient=0.15,
                                 StemBaseThickness=0.3 + 5.5 / 20))
    assert one.description[3] == s.description
    distributed = pytest.importorskip("distributed")
    with distributed.Client(processes=False, n_workers=1, threads_per_worker=2,
                            dashboard_address=None) as client:
        on_dask = morvel.design_table(base, client=client, **kwargs)
    assert one.equals(on_dask)


def test_a_height_that_cannot_be_sized_leaves_the_table_going():
    base = morvel.Wall.from_json(EXAMPLES / "design-table-wall.json")
    # A 0.1 m stem base: at 6 m the batter, 0.02 × 5.4 m, leaves no stem top.
    table = morvel.design_table(base, heights=[3.0, 6.0],
                                per_height=lambda h: {"StemBaseThickness": 0.1})
    assert list(table.passes) == [True, False]
    assert table.error[0] == ""
    assert "the stem has no thickness at its top" in table.error[1]
    assert np.isnan(table.ToeLength[1]) and table.description[1] == ""


def test_the_bundled_table_is_what_the_example_makes():
    done = subprocess.run([sys.executable, str(TABLE_EXAMPLE), "--check"], capture_output=True,
                          text=True)
    assert done.returncode == 0, done.stderr
    assert "the same bytes" in done.stdout


def test_design_table_command_writes_the_table_and_the_sheet(tmp_path):
    csv, sheet = tmp_path / "t.csv", tmp_path / "t.html"
    done = subprocess.run([str(TABLE_PROGRAM), str(EXAMPLES / "design-table-wall.json"),
                           "--heights", "3:4:0.5", "--seismic", "0,0.15", "-o", str(csv),
                           "--sheet", str(sheet)], capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    assert done.stderr == "morvel-design-table: 6 sections, 0 cannot pass\n"
    lines = csv.read_text().splitlines()
    assert lines[0].startswith("height,seismic_coefficient,passes,objective,ToeLength,HeelLength")
    assert len(lines) == 7
    html = sheet.read_text()
    assert html.count("<figure>") == 6 and html.count("<svg") == 6
    assert "<?xml" not in html


@pytest.mark.parametrize("args, message", [
    (["--heights", "4:3:0.5"], "expected 0 < FROM <= TO"),
    (["--heights", "3:4"], "expected FROM:TO:STEP"),
    (["--heights", "3:4:1", "--scale", "Nothing=0.1"], "FIELD a wall field"),
    (["--heights", "3:4:1", "--vary", "ToeWidth"], 'cannot vary "ToeWidth"'),
])
def test_design_table_command_refuses_bad_lines(tmp_path, args, message):
    done = subprocess.run([str(TABLE_PROGRAM), str(EXAMPLES / "design-table-wall.json"), *args,
                           "-o", str(tmp_path / "t.csv")], capture_output=True, text=True)
    assert done.returncode == 2
    assert message in done.stderr
    assert not (tmp_path / "t.csv").exists()
