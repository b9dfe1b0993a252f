// Sizing against a brute-force grid: over a table of walls (level and
// sloping backfill, cohesion, seismic, surcharge, members in bending) every
// grid point is analysed and the least passing objective must be the
// search's; a wall that cannot pass gives the best found and why; the sized
// description reads back to the floats that were analysed.
#include "sizing/size_wall.hpp"
#include "sizing/wall_trial.hpp"
#include "reports/sizing_report.hpp"
#include "sweep/wall_run.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "hand_wall.hpp"

namespace {

using morvel_test::Changed;
using morvel_wall::SizingObjective;
using morvel_wall::SizingResult;

// Outcome of an exhaustive search. The objective starts at infinity, so the first passing point
// beats it under a plain less-than; when nothing passes, found stays false and the list of values
// stays empty. The values stand in the order of the requested variables.
struct Grid {
    bool found = false;
    double objective = std::numeric_limits<double>::infinity();
    std::vector<float> at;  // the values of the best point
};

// Every point of the grid, analysed in full.
Grid BruteForce(const std::string& text, const std::vector<std::string>& variables,
                SizingObjective objective) {
    morvel_wall::WallInput input;
    morvel_wall::JsonValue document;
    std::string error;
    // These checks are EXPECT and not ASSERT because GoogleTest's fatal assertions only compile in
    // functions returning void, and this one returns the grid. A description that fails to read is
    // therefore reported, but the loop below still runs.
    EXPECT_TRUE(morvel_wall::ReadWall(text, "", input, error)) << error;
    EXPECT_TRUE(morvel_wall::ParseJsonDocument(text, document, error)) << error;
    morvel_wall::SizingRequest request;
    request.objective = objective;
    for (const std::string& v : variables) {
        morvel_wall::SizingVariable variable;
        EXPECT_TRUE(morvel_wall::ParseSizingVariable(v, input, variable, error)) << error;
        request.variables.push_back(variable);
    }
    EXPECT_TRUE(morvel_wall::SettleSizingRequest(request, error)) << error;
    Grid grid;
    // One index per variable, counted like an odometer. Each variable needs at least one value,
    // since index 0 is read before any size is looked at. With no variables the described wall
    // itself is analysed once.
    std::vector<std::size_t> at(request.variables.size(), 0);
    morvel_wall::WallTrial trial;
    for (;;) {
        // Each point starts again from the described wall, so nothing set for the previous point
        // carries over into this one.
        morvel_wall::WallInput point = input;
        std::vector<float> values;
        for (std::size_t k = 0; k < at.size(); ++k) {
            const morvel_wall::SizingVariable& v = request.variables[k];
            values.push_back(v.values[at[k]]);
            morvel_wall::SetDimension(point, input, v.dimension, v.values[at[k]]);
        }
        morvel_wall::RunWallTrial(document, point, objective, trial);
        // The comparison is strict: of several passing points with the same objective, the first
        // one met is kept.
        if (trial.Passes() && trial.objective < grid.objective) {
            grid.found = true;
            grid.objective = trial.objective;
            grid.at = values;
        }
        // Advance the odometer, the first variable fastest: an index that runs past its last value
        // returns to 0 and carries into the next. With lists of 2 and 3 values the points are
        // (0,0), (1,0), (0,1), (1,1), (0,2), (1,2); the next carry takes k to 2, the number of
        // variables, and the search ends.
        std::size_t k = 0;
        for (; k < at.size(); ++k) {
            if (++at[k] < request.variables[k].values.size()) break;
            at[k] = 0;
        }
        if (k == at.size()) break;
    }
    return grid;
}

// The hand wall with its members checked in bending as well, the heel's
// bars at the pitch a 2 m heel needs.
std::string WithMembers(const std::string& wall) {
    // The inner change keeps the shear stress entry and uses it as the place to add the two
    // bending stresses; the outer one then halves the heel's bar pitch from 250 to 125.
    return Changed(Changed(wall, "\"AllowableShearStress\": 0.35",
                           "\"AllowableShearStress\": 0.35, \"ConcreteAllowableStress\": 8, "
                           "\"SteelAllowableStress\": 180"),
                   "\"HeelBarPitch\": 250.0", "\"HeelBarPitch\": 125.0");
}

std::string Example(const char* name) {
    return morvel_test::ReadText(std::string(MORVEL_WALL_EXAMPLES) + "/" + name);
}

// The design table's base wall at 10 m: stem and footing 1 m thick.
std::string TallWall(const char* seismicCoefficient) {
    std::string wall = Example("design-table-wall.json");
    for (const char* thickness : {"\"ToeEndThickness\": 0.6", "\"HeelEndThickness\": 0.6",
                                  "\"StemBaseThickness\": 0.6"}) {
        // The last three characters, "0.6", become "1.0" and the key stays as it is. An entry
        // added to this list must therefore end in a number three characters long.
        std::string to = thickness;
        to.replace(to.size() - 3, 3, "1.0");
        wall = Changed(wall, thickness, to);
    }
    // The heights have to change together with the thickness: the stem is the wall height less the
    // footing, 6.0 - 0.6 = 5.4 before and 10.0 - 1.0 = 9.0 now.
    wall = Changed(Changed(wall, "\"WallHeight\": 6.0", "\"WallHeight\": 10.0"),
                   "\"StemHeight\": 5.4", "\"StemHeight\": 9.0");
    return Changed(wall, "\"SeismicCoefficient\": 0.0",
                   std::string("\"SeismicCoefficient\": ") + seismicCoefficient);
}

TEST(Sizing, FindsTheGridsOptimumOverATableOfWalls) {
    const std::string hand = morvel_test::kHandWall;
    const std::vector<std::string> toeHeel = {"ToeLength=0.2:3:0.2", "HeelLength=0.2:4:0.2"};
    struct Case {
        const char* what;
        std::string wall;
        std::vector<std::string> variables;
        SizingObjective objective;
    };
    // Ranges read from:to:step; those without a third number leave the step to the library. Both
    // the search and the brute force get the same strings, so they cover the same grid.
    const std::vector<Case> cases = {
        {"level, surcharge", hand, toeHeel, SizingObjective::ConcreteArea},
        {"level, least footing width", hand, toeHeel, SizingObjective::FootingWidth},
        {"sloping cohesive backfill", Example("cantilever-wall.json"), toeHeel,
         SizingObjective::ConcreteArea},
        {"sloping, seismic", Example("cantilever-wall-seismic.json"), toeHeel,
         SizingObjective::ConcreteArea},
        {"cohesion", Changed(hand, "\"Cohesion\": 0.0", "\"Cohesion\": 12.0"), toeHeel,
         SizingObjective::ConcreteArea},
        {"seismic, surcharge in the seismic case",
         Changed(Changed(hand, "\"SeismicCoefficient\": 0.0", "\"SeismicCoefficient\": 0.15"),
                 "\"AllowableShearStress\": 0.35",
                 "\"AllowableShearStress\": 0.35, \"SurchargeInSeismicCase\": true"),
         toeHeel, SizingObjective::ConcreteArea},
        {"heavy surcharge, low friction",
         Changed(Changed(hand, "\"Surcharge\": 10.0", "\"Surcharge\": 30.0"),
                 "\"BaseFriction\": 0.5", "\"BaseFriction\": 0.4"),
         toeHeel, SizingObjective::ConcreteArea},
        // Tall walls, where the heel slab and the bearing under the heel
        // take over from sliding and overturning.
        {"10 m, level, surcharge", TallWall("0.0"), {"ToeLength=1:2.5", "HeelLength=1.5:3"},
         SizingObjective::ConcreteArea},
        {"10 m, seismic", TallWall("0.15"), {"ToeLength=0.25:3:0.25", "HeelLength=1:7:0.25"},
         SizingObjective::ConcreteArea},
        {"toe only", hand, {"ToeLength=0.1:3:0.1"}, SizingObjective::ConcreteArea},
        {"heel only", hand, {"HeelLength=0.1:4:0.1"}, SizingObjective::ConcreteArea},
        {"members, stem and footing thickness", WithMembers(hand),
         {"ToeLength=0.2:2.4:0.2", "HeelLength=0.4:3.2:0.2", "StemBaseThickness=0.3:0.6:0.1",
          "FootingThickness=0.3:0.6:0.1"},
         SizingObjective::ConcreteArea},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SizingResult result;
        std::string error;
        // An ASSERT that fails here ends the whole test, so the remaining walls of the table are
        // not tried.
        ASSERT_TRUE(morvel_wall::SizeWall(c.wall, "", c.variables, c.objective, result, error))
            << error;
        const Grid grid = BruteForce(c.wall, c.variables, c.objective);
        // Every wall of the table can be made to pass on its grid.
        ASSERT_TRUE(grid.found);
        ASSERT_TRUE(result.passes);
        // Exhaustive, the grid cannot do worse; the search must not either.
        EXPECT_EQ(result.objectiveValue, grid.objective);
        // The bound matters for the members case: its 12 toe lengths, 15 heel lengths, 4 stem and
        // 4 footing thicknesses make 2880 points, so a search that tried them all would fail here.
        // A toe and heel grid of 15 by 20 has only 300 points and stays below the bound either
        // way.
        EXPECT_LT(result.trials, 400);
        for (const morvel_wall::SizedDimension& d : result.dimensions) {
            // What holds each dimension fails one step smaller.
            if (!d.atBound) {
                // One step smaller is either a valid wall that fails a check, named in governing,
                // or no valid wall at all, with the reason in neighbourInvalid. A dimension at its
                // bound is skipped, as it need not have either.
                EXPECT_TRUE(!d.governing.empty() || !d.neighbourInvalid.empty());
            }
        }
    }
}

TEST(Sizing, CoarsensEachPitchToTheLargestThatPasses) {
    const std::string wall = WithMembers(morvel_test::kHandWall);
    const std::vector<std::string> variables = {"ToeLength=0.2:3:0.2", "HeelLength=0.2:4:0.2",
                                                "HeelBarPitch=100:300:25"};
    SizingResult result;
    std::string error;
    ASSERT_TRUE(morvel_wall::SizeWall(wall, "", variables, SizingObjective::ConcreteArea, result,
                                      error))
        << error;
    ASSERT_TRUE(result.passes);
    // Bar pitch does not change the concrete area, so all passing pitches at one toe and heel tie.
    // The grid can confirm the area but not the largest pitch, which is why the pitches are tried
    // one by one below.
    const Grid grid = BruteForce(wall, variables, SizingObjective::ConcreteArea);
    EXPECT_EQ(result.objectiveValue, grid.objective);
    // At the sized toe and heel, the largest pitch that passes, by brute force.
    const std::string sized = result.description;
    // Stays 0 if no pitch passes, which then cannot equal a sized pitch of 100 or more.
    int largest = 0;
    for (int pitch = 100; pitch <= 300; pitch += 25) {
        const std::string at = std::to_string(pitch);
        // A range from a value to itself is a grid of one point, so this asks only whether the
        // sized wall passes at that pitch. The loop goes on after a failure, so the largest
        // passing pitch is found even if a smaller one fails.
        if (BruteForce(sized, {"HeelBarPitch=" + at + ":" + at}, SizingObjective::ConcreteArea)
                .found) {
            largest = pitch;
        }
    }
    // The dimensions come in the order of the request, so index 2 is HeelBarPitch; reordering the
    // variables above would break this.
    const morvel_wall::SizedDimension& heel = result.dimensions[2];
    EXPECT_EQ(heel.value, static_cast<float>(largest));
    // The largest passing pitch has to lie below 300: only then is there a coarser neighbour whose
    // failing check can be named.
    ASSERT_FALSE(heel.atBound);
    ASSERT_FALSE(heel.governing.empty());
    EXPECT_NE(heel.governing[0].find("heel slab at stem back face"), std::string::npos)
        << heel.governing[0];
}

TEST(Sizing, AWallThatCannotPassGivesTheBestFoundAndWhy) {
    // No point of the grid can meet 20. Even with the longest toe, 2.0, and the shortest heel,
    // 0.2, stem, footing and heel soil weigh about 55.1 + 33.1 + 16.2 = 104.4 on a width of 2.7, a
    // mean pressure near 39.
    const std::string wall =
        Changed(morvel_test::kHandWall, "\"AllowableBearing\": 200.0", "\"AllowableBearing\": 20.0");
    SizingResult result;
    std::string error;
    // True means the request could be carried out, not that the wall passes; the verdict is in
    // result.passes.
    ASSERT_TRUE(morvel_wall::SizeWall(wall, "", {"ToeLength=0.2:2:0.2", "HeelLength=0.2:2:0.2"},
                                      SizingObjective::ConcreteArea, result, error))
        << error;
    EXPECT_FALSE(result.passes);
    ASSERT_FALSE(result.failing.empty());
    EXPECT_NE(result.failing[0].find("bearing"), std::string::npos) << result.failing[0];
    EXPECT_NE(morvel_wall::SizingTextReport(result, "wall.json").find("FAILS"), std::string::npos);
}

TEST(Sizing, TheSizedDescriptionReadsBackToTheAnalysedFloats) {
    // Steps that are no binary fractions: each value is the float of its
    // decimal, written as the shortest decimal that reads back.
    SizingResult result;
    std::string error;
    ASSERT_TRUE(morvel_wall::SizeWall(morvel_test::kHandWall, "",
                                      {"ToeLength=0.13:2.5:0.07", "HeelLength=0.3:3:0.03",
                                       "FootingThickness=0.35:0.55:0.05"},
                                      SizingObjective::ConcreteArea, result, error))
        << error;
    ASSERT_TRUE(result.passes);
    morvel_wall::WallInput again;
    ASSERT_TRUE(morvel_wall::ReadWall(result.description, "", again, error)) << error;
    // Compares the records bit for bit, which is stricter than comparing floats, where 0 equals
    // -0. It suits a plain record of values only: a pointer or padding bytes in it could differ
    // between equal walls.
    EXPECT_EQ(std::memcmp(&again.wall, &result.input.wall, sizeof again.wall), 0);
    for (const morvel_wall::SizedDimension& d : result.dimensions) {
        SCOPED_TRACE(morvel_wall::SizingDimensionName(d.dimension));
        EXPECT_EQ(morvel_wall::DimensionValue(again, d.dimension), d.value);
    }
    // The footing moved as one: the stem stands on it and reaches the top.
    EXPECT_EQ(again.wall.HeelEndThickness, again.wall.ToeEndThickness);
    // The expression is compared exactly, so its grouping matters: subtracting the two thicknesses
    // one after the other could round to a different float.
    EXPECT_EQ(again.wall.StemHeight,
              again.wall.WallHeight - (again.wall.ToeEndThickness + again.wall.ToeHaunch));
    // Parts of the description that were not varied have to survive the rewrite.
    EXPECT_NE(result.description.find("\"Stability\": {"), std::string::npos);
}

TEST(Sizing, RefusesRequestsItCannotSize) {
    const std::string hand = morvel_test::kHandWall;
    struct Case {
        std::string wall;
        std::vector<std::string> variables;
        const char* message;
    };
    // Each row is refused for one reason, and the message needs only to contain the fragment
    // given. The row without Stability removes the comma before it as well, so that the text stays
    // valid JSON. The last row is well formed and is refused only because none of its thicknesses
    // gives a valid wall.
    const Case cases[] = {
        {hand, {}, "nothing to size"},
        {hand, {"ToeWidth"}, "cannot vary \"ToeWidth\""},
        {hand, {"ToeLength=1"}, "expected ToeLength=from:to"},
        {hand, {"ToeLength=2:1"}, "expected from ≤ to"},
        {hand, {"ToeLength=0.1:1:0"}, "a step greater than 0"},
        {hand, {"ToeLength=0:1"}, "outside ToeLength's range"},
        {hand, {"ToeLength=0.1:100:0.001"}, "more than 4000 values"},
        {hand, {"HeelLength", "HeelLength=1:2"}, "varied more than once"},
        {Changed(hand, ",\n  \"Stability\": {\"BaseFriction\": 0.5, \"AllowableBearing\": 200.0, "
                       "\"AllowableShearStress\": 0.35}",
                 ""),
         {"ToeLength"}, "needs a \"Stability\" object"},
        {hand, {"StemBaseThickness=0.02:0.08:0.02"}, "no wall within the bounds is valid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        SizingResult result;
        std::string error;
        // Unlike a wall that merely fails its checks, these requests return false and explain
        // themselves in error.
        EXPECT_FALSE(morvel_wall::SizeWall(c.wall, "", c.variables, SizingObjective::ConcreteArea,
                                           result, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

}  // namespace
