"""morvel-sweep: a CSV table in, the table with results out."""

import io
import os
import stat
import subprocess

import numpy as np
import pandas as pd
import pytest

import morvel
from morvel.sweeps import VALUE_COLUMNS
from conftest import bits

PROGRAM = os.environ["MORVEL_SWEEP"]
VARIED = os.environ["MORVEL_VARIED_WALLS"]


def run(*args, stdin=None):
    done = subprocess.run([PROGRAM, *map(str, args)], capture_output=True, text=True, input=stdin)
    return done.returncode, done.stdout, done.stderr


def test_results_read_back_as_the_sweeps_bits(tmp_path):
    walls = pd.read_csv(VARIED, float_precision="round_trip").head(40)
    walls.loc[3, "SectionWidth"] = 0
    rejected = int(morvel.sweep(walls).error.notna().sum())
    table = tmp_path / "walls.csv"
    walls.to_csv(table, index=False)
    status, _, err = run(table, "-o", tmp_path / "results.csv", "--workers", "2")
    assert status == 0, err
    assert f"40 walls, {rejected} rejected" in err
    out = pd.read_csv(tmp_path / "results.csv", float_precision="round_trip", keep_default_na=False)
    expected = morvel.sweep(walls)
    assert list(out.columns) == list(walls.columns) + list(morvel.RESULT_COLUMNS)
    assert out.Title.tolist() == walls.Title.tolist()
    read = out[list(VALUE_COLUMNS)].replace("nan", np.nan).astype(np.float32)
    assert (bits(read) == bits(expected[list(VALUE_COLUMNS)])).all()
    assert out.error.tolist() == expected.error.fillna("").tolist()
    assert "SectionWidth" in out.error[3]


def test_standard_input_and_output():
    status, out, err = run("-", "-o", "-", stdin="FrictionAngle\n30\n34\n")
    assert status == 0, err
    results = pd.read_csv(io.StringIO(out), float_precision="round_trip")
    expected = morvel.sweep(pd.DataFrame({"FrictionAngle": [30.0, 34.0]}))
    assert (bits(results.ph) == bits(expected.ph)).all()


def test_base_wall_file(tmp_path):
    base = tmp_path / "base.json"
    base.write_text(morvel.example_wall().replace(Cohesion=0.0).to_json(), encoding="utf-8")
    status, out, err = run("-", "-o", "-", "--base", base, stdin="FrictionAngle\n30\n")
    assert status == 0, err
    alone = morvel.analyse(morvel.example_wall().replace(Cohesion=0.0, FrictionAngle=30.0))
    assert bits(np.float32(pd.read_csv(io.StringIO(out)).ph[0])) == bits(alone.ph)


@pytest.mark.parametrize("args, stdin, status, message", [
    (["-", "-o", "-"], "Height\n6\n", 2, "columns that are not wall fields: Height"),
    (["missing.csv", "-o", "-"], None, 2, "missing.csv"),
    (["-", "-o", "-", "--workers", "0"], "WallHeight\n6\n", 2, "--workers must be at least 1"),
    (["-", "-o", "-", "--base", "missing.json"], "WallHeight\n6\n", 2, "missing.json"),
    (["-", "-o", "/nonexistent/results.csv"], "WallHeight\n6\n", 1, "cannot write /nonexistent/results.csv"),
    (["-", "-o", "/dev/full"], "FrictionAngle\n30\n", 1, "cannot write /dev/full"),
    (["-"], "WallHeight\n6\n", 2, "required: -o/--output"),
], ids=["unknown column", "missing table", "no workers", "missing base", "unwritable output",
        "full device", "no output"])
def test_command_line_errors(args, stdin, status, message, tmp_path):
    got, out, err = run(*args, stdin=stdin)
    assert got == status, err
    assert message in err
    assert out == ""


def test_outputs_replace_files_keep_their_mode_and_write_devices_in_place(tmp_path):
    stdin = "FrictionAngle\n30\n"
    fresh = tmp_path / "fresh.csv"
    assert run("-", "-o", fresh, stdin=stdin)[0] == 0
    umask = os.umask(0)
    os.umask(umask)
    assert stat.S_IMODE(fresh.stat().st_mode) == 0o666 & ~umask
    kept = tmp_path / "kept.csv"
    kept.write_text("old", encoding="utf-8")
    kept.chmod(0o640)
    link = tmp_path / "link.csv"
    link.symlink_to(kept)
    assert run("-", "-o", link, stdin=stdin)[0] == 0
    assert link.is_symlink() and kept.read_text(encoding="utf-8").startswith("FrictionAngle,ph,pv,r,psi,psi_deg,")
    assert stat.S_IMODE(kept.stat().st_mode) == 0o640
    assert run("-", "-o", os.devnull, stdin=stdin)[0] == 0
    assert stat.S_ISCHR(os.stat(os.devnull).st_mode)
    assert sorted(p.name for p in tmp_path.iterdir()) == ["fresh.csv", "kept.csv", "link.csv"]


def test_a_bad_base_wall_is_rejected_with_its_message(tmp_path):
    base = tmp_path / "base.json"
    base.write_text('{"WallHeight": 6.0}', encoding="utf-8")
    status, _, err = run("-", "-o", "-", "--base", base, stdin="WallHeight\n6\n")
    assert status == 2
    assert err.startswith(f"morvel-sweep: {base}: missing field")


def test_a_failed_write_leaves_the_old_file_and_no_temporary(tmp_path):
    # A folder where the file should be: refused before anything is written.
    target = tmp_path / "results.csv"
    target.mkdir()
    status, out, err = run("-", "-o", target, stdin="FrictionAngle\n30\n")
    assert status == 1 and f"cannot write {target}" in err
    assert target.is_dir() and list(tmp_path.iterdir()) == [target]


def test_results_print_the_shortest_decimals():
    status, out, err = run("-", "-o", "-", stdin="FrictionAngle\n30\n")
    assert status == 0, err
    row = pd.read_csv(io.StringIO(out), dtype=str).iloc[0]
    expected = morvel.sweep(pd.DataFrame({"FrictionAngle": [30.0]})).iloc[0]
    for name in VALUE_COLUMNS:
        assert row[name] == str(expected[name]), name
    assert row.ph == "129.39984"
