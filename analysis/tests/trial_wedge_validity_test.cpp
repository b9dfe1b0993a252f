// What the analysis takes as a result of the trial-wedge scan: wedges that
// cannot exist and divisors that are rounding noise never give the design
// thrust, and a backfill with no active state is refused in plain words.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>

#include "description/wall_input.hpp"
#include "earth_pressure/trial_wedge_validity.hpp"
#include "earth_pressure/wall_analysis.hpp"
#include "numeric/numeric_rules.hpp"

namespace {

using morvel_wall::WallAnalysis;
using morvel_wall::WallInput;

WallInput Example(const char* name) {
    std::ifstream in(std::string(MORVEL_WALL_EXAMPLES "/") + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    WallInput input;
    std::string error;
    EXPECT_TRUE(morvel_wall::ReadWallInputText(text.str(), name, input, error)) << error;
    return input;
}

float Degrees(int32_t degrees) {
    return static_cast<float>(degrees) * (morvel::kPi / 180.0f);
}

TEST(TrialWedgeValidity, WedgesWithNegativeWeightOrSlipLengthAreNoTrialWedges) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        WedgeRecord wedge;
        int32_t degrees;
        bool trial;
    };
    const Case cases[] = {
        {"an ordinary wedge", {Degrees(55), 120.0f, 1.5f, 6.0f}, 55, true},
        {"zero weight and slip length", {Degrees(55), 0.0f, 0.0f, 0.0f}, 55, true},
        {"weight below zero: the crack cuts off more than the wedge", {Degrees(55), -0.5f, 1.5f, 6.0f}, 55, false},
        {"slip length below zero: the crack reaches below the heel", {Degrees(55), 3.0f, 1.5f, -0.1f}, 55, false},
        {"the vertical plane's sliver of rounding stays", {Degrees(90), -2.3e-5f, 0.0f, 7.45f}, 90, true},
        {"the vertical plane below the crack does not", {Degrees(90), -2.3e-5f, 0.0f, -1.0f}, 90, false},
        {"a weight that is no number", {Degrees(55), nan, 1.5f, 6.0f}, 55, false},
        {"no number at the vertical either", {Degrees(90), nan, 0.0f, 6.0f}, 90, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(morvel_wall::IsTrialWedge(c.wedge, c.degrees), c.trial);
    }
}

TEST(TrialWedgeValidity, DivisorWithinItsRoundingErrorIsNoise) {
    struct Case {
        const char* what;
        float outer, inner, phi;
        bool noise;
    };
    const float halfTurn = morvel::kPi / 2.0f;
    const Case cases[] = {
        // sin(pi in single precision) = -8.7e-8, below its bound 7.5e-7.
        {"two vertical planes, φ ≈ 0", halfTurn, halfTurn, 1.7e-8f, true},
        {"104° + 46° − 2 × 75°: sin 0", Degrees(104), Degrees(46), Degrees(75), true},
        {"60° + 60° − 2 × 30°: sin 60°", Degrees(60), Degrees(60), Degrees(30), false},
        // A small divisor that is still far above its rounding error: a
        // large thrust, but a result.
        {"argument 1e-5 rad", 1.0f, 0.4f, 0.7f - 5e-6f, false},
        {"a divisor that is no number", std::numeric_limits<float>::quiet_NaN(), 1.0f, 0.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(morvel_wall::DivisorIsRoundingNoise(c.outer, c.inner, c.phi), c.noise);
    }
}

// Walls whose backfill has no active state are refused with what to do;
// walls that merely look alarming keep their result and their warning.
TEST(TrialWedgeValidity, BackfillWithoutActiveStateIsRefused) {
    struct Case {
        const char* what;
        const char* example;
        std::function<void(WallInput&)> change;
        const char* messageStart;  // empty: the wall is analysed
    };
    const Case cases[] = {
        {"cohesion 80: the crack (18.06 m) is deeper than the ground (7.45 m)",
         "cantilever-wall.json",
         [](WallInput& in) {
             in.wall.FrictionAngle = 40.0f;
             in.wall.Cohesion = 80.0f;
         },
         "the backfill stands by its cohesion: the tension crack depth hc = 2c/γ · tan(45° + φ/2) "
         "= 18.059 m reaches the ground at the virtual back face (7.453 m above the heel bottom)"},
        {"φ = 1e-6° under kh = 0.1", "cantilever-wall.json",
         [](WallInput& in) {
             in.wall.FrictionAngle = 1e-6f;
             in.wall.SeismicCoefficient = 0.1f;
         },
         "FrictionAngle 1e-06° does not exceed the seismic angle θ = atan(SeismicCoefficient) = "
         "atan(0.1) = 5.71°"},
        {"φ = θ exactly is no active state either", "cantilever-wall.json",
         [](WallInput& in) {
             in.wall.SeismicCoefficient = 1.0f;
             in.wall.FrictionAngle = 45.0f;
         },
         "FrictionAngle 45° does not exceed the seismic angle"},
        {"the seismic example: a slope steeper than φ − θ still has wedges through its crest",
         "cantilever-wall-seismic.json", [](WallInput&) {}, ""},
        {"cohesion 30: the crack stays below the ground", "cantilever-wall.json",
         [](WallInput& in) { in.wall.Cohesion = 30.0f; }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WallInput input = Example(c.example);
        c.change(input);
        WallAnalysis analysis;
        std::string error;
        const bool analysed = morvel_wall::AnalyseWall(input, analysis, error);
        const std::string start = c.messageStart;
        if (start.empty()) {
            EXPECT_TRUE(analysed) << error;
            EXPECT_GE(analysis.critical.HorizontalThrust, 0.0f);
        } else {
            EXPECT_FALSE(analysed);
            EXPECT_EQ(error.substr(0, start.size()), start);
        }
    }
}

// Level backfill with φ = 75° (kept out by the reader when kh = 0, built
// directly here): the pair 104° + 46° has sin(ωo + ωi − 2φ) = 0 and would
// give an infinite thrust. It is left out and said to be, and the thrust
// comes from the pairs whose balance can be solved.
TEST(TrialWedgeValidity, PairsWithNoiseDivisorsAreLeftOutOfTheScan) {
    WallInput input = Example("cantilever-wall.json");
    input.slope = false;
    input.wall.FrictionAngle = 75.0f;
    input.wall.Cohesion = 0.0f;
    WallAnalysis a;
    std::string error;
    ASSERT_TRUE(morvel_wall::AnalyseWall(input, a, error)) << error;
    EXPECT_GE(a.excludedPairs, 1);
    EXPECT_TRUE(std::isfinite(a.critical.HorizontalThrust));
    const float phi = a.oneDegree * input.wall.FrictionAngle;
    const WedgeRecord& outer = a.outerWedges[static_cast<std::size_t>(a.criticalOuter)];
    const WedgeRecord& inner = a.innerWedges[static_cast<std::size_t>(a.criticalInner)];
    EXPECT_FALSE(morvel_wall::DivisorIsRoundingNoise(outer.Angle, inner.Angle, phi));
    bool warned = false;
    for (const auto& w : a.warnings) warned = warned || w.code == "divisor-rounding-noise";
    EXPECT_TRUE(warned);
}

}  // namespace
