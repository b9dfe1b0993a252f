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
