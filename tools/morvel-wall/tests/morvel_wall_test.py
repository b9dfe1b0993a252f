"""End-to-end tests of morvel-wall, run as a user runs it.

Usage: morvel_wall_test.py [unittest arguments], with the environment
MORVEL_WALL (the built program) and MORVEL_WALL_EXAMPLES (its examples folder).
Standard library only.
"""

import copy
import hashlib
import json
import math
import os
import signal
import stat
import struct
import subprocess
import sys
import tempfile
import threading
import unittest
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import two_wedge_reference as ref  # noqa: E402

PROGRAM = os.environ["MORVEL_WALL"]
EXAMPLES = os.environ["MORVEL_WALL_EXAMPLES"]


def example(name="cantilever-wall"):
    with open(os.path.join(EXAMPLES, name + ".json"), encoding="utf-8") as f:
        return json.load(f)


def run(*args, stdin=None):
    return subprocess.run([PROGRAM, *args], capture_output=True, text=True, input=stdin)


class WallFile:
    """A wall description written to a temporary file (text or a dict)."""

    def __init__(self, content):
        self.dir = tempfile.TemporaryDirectory()
        self.path = os.path.join(self.dir.name, "wall.json")
        if isinstance(content, bytes):
            with open(self.path, "wb") as f:
                f.write(content)
            return
        with open(self.path, "w", encoding="utf-8") as f:
            f.write(content if isinstance(content, str) else json.dumps(content))

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.dir.cleanup()


class WallFileArg:
    """A wall given to a helper that makes the folder: written there on use."""

    def __init__(self, wall):
        self.wall = wall

    def write(self, d):
        path = os.path.join(d, "wall.json")
        with open(path, "w", encoding="utf-8") as f:
            json.dump(self.wall, f)
        return path


def raw(wall, number):
    """The wall as JSON text with the placeholder "@" replaced by a number
    that Python's json module cannot write (1e999, 1e30 as written)."""
    return json.dumps(wall).replace('"@"', number)


def analyse(wall):
    with WallFile(wall) as f:
        result = run(f.path, "--json")
    assert result.returncode == 0, result.stderr
    return json.loads(result.stdout)


def degrees(radians):
    return math.degrees(radians)


class EndToEndTest(unittest.TestCase):
    """The critical pair of the bundled examples against an independent
    reckoning: wedges drawn as polygons, forces balanced as vectors, in double
    precision, over the same whole-degree ranges (two_wedge_reference.py)."""

    def check_against_reference(self, output, wall):
        c = output["critical"]
        outer = range(output["outerRange"]["fromDegrees"], output["outerRange"]["toDegrees"] + 1)
        inner = range(output["innerRange"]["fromDegrees"], output["innerRange"]["toDegrees"] + 1)
        wo, wi, expected = ref.critical_pair(ref.Wall(wall), outer, inner)
        self.assertEqual(round(degrees(c["outerWedge"]["Angle"])), wo)
        self.assertEqual(round(degrees(c["innerWedge"]["Angle"])), wi)
        p = c["pressure"]
        # Single-precision arithmetic against double: agreement to about 1e-6
        # relative; 2e-5 leaves room for cancellation in the balance.
        for got, want in [(p["HorizontalThrust"], expected["PH"]),
                          (p["VerticalThrust"], expected["PV"]),
                          (p["ResultantThrust"], expected["R"]),
                          (p["ThrustAngle"], expected["psi"]),
                          (p["OuterReaction"], expected["F1"]),
                          (p["InnerReaction"], expected["F2"]),
                          (c["outerWedge"]["Weight"], expected["Wo"]),
                          (c["innerWedge"]["Weight"], expected["Wi"]),
                          (c["outerWedge"]["SlipLength"], expected["Lo"]),
                          (c["innerWedge"]["SlipLength"], expected["Li"])]:
            self.assertAlmostEqual(got / want, 1.0, delta=2e-5)
        self.assertEqual(c["innerWedgeInfo"]["StemThrust"], 0)  # the plane passes above the stem
        return expected

    def test_bundled_example_is_the_default(self):
        result = run("--json")
        self.assertEqual(result.returncode, 0, result.stderr)
        output = json.loads(result.stdout)
        expected = self.check_against_reference(output, example())
        # Checked by hand as well: 55 and 68 degrees, PH 129.40 kN/m.
        self.assertAlmostEqual(expected["PH"], 129.40, places=2)
        self.assertEqual(output["outerRange"], {"fromDegrees": 41, "toDegrees": 74, "angles": 34})
        self.assertEqual(output["innerRange"], {"fromDegrees": 60, "toDegrees": 78, "angles": 19})
        self.assertEqual(output["count"], 34)

    def test_seismic_example(self):
        wall = example("cantilever-wall-seismic")
        output = analyse(wall)
        self.check_against_reference(output, wall)
        self.assertEqual(output["outerRange"], {"fromDegrees": 30, "toDegrees": 90, "angles": 61})

    def test_report_shows_the_critical_pair_with_units(self):
        result = run()
        self.assertEqual(result.returncode, 0, result.stderr)
        report = result.stdout
        for line in ["Input: bundled example (examples/cantilever-wall.json)",
                     "Outer family (behind v.b.f.)  41° to 74°, 34 angles",
                     "Inner family (towards stem)   60° to 78°, 19 angles",
                     "Outer wedge #15        55.00°     473.99 kN/m    2.836 m       8.596 m",
                     "Inner wedge #9         68.00°     170.58 kN/m    0.000 m       5.379 m",
                     "(wedges counted from 1, from the flattest trial plane of each family)",
                     "Horizontal PH                 129.40 kN/m (towards the wall)",
                     "Vertical PV                   55.57 kN/m (downward)",
                     "Resultant R                   140.83 kN/m",
                     "Inclination ψ                 0.405644 rad = 23.24° below the horizontal",
                     "Stem thrust used Ps           0.00 kN/m",
                     "Tension crack depth hc        1.459 m"]:
            self.assertIn(line, report)
        for member in ["stem", "toe slab", "heel slab"]:
            self.assertRegex(report, r"\n  " + member + r"\s+[0-9.]+\s+[0-9.]+\s+\d+ ")

    def test_report_explains_its_terms(self):
        report = run().stdout
        for line in ["Forces in kN per metre run of wall, lengths in m.",
                     "  Stem base thickness           0.600 m",
                     "  Footing at the stem T0        0.700 m (ToeEndThickness + ToeHaunch)",
                     "  Wedges computed               34 per family (the wider range); "
                     "scanned: outer 34, inner 19",
                     "  stem face (T0 = 0.700 m, the footing thickness at the stem); d0 at the stem face.",
                     "  Heel slab a: HeelShearSpan lengthened by min(d0, stem base thickness / 2),\n"
                     "  1800.0 + min(600.0, 300.0) = 2100.0 mm.",
                     "  FixedFactor, the fourth factor taHose returns, is 1.0 for every member\n"
                     "  whatever the input: it corrects nothing."]:
            self.assertIn(line, report)
        # A given Count is named as such.
        with WallFile(mutate(Count=40)) as f:
            self.assertIn("  Wedges computed               40 per family (as given by Count); "
                          "scanned: outer 34, inner 19", run(f.path).stdout)

    def test_a_file_gives_the_same_analysis_as_the_bundled_example(self):
        bundled = run()
        from_file = run(os.path.join(EXAMPLES, "cantilever-wall.json"))
        self.assertEqual(from_file.returncode, 0, from_file.stderr)
        strip = lambda text: [l for l in text.splitlines() if not l.startswith("Input: ")]
        self.assertEqual(strip(bundled.stdout), strip(from_file.stdout))
        with open(os.path.join(EXAMPLES, "cantilever-wall.json"), encoding="utf-8") as f:
            text = f.read()
        self.assertEqual(run("--print-example").stdout, text)
        from_stdin = run("-", stdin=text)
        self.assertEqual(from_stdin.returncode, 0, from_stdin.stderr)
        self.assertIn("\nInput: standard input\n", from_stdin.stdout)
        self.assertEqual(strip(bundled.stdout), strip(from_stdin.stdout))


class CountTest(unittest.TestCase):
    """A given Count sets the wedges per family; the scan stays within the
    trial ranges and within the count."""

    def test_count_below_and_above_the_ranges(self):
        for count, scanned_outer, scanned_inner in [(5, 5, 5), (100, 34, 19)]:
            with self.subTest(count=count):
                output = analyse(mutate(Count=count))
                self.assertEqual(output["count"], count)
                self.assertEqual(len(output["outerWedges"]), count)
                self.assertEqual(sum(w["scanned"] for w in output["outerWedges"]), scanned_outer)
                self.assertEqual(sum(w["scanned"] for w in output["innerWedges"]), scanned_inner)
                self.assertEqual(len(output["innerScan"]), scanned_inner)
                self.assertEqual(len(output["criticalPressures"]), scanned_outer)
                covered = count >= 34
                self.assertEqual(any("does not cover both trial ranges" in n for n in output["notes"]),
                                 not covered)
                if covered:
                    self.assertEqual(output["critical"], analyse(example())["critical"])


def level_cohesionless(phi, heel_length):
    wall = example()
    wall.update({"Slope": False, "Cohesion": 0.0, "Surcharge": 0.0, "FrictionAngle": phi,
                 "BackBatter": 0.0, "HeelLength": heel_length, "SeismicCoefficient": 0.0})
    return wall


class RankineTest(unittest.TestCase):
    """Level, cohesionless backfill, no surcharge, no seismic load, with a heel
    long enough that the critical inner plane passes above the stem: the
    virtual back face is a vertical plane in the soil, and the largest
    two-wedge thrust must be Rankine's active thrust on it, horizontal:
    PH = gamma H^2 Ka / 2 with Ka = tan^2(45 - phi/2), psi = 0, both critical
    planes at 45 + phi/2 (to the whole degree the ranges allow)."""

    def test_largest_thrust_is_rankine(self):
        for phi in [25.0, 30.0, 35.0]:
            with self.subTest(phi=phi):
                wall = level_cohesionless(phi, 4.0)
                output = analyse(wall)
                c = output["critical"]
                ka = math.tan(math.radians(45 - phi / 2)) ** 2
                rankine = 0.5 * wall["UnitWeight"] * wall["WallHeight"] ** 2 * ka
                self.assertAlmostEqual(c["pressure"]["HorizontalThrust"] / rankine, 1.0, delta=5e-4)
                self.assertLess(abs(degrees(c["pressure"]["ThrustAngle"])), 0.05)
                for wedge in ("outerWedge", "innerWedge"):
                    self.assertLessEqual(abs(degrees(c[wedge]["Angle"]) - (45 + phi / 2)), 0.5001)
                self.assertEqual(c["innerWedgeInfo"]["StemThrust"], 0)


