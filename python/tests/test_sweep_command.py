"""morvel-sweep: a CSV table in, the table with results out."""

import csv
import io
import os
import signal
import socket
import stat
import subprocess
import sys
import threading

import numpy as np
import pandas as pd
import pytest

import morvel
from morvel.sweeps import VALUE_COLUMNS, VERDICT_COLUMNS
from conftest import bits, cli_message

PROGRAM = os.environ["MORVEL_SWEEP"]
VARIED = os.environ["MORVEL_VARIED_WALLS"]


def run(*args, stdin=None, cwd=None):
    done = subprocess.run([PROGRAM, *map(str, args)], capture_output=True, text=True, input=stdin,
                          cwd=cwd, errors="surrogateescape")
    return done.returncode, done.stdout, done.stderr


def closed_port():
    """A port of 127.0.0.1 where nothing listens."""
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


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
    verdicts = list(VERDICT_COLUMNS)
    assert out[verdicts].to_numpy().tolist() == expected[verdicts].to_numpy().tolist()
    assert set(out.verdict[out.error == ""]) <= {"pass", "fail"} and out.verdict[3] == ""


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
    (["-", "-o", "-", "-o", "x.csv"], "", 2, "-o/--output is given more than once"),
    (["-", "-o", "-", "--base", "a.json", "--base", "b.json"], "", 2, "--base is given more than once"),
    (["-", "-o", "-", "--workers", "1", "--workers", "2"], "", 2, "--workers is given more than once"),
    (["-", "-o", "-", "--no-progress", "--no-progress"], "", 2, "--no-progress is given more than once"),
    (["-", "--out", "-"], "", 2, "required: -o/--output"),
    (["/dev/zero", "-o", "-"], None, 2, "input /dev/zero is larger than 256 MiB; expected a table"),
    (["-", "-o", "-", "--base", "/dev/zero"], "", 2,
     "input /dev/zero is larger than 16 MiB; expected a wall description (JSON)"),
    (["-", "-o", "-"], "", 2, "standard input: no header line"),
    (["-", "-o", "-"], "FrictionAngle,FrictionAngle\n30,31\n", 2,
     "columns given more than once: FrictionAngle"),
    (["-", "-o", "-"], "Title\n\udcff\n", 2, "standard input: not UTF-8 text"),
    (["-", "-o", "-", "--scheduler", f"tcp://127.0.0.1:{closed_port()}"], "FrictionAngle\n30\n", 2,
     "cannot connect: Connection refused"),
    (["-", "-o", "-", "--scheduler", "garbage"], "FrictionAngle\n30\n", 2, "expected tcp://HOST:PORT"),
    (["-", "-o", "-", "--scheduler", "tcp://127.0.0.1:99999"], "FrictionAngle\n30\n", 2,
     "port 99999 is outside 1 to 65535"),
], ids=["unknown column", "missing table", "no workers", "missing base", "unwritable output",
        "full device", "no output", "output twice", "base twice", "workers twice",
        "no-progress twice", "abbreviated option", "endless table", "endless base", "empty table",
        "repeated column", "not UTF-8", "scheduler refuses", "scheduler address garbage",
        "scheduler port out of range"])
def test_command_line_errors(args, stdin, status, message, tmp_path):
    got, out, err = run(*args, stdin=stdin)
    assert got == status, err
    assert err.startswith("morvel-sweep: ") and message in err.splitlines()[0]
    assert out == ""


def test_double_dash_ends_the_options(tmp_path):
    (tmp_path / "-x.csv").write_text("FrictionAngle\n30\n", encoding="utf-8")
    status, _, err = run("-o", "out.csv", "--", "-x.csv", cwd=tmp_path)
    assert status == 0, err
    assert (tmp_path / "out.csv").read_text(encoding="utf-8").startswith("FrictionAngle,ph,")


