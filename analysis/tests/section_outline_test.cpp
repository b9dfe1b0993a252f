// The section outline against a section worked by hand: every region split
// into rectangles and triangles whose areas and centroids are read off a
// sketch, for level backfill and for a slope whose crest lies above the heel
// and behind the virtual back face.
#include "section/section_outline.hpp"

#include "description/wall_input.hpp"
#include "earth_pressure/wall_analysis.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace {

using morvel_wall::SectionOutline;
using morvel_wall::SectionPoint;
using morvel_wall::SectionRegion;

// A rectangle or triangle of the sketch, x measured from the toe end; a hole
// has a negative area.
struct Piece {
    double area, cx, cy;
};

Piece Rectangle(double x0, double x1, double y0, double y1) {
    return {(x1 - x0) * (y1 - y0), (x0 + x1) / 2, (y0 + y1) / 2};
}

// A triangle with one horizontal and one vertical leg: its area is half the
// product of the legs, its centroid the mean of its corners.
Piece Triangle(SectionPoint a, SectionPoint b, SectionPoint c, double legX, double legY) {
    return {legX * legY / 2, (a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3};
}

Piece Hole(Piece p) { return {-p.area, p.cx, p.cy}; }

Piece Compose(std::initializer_list<Piece> pieces) {
    Piece whole{0, 0, 0};
    for (const Piece& p : pieces) {
        whole.area += p.area;
        whole.cx += p.area * p.cx;
        whole.cy += p.area * p.cy;
    }
    whole.cx /= whole.area;
    whole.cy /= whole.area;
    return whole;
}

// Dyadic dimensions, exact in single and double precision:
//   toe 1, stem base 0.5, heel 2: footing width 3.5; toe end 0.5, haunch
//   0.25: 0.75 at the stem; heel end 0.5; stem 4 high with batter 1 : 16,
//   so its top back corner is 0.25 nearer the toe: BackDistance 2.25;
//   wall height 4.75.
// In the toe frame of the sketch the stem front face is at 1, the back face
// runs from 1.5 at the footing top to 1.25 at the wall top, the virtual back
// face is at 3.5.
constexpr double kWidth = 3.5;

morvel_wall::WallInput SketchWall(bool slope, float slopeHeight) {
    morvel_wall::WallInput in;
    WallRecord& w = in.wall;
    w.WallHeight = 4.75f;
    w.ToeEndThickness = 0.5f;
    w.ToeHaunch = 0.25f;
    w.StemHeight = 4.0f;
    w.HeelEndThickness = 0.5f;
    w.StemBaseThickness = 0.5f;
    w.HeelLength = 2.0f;
    w.ToeLength = 1.0f;
    w.BackBatter = 0.0625f;
    w.SlopeHeight = slopeHeight;
    w.SlopeGradient = 2.0f;
    in.slope = slope;
    return in;
}

BackShape SketchShape(float slopeRun) {
    BackShape s{};
    s.BackDistance = 2.25f;
    s.SlopeRun = slopeRun;
    return s;
}

void ExpectRegion(const SectionRegion& r, const Piece& expected) {
    // The outline's corners are dyadic, so the shoelace area is exact; the
    // centroids carry thirds.
    EXPECT_EQ(r.area, expected.area);
    EXPECT_NEAR(r.toeArm, expected.cx, 1e-13);
    EXPECT_NEAR(r.centroid.x, expected.cx - kWidth, 1e-13);
    EXPECT_NEAR(r.centroid.y, expected.cy, 1e-13);
}

// The concrete is the same under every backfill.
TEST(SectionOutline, FootingAndStemOfTheSketch) {
    const SectionOutline s = morvel_wall::OutlineSection(SketchWall(false, 0), SketchShape(0));
    EXPECT_EQ(s.footingWidth, kWidth);
    const struct {
        const char* name;
        SectionPoint got, expected;
    } points[] = {
        {"toe end", s.toeEnd, {-3.5, 0}},          {"toe end top", s.toeEndTop, {-3.5, 0.5}},
        {"heel end", s.heelEnd, {0, 0}},           {"heel end top", s.heelEndTop, {0, 0.5}},
        {"stem front foot", s.stemFrontFoot, {-2.5, 0.75}},
        {"stem back foot", s.stemBackFoot, {-2, 0.75}},
        {"stem top front", s.stemTopFront, {-2.5, 4.75}},
        {"stem top back", s.stemTopBack, {-2.25, 4.75}},
    };
    for (const auto& p : points) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(p.got.x, p.expected.x);
        EXPECT_EQ(p.got.y, p.expected.y);
    }

    // Footing: the slab 0.5 thick, the toe haunch, the block under the stem
    // and the heel haunch.
    ExpectRegion(s.footing,
                 Compose({Rectangle(0, 3.5, 0, 0.5),
                          Triangle({0, 0.5}, {1, 0.5}, {1, 0.75}, 1, 0.25),
                          Rectangle(1, 1.5, 0.5, 0.75),
                          Triangle({1.5, 0.5}, {3.5, 0.5}, {1.5, 0.75}, 2, 0.25)}));
    // Stem: the rectangle under the top, the batter wedge behind it.
    ExpectRegion(s.stem, Compose({Rectangle(1, 1.25, 0.75, 4.75),
                                  Triangle({1.25, 0.75}, {1.5, 0.75}, {1.25, 4.75}, 0.25, 4)}));
}