class StemMeetingTest(unittest.TestCase):
    """A short heel: the flatter inner planes meet the stem. Each scanned inner
    wedge must carry its own stem thrust when its plane meets the stem back
    face below the crack depth (checked geometrically here) and 0 otherwise."""

    def test_each_inner_wedge_gets_its_own_stem_thrust(self):
        wall = level_cohesionless(30.0, 2.8)
        wall.update({"Cohesion": 6.0, "BackBatter": 0.05, "Surcharge": 10.0})
        output = analyse(wall)
        reference = ref.Wall(wall)
        scanned = [w for w in output["innerWedges"] if w["scanned"]]
        self.assertEqual(len(scanned), output["innerRange"]["angles"])
        thrusts = []
        meeting = 0
        for w in scanned:
            with self.subTest(inner=w["index"]):
                self.assertEqual(w["meetsStem"], ref.inner_meets_stem(reference, w["Angle"]))
                if w["meetsStem"]:
                    meeting += 1
                    self.assertGreater(w["StemThrust"], 0)
                    thrusts.append(w["StemThrust"])
                else:
                    self.assertEqual(w["StemThrust"], 0)
        self.assertGreater(meeting, 2)
        self.assertLess(meeting, len(scanned))
        # Steeper planes meet the stem higher up, under less soil: the thrusts
        # of successive stem cases are not one repeated value.
        self.assertEqual(len(set(thrusts)), len(thrusts))
        for row in output["innerScan"]:
            self.assertEqual(row["StemThrust"], scanned[row["inner"]]["StemThrust"])


def mutate(**changes):
    wall = example()
    for key, value in changes.items():
        if value is DELETE:
            del wall[key]
        else:
            wall[key] = value
    return wall


DELETE = object()