# Each table: its CSV text, then per row either the fields the row gives
# (analysed as the example wall with them) or a part of its error message.
CSV_CASES = {
    "one bad cell rejects its row alone": (
        "FrictionAngle\n30\nabc\n28\n",
        [{"FrictionAngle": 30.0}, 'got "abc"', {"FrictionAngle": 28.0}]),
    "more fields than the header": (
        "FrictionAngle,Cohesion\n30,8,1\n32,8\n",
        ["line 2: 3 fields where the header has 2", {"FrictionAngle": 32.0, "Cohesion": 8.0}]),
    "fewer fields than the header": (
        "FrictionAngle,Cohesion\n30\n32,8\n",
        ["line 2: 1 field where the header has 2", {"FrictionAngle": 32.0, "Cohesion": 8.0}]),
    "line numbers count quoted newlines and blank lines": (
        'Title,FrictionAngle\n"two\nlines",30\n\nthree,30,1\n"four, five",30\n',
        ['"Title"', "line 5: 3 fields", {"Title": "four, five", "FrictionAngle": 30.0}]),
    "a NUL byte inside a number": (
        "FrictionAngle\n3\x000\n30\n",
        ['"FrictionAngle" must be a number', {"FrictionAngle": 30.0}]),
    "numbers that are no decimals": (
        "FrictionAngle\nnan\n1_0\n 30\n.3e2\n",
        ['got "nan"', 'got "1_0"', 'got " 30"', {"FrictionAngle": 30.0}]),
    "an empty cell": (
        "FrictionAngle,Cohesion\n30,\n30,0\n",
        ['line 2: "Cohesion" is empty', {"FrictionAngle": 30.0, "Cohesion": 0.0}]),
    "a numeric title stays text": (
        "Title,FrictionAngle\n007,30\n",
        [{"Title": "007", "FrictionAngle": 30.0}]),
    "integers and whole decimals": (
        "StemBarNo,SectionWidth\n3,1000\n3.0,1000\nx,1000\n",
        [{"StemBarNo": 3, "SectionWidth": 1000}, {"StemBarNo": 3.0, "SectionWidth": 1000},
         'got "x"']),
    "booleans in any case": (
        "Slope,SurchargeOn\nTRUE,false\nFalse,True\nyes,true\n",
        [{"Slope": True, "SurchargeOn": False}, {"Slope": False, "SurchargeOn": True},
         'got "yes"']),
    "a bar table as a JSON list": (
        'BarTable\n"[100, 200, 300, 400, 500.5]"\n"[1, NaN]"\n',
        [{"BarTable": [100.0, 200.0, 300.0, 400.0, 500.5]}, '"BarTable"']),
    "a key given twice, in any place": (
        'Stability\n'
        '"{""BaseFriction"": 5, ""BaseFriction"": 0.6, ""AllowableBearing"": 300}"\n'
        '"{""BaseFriction"": 0.6, ""AllowableBearing"": 300, ""AllowableBearing"": 300}"\n'
        '"{""BaseFriction"": 0.3, ""AllowableBearing"": 300}"\n',
        ['line 2: "Stability": field "BaseFriction" is given twice',
         'line 3: "Stability": field "AllowableBearing" is given twice',
         {"Stability": {"BaseFriction": 0.3, "AllowableBearing": 300}}]),
    "a Stability object as JSON text": (
        'Stability\n"{""BaseFriction"": 0.3, ""AllowableBearing"": 300}"\nnot an object\n',
        [{"Stability": {"BaseFriction": 0.3, "AllowableBearing": 300}},
         '"Stability" must be an object']),
    "a Stability object with its switches": (
        'Stability\n'
        '"{""BaseFriction"": 0.5, ""AllowableBearing"": 300, ""SurchargeResists"": true, '
        '""SingleThrustHeight"": true}"\n'
        '"{""BaseFriction"": 0.5, ""AllowableBearing"": 300, ""SingleThrustHeight"": 1}"\n',
        [{"Stability": {"BaseFriction": 0.5, "AllowableBearing": 300, "SurchargeResists": True,
                        "SingleThrustHeight": True}},
         '"Stability.SingleThrustHeight"']),
}