// The soil on the heel: the block up to the wall top over the heel haunch,
// the strip over the batter, and what the slope adds above the wall top.
TEST(SectionOutline, SoilOnTheHeelUpToTheGround) {
    const Piece block = Rectangle(1.5, 3.5, 0.75, 4.75);
    const Piece overHaunch = Triangle({1.5, 0.75}, {3.5, 0.5}, {3.5, 0.75}, 2, 0.25);
    const Piece overBatter = Triangle({1.5, 0.75}, {1.5, 4.75}, {1.25, 4.75}, 0.25, 4);
    struct Case {
        const char* what;
        bool slope;
        float slopeHeight, slopeRun;
        double groundAtBackFace;
        Piece soil;
    };
    const Case cases[] = {
        {"level backfill", false, 1, 2, 4.75, Compose({block, overHaunch, overBatter})},
        // Rise 1 over a run of 2 from the corner at 1.25: the crest at 3.25,
        // 0.25 in front of the virtual back face, level beyond.
        {"slope with its crest over the heel", true, 1, 2, 5.75,
         Compose({block, overHaunch, overBatter, Rectangle(1.25, 3.5, 4.75, 5.75),
                  Hole(Triangle({1.25, 4.75}, {1.25, 5.75}, {3.25, 5.75}, 2, 1))})},
        // Rise 2 over a run of 4: the ground climbs 2.25 / 2 by the virtual
        // back face.
        {"slope with its crest behind the virtual back face", true, 2, 4, 5.875,
         Compose({block, overHaunch, overBatter,
                  Triangle({1.25, 4.75}, {3.5, 4.75}, {3.5, 5.875}, 2.25, 1.125)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SectionOutline s = morvel_wall::OutlineSection(SketchWall(c.slope, c.slopeHeight),
                                                             SketchShape(c.slopeRun));
        EXPECT_EQ(s.backFaceTop.y, c.groundAtBackFace);
        EXPECT_EQ(morvel_wall::GroundHeightAt(s, 0), c.groundAtBackFace);
        ExpectRegion(s.heelSoil, c.soil);
    }
}

// The surface line as the drawing takes it: the corner, the crest only when
// the line reaches it, and the ground at the end.
TEST(SectionOutline, GroundSurfaceStopsWhereAsked) {
    struct Case {
        const char* what;
        bool slope;
        double xEnd;
        std::vector<SectionPoint> expected;
    };
    const Case cases[] = {
        {"level", false, 3, {{-2.25, 4.75}, {3, 4.75}}},
        {"past the crest", true, 3, {{-2.25, 4.75}, {1.75, 6.75}, {3, 6.75}}},
        {"short of the crest", true, 0.75, {{-2.25, 4.75}, {0.75, 6.25}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SectionOutline s =
            morvel_wall::OutlineSection(SketchWall(c.slope, 2), SketchShape(4));
        const std::vector<SectionPoint> line = morvel_wall::GroundSurface(s, c.xEnd);
        ASSERT_EQ(line.size(), c.expected.size());
        for (std::size_t i = 0; i < line.size(); ++i) {
            EXPECT_EQ(line[i].x, c.expected[i].x) << i;
            EXPECT_EQ(line[i].y, c.expected[i].y) << i;
        }
    }
}

// The shoelace sums are taken about the first corner: a unit square a
// hundred million metres out keeps its exact area and centroid, where sums
// about the origin would lose them to cancellation. A polygon of no area has
// the mean of its corners as centroid, so its moment stays a number.
TEST(SectionOutline, ShoelaceKeepsPrecisionAndHandlesNoArea) {
    struct Case {
        const char* what;
        std::vector<SectionPoint> outline;
        double area, cx, cy;
    };
    const double far = 1e8;
    const Case cases[] = {
        {"unit square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1, 0.5, 0.5},
        {"unit square far out",
         {{far, far}, {far + 1, far}, {far + 1, far + 1}, {far, far + 1}},
         1, far + 0.5, far + 0.5},
        {"clockwise triangle", {{0, 0}, {0, 3}, {3, 0}}, -4.5, 1, 1},
        {"segment", {{0, 0}, {2, 0}, {4, 0}}, 0, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SectionRegion r = morvel_wall::RegionOf(c.outline, -1);
        EXPECT_EQ(r.area, c.area);
        EXPECT_EQ(r.centroid.x, c.cx);
        EXPECT_EQ(r.centroid.y, c.cy);
        EXPECT_EQ(r.toeArm, c.cx + 1);
    }
}

// On the bundled examples the outline meets the library's own backfill
// figures: the ground it reaches at the virtual back face is the library's
// GroundHeight up to the single-precision rounding of the latter.
TEST(SectionOutline, AgreesWithTheLibrarysBackfill) {
    for (const char* name : {"cantilever-wall.json", "cantilever-wall-seismic.json"}) {
        for (const bool slope : {true, false}) {
            SCOPED_TRACE(std::string(name) + (slope ? ", slope" : ", level"));
            std::ifstream file(std::string(MORVEL_WALL_EXAMPLES) + "/" + name, std::ios::binary);
            std::ostringstream text;
            text << file.rdbuf();
            morvel_wall::WallInput input;
            std::string error;
            ASSERT_TRUE(morvel_wall::ReadWallInputText(text.str(), name, input, error)) << error;
            input.slope = slope;
            morvel_wall::WallAnalysis analysis;
            ASSERT_TRUE(morvel_wall::AnalyseWall(input, analysis, error)) << error;
            const SectionOutline s = morvel_wall::OutlineSection(input, analysis.shape);
            const double ground = static_cast<double>(analysis.shape.GroundHeight);
            EXPECT_NEAR(s.backFaceTop.y, ground, 1e-6 * ground);
            EXPECT_GT(s.heelSoil.area, 0);
            EXPECT_GT(s.heelSoil.toeArm, s.stem.toeArm);
        }
    }
}

}  // namespace