class ValidationTest(unittest.TestCase):
    """Bad inputs: each is rejected before any library call, with exit status
    2, a message naming the field and its value, and nothing written. A
    message ending in "..." is the start of one whose rest comes from the JSON
    parser."""

    M = "must be a number greater than 0 and at most 100 (m)"
    CASES = [
        # (what, input as a dict or raw text, the message that must appear)
        ("unknown field", mutate(WallHieght=6), 'unknown field "WallHieght"'),
        # Backfills without an active state: refused once the geometry is known.
        ("backfill that stands by its cohesion", mutate(FrictionAngle=40, Cohesion=80),
         "the backfill stands by its cohesion: the tension crack depth hc = 2c/γ · tan(45° + φ/2) = "
         "18.059 m reaches the ground at the virtual back face (7.453 m above the heel bottom)..."),
        ("friction angle no larger than the seismic angle", mutate(FrictionAngle=1e-6, SeismicCoefficient=0.1),
         "FrictionAngle 1e-06° does not exceed the seismic angle θ = atan(SeismicCoefficient) = "
         "atan(0.1) = 5.71°..."),
        ("missing field", mutate(UnitWeight=DELETE), 'missing field "UnitWeight" (kN/m³)'),
        ("missing flag", mutate(SurchargeOn=DELETE), 'missing field "SurchargeOn"'),
        ("string for a number", mutate(WallHeight="6"), f'field "WallHeight" {M}, got "6"'),
        ("null for a number", mutate(Cohesion=None),
         'field "Cohesion" must be a number from 0 to 10000 (kN/m²), got null'),
        ("number for the slope flag", mutate(Slope=1), 'field "Slope" must be true or false, got 1'),
        ("-1 for SurchargeOn", mutate(SurchargeOn=-1),
         'field "SurchargeOn" must be true or false, got -1'),
        ("number beyond single precision", raw(mutate(WallHeight="@"), "1e39"),
         f'field "WallHeight" {M}, got 1e39'),
        ("number beyond double precision", raw(mutate(WallHeight="@"), "1e999"),
         f'field "WallHeight" {M}, got 1e999'),
        ("bar area beyond double precision", raw(mutate(BarTable=[126.7, "@"]), "-1e999"),
         'field "BarTable[1]" must be a number greater than 0 and at most 100000 (mm²), got -1e999'),
        ("wall height far beyond the range", mutate(WallHeight=600000), f'field "WallHeight" {M}, got 600000'),
        ("bar number beyond the table", mutate(StemBarNo=6),
         'field "StemBarNo" must be a whole number from 0 to 5 (a row of "BarTable"), got 6'),
        ("negative bar number", mutate(HeelBarNo=-1),
         'field "HeelBarNo" must be a whole number from 0 to 5 (a row of "BarTable"), got -1'),
        ("fractional bar number", mutate(ToeBarNo=1.5),
         'field "ToeBarNo" must be a whole number from 0 to 5 (a row of "BarTable"), got 1.5'),
        ("zero pitch", mutate(ToeBarPitch=0), 'field "ToeBarPitch" must be a number from 1 to 100000 (mm), got 0'),
        ("negative pitch", mutate(StemBarPitch=-125.0),
         'field "StemBarPitch" must be a number from 1 to 100000 (mm), got -125.0'),
        ("zero section width", mutate(SectionWidth=0),
         'field "SectionWidth" must be a whole number from 1 to 32767 (mm), got 0'),
        ("section width beyond 16 bits, written as an exponent", raw(mutate(SectionWidth="@"), "1e30"),
         'field "SectionWidth" must be a whole number from 1 to 32767 (mm), got 1e30'),
        ("zero unit weight", mutate(UnitWeight=0.0),
         'field "UnitWeight" must be a number greater than 0 and at most 100 (kN/m³), got 0.0'),
        ("zero heel length", mutate(HeelLength=0), f'field "HeelLength" {M}, got 0'),
        ("negative toe length", mutate(ToeLength=-1.2), f'field "ToeLength" {M}, got -1.2'),
        ("negative footing thickness", mutate(ToeEndThickness=-0.5), f'field "ToeEndThickness" {M}, got -0.5'),
        ("negative haunch", mutate(ToeHaunch=-0.2),
         'field "ToeHaunch" must be a number from 0 to 100 (m), got -0.2'),
        ("huge shear span", mutate(HeelShearSpan=3e38), f'field "HeelShearSpan" {M}, got 3e+38'),
        ("huge cohesion", mutate(Cohesion=3e38),
         'field "Cohesion" must be a number from 0 to 10000 (kN/m²), got 3e+38'),
        ("huge surcharge", mutate(Surcharge=3e38),
         'field "Surcharge" must be a number from 0 to 10000 (kN/m²), got 3e+38'),
        ("huge slope gradient", mutate(SlopeGradient=3e38),
         'field "SlopeGradient" must be a number from 0 to 1000 (greater than 0 when "Slope" is true), got 3e+38'),
        ("huge bar area", mutate(BarTable=[3e38]),
         'field "BarTable[0]" must be a number greater than 0 and at most 100000 (mm²), got 3e+38'),
        ("zero slope gradient with a slope", mutate(SlopeGradient=0.0),
         'field "SlopeGradient" must be a number from 0 to 1000 (greater than 0 when "Slope" is true), got 0.0'),
        ("vertical slope", mutate(SlopeGradient=1e-30),
         'field "SlopeGradient" must be large enough for the backfill slope 1 : n to rise less steeply '
         "than the vertical (its angle atan(1 / n) rounds to 90° in single precision), got 1e-30"),
        ("stem thinner than nothing at its top", mutate(BackBatter=5),
         'the stem has no thickness at its top: "StemBaseThickness" − "BackBatter" × "StemHeight" = '
         '0.6 − 5 × 5.3 = -25.9 m; expected a top thicker than 0, with "BackBatter" below 0.11320755'),
        ("zero friction angle", mutate(FrictionAngle=0),
         'field "FrictionAngle" must be a number greater than 0 and less than 90 (degrees), got 0'),
        ("friction angle of 90", mutate(FrictionAngle=90.0),
         'field "FrictionAngle" must be a number greater than 0 and less than 90 (degrees), got 90.0'),
        ("ordinary case, trial planes past the vertical", mutate(Slope=False, FrictionAngle=75),
         'field "FrictionAngle" must be less than 45 (degrees) when "SeismicCoefficient" is 0, so that '
         "the steepest trial slip plane, 45° + φ, stays below the vertical, got 75"),
        ("negative cohesion", mutate(Cohesion=-1.0),
         'field "Cohesion" must be a number from 0 to 10000 (kN/m²), got -1.0'),
        ("negative seismic coefficient", mutate(SeismicCoefficient=-0.1),
         'field "SeismicCoefficient" must be a number from 0 to 1, got -0.1'),
        ("seismic coefficient beyond 1", mutate(SeismicCoefficient=1.5),
         'field "SeismicCoefficient" must be a number from 0 to 1, got 1.5'),
        ("count beyond 16 bits", mutate(Count=32768),
         'field "Count" must be a whole number from 1 to 32767, got 32768'),
        ("zero count", mutate(Count=0), 'field "Count" must be a whole number from 1 to 32767, got 0'),
        ("force unit other than kN", mutate(ForceUnit="lbf"),
         'field "ForceUnit" must be "kN": forces are in kN and lengths in m, and the field only labels '
         'them, got "lbf"'),
        ("empty bar table", mutate(BarTable=[]),
         'field "BarTable" must be a non-empty array of bar areas (mm², one bar per row), got an array'),
        ("negative bar area", mutate(BarTable=[126.7, 198.6, -5]),
         'field "BarTable[2]" must be a number greater than 0 and at most 100000 (mm²), got -5'),
        ("cover as thick as the stem", mutate(StemCover=600.0),
         'field "StemCover" must be less than the thickness of the stem at its check section (600 mm), got 600.0'),
        ("heel too short for its taper", mutate(HeelLength=1e-40),
         "the heel slab has no usable thickness at its check section (-inf m); "
         "check ToeEndThickness, ToeHaunch, HeelEndThickness and HeelLength"),
        ("stability not an object", mutate(Stability=1),
         'field "Stability" must be an object with the members BaseFriction, BaseAdhesion, '
         "AllowableBearing, ConcreteUnitWeight, ThrustHeightRatio, SlidingFactor, SeismicSlidingFactor, "
         "EccentricityDivisor, SeismicEccentricityDivisor, SeismicBearingFactor, AllowableShearStress, "
         "ConcreteAllowableStress, SteelAllowableStress, ModularRatio, SeismicStressFactor, "
         "SurchargeInSeismicCase, SurchargeResists, SingleThrustHeight, SeismicThrustHeightRatio, "
         "HeelShearAtStemFace, got 1"),
        ("concrete's allowable stress without the steel's",
         mutate(Stability={"BaseFriction": 0.5, "AllowableBearing": 200, "ConcreteAllowableStress": 8}),
         'field "Stability.ConcreteAllowableStress" is given without "Stability.SteelAllowableStress": '
         "the members are checked in bending with both or neither"),
        ("steel's allowable stress without the concrete's",
         mutate(Stability={"BaseFriction": 0.5, "AllowableBearing": 200, "SteelAllowableStress": 180}),
         'field "Stability.SteelAllowableStress" is given without "Stability.ConcreteAllowableStress": '
         "the members are checked in bending with both or neither"),
        ("steel's allowable stress beyond 1000",
         mutate(Stability={"BaseFriction": 0.5, "AllowableBearing": 200, "ConcreteAllowableStress": 8,
                           "SteelAllowableStress": 1200}),
         'field "Stability.SteelAllowableStress" must be a number greater than 0 and at most 1000 (N/mm²), '
         "got 1200"),
        ("unknown stability member", mutate(Stability={"BaseFriction": 0.5, "AllowableBearing": 200, "Mu": 1}),
         'unknown field "Stability.Mu"'),
        ("missing base friction", mutate(Stability={"AllowableBearing": 200}),
         'missing field "Stability.BaseFriction"'),
        ("missing allowable bearing", mutate(Stability={"BaseFriction": 0.5}),
         'missing field "Stability.AllowableBearing" (kN/m²)'),
        ("base friction beyond 1.5", mutate(Stability={"BaseFriction": 1.6, "AllowableBearing": 200}),
         'field "Stability.BaseFriction" must be a number from 0 to 1.5, got 1.6'),
        ("thrust height ratio below 0.2",
         mutate(Stability={"BaseFriction": 0.5, "AllowableBearing": 200, "ThrustHeightRatio": 0.1}),
         'field "Stability.ThrustHeightRatio" must be a number from 0.2 to 0.7, got 0.1'),
        ("eccentricity divisor of 2 lets the wall tip",
         mutate(Stability={"BaseFriction": 0.5, "AllowableBearing": 200, "EccentricityDivisor": 2}),
         'field "Stability.EccentricityDivisor" must be a number greater than 2 and at most 100, got 2'),
        ("string shear stress",
         mutate(Stability={"BaseFriction": 0.5, "AllowableBearing": 200, "AllowableShearStress": "0.35"}),
         'field "Stability.AllowableShearStress" must be a number greater than 0 and at most 100 (N/mm²), '
         'got "0.35"'),
        ("stability member beyond double precision",
         raw(mutate(Stability={"BaseFriction": 0.5, "AllowableBearing": "@"}), "1e999"),
         'field "Stability.AllowableBearing" must be a number greater than 0 and at most 10000 (kN/m²), '
         "got 1e999"),
        ("duplicate field", '{"WallHeight": 6, "WallHeight": 7}', 'field "WallHeight" is given twice'),
        ("not an object", "[1, 2]", "the wall description must be a JSON object, got an array"),
        ("malformed JSON", '{\n  "WallHeight": 6,\n  "StemHeight": 5.3,,\n}',
         "line 3, column 21: syntax error while parsing object key..."),
        ("NaN is not JSON", '{"WallHeight": NaN}', "line 1, column 16: syntax error..."),
        ("empty file", "", "line 1, column 1: syntax error while parsing value..."),
        ("a second value after the first", json.dumps(example()) + " {}",
         "line 1, column ..."),
        # The parser took a NUL for the end of the input and ignored the rest.
        ("NUL after a valid object", json.dumps(example()) + "\0{}",
         f"line 1, column {len(json.dumps(example())) + 1}: a NUL byte, which JSON text cannot hold"),
        ("NUL before anything", "\0", "line 1, column 1: a NUL byte, which JSON text cannot hold"),
        ("invalid UTF-8 after the object", json.dumps(example()).encode() + b"\n\xff",
         "line 2, column 1: syntax error..."),
        # UTF-16 is named as such, with or without a byte order mark.
        ("UTF-16LE with its byte order mark", json.dumps(example()).encode("utf-16"),
         "line 1, column 1: the text is UTF-16 (it starts with the byte order mark FF FE); "
         "a wall description must be UTF-8"),
        ("UTF-16BE with its byte order mark", b"\xfe\xff" + json.dumps(example()).encode("utf-16-be"),
         "line 1, column 1: the text is UTF-16 (it starts with the byte order mark FE FF); "
         "a wall description must be UTF-8"),
        ("UTF-16LE without a mark", json.dumps(example()).encode("utf-16-le"),
         "line 1, column 1: the text is UTF-16 (a NUL byte follows each ASCII character: UTF-16LE); "
         "a wall description must be UTF-8"),
        ("UTF-16BE without a mark", json.dumps(example()).encode("utf-16-be"),
         "line 1, column 1: the text is UTF-16 (a NUL byte precedes each ASCII character: UTF-16BE); "
         "a wall description must be UTF-8"),
        # Refused at once: the duplicate-key check grows with the size of the
        # object, not with its square (the ctest timeout catches the square).
        ("an object of 100,000 keys", json.dumps({f"k{i}": i for i in range(100000)}),
         'unknown field "k0"'),
        ("a duplicate among 100,000 keys",
         json.dumps({f"k{i}": i for i in range(100000)})[:-1] + ', "k99999": 0}',
         'field "k99999" is given twice'),
    ]

    def test_bad_inputs_are_rejected(self):
        for what, content, message in self.CASES:
            with self.subTest(what), WallFile(content) as f:
                svg = os.path.join(f.dir.name, "out.svg")
                result = run(f.path, "--svg", svg)
                self.assertEqual(result.returncode, 2)
                expected = "morvel-wall: " + f.path + ": " + message
                if message.endswith("..."):
                    self.assertTrue(result.stderr.startswith(expected[:-3]), result.stderr)
                    self.assertEqual(result.stderr.count("\n"), 1)
                else:
                    self.assertEqual(result.stderr, expected + "\n")
                self.assertEqual(result.stdout, "")
                self.assertEqual(os.listdir(f.dir.name), ["wall.json"])

    def test_unreadable_file_and_bad_command_lines(self):
        missing = os.path.join(tempfile.gettempdir(), "no-such-dir-morvel", "wall.json")
        folder = tempfile.gettempdir()
        for args, message in [((missing,), "cannot read " + missing + ": No such file or directory"),
                              ((folder,), "input " + folder + " is a directory; expected a wall "
                                          "description file (JSON), or - for standard input"),
                              (("--frobnicate",), "unknown option --frobnicate"),
                              (("--svg",), "--svg needs a file name"),
                              (("--svg=",), "--svg needs a file name"),
                              (("-o",), "--output needs a file name"),
                              (("a.json", "b.json"), "more than one input file: a.json, b.json"),
                              (("--json", "--json"), "--json is given more than once"),
                              (("-o", "a", "--output", "b"), "--output is given more than once"),
                              (("--svg", "a", "--svg=b"), "--svg is given more than once"),
                              (("--svg", "-"), "--svg - and the report would both go to standard "
                                               "output; give one of them a file"),
                              (("--sheet",), "--sheet needs a file name"),
                              (("--sheet=",), "--sheet needs a file name"),
                              (("--sheet", "a", "--sheet=b"), "--sheet is given more than once"),
                              (("--sheet", "-"), "--sheet - and the report would both go to standard "
                                                 "output; give one of them a file"),
                              (("--svg", "-", "--sheet", "-", "-o", "r.txt"),
                               "--svg - and --sheet - would both go to standard output; give one of "
                               "them a file")]:
            with self.subTest(args=args):
                result = run(*args)
                self.assertEqual(result.returncode, 2)
                self.assertTrue(result.stderr.startswith("morvel-wall: " + message), result.stderr)
                self.assertEqual(result.stdout, "")


_REPORT = None


def report_text():
    """The text report of the bundled example, as morvel-wall prints it."""
    global _REPORT
    if _REPORT is None:
        _REPORT = run().stdout
    return _REPORT


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def write(path, text, mode=None):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    if mode is not None:
        os.chmod(path, mode)


