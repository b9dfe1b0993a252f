// What the analysis takes as a result of the trial-wedge scan: wedges that
// cannot exist and divisors that are rounding noise never give the design
// thrust, and a backfill with no active state is refused in plain words.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <sstream>
#include <string>

#include "description/wall_input.hpp"
#include "earth_pressure/trial_wedge_validity.hpp"
#include "earth_pressure/wall_analysis_phases.hpp"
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

// The rule in its first form: the sine of every pair, and the bound scaled
// by ldexp. The quick form must take the same decision for every input.
bool DivisorIsRoundingNoiseByItsSine(float outer, float inner, float phi) {
    const float sum = outer + inner;
    const float argument = sum - (2.0f * phi);
    const double divisor = static_cast<double>(morvel::Sin(argument));
    const double bound = std::ldexp(
        std::fabs(static_cast<double>(sum)) + std::fabs(static_cast<double>(argument)), -23);
    return !(std::fabs(divisor) > bound);
}

// Random angles of three kinds: any bit pattern (NaN, infinities,
// subnormals, huge values); trial angles and friction angles as walls have
// them; and pairs whose argument lies within a few units in the last place
// of 0 or ±π, where the sine decides, and around the quick test's limits
// 2^-10 and 3.
TEST(TrialWedgeValidity, QuickNoiseRuleDecidesAsTheSine) {
    std::mt19937_64 random(20261219);
    const auto anyFloat = [&] {
        const auto bits = static_cast<uint32_t>(random());
        float x;
        std::memcpy(&x, &bits, sizeof x);
        return x;
    };
    const auto uniform = [&](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    const auto near = [&](float x) {
        auto steps = static_cast<int>(random() % 64) - 32;
        for (; steps > 0; --steps) x = std::nextafter(x, 10.0f);
        for (; steps < 0; ++steps) x = std::nextafter(x, -10.0f);
        return x;
    };
    const float targets[] = {0.0f, morvel::kPi, -morvel::kPi, 0x1p-10f, -0x1p-10f, 3.0f, -3.0f};
    long noise = 0, disagreements = 0;
    constexpr long kDraws = 3000000;
    for (long n = 0; n < kDraws; ++n) {
        float outer, inner, phi;
        switch (n % 3) {
            case 0:
                outer = anyFloat(), inner = anyFloat(), phi = anyFloat();
                break;
            case 1:
                outer = uniform(0.0f, 1.6f), inner = uniform(0.0f, 1.6f), phi = uniform(0.0f, 1.6f);
                break;
            default: {
                // 2φ = ωo + ωi − target, nudged so that the argument the
                // library forms lands on every float around the target.
                outer = uniform(0.0f, 1.6f), inner = uniform(0.0f, 1.6f);
                const float target = targets[random() % std::size(targets)];
                phi = near(((outer + inner) - target) / 2.0f);
                break;
            }
        }
        const bool expected = DivisorIsRoundingNoiseByItsSine(outer, inner, phi);
        noise += expected ? 1 : 0;
        const bool quick = morvel_wall::DivisorIsRoundingNoise(outer, inner, phi);
        if (quick != expected && ++disagreements < 5) {
            ADD_FAILURE() << std::hexfloat << "outer " << outer << ", inner " << inner << ", phi "
                          << phi << ": the sine says " << expected;
        }
    }
    EXPECT_EQ(disagreements, 0);
    // Both decisions were drawn often, or the comparison would prove little.
    EXPECT_GT(noise, kDraws / 20);
    EXPECT_GT(kDraws - noise, kDraws / 2);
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
            // What to do names a field as the reader quotes it, for the page.
            EXPECT_NE(error.find(input.wall.SeismicCoefficient > 0.0f ? "\"SeismicCoefficient\""
                                                                      : "\"Cohesion\""),
                      std::string::npos)
                << error;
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

// A scan that leaves no pair is refused with the fields that move its cause,
// quoted as the reader quotes them, so that a form can place the message.
TEST(TrialWedgeValidity, NoPairLeftNamesTheFieldsToChange) {
    struct Case {
        const char* what;
        int32_t outer, inner, pairs;
        const char* fields;  // the quoted names, in order
    };
    const Case cases[] = {
        {"wedges cut off by the crack", 41, 0, 0, "\"Cohesion\" \"UnitWeight\""},
        {"inner wedges only", 0, 3, 0, "\"Cohesion\" \"UnitWeight\""},
        {"divisors only", 0, 0, 12, "\"FrictionAngle\""},
        {"both causes", 5, 2, 7, "\"Cohesion\" \"UnitWeight\" \"FrictionAngle\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WallAnalysis analysis;
        analysis.excludedOuterWedges = c.outer;
        analysis.excludedInnerWedges = c.inner;
        analysis.excludedPairs = c.pairs;
        const std::string message = morvel_wall::NoPairLeftMessage(analysis);
        EXPECT_EQ(message.rfind("no pair of trial wedges is left to give a thrust: " +
                                    std::to_string(c.outer) + " outer and " +
                                    std::to_string(c.inner) + " inner wedges",
                                0),
                  0u)
            << message;
        std::string quoted;
        for (std::size_t at = message.find('"'); at != std::string::npos;
             at = message.find('"', message.find('"', at + 1) + 1)) {
            if (!quoted.empty()) quoted += ' ';
            quoted += message.substr(at, message.find('"', at + 1) - at + 1);
        }
        EXPECT_EQ(quoted, c.fields) << message;
    }
}

// The wedge on the vertical plane (90°) keeps its weight whatever its sign,
// as a sliver of rounding. Its size grows with the wall: the library forms
// the weight from terms of size γh²/2 (and q h), each rounded to single
// precision, so the sliver is a few units in the last place of γh². The
// docs state |W90| ≤ 2⁻²² (γh² + q h); walls from 3 m to 120 m, level and
// sloping, with and without surcharge, keep to it (with a margin of about
// eight: the largest seen is 0.12 of the bound).
TEST(TrialWedgeValidity, VerticalWedgeSliverStaysWithinItsBound) {
    const float scales[] = {0.5f, 1.0f, 2.0f, 6.0f, 16.0f};
    int checked = 0;
    for (const char* example : {"cantilever-wall.json", "cantilever-wall-seismic.json"}) {
        for (const float scale : scales) {
            for (const float surcharge : {0.0f, 10.0f, 200.0f}) {
              for (const float slopeHeight : {0.0f, 0.3f, 1.0f, 3.0f}) {
               for (const float gradient : {1.6f, 2.0f, 5.0f}) {
                SCOPED_TRACE(std::string(example) + " scaled " + std::to_string(scale) +
                             ", q = " + std::to_string(surcharge));
                WallInput input = Example(example);
                WallRecord& w = input.wall;
                for (float* length : {&w.WallHeight, &w.ToeEndThickness, &w.ToeHaunch,
                                      &w.StemHeight, &w.HeelEndThickness,
                                      &w.StemBaseThickness, &w.HeelLength, &w.ToeLength,
                                      &w.SlopeHeight}) {
                    *length *= scale;
                }
                w.Surcharge = surcharge;
                w.SlopeHeight = slopeHeight * w.WallHeight;
                w.SlopeGradient = gradient;
                WallAnalysis analysis;
                std::string error;
                ASSERT_TRUE(morvel_wall::AnalyseWall(input, analysis, error)) << error;
                const double h = static_cast<double>(analysis.shape.GroundHeight);
                const double bound = std::ldexp(
                    static_cast<double>(w.UnitWeight) * h * h + static_cast<double>(surcharge) * h,
                    -22);
                // The inner family runs count wedges from its first angle, past
                // its scanned range; the 90° plane may be among them.
                const int32_t vertical = 90 - analysis.innerRange.fromDegrees;
                if (vertical < 0 || vertical >= analysis.count) continue;
                ++checked;
                const double sliver = static_cast<double>(
                    analysis.innerWedges[static_cast<std::size_t>(vertical)].Weight);
                EXPECT_LE(std::fabs(sliver), bound) << "W90 = " << sliver << ", h = " << h;
            }}}
        }
    }
    EXPECT_GT(checked, 100);
}
