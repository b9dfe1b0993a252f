"""The calculation sheet from Python: the bytes morvel-wall writes, the
title block from the Wall's fields, the digest of the description read."""

import hashlib
import os
import subprocess
from pathlib import Path

import pytest

import morvel

EXAMPLES = Path(os.environ["MORVEL_WALL_EXAMPLES"])
PROGRAM = os.environ["MORVEL_WALL"]


@pytest.mark.parametrize("name", ["cantilever-wall", "cantilever-wall-seismic"])
def test_sheet_is_the_one_morvel_wall_writes(tmp_path, name):
    path = EXAMPLES / f"{name}.json"
    done = subprocess.run([PROGRAM, str(path), "--sheet", str(tmp_path / "cli.html"),
                           "-o", os.devnull], capture_output=True)
    assert done.returncode == 0, done.stderr
    analysis = morvel.analyse(path)
    sheet = analysis.sheet()
    assert sheet.encode("utf-8") == (tmp_path / "cli.html").read_bytes()
    assert hashlib.sha256(path.read_bytes()).hexdigest() in sheet
    analysis.write_sheet(tmp_path / "py.html")
    assert (tmp_path / "py.html").read_bytes() == (tmp_path / "cli.html").read_bytes()


def test_title_block_from_the_wall_fields():
    wall = morvel.example_wall().replace(Project="Harbour wall <B>", Engineer="A. Designer",
                                         Checker="B. Checker", Date="2026-12-19")
    sheet = morvel.analyse(wall).sheet()
    pages = sheet.count('<div class="page')
    for text in ['<span class="l">Project</span>Harbour wall &lt;B&gt;</td>',
                 '<span class="l">By</span>A. Designer</td>',
                 '<span class="l">Checked</span>B. Checker</td>',
                 '<span class="l">Date</span>2026-12-19</td>',
                 hashlib.sha256(wall.to_json().encode("utf-8")).hexdigest()]:
        assert sheet.count(text) == pages, text
    assert [f"{n} of {pages}<" in sheet for n in range(1, pages + 1)] == [True] * pages
    # A wall without them prints the fields blank.
    plain = morvel.analyse(morvel.example_wall()).sheet()
    assert plain.count('<span class="l">By</span></td>') == plain.count('<div class="page')