@pytest.mark.parametrize("name", CSV_CASES)
def test_each_cell_is_read_as_its_fields_kind(name, tmp_path):
    text, rows = CSV_CASES[name]
    table = tmp_path / "walls.csv"
    table.write_bytes(text.encode("utf-8"))
    status, out, err = run(table, "-o", "-")
    assert status == 0, err
    rejected = sum(isinstance(r, str) for r in rows)
    assert f"{len(rows)} walls, {rejected} rejected" in err
    got = pd.read_csv(io.StringIO(out), dtype=str, keep_default_na=False)
    records = [r for r in csv.reader(io.StringIO(text, newline="")) if r]
    header = records[0]
    assert list(got.columns[:len(header)]) == header and len(got) == len(rows)
    for row, expected in enumerate(rows):
        if isinstance(expected, str):
            assert expected in got.error[row], got.error[row]
            assert got.ph[row] == "nan"
            continue
        # The cells as written, the figures of the same wall analysed alone.
        assert got.loc[row, header].tolist() == records[row + 1]
        assert got.error[row] == ""
        alone = morvel.analyse(morvel.example_wall().replace(**expected))
        assert bits(np.float32(got.ph[row])) == bits(alone.ph)
        assert bits(np.float32(got.sliding_factor[row])) == bits(alone.stability.sliding_factor)
        assert got.verdict[row] == alone.verdict


def test_a_repeated_key_gets_the_message_morvel_wall_gives(tmp_path):
    stability = '{"BaseFriction": 5, "AllowableBearing": 300, "BaseFriction": 0.6}'
    wall = tmp_path / "wall.json"
    wall.write_text(morvel.example_wall().replace(Stability=None).to_json()[:-1] + f', "Stability": {stability}}}',
                    encoding="utf-8")
    expected = cli_message(wall)[len(f"{wall}: "):]
    table = tmp_path / "walls.csv"
    table.write_text(pd.DataFrame({"Stability": [stability]}).to_csv(index=False), encoding="utf-8")
    status, out, err = run(table, "-o", "-")
    assert status == 0, err
    assert pd.read_csv(io.StringIO(out)).error[0] == f'line 2: "Stability": {expected}'


def test_file_names_that_are_not_utf8(tmp_path):
    # Opened by their bytes; messages show a byte that is not UTF-8 as \xNN.
    table = os.fsencode(tmp_path) + b"/walls-\xff.csv"
    with open(table, "w", encoding="utf-8") as f:
        f.write("FrictionAngle\n30\n")
    output = os.fsencode(tmp_path) + b"/results-\xfe.csv"
    status, _, err = run(os.fsdecode(table), "-o", os.fsdecode(output))
    assert status == 0, err
    with open(output, encoding="utf-8") as f:
        assert f.read().startswith("FrictionAngle,ph,")
    status, _, err = run(os.fsdecode(table), "-o", os.fsdecode(table))
    assert status == 2
    assert "walls-\\xff.csv" in err and "Traceback" not in err


@pytest.mark.parametrize("output", ["-", "/dev/stdout"])
@pytest.mark.parametrize("into", ["appended file", "pipe"])
def test_standard_output_is_written_where_it_stands(output, into, tmp_path):
    command = [PROGRAM, "-", "-o", output]
    if into == "pipe":
        done = subprocess.run(command, input="FrictionAngle\n30\n", capture_output=True, text=True)
        written = done.stdout
    else:
        log = tmp_path / "log"
        log.write_text("old\n", encoding="utf-8")
        with open(log, "a", encoding="utf-8") as f:
            done = subprocess.run(command, input="FrictionAngle\n30\n", stdout=f,
                                  stderr=subprocess.PIPE, text=True)
        text = log.read_text(encoding="utf-8")
        assert text.startswith("old\n")
        written = text[len("old\n"):]
    assert done.returncode == 0, done.stderr
    assert written.startswith("FrictionAngle,ph,") and written.count("\n") == 2
    assert sorted(p.name for p in tmp_path.iterdir()) == (["log"] if into != "pipe" else [])


