#!/usr/bin/env python3
"""Writes the varied wall set of the benchmarks: a few hundred walls that span
what designers give the library (wall heights, sloping and level backfill,
cohesive and cohesionless soils, seismic cases, surcharges, batters), the same
on every run.

    bench/make_varied_walls.py > bench/varied_walls.csv
    bench/make_varied_walls.py --check path/to/morvel-wall [--csv bench/varied_walls.csv]

One row per wall; the columns are the field names of a morvel-wall JSON wall
description. "BarTable" is not a column: every wall uses the bar table of
morvel-wall's bundled example (BAR_TABLE below), and the bar numbers pick
rows of it. "Count" is not a column either: the chain covers both trial
families. "Slope" and "SurchargeOn" are written as the JSON literals true and
false; every other value is a decimal number.

--check turns every row into a JSON description and runs morvel-wall on it:
each must pass the program's input checks and give a critical wedge pair.
With --csv it also checks that the file holds exactly what this script
writes.

Standard library only. The walls come from a fixed-seed Mersenne Twister
through random.random() alone, whose sequence Python keeps the same from
version to version for an integer seed.
"""

import argparse
import json
import math
import os
import random
import subprocess
import sys
import tempfile

WALL_COUNT = 300
SEED = 20240611

# The bundled example's bar table (mm² per bar, rows 0..5).
BAR_TABLE = [126.7, 198.6, 286.5, 387.1, 506.7, 642.4]

COLUMNS = [
    "Title", "Slope", "WallHeight", "ToeEndThickness", "ToeHaunch", "StemHeight",
    "HeelEndThickness", "StemBaseThickness", "HeelLength", "ToeLength", "BackBatter",
    "SlopeHeight", "SlopeGradient", "Surcharge", "SurchargeOn", "FrictionAngle",
    "Cohesion", "UnitWeight", "SeismicCoefficient",
    "StemBarNo", "StemBarPitch", "StemCover", "ToeBarNo", "ToeBarPitch", "ToeCover",
    "HeelBarNo", "HeelBarPitch", "HeelCover",
    "ToeShearSpan", "HeelShearSpan", "SectionWidth",
]


class Draw:
    """Choices made only through random.random(), so that the sequence does
    not depend on how a Python version implements choice() or uniform()."""

    def __init__(self, seed):
        self._rng = random.Random(seed)

    def chance(self, p):
        return self._rng.random() < p

    def pick(self, values):
        return values[min(int(self._rng.random() * len(values)), len(values) - 1)]

    def steps(self, low, high, step):
        """A multiple of step in [low, high]."""
        first = math.ceil(low / step - 1e-9)
        last = math.floor(high / step + 1e-9)
        k = first + min(int(self._rng.random() * (last - first + 1)), last - first)
        return round(k * step, 6)


def crack_depth(wall):
    """hc = 2c / gamma * tan(45 deg + phi / 2), in metres."""
    return (2.0 * wall["Cohesion"] / wall["UnitWeight"]
            * math.tan(math.radians(45.0 + wall["FrictionAngle"] / 2.0)))


