// The wall analysis library (morvel_analysis) as a binding uses it: walls
// that the input checks would now refuse are analysed directly, to show that
// the analysis and the drawing stay sound on their own.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "description/json_document.hpp"
#include "reports/svg_drawing.hpp"
#include "earth_pressure/wall_analysis.hpp"
#include "description/wall_input.hpp"

namespace {

using morvel_wall::WallAnalysis;
using morvel_wall::WallInput;

WallInput BundledExample() {
    std::ifstream in(MORVEL_WALL_EXAMPLES "/cantilever-wall.json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    WallInput input;
    std::string error;
    EXPECT_TRUE(morvel_wall::ReadWallInputText(text.str(), "example", input, error)) << error;
    return input;
}

// A result that is not a number stops the analysis with a message naming the
// wedge pair and the cause, instead of being printed as an answer.
TEST(MorvelWallCore, NonFiniteResultsAreNamedNotReported) {
    struct Case {
        const char* what;
        std::function<void(WallInput&)> change;
        const char* message;
    };
    const Case cases[] = {
        {"surcharge beyond any load", [](WallInput& in) { in.wall.Surcharge = 3e38f; },
         "the critical pair, outer wedge #1 (41°) with inner wedge #1 (60°), has no finite outer "
         "Weight (Infinity): the weight or slip length of a wedge is not finite"},
        {"unit weight beyond any soil", [](WallInput& in) { in.wall.UnitWeight = 3e38f; },
         "no trial-wedge pair gave a horizontal thrust that is a finite number; the first, outer "
         "wedge #1 (41°) with inner wedge #1 (60°), gives NaN: the weight or slip length of a "
         "wedge is not finite"},
        {"bar area beyond any bar", [](WallInput& in) { in.barTable[3].BarArea = 3e38f; },
         "the stem section has no finite steel area As (Infinity)"},
        {"cohesion beyond any soil", [](WallInput& in) { in.wall.Cohesion = 3e38f; },
         "the backfill geometry has no finite CrackDepth (Infinity)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WallInput input = BundledExample();
        c.change(input);
        WallAnalysis analysis;
        std::string error;
        EXPECT_FALSE(morvel_wall::AnalyseWall(input, analysis, error));
        EXPECT_EQ(error, c.message);
    }
}

// The thrust chart steps through its ticks by counting: a value-stepped loop
// never ends once the values are so large that adding a step changes nothing.
TEST(MorvelWallCore, DrawingEndsForHugeAndFlatThrustCurves) {
    // Every outer wedge of this wall gets the same thrust, about 4e15.
    WallInput input = BundledExample();
    input.wall.FrictionAngle = 89.0f;
    input.wall.Cohesion = 0.0f;
    input.wall.UnitWeight = 6.29e15f;
    input.wall.HeelLength = 0.5f;
    input.wall.BackBatter = 0.0f;
    input.wall.Surcharge = 0.0f;
    input.wall.SlopeGradient = 0.5f;
    WallAnalysis analysis;
    std::string error;
    ASSERT_TRUE(morvel_wall::AnalyseWall(input, analysis, error)) << error;
    std::string svg = morvel_wall::SvgDrawing(input, analysis);
    EXPECT_NE(svg.find("id=\"thrust-maximum\""), std::string::npos);

    // The same curve made flat at the largest float and at zero.
    for (const float level : {3.4e38f, 4.0e15f, 0.0f}) {
        SCOPED_TRACE(level);
        WallAnalysis flat = analysis;
        for (PressureRecord& p : flat.criticalPressures) p.HorizontalThrust = level;
        flat.critical.HorizontalThrust = level;
        svg = morvel_wall::SvgDrawing(input, flat);
        EXPECT_NE(svg.find("id=\"thrust-curve\""), std::string::npos);
        EXPECT_NE(svg.find("</svg>"), std::string::npos);
    }
}

// The whole input is one JSON value in UTF-8 with only whitespace after it.
TEST(MorvelWallCore, JsonTextIsOneValueAndNothingElse) {
    struct Case {
        std::string text;
        bool ok;
        const char* messageStart;
    };
    const Case cases[] = {
        {"{}", true, ""},
        {"{} \n\t", true, ""},
        {std::string("{}\0{}", 4), false, "line 1, column 3: a NUL byte"},
        {std::string("{}\0\xff", 4), false, "line 1, column 3: a NUL byte"},
        {std::string("\0", 1), false, "line 1, column 1: a NUL byte"},
        {"{} {}", false, "line 1, column 4: syntax error"},
        {"{}\n\xff", false, "line 2, column 1: syntax error"},
        {"{\"a\": \"\xc3\"}", false, "line 1, column 9: syntax error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        morvel_wall::JsonValue root;
        std::string error;
        EXPECT_EQ(morvel_wall::ParseJsonDocument(c.text, root, error), c.ok) << error;
        EXPECT_EQ(error.compare(0, std::string(c.messageStart).size(), c.messageStart), 0) << error;
    }
}

}  // namespace