class CommandLineTest(unittest.TestCase):
    """The forms of the command line beyond the plain options: - for standard
    input and output, -- for the end of the options, --name=value."""

    def test_forms(self):
        wall = json.dumps(example())
        cases = [
            # (what, arguments, standard input, expected standard output)
            ("- reads standard input", ["-", "--json"], wall, run("--json").stdout),
            ("--output - is standard output", ["--output", "-"], None, report_text()),
            ("--output=FILE", ["--output={d}/r.txt"], None, ""),
            ("-oFILE", ["-o{d}/r.txt"], None, ""),
            ("-- before a file named like an option", ["--json", "--", "-x.json"], None,
             json.dumps(analyse(example()))),
        ]
        for what, args, stdin, stdout in cases:
            with self.subTest(what), tempfile.TemporaryDirectory() as d:
                write(os.path.join(d, "-x.json"), wall)
                result = subprocess.run([PROGRAM, *[a.replace("{d}", d) for a in args]], cwd=d,
                                        capture_output=True, text=True, input=stdin)
                self.assertEqual(result.returncode, 0, result.stderr)
                if stdout.startswith("{"):
                    self.assertEqual(json.loads(result.stdout), json.loads(stdout))
                else:
                    self.assertEqual(result.stdout, stdout)
                if "r.txt" in "".join(args):
                    self.assertEqual(read(os.path.join(d, "r.txt")), report_text())

    def run_in(self, d, args):
        return subprocess.run([PROGRAM, *[a.replace("{d}", d) for a in args]], cwd=d,
                              capture_output=True, text=True)

    def test_option_values_that_are_not_file_names(self):
        # The parser would take the argument after an empty "--output=" as the
        # file: the wall itself, an option, or "--". Each line is refused
        # with the wall and its folder as they were.
        N = " needs a file name"
        cases = [
            # (arguments, the message)
            (["--output=", "wall.json"], "--output" + N),
            (["--svg=", "wall.json"], "--svg" + N),
            (["--output=", "--json", "wall.json"], "--output" + N),
            (["--svg=", "--", "wall.json"], "--svg" + N),
            (["wall.json", "--output="], "--output" + N),
            (["wall.json", "--svg="], "--svg" + N),
            (["-o=", "wall.json"], "--output" + N),
            (["-o", "", "wall.json"], "--output" + N),
            (["--output", "", "wall.json"], "--output" + N),
            (["--svg", "", "wall.json"], "--svg" + N),
            (["--sheet=", "wall.json"], "--sheet" + N),
            (["--sheet", "", "wall.json"], "--sheet" + N),
            (["--sheet", "-o", "r.txt", "wall.json"], "--sheet needs a file name; -o is an option "
                                                      "(a file of that name: ./-o)"),
            (["--sheet", "--", "wall.json"], "--sheet needs a file name; -- ends the options "
                                             "(a file named --: ./--)"),
            (["wall.json", "-o", ""], "--output" + N),
            (["wall.json", "-o"], "--output" + N),
            (["-o", "--json", "wall.json"], "--output needs a file name; --json is an option "
                                            "(a file of that name: ./--json)"),
            (["--svg", "-o", "r.txt", "wall.json"], "--svg needs a file name; -o is an option "
                                                    "(a file of that name: ./-o)"),
            (["--svg", "--", "wall.json"], "--svg needs a file name; -- ends the options "
                                           "(a file named --: ./--)"),
            (["-o=r.txt", "wall.json"], '-o=r.txt would name the file "=r.txt"; write -o r.txt or '
                                        "--output=r.txt"),
            # A flag given a value.
            (["--json=1", "wall.json"], "--json takes no value"),
            (["--json=", "wall.json"], "--json takes no value"),
            (["--fail-on-check=0", "wall.json"], "--fail-on-check takes no value"),
            (["--print-example=yes"], "--print-example takes no value"),
            (["--print-schema=1"], "--print-schema takes no value"),
            (["--version=1"], "--version takes no value"),
            (["--help=1"], "--help takes no value"),
        ]
        wall = run("--print-example").stdout
        for args, message in cases:
            with self.subTest(args=args), tempfile.TemporaryDirectory() as d:
                write(os.path.join(d, "wall.json"), wall)
                result = self.run_in(d, args)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stderr, "morvel-wall: " + message +
                                 "\nRun morvel-wall --help for the options.\n")
                self.assertEqual(result.stdout, "")
                self.assertEqual(os.listdir(d), ["wall.json"])
                self.assertEqual(read(os.path.join(d, "wall.json")), wall)
        # A file named like an option, given so that it cannot be mistaken.
        for args, name in [(["-o", "./--json"], "--json"), (["--output=--json"], "--json"),
                           (["--svg=-x.svg", "-o", "r.txt"], "-x.svg"), (["-o-r.txt"], "-r.txt")]:
            with self.subTest(args=args), tempfile.TemporaryDirectory() as d:
                result = self.run_in(d, args)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertIn(name, os.listdir(d))

    def test_print_options_write_their_text_or_refuse_what_they_would_ignore(self):
        # --version, --print-example and --print-schema take -o, written as
        # a report is; an option of an analysis beside them is refused.
        example_text = run("--print-example").stdout
        schema_text = run("--print-schema").stdout
        version = run("--version").stdout
        self.assertRegex(version, r"^morvel-wall \d+\.\d+\.\d+\n$")
        cases = [
            # (arguments, exit status, standard output, files afterwards, message)
            (["--print-example", "-o", "wall.json"], 0, "", {"wall.json": example_text}, None),
            (["--print-example", "-o", "old.json"], 0, "", {"old.json": example_text}, None),
            (["--print-schema", "--output={d}/schema.json"], 0, "", {"schema.json": schema_text}, None),
            (["--version", "-o", "v.txt"], 0, "", {"v.txt": version}, None),
            (["--print-example", "-o", "-"], 0, example_text, {}, None),
            (["--print-example", "--svg", "x.svg"], 2, "", {},
             "--print-example prints a text and stops: it takes no --svg"),
            (["--print-schema", "-o", "s.json", "--svg", "x.svg"], 2, "", {},
             "--print-schema prints a text and stops: it takes no --svg"),
            (["--version", "--sheet", "x.html"], 2, "", {},
             "--version prints a text and stops: it takes no --sheet"),
            (["--print-example", "old.json"], 2, "", {},
             "--print-example prints a text and stops: it takes no input file (old.json)"),
            (["--version", "--json"], 2, "", {}, "--version prints a text and stops: it takes no --json"),
            (["--print-schema", "--fail-on-check"], 2, "", {},
             "--print-schema prints a text and stops: it takes no --fail-on-check"),
            (["--print-example", "--print-schema"], 2, "", {},
             "--print-example and --print-schema cannot be given together"),
            (["--version", "--print-example", "-o", "v.txt"], 2, "", {},
             "--version and --print-example cannot be given together"),
        ]
        for args, status, stdout, files, message in cases:
            with self.subTest(args=args), tempfile.TemporaryDirectory() as d:
                write(os.path.join(d, "old.json"), "old")
                result = self.run_in(d, args)
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertEqual(result.stdout, stdout)
                if message is None:
                    self.assertEqual(result.stderr, "")
                else:
                    self.assertEqual(result.stderr, "morvel-wall: " + message +
                                     "\nRun morvel-wall --help for the options.\n")
                expected = dict({"old.json": "old"}, **files)
                self.assertEqual(sorted(os.listdir(d)), sorted(expected))
                for name, content in expected.items():
                    self.assertEqual(read(os.path.join(d, name)), content, name)

    def test_help_lists_every_option(self):
        result = run("--help")
        self.assertEqual(result.returncode, 0)
        for option in ["--json", "--svg FILE", "--sheet FILE", "-o,--output FILE", "--fail-on-check", "--print-example",
                       "--print-schema", "--version", "-h,--help"]:
            self.assertIn(option, result.stdout)


class FifoReader(threading.Thread):
    """Reads a FIFO to its end, as the other side of a pipe would."""

    def __init__(self, path):
        super().__init__(daemon=True)
        self.path, self.data = path, None
        self.start()

    def run(self):
        with open(self.path, encoding="utf-8") as f:
            self.data = f.read()


def single_bits(number):
    return struct.pack("<f", number)


class HeightsTest(unittest.TestCase):
    """The footing is ToeEndThickness + ToeHaunch thick at the stem and the
    stem reaches the wall top. Given heights must agree to within 2^-21 x
    WallHeight (the rounding of four decimals and two additions to single
    precision), 6 ulps of 6 m; a left-out StemHeight is derived as
    WallHeight - (ToeEndThickness + ToeHaunch) in single precision, in that
    grouping, and the reports say so."""

    DERIVED = ("StemHeight was left out: derived as WallHeight − (ToeEndThickness + ToeHaunch) = "
               "{} − ({} + {}) = {} m")
    TOO_FAR = ('the heights disagree: "ToeEndThickness" + "ToeHaunch" + "StemHeight" = '
               '{} + {} + {} = {} m differs from "WallHeight" = {} m by {} m; expected at most {} '
               'm apart (single-precision rounding), or leave out "StemHeight" to have it derived')
    NOT_POSITIVE = ('"StemHeight" is left out and cannot be derived: "WallHeight" − '
                    '("ToeEndThickness" + "ToeHaunch") = {} − ({} + {}) = {} m; expected a wall '
                    'top above the footing at the stem')
    CASES = [
        # (what, changes, the StemHeight analysed (single precision), the note, or the message)
        ("consistent", {}, 5.3, None),
        ("consistent, no decimal exact in binary",
         dict(WallHeight=7.35, ToeEndThickness=0.45, ToeHaunch=0.1, StemHeight=6.8), 6.8, None),
        # 5.3 + 6 ulps: 0.7 + 5.300003 rounds to 6 + 6 ulps, the tolerance itself.
        ("at the tolerance", dict(StemHeight=5.300003), 5.300003, None),
        ("an ulp beyond the tolerance", dict(StemHeight=5.3000035), None,
         TOO_FAR.format("0.5", "0.2", "5.3000035", "6.0000033", "6", "3.33786e-06",
                        "2.861023e-06")),
        ("stem above the wall top", dict(WallHeight=4.0), None,
         TOO_FAR.format("0.5", "0.2", "5.3", "6", "4", "2", "1.9073486e-06")),
        ("stem below the wall top", dict(StemHeight=4.8), None,
         TOO_FAR.format("0.5", "0.2", "4.8", "5.5", "6", "0.5", "2.861023e-06")),
        ("StemHeight left out", dict(StemHeight=DELETE), 5.3,
         DERIVED.format("6", "0.5", "0.2", "5.3")),
        # (7.35 - 0.45) - 0.1 and the decimal 6.8 both round to 6.8.
        ("StemHeight left out, the grouping decides the last bit",
         dict(WallHeight=7.35, ToeEndThickness=0.45, ToeHaunch=0.1, StemHeight=DELETE), 6.7999997,
         DERIVED.format("7.35", "0.45", "0.1", "6.7999997")),
        ("derived stem of zero", dict(WallHeight=0.7, StemHeight=DELETE), None,
         NOT_POSITIVE.format("0.7", "0.5", "0.2", "0")),
        ("derived stem negative",
         dict(WallHeight=4.0, ToeEndThickness=3.0, ToeHaunch=1.5, StemHeight=DELETE), None,
         NOT_POSITIVE.format("4", "3", "1.5", "-0.5")),
    ]

    def test_heights_agree_or_the_stem_is_derived(self):
        for what, changes, stem, text in self.CASES:
            with self.subTest(what), WallFile(mutate(**changes)) as f:
                result = run(f.path, "--json")
                if stem is None:
                    self.assertEqual(result.returncode, 2)
                    self.assertEqual(result.stderr, "morvel-wall: " + f.path + ": " + text + "\n")
                    self.assertEqual(result.stdout, "")
                    continue
                self.assertEqual(result.returncode, 0, result.stderr)
                output = json.loads(result.stdout)
                self.assertEqual(single_bits(output["input"]["StemHeight"]), single_bits(stem))
                notes = [n for n in output["notes"] if "StemHeight" in n]
                self.assertEqual(notes, [] if text is None else [text])
                if text is not None:
                    self.assertIn("Notes\n  - " + text + "\n", run(f.path).stdout)


