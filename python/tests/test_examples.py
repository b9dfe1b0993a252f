"""The examples run as written (on fewer walls) and report what they compute."""

import os
import re
import subprocess
import sys
from pathlib import Path

import numpy as np
import pytest

ROOT = Path(__file__).resolve().parents[1]
EXAMPLE = ROOT / "examples" / "monte_carlo_thrust.py"
README = ROOT / "README.md"


def test_monte_carlo_example_keeps_the_cases_apart(tmp_path):
    done = subprocess.run([sys.executable, str(EXAMPLE), "--walls", "400", "--design-ph", "140",
                           "--design-ph-seismic", "200", "--output", str(tmp_path / "ph.png")],
                          capture_output=True, text=True, cwd=tmp_path)
    assert done.returncode == 0, done.stderr
    assert (tmp_path / "ph.png").read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
    assert done.stdout.startswith("ordinary: 400 walls in ")

    sys.path.insert(0, str(EXAMPLE.parent))
    import monte_carlo_thrust as example
    import morvel

    for case, design in (("ordinary", 140), ("seismic", 200)):
        soils = example.draw_soils(400, 1, seismic=case == "seismic")
        assert (soils.SeismicCoefficient > 0).all() == (case == "seismic")
        assert (soils.SeismicCoefficient == 0).all() == (case == "ordinary")
        # The printed figures are those of the same draws analysed here.
        results = morvel.sweep(soils, morvel.example_wall())
        ph = results[f"{case}_ph"][results.error.isna()].to_numpy(np.float64)
        printed = float(re.search(rf"{case}: P\(PH > {design} kN/m\) = ([0-9.]+)",
                                  done.stdout).group(1))
        assert printed == round(np.count_nonzero(ph > design) / len(ph), 4)
        analysed = results[results.error.isna()]
        assert set(analysed.sliding_verdict) <= {"pass", "fail"}
        failing = (analysed.sliding_verdict == "fail") | (analysed.bearing_verdict == "fail")
        printed = float(re.search(rf"{case}: P\(slides or overloads the ground\) = ([0-9.]+)",
                                  done.stdout).group(1))
        assert printed == round(failing.mean(), 4)
        # Earthquake draws of these soils make some walls slide or overload the ground.
        assert failing.any() == (case == "seismic")
        counts = example.warning_counts(results[results.error.isna()])
        listed = ", ".join(f"{code} {n}" for code, n in sorted(counts.items())) or "none"
        assert f"{case}: design warnings by code: {listed}\n" in done.stdout


def readme_block(marker):
    """The Python block of the README that contains marker."""
    blocks = re.findall(r"```python\n(.*?)```", README.read_text(encoding="utf-8"), re.S)
    return next(b for b in blocks if marker in b)


@pytest.mark.skipif(not os.path.isdir("/proc/self"), reason="needs /proc to see the workers")
def test_readme_local_cluster_example_runs(tmp_path):
    pytest.importorskip("distributed")
    from cluster_harness import run_in_own_group

    script = tmp_path / "cluster_example.py"
    script.write_text(readme_block("LocalCluster"), encoding="utf-8")
    status, out, err, leftover = run_in_own_group([sys.executable, str(script)], cwd=tmp_path)
    assert status == 0, err[-4000:]
    assert re.search(r"\d+ walls, 0 rejected", out), out
    assert not leftover, f"processes {leftover} outlived the cluster"
