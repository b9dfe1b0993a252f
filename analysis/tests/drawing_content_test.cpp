// What the drawing shows of the hand wall of docs/stability.md (B = 3.5 m:
// toe 1.0, stem 0.5 with vertical faces, heel 2.0, footing 0.5 thick, H = 5):
// the bars where their covers put them, the dimensions, the surcharge only
// where it acts, the parts of PH, the stem's moments only with the member
// checks, and what fails labelled as failing.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "description/wall_input.hpp"
#include "earth_pressure/wall_analysis.hpp"
#include "hand_wall.hpp"
#include "reports/float_text.hpp"
#include "reports/svg_drawing.hpp"

namespace {

using morvel_test::Changed;
using morvel_test::kHandWall;

struct Drawn {
    morvel_wall::WallInput input;
    morvel_wall::WallAnalysis analysis;
    std::string svg;
};

Drawn Draw(const std::string& text) {
    Drawn d;
    std::string error;
    EXPECT_TRUE(morvel_wall::ReadWallInputText(text, "hand wall", d.input, error)) << error;
    EXPECT_TRUE(morvel_wall::AnalyseWall(d.input, d.analysis, error)) << error;
    d.svg = morvel_wall::SvgDrawing(d.input, d.analysis);
    return d;
}

bool Shows(const std::string& svg, const std::string& text) {
    return svg.find(">" + text + "</text>") != std::string::npos;
}

// The points of the polygon or polyline with this id, in screen units.
std::vector<std::pair<double, double>> Points(const std::string& svg, const std::string& id) {
    std::vector<std::pair<double, double>> points;
    const std::size_t at = svg.find("id=\"" + id + "\" points=\"");
    if (at == std::string::npos) return points;
    const std::size_t from = svg.find("points=\"", at) + 8;
    std::istringstream list(svg.substr(from, svg.find('"', from) - from));
    double x = 0, y = 0;
    char comma = 0;
    while (list >> x >> comma >> y) points.push_back({x, y});
    return points;
}

TEST(DrawingContent, BarsLieAtTheirCoverFromTheTensionFaces) {
    const Drawn d = Draw(kHandWall);
    // The stem polygon runs front foot, back foot, top back, top front; the
    // footing's first two points are the toe end and the heel end of the
    // underside, its third the heel end's top.
    const auto stem = Points(d.svg, "stem"), footing = Points(d.svg, "footing");
    ASSERT_EQ(stem.size(), 4u);
    ASSERT_GE(footing.size(), 3u);
    const double scale = (stem[1].first - stem[0].first) / 0.5;  // px per m
    const double tolerance = 0.02;  // px: coordinates are printed to two decimals
    const auto stemBars = Points(d.svg, "stem-bars"), toeBars = Points(d.svg, "toe-bars"),
               heelBars = Points(d.svg, "heel-bars");
    ASSERT_FALSE(stemBars.empty());
    ASSERT_FALSE(toeBars.empty());
    ASSERT_FALSE(heelBars.empty());
    EXPECT_NEAR(stem[1].first - stemBars[0].first, 0.090 * scale, tolerance);  // back face
    EXPECT_NEAR(footing[0].second - toeBars[0].second, 0.100 * scale, tolerance);  // underside
    EXPECT_NEAR(heelBars[0].second - footing[2].second, 0.100 * scale, tolerance);  // top
    // Labelled with the nominal diameter of the row's area, √(4A/π): 286.5
    // mm² is ⌀19.1, 198.6 mm² ⌀15.9.
    EXPECT_TRUE(Shows(d.svg, "stem ⌀19.1 @ 125, c = 90"));
    EXPECT_TRUE(Shows(d.svg, "toe ⌀15.9 @ 250, c = 100"));
    EXPECT_TRUE(Shows(d.svg, "heel ⌀19.1 @ 250, c = 100"));
}

TEST(DrawingContent, DimensionsLoadsAndThrustParts) {
    const Drawn d = Draw(kHandWall);
    for (const char* text : {"B = 3.50 m", "H = 5.00 m", "1.00", "2.00", "0.50",
                             "q = 10.0 kN/m²"}) {
        EXPECT_TRUE(Shows(d.svg, text)) << text;
    }
    // Each part of PH at its height ratio, as the stability checks take it.
    ASSERT_EQ(d.analysis.stability.thrustParts.size(), 2u);
    for (const morvel_wall::ThrustPart& p : d.analysis.stability.thrustParts) {
        const std::string label = p.name + " " + morvel_wall::FixedText(p.force, 1) +
                                  " kN/m at " + morvel_wall::FixedText(p.heightRatio, 2) + " h";
        EXPECT_TRUE(Shows(d.svg, label)) << label;
    }
    EXPECT_TRUE(Shows(d.svg, "surcharge " +
                                 morvel_wall::FixedText(d.analysis.stability.thrustParts[1].force, 1) +
                                 " kN/m at 0.50 h"));

    // The arrows start at the stem's top back corner while the surcharge
    // acts on the inner wedges too, at the virtual back face when it does
    // not, and are gone without a surcharge.
    const auto firstArrowX = [](const std::string& svg) {
        const std::size_t group = svg.find("<g id=\"surcharge\">");
        if (group == std::string::npos) return -1.0;
        const std::size_t x1 = svg.find("x1=\"", group) + 4;
        return std::stod(svg.substr(x1));
    };
    const auto stem = Points(d.svg, "stem");
    const double virtualBackFace = Points(d.svg, "footing")[1].first;
    EXPECT_NEAR(firstArrowX(d.svg), stem[2].first, 0.01);
    const Drawn outerOnly =
        Draw(Changed(kHandWall, "\"SurchargeOn\": true", "\"SurchargeOn\": false"));
    EXPECT_NEAR(firstArrowX(outerOnly.svg), virtualBackFace, 0.01);
    const Drawn bare = Draw(Changed(kHandWall, "\"Surcharge\": 10.0", "\"Surcharge\": 0.0"));
    EXPECT_EQ(bare.svg.find("id=\"surcharge\""), std::string::npos);
    EXPECT_EQ(bare.svg.find(">surcharge "), std::string::npos);
}

TEST(DrawingContent, StemMomentsOnlyWithTheMemberChecksAndFailuresInRed) {
    EXPECT_EQ(Draw(kHandWall).svg.find("id=\"stem-moments\""), std::string::npos);

    const std::string checked = Changed(kHandWall, "\"AllowableShearStress\": 0.35",
                                        "\"AllowableShearStress\": 0.35, "
                                        "\"ConcreteAllowableStress\": 8.0, "
                                        "\"SteelAllowableStress\": 180.0");
    const Drawn d = Draw(checked);
    ASSERT_NE(d.svg.find("id=\"stem-moments\""), std::string::npos);
    int stemSections = 0;
    for (const morvel_wall::MemberSection& m : d.analysis.stability.members) {
        if (m.member != morvel_wall::Member::Stem) continue;
        ++stemSections;
        EXPECT_EQ(m.verdict, morvel_wall::Verdict::Pass);
        EXPECT_TRUE(Shows(d.svg, morvel_wall::FixedText(m.moment, 1))) << m.section;
    }
    EXPECT_EQ(stemSections, 4);
    EXPECT_EQ(d.svg.find("stem base: "), std::string::npos);

    // Steel at 20 N/mm² fails the stem base in σs; 20 kN/m² fails bearing.
    const Drawn f = Draw(Changed(Changed(checked, "\"SteelAllowableStress\": 180.0",
                                         "\"SteelAllowableStress\": 20.0"),
                                 "\"AllowableBearing\": 200.0", "\"AllowableBearing\": 20.0"));
    EXPECT_NE(f.svg.find(">stem base: σs FAILS</text>"), std::string::npos);
    EXPECT_NE(f.svg.find(" &gt; qa = 20.0: FAILS</text>"), std::string::npos);
}

}  // namespace