class WarningTest(unittest.TestCase):
    """Values outside design practice are analysed, with a warning that says
    why, the same in the text report and in --json."""

    CASES = [
        # (what, wall, expected warning codes in order)
        ("the bundled example", example(), []),
        ("strong earthquake", mutate(SeismicCoefficient=0.55), ["high-seismic-coefficient"]),
        ("loose soil under a slope", mutate(FrictionAngle=12),
         ["unusual-friction-angle", "slope-steeper-than-friction"]),
        ("tall wall", mutate(WallHeight=36.0, StemHeight=35.3, BackBatter=0.0), ["tall-wall"]),
        ("slope steeper than the friction angle", mutate(SlopeGradient=1.0),
         ["slope-steeper-than-friction"]),
        ("seismic case with a dense gravel", dict(example("cantilever-wall-seismic"), FrictionAngle=80,
                                                  Cohesion=0.0),
         ["unusual-friction-angle", "negative-reaction"]),
    ]

    def test_warnings_in_both_report_forms(self):
        for what, wall, codes in self.CASES:
            with self.subTest(what), WallFile(wall) as f:
                text = run(f.path)
                self.assertEqual(text.returncode, 0, text.stderr)
                warnings = analyse(wall)["warnings"]
                self.assertEqual([w["code"] for w in warnings], codes)
                if not codes:
                    self.assertNotIn("Warnings", text.stdout)
                    continue
                section = text.stdout.split("\nWarnings (values outside design practice; "
                                            "the results stand, but check them)\n")[1]
                for w in warnings:
                    self.assertIn("  - " + w["message"] + " [" + w["code"] + "]\n", section)

    def test_messages_name_the_values(self):
        # A seismic coefficient of 0.6 leaves no active state below φ = 31°, so
        # the two warnings come from two walls.
        by_code = {w["code"]: w["message"]
                   for wall in (mutate(FrictionAngle=12), mutate(SeismicCoefficient=0.6, FrictionAngle=35))
                   for w in analyse(wall)["warnings"]}
        self.assertEqual(by_code["unusual-friction-angle"],
                         "FrictionAngle 12° lies outside 15° to 50°, the friction angles of backfill "
                         "soils in design practice")
        self.assertEqual(by_code["high-seismic-coefficient"],
                         "SeismicCoefficient 0.6 is above 0.5, beyond the horizontal seismic "
                         "coefficients used in the design of retaining walls")
        self.assertTrue(by_code["slope-steeper-than-friction"].startswith(
            "the backfill slope 1 : 2 (26.57°) is steeper than FrictionAngle 12°"))
        output = analyse(dict(example("cantilever-wall-seismic"), FrictionAngle=80, Cohesion=0.0))
        f1 = output["critical"]["pressure"]["OuterReaction"]
        self.assertLess(f1, 0)
        self.assertEqual(output["warnings"][1]["message"],
                         "the reaction F1 on the outer slip plane of the critical pair is negative "
                         "(%.2f kN/m): the soil would have to pull on the wedge, so the two-wedge "
                         "balance does not describe this wall" % f1)


