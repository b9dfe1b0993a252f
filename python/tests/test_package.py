"""The package's own shape: imports without a circle, errors that name the
field, values shown by their shortest decimal."""

import ast
import json
import subprocess
import sys
from pathlib import Path

import numpy as np
import pytest

import morvel
from conftest import example_dict

PACKAGE = Path(morvel.__file__).parent


def package_imports(module: Path):
    """The package's modules that a module imports, wherever the import is
    written (top level, a function, a TYPE_CHECKING block)."""
    names = set()
    for node in ast.walk(ast.parse(module.read_text(encoding="utf-8"))):
        if isinstance(node, ast.ImportFrom) and node.level == 1:
            if node.module:
                names.add(node.module.split(".")[0])
            else:
                names.update(alias.name for alias in node.names)
        elif isinstance(node, ast.ImportFrom) and (node.module or "").startswith("morvel."):
            names.add(node.module.split(".")[1])
    return {n for n in names if (PACKAGE / f"{n}.py").exists()}


def test_the_modules_import_one_another_without_a_circle():
    graph = {p.stem: package_imports(p) for p in PACKAGE.glob("*.py") if p.stem != "__init__"}
    assert "analysis" not in graph["plotting"]
    done, visiting = set(), []

    def visit(name):
        assert name not in visiting, " -> ".join(visiting + [name])
        if name in done:
            return
        visiting.append(name)
        for other in sorted(graph[name]):
            visit(other)
        visiting.pop()
        done.add(name)

    for name in sorted(graph):
        visit(name)


def test_plotting_imports_on_its_own():
    done = subprocess.run([sys.executable, "-c", "import morvel.plotting"], capture_output=True,
                          text=True)
    assert done.returncode == 0, done.stderr


@pytest.mark.parametrize("changes, field, value", [
    ({"WallHeight": -1}, "WallHeight", -1),
    ({"Bogus": 1}, "Bogus", 1),
    ({"StemBarNo": 9}, "StemBarNo", 9),
    ({"Slope": "yes"}, "Slope", "yes"),
    ({"HeelCover": None}, "HeelCover", None),
    ({"BarTable": [126.7, -2.0]}, "BarTable[1]", -2.0),
    ({"FrictionAngle": 50.0}, "FrictionAngle", 50.0),
], ids=["out of range", "unknown", "bar number", "boolean", "missing", "bar area", "friction"])
def test_input_errors_carry_the_field_and_the_value(changes, field, value, write_wall):
    wall = {k: v for k, v in (example_dict() | changes).items() if v is not None}
    path = write_wall(wall)
    for attempt in (lambda: morvel.analyse(wall), lambda: morvel.analyse(path),
                    lambda: morvel.Wall.from_json(path),
                    lambda: morvel.raw.records(json.dumps(wall))):
        with pytest.raises(morvel.InputError) as error:
            attempt()
        assert (error.value.field, error.value.value) == (field, value), str(error.value)
        assert f'"{field}"' in str(error.value)


def test_an_error_that_names_no_field_has_none(write_wall):
    with pytest.raises(morvel.InputError) as error:
        morvel.analyse(write_wall('{"WallHeight": 6.0,, }'))
    assert (error.value.field, error.value.value) == (None, None)


@pytest.mark.parametrize("value, text", [(0.2, "0.2"), (0.1, "0.1"), (6.0, "6.0"),
                                         (33.3, "33.3"), (1e-7, "1e-07"), (126.7, "126.7")])
def test_read_values_show_their_shortest_decimal(value, text):
    bars = [value] + example_dict()["BarTable"][1:]
    wall = morvel.Wall.from_json(json.dumps(example_dict() | {"Surcharge": value,
                                                              "BarTable": bars}))
    assert wall.Surcharge == float(np.float32(value))  # the exact float32 value
    assert str(wall.Surcharge) == repr(wall.Surcharge) == text
    assert f"Surcharge={text}," in repr(wall)
    assert f"BarTable=[{text}, {bars[1]}," in repr(wall)
    analysis = morvel.analyse(wall)
    assert f"Surcharge={text}," in repr(analysis.wall)
    assert "ph=" + str(analysis.ph) in repr(analysis)
    assert f"outer_from={str(analysis.geometry.outer_from)}," in repr(analysis.geometry)


def test_the_stem_height_may_be_left_out_of_a_wall():
    wall = morvel.example_wall().replace(StemHeight=None)
    assert "StemHeight" not in json.loads(wall.to_json())
    assert "StemHeight" not in wall.to_dict()
    assert "Optional: when left out, WallHeight − ToeEndThickness − ToeHaunch" in morvel.Wall.__doc__
