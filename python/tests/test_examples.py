"""The Monte Carlo example runs as written (on fewer walls) and reports what it plots."""

import re
import subprocess
import sys
from pathlib import Path

import numpy as np

EXAMPLE = Path(__file__).resolve().parents[1] / "examples" / "monte_carlo_thrust.py"


def test_monte_carlo_example(tmp_path):
    done = subprocess.run([sys.executable, str(EXAMPLE), "--walls", "400", "--design-ph", "200",
                           "--output", str(tmp_path / "ph.png")],
                          capture_output=True, text=True, cwd=tmp_path)
    assert done.returncode == 0, done.stderr
    assert (tmp_path / "ph.png").read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
    assert done.stdout.startswith("400 walls in ")

    sys.path.insert(0, str(EXAMPLE.parent))
    import monte_carlo_thrust as example
    import morvel

    # The printed probability is that of the same draws analysed here.
    results = morvel.sweep(example.draw_soils(400, 1), morvel.example_wall())
    ph = results.PH[results.error.isna()].to_numpy(np.float64)
    printed = float(re.search(r"P\(PH > 200 kN/m\) = ([0-9.]+)", done.stdout).group(1))
    assert printed == round(np.count_nonzero(ph > 200) / len(ph), 4)