class OutputFilesTest(unittest.TestCase):
    """How each kind of target is written, in a fresh folder per case: files
    are replaced whole and keep their permissions, links are followed,
    devices and FIFOs are written in place, and a run that fails changes no
    file and leaves nothing behind."""

    def check_case(self, setup, args, status, files, message=None):
        """setup(d) prepares the folder; args name files in it with "{d}";
        files maps names to their expected content (REPORT for the report)
        after the run, which must leave no other file."""
        with tempfile.TemporaryDirectory() as d:
            before = setup(d) or {}
            result = run(*[a.replace("{d}", d) for a in args])
            self.assertEqual(result.returncode, status, result.stderr)
            if message is not None:
                self.assertEqual(result.stderr, "morvel-wall: " + message.replace("{d}", d) + "\n")
            self.assertEqual(sorted(os.listdir(d)), sorted(files))
            for name, content in files.items():
                path = os.path.join(d, name)
                if content is REPORT_MARK:
                    self.assertEqual(read(path), report_text(), name)
                elif content is not None:
                    self.assertEqual(read(path), content, name)
            return d, before, result

    def test_targets(self):
        def existing(d):
            write(os.path.join(d, "report.txt"), "old", 0o640)
            write(os.path.join(d, "good.svg"), "old drawing")

        def linked(d):
            write(os.path.join(d, "real.txt"), "old")
            os.symlink("real.txt", os.path.join(d, "link.txt"))
            os.symlink("link.txt", os.path.join(d, "link2.txt"))

        def dangling(d):
            os.symlink("made-by-the-run.txt", os.path.join(d, "link.txt"))

        def folder(d):
            os.mkdir(os.path.join(d, "sub"))

        cases = [
            # (what, setup, arguments, exit status, files afterwards, message)
            ("a new file", lambda d: None, ["--output", "{d}/new.txt"], 0, {"new.txt": REPORT_MARK}, None),
            ("an existing file", existing, ["--output", "{d}/report.txt"], 0,
             {"report.txt": REPORT_MARK, "good.svg": "old drawing"}, None),
            ("a chain of links to a file", linked, ["--output", "{d}/link2.txt"], 0,
             {"real.txt": REPORT_MARK, "link.txt": None, "link2.txt": None}, None),
            ("a link to a file not there yet", dangling, ["--output", "{d}/link.txt"], 0,
             {"link.txt": None, "made-by-the-run.txt": REPORT_MARK}, None),
            ("a folder", folder, ["--output", "{d}/sub"], 1, {"sub": None},
             "cannot write {d}/sub: it is a directory"),
            ("a file in a folder that does not exist", existing,
             ["--svg", "{d}/good.svg", "--output", "{d}/missing/x.txt"], 1,
             {"report.txt": "old", "good.svg": "old drawing"},
             "cannot write {d}/missing/x.txt: No such file or directory"),
            ("the same file twice", lambda d: None, ["--output", "{d}/x", "--svg", "{d}/x"], 2, {},
             "cannot write {d}/x and {d}/x: they name the same file; give each output a file of its own"),
            ("the sheet and the drawing in one file", lambda d: None, ["--sheet", "{d}/x", "--svg", "{d}/x"],
             2, {}, "cannot write {d}/x and {d}/x: they name the same file; give each output a file "
             "of its own"),
            ("a sheet in a folder that does not exist", existing,
             ["--sheet", "{d}/missing/wall.html", "--output", "{d}/report.txt"], 1,
             {"report.txt": "old", "good.svg": "old drawing"},
             "cannot write {d}/missing/wall.html: No such file or directory"),
            ("the same file through a link", linked, ["--svg", "{d}/real.txt", "--output", "{d}/link2.txt"],
             2, {"real.txt": "old", "link.txt": None, "link2.txt": None},
             "cannot write {d}/real.txt and {d}/link2.txt: they name the same file; "
             "give each output a file of its own"),
        ]
        for what, setup, args, status, files, message in cases:
            with self.subTest(what):
                d, _, result = self.check_case(setup, args, status, files, message)
                self.assertEqual(result.stdout, "")
        # The replaced file kept its permission bits, and a link stays a link.
        with tempfile.TemporaryDirectory() as d:
            existing(d)
            linked(d)
            self.assertEqual(run("--output", os.path.join(d, "report.txt")).returncode, 0)
            self.assertEqual(os.stat(os.path.join(d, "report.txt")).st_mode & 0o777, 0o640)
            self.assertEqual(run("--svg", os.path.join(d, "link.txt")).returncode, 0)
            self.assertTrue(os.path.islink(os.path.join(d, "link.txt")))
            self.assertTrue(read(os.path.join(d, "real.txt")).startswith("<?xml"))
            self.assertEqual(run("--output", os.path.join(d, "new.txt")).returncode, 0)
            self.assertEqual(os.stat(os.path.join(d, "new.txt")).st_mode & 0o777, 0o666 & ~current_umask())

    def test_open_streams_are_written_where_they_stand(self):
        # Named through /dev or /proc, standard output and error are the open
        # streams themselves: appended to when opened for appending, and
        # never followed to the file or pipe behind them.
        report = report_text()
        cases = [
            # (what, arguments, stream given as stdout or stderr, opened how)
            ("/dev/stdout appending to a file", ["--output", "/dev/stdout"], "stdout", "a"),
            ("/dev/stdout into a pipe", ["--output", "/dev/stdout"], "stdout", "pipe"),
            ("/dev/stderr appending to a file", ["--output", "/dev/stderr"], "stderr", "a"),
            ("/dev/stderr into a pipe", ["--output", "/dev/stderr"], "stderr", "pipe"),
            ("/dev/fd/1 appending to a file", ["--output", "/dev/fd/1"], "stdout", "a"),
            ("/proc/self/fd/1 into a pipe", ["--output", "/proc/self/fd/1"], "stdout", "pipe"),
            ("a link to /dev/stdout", ["--output", "{d}/out"], "stdout", "a"),
            ("- for the drawing into a pipe", ["--svg", "-", "--output", "{d}/r.txt"], "stdout", "pipe"),
        ]
        for what, args, stream, how in cases:
            if any(a.startswith("/proc/") for a in args) and not os.path.exists("/proc/self/fd"):
                continue
            with self.subTest(what), tempfile.TemporaryDirectory() as d:
                os.symlink("/dev/stdout", os.path.join(d, "out"))
                log = os.path.join(d, "log")
                write(log, "old\n")
                args = [a.replace("{d}", d) for a in args]
                expected = SVG_TEXT_MARK if "--svg" in args else report
                with open(log, "a") as f:
                    target = f if how == "a" else subprocess.PIPE
                    other = subprocess.PIPE
                    result = subprocess.run([PROGRAM, *args], text=True,
                                            stdout=target if stream == "stdout" else other,
                                            stderr=target if stream == "stderr" else other)
                self.assertEqual(result.returncode, 0, result.stderr)
                got = read(log)[len("old\n"):] if how == "a" else getattr(result, stream)
                self.assertTrue(read(log).startswith("old\n"))
                if expected is SVG_TEXT_MARK:
                    self.assertTrue(got.startswith("<?xml"), got[:40])
                    self.assertEqual(read(os.path.join(d, "r.txt")), report)
                else:
                    self.assertEqual(got, report)
                self.assertTrue(os.path.islink(os.path.join(d, "out")))

    def test_closed_or_read_only_stream_is_refused(self):
        for what, redirection, fd in [("closed standard output", ">&-", 1),
                                      ("standard input, open for reading", "<\"$0\"", 0),
                                      ("a descriptor never opened", "", 7)]:
            with self.subTest(what):
                result = subprocess.run(
                    ["/bin/sh", "-c", f'exec "$0" --output /dev/fd/{fd} {redirection}', PROGRAM],
                    capture_output=True, text=True)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stderr,
                                 f"morvel-wall: cannot write /dev/fd/{fd}: Bad file descriptor\n")

    def test_the_input_is_never_replaced(self):
        wall = json.dumps(example())

        def linked(d):
            os.symlink("w.json", os.path.join(d, "link.json"))
            os.link(os.path.join(d, "w.json"), os.path.join(d, "hard.json"))

        cases = [
            # (what, arguments, standard input: None, "file" (w.json) or "pipe",
            #  output named in the message)
            ("the same name", ["{d}/w.json", "--output", "{d}/w.json"], None, "{d}/w.json"),
            ("through a link", ["{d}/w.json", "--output", "{d}/link.json"], None, "{d}/link.json"),
            ("a second hard link", ["{d}/w.json", "--svg", "{d}/hard.json"], None, "{d}/hard.json"),
            ("the input as standard input", ["-", "--output", "{d}/w.json"], "file", "{d}/w.json"),
            # Standard input by the names of its stream, a file or a pipe:
            # the input, not a stream that cannot be written.
            ("/dev/stdin", ["-", "--output", "/dev/stdin"], "file", "/dev/stdin"),
            ("/dev/stdin, a pipe", ["-", "--svg", "/dev/stdin"], "pipe", "/dev/stdin"),
            ("/dev/fd/0, a pipe", ["-", "-o", "/dev/fd/0"], "pipe", "/dev/fd/0"),
            ("/proc/self/fd/0", ["-", "--svg", "/proc/self/fd/0"], "file", "/proc/self/fd/0"),
            ("/proc/self/fd/0, a pipe", ["-", "--svg", "/proc/self/fd/0"], "pipe", "/proc/self/fd/0"),
            ("a link to /dev/stdin", ["-", "--svg", "{d}/stdin"], "pipe", "{d}/stdin"),
            ("/dev/stdin, the input named and given on standard input",
             ["{d}/w.json", "-o", "/dev/stdin"], "file", "/dev/stdin"),
        ]
        for what, args, stdin, output in cases:
            if any(a.startswith("/proc/") for a in args) and not os.path.exists("/proc/self/fd"):
                continue
            with self.subTest(what), tempfile.TemporaryDirectory() as d:
                path = os.path.join(d, "w.json")
                write(path, wall)
                linked(d)
                os.symlink("/dev/stdin", os.path.join(d, "stdin"))
                with open(path) as f:
                    result = subprocess.run([PROGRAM, *[a.replace("{d}", d) for a in args]],
                                            stdin=f if stdin == "file" else None,
                                            input=wall if stdin == "pipe" else None,
                                            capture_output=True, text=True)
                self.assertEqual(result.returncode, 2)
                name = "standard input" if args[0] == "-" else args[0].replace("{d}", d)
                self.assertEqual(result.stderr,
                                 f"morvel-wall: cannot write {output.replace('{d}', d)}: it is also an "
                                 f"input ({name}), which the output would replace; give the output a "
                                 "file of its own\n")
                self.assertEqual(result.stdout, "")
                self.assertEqual(read(path), wall)
                self.assertEqual(sorted(os.listdir(d)), ["hard.json", "link.json", "stdin", "w.json"])

    def test_long_file_names(self):
        # The temporary file beside the target needs a shorter name when the
        # target's own name nearly fills the folder's limit.
        limit = os.pathconf(tempfile.gettempdir(), "PC_NAME_MAX")
        for what, name in [("250 bytes", "r" * 246 + ".txt"),
                           ("the longest name the folder takes", "r" * (limit - 4) + ".txt"),
                           ("a long name of two-byte characters", "é" * 123 + ".txt")]:
            with self.subTest(what):
                self.check_case(lambda d: write(os.path.join(d, name), "old"),
                                ["--output", "{d}/" + name], 0, {name: REPORT_MARK})
                self.check_case(lambda d: None, ["--output", "{d}/" + name], 0, {name: REPORT_MARK})

    # Every signal that ends the process by default and can be caught, as
    # this platform defines them, and the ends of the real-time range.
    ENDING_SIGNALS = [getattr(signal, name) for name in [
        "SIGHUP", "SIGINT", "SIGQUIT", "SIGILL", "SIGTRAP", "SIGABRT", "SIGBUS", "SIGFPE",
        "SIGUSR1", "SIGSEGV", "SIGUSR2", "SIGPIPE", "SIGALRM", "SIGTERM", "SIGSTKFLT", "SIGXCPU",
        "SIGXFSZ", "SIGVTALRM", "SIGPROF", "SIGIO", "SIGPWR", "SIGSYS", "SIGEMT"]
        if hasattr(signal, name)]
    if hasattr(signal, "SIGRTMIN"):
        ENDING_SIGNALS += [signal.SIGRTMIN, signal.SIGRTMIN + 1, signal.SIGRTMAX]

    def start_stopped_at_a_fifo(self, d, sig, disposition):
        """A run that waits on a FIFO that nobody reads, with the drawing's
        temporary file already prepared; sig has the disposition given (and
        no core file is dumped)."""
        import resource
        fifo = os.path.join(d, "pipe")
        os.mkfifo(fifo)
        write(os.path.join(d, "wall.svg"), "old drawing")

        def prepare():
            signal.signal(sig, disposition)
            resource.setrlimit(resource.RLIMIT_CORE, (0, 0))

        process = subprocess.Popen([PROGRAM, "--svg", os.path.join(d, "wall.svg"), "--output", fifo],
                                   cwd=d, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                   preexec_fn=prepare)
        for _ in range(60000):  # a bound, not a timing: the run stops at the FIFO
            if any(".tmp-" in name for name in os.listdir(d)):
                break
            if process.poll() is not None:
                self.fail(process.stderr.read())
            threading.Event().wait(0.01)
        return process, fifo

    def test_signals_remove_temporary_files(self):
        for sig in self.ENDING_SIGNALS:
            with self.subTest(signal=sig), tempfile.TemporaryDirectory() as d:
                process, _ = self.start_stopped_at_a_fifo(d, sig, signal.SIG_DFL)
                try:
                    process.send_signal(sig)
                    process.wait(timeout=60)
                finally:
                    if process.poll() is None:
                        process.kill()
                        process.wait()
                    process.stderr.close()
                # Ended by the signal itself, as the parent must see it.
                self.assertEqual(process.returncode, -sig)
                self.assertEqual(sorted(os.listdir(d)), ["pipe", "wall.svg"])
                self.assertEqual(read(os.path.join(d, "wall.svg")), "old drawing")

    def test_signal_ignored_at_start_stays_ignored(self):
        # nohup's SIGHUP, or a parent's ignored SIGUSR1: the run goes on and
        # writes its outputs once the FIFO is read.
        for sig in [signal.SIGHUP, signal.SIGUSR1]:
            with self.subTest(signal=sig), tempfile.TemporaryDirectory() as d:
                process, fifo = self.start_stopped_at_a_fifo(d, sig, signal.SIG_IGN)
                try:
                    process.send_signal(sig)
                    reader = FifoReader(fifo)
                    process.wait(timeout=60)
                    reader.join(timeout=60)
                    stderr = process.stderr.read()
                finally:
                    if process.poll() is None:
                        process.kill()
                        process.wait()
                    process.stderr.close()
                self.assertEqual(process.returncode, 0, stderr)
                self.assertEqual(reader.data, report_text())
                self.assertEqual(sorted(os.listdir(d)), ["pipe", "wall.svg"])
                self.assertTrue(read(os.path.join(d, "wall.svg")).startswith("<?xml"))

    def test_fifo_is_written_in_place(self):
        # A FIFO stands in for a device: written as a shell redirection
        # would, never replaced by a regular file.
        with tempfile.TemporaryDirectory() as d:
            fifo = os.path.join(d, "pipe")
            os.mkfifo(fifo)
            reader = FifoReader(fifo)
            result = run("--output", fifo)
            reader.join(timeout=60)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(reader.data, report_text())
            self.assertTrue(stat.S_ISFIFO(os.stat(fifo).st_mode))
            self.assertEqual(os.listdir(d), ["pipe"])

    def test_failing_device_changes_no_file(self):
        if not os.path.exists("/dev/full"):
            self.skipTest("no /dev/full")
        with tempfile.TemporaryDirectory() as d:
            svg = os.path.join(d, "good.svg")
            write(svg, "old drawing")
            result = run("--svg", svg, "--output", "/dev/full")
            self.assertEqual(result.returncode, 1)
            self.assertEqual(result.stderr, "morvel-wall: cannot write /dev/full: No space left on device\n")
            self.assertEqual(read(svg), "old drawing")
            self.assertEqual(os.listdir(d), ["good.svg"])
            self.assertTrue(stat.S_ISCHR(os.stat("/dev/full").st_mode))

    def test_failing_standard_output_changes_no_file(self):
        # The report on standard output is written before any file is
        # replaced: when it cannot be written, the drawing stays as it was.
        cases = [
            # (what, standard output redirected as, the message)
            ("a full device", ">/dev/full", "cannot write standard output: No space left on device"),
            ("closed", ">&-", "cannot write standard output: Bad file descriptor"),
        ]
        for what, redirection, message in cases:
            if "/dev/full" in redirection and not os.path.exists("/dev/full"):
                continue
            with self.subTest(what), tempfile.TemporaryDirectory() as d:
                svg = os.path.join(d, "good.svg")
                write(svg, "old drawing")
                result = subprocess.run(
                    ["/bin/sh", "-c", f'exec "$0" --svg "$1" {redirection}', PROGRAM, svg],
                    stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stderr, "morvel-wall: " + message + "\n")
                self.assertEqual(read(svg), "old drawing")
                self.assertEqual(os.listdir(d), ["good.svg"])

    def test_pseudo_file_is_refused_plainly(self):
        if not os.path.exists("/proc/version"):
            self.skipTest("no /proc/version")
        result = run("--output", "/proc/version")
        self.assertEqual(result.returncode, 1)
        # Refused by the kernel for a user, or, for root, for want of a place
        # to prepare the replacement: never "No such file or directory".
        self.assertIn(result.stderr, [
            "morvel-wall: cannot write /proc/version: Permission denied\n",
            "morvel-wall: cannot write /proc/version: cannot create the file that replaces it in "
            "/proc: No such file or directory\n"])

    def test_file_the_user_may_not_write_is_refused(self):
        # As cp refuses it, even when the folder is writable. Root may write
        # anything, so under root the program runs as "nobody" against a
        # file root owns.
        with tempfile.TemporaryDirectory() as d:
            os.chmod(d, 0o777)
            target = os.path.join(d, "report.txt")
            write(target, "old", 0o644 if os.geteuid() == 0 else 0o444)
            try:
                user = {"user": "nobody"} if os.geteuid() == 0 else {}
                result = subprocess.run([PROGRAM, "--output", target], capture_output=True, text=True,
                                        **user)
            except (PermissionError, KeyError) as e:
                self.skipTest(f"cannot run as another user: {e}")
            if result.returncode == 127 or "error while loading shared libraries" in result.stderr:
                self.skipTest("the build is not readable by another user")
            self.assertEqual(result.returncode, 1, result.stderr)
            self.assertEqual(result.stderr, f"morvel-wall: cannot write {target}: Permission denied\n")
            self.assertEqual(read(target), "old")
            self.assertEqual(os.listdir(d), ["report.txt"])

    def test_full_standard_output(self):
        if not os.path.exists("/dev/full"):
            self.skipTest("no /dev/full")
        with open("/dev/full", "w") as full:
            result = subprocess.run([PROGRAM, "--json"], stdout=full, stderr=subprocess.PIPE, text=True)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr, "morvel-wall: cannot write to standard output\n")

    def test_both_outputs_together(self):
        with tempfile.TemporaryDirectory() as d:
            out = os.path.join(d, "report.json")
            svg = os.path.join(d, "wall.svg")
            write(out, "old")
            result = run("--json", "--output", out, "--svg", svg)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(result.stdout, "")
            self.assertEqual(read(out), run("--json").stdout)
            self.assertEqual(sorted(os.listdir(d)), ["report.json", "wall.svg"])

    def test_sheet_with_the_other_outputs(self):
        # The sheet is written with the report and the drawing as one unit,
        # the same bytes as to standard output, with the digest of the
        # description read (here the bundled example's text).
        example = run("--print-example").stdout
        alone = run("--sheet", "-", "-o", os.devnull)
        self.assertEqual(alone.returncode, 0, alone.stderr)
        self.assertTrue(alone.stdout.startswith("<!DOCTYPE html>\n"))
        self.assertTrue(alone.stdout.endswith("</html>\n"))
        self.assertIn(hashlib.sha256(example.encode("utf-8")).hexdigest(), alone.stdout)
        with tempfile.TemporaryDirectory() as d:
            write(os.path.join(d, "wall.json"), example)
            sheet = os.path.join(d, "wall.html")
            result = run(os.path.join(d, "wall.json"), "--json", "--output", os.path.join(d, "r.json"),
                         "--svg", os.path.join(d, "wall.svg"), "--sheet", sheet)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(sorted(os.listdir(d)), ["r.json", "wall.html", "wall.json", "wall.svg"])
            self.assertEqual(read(sheet), alone.stdout)
            # With --size, the sheet is the sized wall's: that of the
            # description written into -o, with its digest.
            sized = os.path.join(d, "sized.json")
            result = run("--size", "-o", sized, "--sheet", sheet)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(read(sheet), run(sized, "--sheet", "-", "-o", os.devnull).stdout)
            with open(sized, "rb") as f:
                self.assertIn(hashlib.sha256(f.read()).hexdigest(), read(sheet))
            self.assertEqual(run("--size", "--sheet", "-", "-o", sized).stderr,
                             "morvel-wall: with --size the report goes to standard output: give "
                             "--sheet a file\nRun morvel-wall --help for the options.\n")


