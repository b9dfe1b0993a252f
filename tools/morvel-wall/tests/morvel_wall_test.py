"""End-to-end tests of morvel-wall, run as a user runs it.

Usage: morvel_wall_test.py [unittest arguments], with the environment
MORVEL_WALL (the built program) and MORVEL_WALL_EXAMPLES (its examples folder).
Standard library only.
"""

import copy
import json
import math
import os
import subprocess
import sys
import tempfile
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
            self.assertEqual(run("--print-example").stdout, f.read())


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

    def test_inconsistent_wall_height_is_noted(self):
        result = None
        with WallFile(mutate(StemHeight=5.5)) as f:
            result = run(f.path)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("Notes\n  - WallHeight (6 m) differs from ToeEndThickness + ToeHaunch + StemHeight "
                      "(6.2 m); the library uses each as given\n", result.stdout)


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
        for args, message in [((missing,), "cannot read " + missing + ": No such file or directory"),
                              (("--frobnicate",), "unknown option --frobnicate"),
                              (("--svg",), "--svg needs a file name"),
                              (("a.json", "b.json"), "more than one input file: a.json, b.json")]:
            with self.subTest(args=args):
                result = run(*args)
                self.assertEqual(result.returncode, 2)
                self.assertTrue(result.stderr.startswith("morvel-wall: " + message), result.stderr)
                self.assertEqual(result.stdout, "")


class OutputErrorsTest(unittest.TestCase):
    """An output that cannot be written: a message, exit status 1, and no
    partial or temporary file left behind."""

    def test_unwritable_outputs(self):
        with tempfile.TemporaryDirectory() as d:
            target = os.path.join(d, "missing", "wall.svg")
            result = run("--svg", target)
            self.assertEqual(result.returncode, 1)
            self.assertTrue(result.stderr.startswith("morvel-wall: cannot write " + target + ": "))
            self.assertEqual(result.stdout, "")

            result = run("--output", d)  # a directory
            self.assertEqual(result.returncode, 1)
            self.assertEqual(result.stderr, "morvel-wall: cannot write " + d + ": it is a directory\n")
            self.assertEqual(os.listdir(d), [])

    def test_full_standard_output(self):
        if not os.path.exists("/dev/full"):
            self.skipTest("no /dev/full")
        with open("/dev/full", "w") as full:
            result = subprocess.run([PROGRAM, "--json"], stdout=full, stderr=subprocess.PIPE, text=True)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr, "morvel-wall: cannot write to standard output\n")

    def test_files_are_replaced_whole(self):
        with tempfile.TemporaryDirectory() as d:
            out = os.path.join(d, "report.json")
            svg = os.path.join(d, "wall.svg")
            with open(out, "w") as f:
                f.write("old")
            result = run("--json", "--output", out, "--svg", svg)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(result.stdout, "")
            with open(out, encoding="utf-8") as f:
                self.assertEqual(f.read(), run("--json").stdout)
            self.assertEqual(sorted(os.listdir(d)), ["report.json", "wall.svg"])
            self.assertEqual(os.stat(svg).st_mode & 0o777, 0o666 & ~current_umask())


def current_umask():
    mask = os.umask(0)
    os.umask(mask)
    return mask


SVG = "{http://www.w3.org/2000/svg}"


class DrawingTest(unittest.TestCase):
    """The SVG parses as XML and holds every part of the section and the chart."""

    def draw(self, *args):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "wall.svg")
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


if __name__ == "__main__":
    unittest.main()