@pytest.mark.parametrize("how", ["same name", "through a link", "as standard input", "the base"])
def test_an_output_that_is_an_input_is_refused(how, tmp_path):
    table = tmp_path / "walls.csv"
    table.write_text("FrictionAngle\n30\n", encoding="utf-8")
    base = tmp_path / "base.json"
    base.write_text(morvel.example_wall().to_json(), encoding="utf-8")
    (tmp_path / "link.csv").symlink_to(table)
    args, stdin = {
        "same name": ([table, "-o", table], None),
        "through a link": ([tmp_path / "link.csv", "-o", table], None),
        "as standard input": (["-", "-o", table], table),
        "the base": ([table, "--base", base, "-o", base], None),
    }[how]
    with open(stdin or os.devnull, "rb") as f:
        done = subprocess.run([PROGRAM, *map(str, args)], stdin=f, capture_output=True, text=True)
    assert done.returncode == 2
    assert "it is also an input" in done.stderr
    assert table.read_text(encoding="utf-8") == "FrictionAngle\n30\n"
    assert base.read_text(encoding="utf-8") == morvel.example_wall().to_json()
    assert sorted(p.name for p in tmp_path.iterdir()) == ["base.json", "link.csv", "walls.csv"]


# A process that writes a file and a FIFO that nobody reads: the file's
# temporary is prepared before the FIFO is written, and the run waits there.
_WRITER = """
import sys
from morvel import _core
_core.write_outputs([(sys.argv[1], "new"), (sys.argv[2], "never read")], remove_on_signals=True)
"""


@pytest.mark.parametrize("sig", [signal.SIGINT, signal.SIGTERM, signal.SIGHUP],
                         ids=lambda s: signal.Signals(s).name)
def test_a_signal_during_the_write_removes_the_temporary_file(sig, tmp_path):
    target, fifo = tmp_path / "results.csv", tmp_path / "pipe"
    target.write_text("old", encoding="utf-8")
    os.mkfifo(fifo)
    process = subprocess.Popen(
        [sys.executable, "-c", _WRITER, str(target), str(fifo)], stderr=subprocess.PIPE,
        preexec_fn=lambda: [signal.signal(s, signal.SIG_DFL) for s in (signal.SIGTERM, signal.SIGHUP)])
    try:
        for _ in range(60000):  # a bound, not a timing: the run stops at the FIFO
            if any(".tmp-" in p.name for p in tmp_path.iterdir()):
                break
            assert process.poll() is None, process.stderr.read()
            threading.Event().wait(0.01)
        process.send_signal(sig)
        process.wait(timeout=60)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
        process.stderr.close()
    assert process.returncode == -sig
    assert sorted(p.name for p in tmp_path.iterdir()) == ["pipe", "results.csv"]
    assert target.read_text(encoding="utf-8") == "old"


def test_the_interpreters_handlers_come_back_after_the_write(tmp_path):
    script = ("import os, signal, sys\n"
              "from morvel import _core\n"
              "_core.write_outputs([(sys.argv[1], 'text')], remove_on_signals=True)\n"
              "try:\n"
              "    os.kill(os.getpid(), signal.SIGINT)\n"
              "except KeyboardInterrupt:\n"
              "    print('interrupted')\n")
    done = subprocess.run([sys.executable, "-c", script, str(tmp_path / "out")],
                          capture_output=True, text=True)
    assert (done.returncode, done.stdout) == (0, "interrupted\n"), done.stderr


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
    row = pd.read_csv(io.StringIO(out), dtype=str, keep_default_na=False).iloc[0]
    expected = morvel.sweep(pd.DataFrame({"FrictionAngle": [30.0]})).iloc[0]
    for name in VALUE_COLUMNS:
        assert row[name] == str(expected[name]), name
    assert row.ph == "129.39984"