REPORT_MARK = object()  # in OutputFilesTest's tables: "the report of the bundled example"
SVG_TEXT_MARK = object()  # "the drawing"


def current_umask():
    mask = os.umask(0)
    os.umask(mask)
    return mask


SVG = "{http://www.w3.org/2000/svg}"


SCHEMA_FILE = os.environ["MORVEL_WALL_SCHEMA"]


class SchemaTest(unittest.TestCase):
    """--print-schema prints the published schema, and the schema agrees with
    the program on the bundled examples and on values out of range."""

    def test_printed_schema_is_the_published_file(self):
        result = run("--print-schema")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout, read(SCHEMA_FILE))
        schema = json.loads(result.stdout)
        self.assertEqual(schema["$schema"], "https://json-schema.org/draft/2020-12/schema")
        self.assertEqual(schema["properties"]["WallHeight"]["maximum"], 100)

    def test_schema_agrees_with_the_program(self):
        try:
            import jsonschema
        except ImportError:
            self.skipTest("python3-jsonschema is not installed")
        schema = json.loads(read(SCHEMA_FILE))
        jsonschema.Draft202012Validator.check_schema(schema)
        validator = jsonschema.Draft202012Validator(schema)
        accepted = [example(), example("cantilever-wall-seismic"),
                    dict(example("cantilever-wall-seismic"), FrictionAngle=80, Cohesion=0.0),
                    mutate(Slope=False, SlopeGradient=0.0, SlopeHeight=0.0), mutate(SectionWidth=1000.0),
                    mutate(**{"$schema": "wall-description.schema.json"}), mutate(StemHeight=DELETE),
                    mutate(Stability=DELETE), mutate(Stability={"BaseFriction": 0, "AllowableBearing": 1e-3})]
        rejected = [mutate(WallHeight=600000), mutate(SeismicCoefficient=1.5), mutate(ForceUnit="lbf"),
                    mutate(Slope=False, FrictionAngle=75), mutate(SlopeGradient=0.0), mutate(Count=0),
                    mutate(BarTable=[]), mutate(BarTable=[3e38]), mutate(WallHieght=6),
                    mutate(UnitWeight=DELETE), mutate(Title="a\tb"), mutate(SectionWidth=1.5),
                    mutate(Stability={"BaseFriction": 0.5}), mutate(Stability=[]),
                    mutate(Stability={"BaseFriction": 0.5, "AllowableBearing": 200, "SlidingFactor": 0})]
        for wall in accepted:
            with self.subTest(accepted=wall), WallFile(wall) as f:
                self.assertEqual(list(validator.iter_errors(wall)), [])
                self.assertEqual(run(f.path).returncode, 0)
        for wall in rejected:
            with self.subTest(rejected=wall), WallFile(wall) as f:
                self.assertNotEqual(list(validator.iter_errors(wall)), [])
                self.assertEqual(run(f.path).returncode, 2)


class StabilityTest(unittest.TestCase):
    """A wall that fails a check is a result (exit 0, the verdicts in every
    report form); --fail-on-check turns a failed check into exit 3 after the
    outputs are written."""

    SLIDES = {"BaseFriction": 0.2, "AllowableBearing": 300.0}

    def test_failed_check_with_and_without_fail_on_check(self):
        cases = [
            # (what, Stability, options, exit status, text that must appear)
            ("passing wall", example()["Stability"], [], 0,
             "Verdict of the wall: OK, every check of every case passes"),
            ("passing wall, --fail-on-check", example()["Stability"], ["--fail-on-check"], 0,
             "Verdict of the wall: OK"),
            ("sliding fails", self.SLIDES, [], 0,
             "Verdict of the ordinary case: FAILS (sliding)\n\nVerdict of the wall: FAILS (the ordinary case)"),
            ("sliding fails, --fail-on-check", self.SLIDES, ["--fail-on-check"], 3,
             "Verdict of the wall: FAILS (the ordinary case)"),
            ("sliding fails, --json --fail-on-check", self.SLIDES, ["--json", "--fail-on-check"], 3,
             '"verdict": "fail"'),
            ("no Stability object, --fail-on-check", DELETE, ["--fail-on-check"], 0,
             "Stability and slab shear: not checked"),
        ]
        for what, stability, options, status, text in cases:
            with self.subTest(what), WallFile(mutate(Stability=stability)) as f:
                out = os.path.join(f.dir.name, "out.txt")
                result = run(f.path, "-o", out, *options)
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertIn(text, read(out))
                if status == 3:
                    self.assertEqual(result.stderr, "morvel-wall: " + f.path +
                                     ": the wall fails a check (see the verdicts)\n")
                else:
                    self.assertEqual(result.stderr, "")

    def test_json_has_the_reports_values(self):
        output = analyse(example("cantilever-wall-seismic"))
        s = output["stability"]
        self.assertTrue(s["seismic"])
        self.assertEqual(s["sliding"]["limit"], 1.2)
        self.assertEqual(s["bearing"]["limit"], 450)
        self.assertEqual([load["name"] for load in s["loads"]][-3:],
                         ["stem inertia", "footing inertia", "soil inertia"])
        self.assertAlmostEqual(s["sumV"], sum(l["force"] for l in s["loads"] if l["direction"] == "vertical"),
                               delta=1e-9)
        self.assertEqual(s["verdict"], "pass")
        self.assertEqual(output["input"]["Stability"]["ThrustHeightRatio"], 1 / 3)
        self.assertEqual([slab["member"] for slab in s["slabShear"]], ["toe slab", "heel slab"])