def make_wall(index, draw):
    wall = {"Title": "varied-%03d" % index}
    height = draw.steps(3.0, 10.0, 0.25)
    toe_end = draw.steps(0.4, 0.3 + 0.06 * height, 0.05)
    haunch = draw.pick([0.0, 0.0, 0.1, 0.2, 0.3])
    wall["WallHeight"] = height
    wall["ToeEndThickness"] = toe_end
    wall["ToeHaunch"] = haunch
    # The stem reaches the wall top, so the heights agree.
    wall["StemHeight"] = round(height - toe_end - haunch, 6)
    wall["HeelEndThickness"] = toe_end
    # The stem is drawn from its top thickness and its batter, so that the top
    # keeps a usable thickness whatever the batter.
    stem_top = draw.steps(0.25, 0.5, 0.05)
    batter = draw.pick([0.0, 0.0, 0.02, 0.02, 0.05, 0.1, 0.2])
    wall["BackBatter"] = batter
    batter_run = 0.05 * math.ceil(batter * wall["StemHeight"] / 0.05 - 1e-9)
    wall["StemBaseThickness"] = round(stem_top + batter_run, 6)
    heel = draw.steps(0.3 * height, 0.6 * height, 0.1)
    wall["HeelLength"] = heel
    toe = draw.steps(0.1 * height, 0.3 * height, 0.1)
    wall["ToeLength"] = toe

    phi = draw.steps(25.0, 40.0, 1.0)
    slope = draw.chance(0.5)
    wall["Slope"] = slope
    if slope:
        # The slope stays at least 3 degrees flatter than the friction angle,
        # where the soil can stand.
        gradients = [g for g in (1.5, 1.8, 2.0, 2.5, 3.0, 4.0, 6.0)
                     if math.degrees(math.atan(1.0 / g)) <= phi - 3.0]
        wall["SlopeGradient"] = draw.pick(gradients)
        wall["SlopeHeight"] = draw.steps(0.5, 0.6 * height, 0.25)
    else:
        wall["SlopeGradient"] = 0.0
        wall["SlopeHeight"] = 0.0

    wall["Surcharge"] = draw.pick([0.0, 5.0, 10.0, 10.0, 20.0])
    wall["SurchargeOn"] = wall["Surcharge"] > 0.0 and draw.chance(0.5)
    wall["FrictionAngle"] = phi
    wall["Cohesion"] = 0.0 if draw.chance(0.5) else draw.steps(2.0, 20.0, 1.0)
    wall["UnitWeight"] = draw.steps(17.0, 21.0, 0.5)
    wall["SeismicCoefficient"] = 0.0 if draw.chance(0.5) else draw.steps(0.1, 0.25, 0.05)
    # A cohesive backfill whose tension crack reaches the ground stands by
    # itself and has no earth thrust: the analysis refuses it. The cohesion
    # comes down in whole steps until the crack ends below the wall top (the
    # ground at the virtual back face is never lower); no further draw is
    # made, so the other walls stay as they were.
    while crack_depth(wall) >= height:
        wall["Cohesion"] -= 1.0

    for member in ("Stem", "Toe", "Heel"):
        wall[member + "BarNo"] = int(draw.steps(1, 5, 1))
        wall[member + "BarPitch"] = draw.pick([125.0, 150.0, 200.0, 250.0])
        wall[member + "Cover"] = draw.pick([70.0, 80.0, 90.0, 100.0])
    wall["ToeShearSpan"] = round(0.75 * toe, 6)
    wall["HeelShearSpan"] = round(0.65 * heel, 6)
    wall["SectionWidth"] = 1000
    return wall


def walls():
    draw = Draw(SEED)
    return [make_wall(i, draw) for i in range(WALL_COUNT)]


def cell(value):
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, int):
        return str(value)
    if isinstance(value, float):
        return repr(value)  # shortest decimal that reads back as the same double
    return value


def csv_text():
    lines = [",".join(COLUMNS)]
    lines += [",".join(cell(wall[c]) for c in COLUMNS) for wall in walls()]
    return "\n".join(lines) + "\n"


def description(wall):
    """The morvel-wall JSON description of one wall."""
    return dict(wall, BarTable=BAR_TABLE)


def check(morvel_wall, csv_path):
    failures = 0
    if csv_path is not None:
        with open(csv_path, encoding="utf-8", newline="") as f:
            if f.read() != csv_text():
                failures += 1
                print("%s differs from what %s writes; regenerate it"
                      % (csv_path, os.path.basename(__file__)), file=sys.stderr)
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "wall.json")
        for wall in walls():
            with open(path, "w", encoding="utf-8") as f:
                json.dump(description(wall), f)
            run = subprocess.run([morvel_wall, "--json", path], capture_output=True, text=True)
            problem = None
            if run.returncode != 0:
                problem = run.stderr.strip()
            else:
                result = json.loads(run.stdout)
                if result.get("critical") is None:
                    problem = "no critical wedge pair"
            if problem is not None:
                failures += 1
                print("%s: %s" % (wall["Title"], problem), file=sys.stderr)
    print("%d walls checked, %d failures" % (WALL_COUNT, failures))
    return 1 if failures else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--check", metavar="MORVEL_WALL",
                        help="run every wall through this morvel-wall program instead of "
                             "writing the CSV")
    parser.add_argument("--csv", metavar="FILE",
                        help="with --check: also check that FILE is this script's output")
    args = parser.parse_args()
    if args.check:
        return check(args.check, args.csv)
    if args.csv:
        parser.error("--csv goes with --check")
    sys.stdout.write(csv_text())
    return 0


if __name__ == "__main__":
    sys.exit(main())