class DrawingTest(unittest.TestCase):
    """The SVG parses as XML and holds every part of the section and the chart."""

    def draw(self, *args):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "wall.svg")
            args = [a.write(d) if isinstance(a, WallFileArg) else a for a in args]
            result = run(*args, "--svg", path)
            self.assertEqual(result.returncode, 0, result.stderr)
            return ET.parse(path).getroot(), json.loads(run(*args, "--json").stdout)

    def element(self, root, ident):
        found = root.find(f".//*[@id='{ident}']")
        self.assertIsNotNone(found, ident)
        return found

    def test_section_and_chart_parts(self):
        for args in [(), (os.path.join(EXAMPLES, "cantilever-wall-seismic.json"),)]:
            with self.subTest(args=args):
                root, output = self.draw(*args)
                self.assertEqual(root.tag, SVG + "svg")
                for ident in ["section", "foundation", "backfill", "footing", "stem",
                              "ground-surface", "crest", "virtual-back-face", "outer-wedge",
                              "inner-wedge", "outer-slip-plane", "inner-slip-plane",
                              "tension-crack-outer", "thrust-arrow", "legend", "scale-bar",
                              "chart", "chart-axes", "thrust-curve", "thrust-maximum"]:
                    self.element(root, ident)
                self.assertEqual(self.element(root, "chart-x-label").text,
                                 "outer slip-plane angle ωo (°)")
                self.assertEqual(self.element(root, "chart-y-label").text,
                                 "horizontal thrust PH (kN/m)")
                c = output["critical"]
                self.assertIn("max PH = %.2f kN/m at ωo = %d°" % (
                    c["pressure"]["HorizontalThrust"], round(degrees(c["outerWedge"]["Angle"]))),
                    self.element(root, "thrust-maximum-label").text)
                # One point per scanned outer wedge.
                points = self.element(root, "thrust-curve").get("points").split()
                self.assertEqual(len(points), len(output["criticalPressures"]))

    def test_stability_parts_stand_where_the_checks_put_them(self):
        bare = {k: v for k, v in example().items() if k != "Stability"}
        parts = ["resultant-arrow", "resultant-label", "middle-third", "bearing-pressure",
                 "q1-label", "q2-label"]
        for name, args in [("example", ()),
                           ("seismic", (os.path.join(EXAMPLES, "cantilever-wall-seismic.json"),)),
                           ("no stability", (WallFileArg(bare),))]:
            with self.subTest(name):
                root, output = self.draw(*args)
                st = output["stability"]
                for ident in parts:
                    self.assertEqual(root.find(f".//*[@id='{ident}']") is None, st is None, ident)
                # The footing to scale: its underside is the lowest edge, B wide.
                footing = [tuple(map(float, p.split(","))) for p in
                           self.element(root, "footing").get("points").split()]
                toe_x = min(x for x, _ in footing)
                underside = max(y for _, y in footing)
                outer = self.element(root, "outer-slip-plane")
                scale = math.hypot(float(outer.get("x2")) - float(outer.get("x1")),
                                   float(outer.get("y2")) - float(outer.get("y1"))) / \
                    output["critical"]["outerWedge"]["SlipLength"]
                # The thrust at the height the checks take, or at a third of
                # the ground height without them.
                thrust = self.element(root, "thrust-arrow").find(SVG + "line")
                at = st["thrustHeight"] if st else output["backShape"]["GroundHeight"] / 3
                self.assertAlmostEqual((underside - float(thrust.get("y2"))) / scale, at,
                                       delta=0.02)
                if st is not None:
                    self.assertAlmostEqual((max(x for x, _ in footing) - toe_x) / scale,
                                           st["footingWidth"], delta=0.02)
                    # The resultant acts on the ground from where it crosses the underside.
                    arrow = self.element(root, "resultant-arrow").find(SVG + "line")
                    self.assertAlmostEqual((float(arrow.get("x1")) - toe_x) / scale,
                                           st["resultantFromToe"], delta=0.01)
                    self.assertAlmostEqual(float(arrow.get("y1")), underside, delta=0.01)
                    self.assertGreater(float(arrow.get("y2")), underside)
                    self.assertIn("q1 = %.1f" % st["bearingPressure"]["q1"],
                                  self.element(root, "q1-label").text)
                    self.assertIn("q2 = %.1f" % st["bearingPressure"]["q2"],
                                  self.element(root, "q2-label").text)

    def test_characters_xml_forbids_become_replacement_characters(self):
        for what, title, shown in [
                ("U+FFFF and U+FFFE", "a\uffffb\ufffec", "a\ufffdb\ufffdc"),
                ("markup and characters beyond the BMP", "<&>\"' \U0001F600 \ufffd", "<&>\"' \U0001F600 \ufffd"),
        ]:
            with self.subTest(what):
                root, _ = self.draw(WallFileArg(dict(example(), Title=title)))
                self.assertEqual(root.find(SVG + "title").text, shown)
                self.assertEqual(self.element(root, "title").text, shown)

    def test_labels_stay_clear(self):
        root, output = self.draw()
        # The inner angle's label sits above the heel slab, whose top is at
        # most the footing thickness at the stem.
        footing = self.element(root, "footing").get("points").split()
        slab_top = min(float(p.split(",")[1]) for p in footing)
        self.assertLess(float(self.element(root, "inner-angle-label").get("y")), slab_top)
        # The maximum's label starts inside the chart and, at 7 px a
        # character, ends inside it too.
        label = self.element(root, "thrust-maximum-label")
        axes = [l for l in self.element(root, "chart-axes").iter(SVG + "line")]
        left = min(float(l.get("x1")) for l in axes)
        right = max(float(l.get("x2")) for l in axes)
        start = float(label.get("x"))
        self.assertEqual(label.get("text-anchor"), "start")
        self.assertGreater(start, left)
        self.assertLess(start + 7 * len(label.text), right)

    def test_section_is_to_scale(self):
        root, output = self.draw()
        c = output["critical"]
        for ident, wedge in [("outer-slip-plane", "outerWedge"), ("inner-slip-plane", "innerWedge")]:
            line = self.element(root, ident)
            dx = float(line.get("x2")) - float(line.get("x1"))
            dy = float(line.get("y1")) - float(line.get("y2"))
            # Same scale both ways: the drawn plane rises at its own angle, and
            # its drawn length is the slip length at the section's scale.
            self.assertAlmostEqual(math.degrees(math.atan2(dy, abs(dx))),
                                   degrees(c[wedge]["Angle"]), delta=0.1)
        crack = self.element(root, "tension-crack-outer")
        outer = self.element(root, "outer-slip-plane")
        plane_px = math.hypot(float(outer.get("x2")) - float(outer.get("x1")),
                              float(outer.get("y2")) - float(outer.get("y1")))
        crack_px = float(crack.get("y1")) - float(crack.get("y2"))
        self.assertAlmostEqual(crack_px / plane_px,
                               output["backShape"]["CrackDepth"] / c["outerWedge"]["SlipLength"],
                               delta=0.01)


class SizingTest(unittest.TestCase):
    """--size: the report on standard output, the sized description and its
    drawing in files, the options checked as every other."""

    def test_the_sized_description_is_a_wall_that_passes(self):
        with tempfile.TemporaryDirectory() as d:
            sized, svg = os.path.join(d, "sized.json"), os.path.join(d, "sized.svg")
            result = run("--size", "--vary", "ToeLength=0.3:3", "--vary", "HeelLength",
                         "-o", sized, "--svg", svg, "--fail-on-check")
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertTrue(result.stdout.startswith("Sizing of bundled example"))
            self.assertIn("Result: passes every check in every case", result.stdout)
            wall = json.loads(read(sized))
            self.assertEqual(list(wall), list(example()))  # the members in their order
            self.assertIn(f"ToeLength          {wall['ToeLength']} m", result.stdout)
            checked = run("--fail-on-check", sized)
            self.assertEqual(checked.returncode, 0, checked.stderr)
            ET.fromstring(read(svg))
            as_json = json.loads(run("--size", "--json", "--vary", "ToeLength=0.3:3",
                                     "--vary", "HeelLength").stdout)
            self.assertEqual(as_json["description"], read(sized))

    def test_a_wall_that_cannot_pass_exits_3_after_writing(self):
        wall = example()
        wall["Stability"]["AllowableBearing"] = 20.0
        with tempfile.TemporaryDirectory() as d:
            sized = os.path.join(d, "sized.json")
            result = run("--size", "--fail-on-check", "-o", sized, "-", stdin=json.dumps(wall))
            self.assertEqual(result.returncode, 3, result.stderr)
            self.assertIn("Result: FAILS", result.stdout)
            self.assertIn("bearing", result.stdout)
            self.assertTrue(os.path.exists(sized))

    def test_refused_lines_write_nothing(self):
        cases = [
            (["--vary", "ToeLength"], "--vary is for --size"),
            (["--objective", "footing-width"], "--objective is for --size"),
            (["--size", "--objective", "volume"], "expected concrete-area or footing-width"),
            (["--size", "--objective", "footing-width", "--objective", "concrete-area"],
             "--objective is given more than once"),
            (["--size", "--size"], "--size is given more than once"),
            (["--size=1"], "--size takes no value"),
            (["--size", "-o", "-"], "give -o a file"),
            (["--size", "--svg", "-"], "give --svg a file"),
            (["--print-example", "--size"], "it takes no --size"),
            (["--size", "--vary", "ToeWidth"], 'cannot vary "ToeWidth"'),
            (["--size", "--vary", "HeelLength=3:1"], "expected from ≤ to"),
            (["--size", "--vary"], "--vary needs a value"),
            (["--size", "--objective="], "--objective needs a value"),
        ]
        for args, message in cases:
            with self.subTest(args=args), tempfile.TemporaryDirectory() as d:
                out = os.path.join(d, "out.json")
                result = run(*([] if "-o" in args else ["-o", out]), *args)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertIn(message, result.stderr)
                self.assertFalse(os.path.exists(out))


if __name__ == "__main__":
    unittest.main()
