// The native sweep: description text built from values, and rows run on
// several threads giving the bits of rows run one at a time.
#include "sweep/sweep_rows.hpp"
#include "description/wall_description_text.hpp"
#include "sweep/wall_run.hpp"

#include "description/json_document.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using morvel_wall::DescriptionMember;
using morvel_wall::SweepColumn;
using morvel_wall::SweepPlan;

// At most one pointer is passed, the one matching kind; a Json column passes none and has its
// texts set afterwards. Only the pointer is stored here, so the array behind it has to outlive the
// column.
SweepColumn Column(const char* name, SweepColumn::Kind kind, const double* real = nullptr,
                   const int64_t* whole = nullptr, const uint8_t* boolean = nullptr) {
    SweepColumn c;
    c.name = name;
    c.kind = kind;
    c.real = real;
    c.whole = whole;
    c.boolean = boolean;
    return c;
}

// Comparing bit patterns is stricter than == for zeros, telling 0.0 from -0.0, and it lets a NaN
// match a NaN with the same bits, which == never does.
uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

std::string Json(const morvel_wall::JsonValue& v) {
    std::string out;
    morvel_wall::AppendJsonValue(out, v);
    return out;
}

// Each value is turned back into JSON text, because a description member pairs a name with text
// rather than with a parsed value. A parse failure is recorded by EXPECT_TRUE but does not stop
// the calling test.
std::vector<DescriptionMember> ExampleMembers() {
    std::ifstream in(MORVEL_WALL_EXAMPLE, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    morvel_wall::JsonValue root;
    std::string error;
    EXPECT_TRUE(morvel_wall::ParseJsonDocument(text.str(), root, error)) << error;
    std::vector<DescriptionMember> members;
    for (const auto& [name, value] : root.members) members.push_back({name, Json(value)});
    return members;
}

TEST(WallDescriptionText, NumbersReadBackAsTheSameDoubleAndNonFiniteAsStrings) {
    struct Case {
        double value;
        const char* text;
    };
    // Whole values carry no decimal point, negative zero keeps its sign, and the exponent has at
    // least two digits, so 1e-7 becomes 1e-07. JSON has no literal for NaN or infinity, hence the
    // quoted forms.
    const Case cases[] = {
        {0.1, "0.1"},          {3.0, "3"},       {-0.0, "-0"},     {1e-7, "1e-07"},
        {123456789.0, "123456789"}, {1e300, "1e+300"},
        {std::numeric_limits<double>::quiet_NaN(), "\"NaN\""},
        {std::numeric_limits<double>::infinity(), "\"Infinity\""},
        {-std::numeric_limits<double>::infinity(), "\"-Infinity\""},
    };
    for (const Case& c : cases) {
        std::string out;
        morvel_wall::AppendJsonNumber(out, c.value);
        EXPECT_EQ(out, c.text);
    }
    std::string s;
    morvel_wall::AppendJsonString(s, "a\"b\\c\n\x01é");
    EXPECT_EQ(s, "\"a\\\"b\\\\c\\u000a\\u0001é\"");
}

TEST(SweepRows, RowTextTakesColumnsOverTheBase) {
    const double reals[] = {28.5, std::numeric_limits<double>::quiet_NaN()};
    const int64_t wholes[] = {2, 40000};
    const uint8_t flags[] = {1, 0};
    SweepPlan plan;
    plan.rows = 2;
    // Base values are JSON text already, so a string carries its own quotes.
    plan.base = {{"Title", "\"base\""}, {"Slope", "true"}};
    const SweepColumn phi = Column("FrictionAngle", SweepColumn::Kind::Real, reals);
    const SweepColumn bar = Column("StemBarNo", SweepColumn::Kind::Whole, nullptr, wholes);
    const SweepColumn on = Column("SurchargeOn", SweepColumn::Kind::Boolean, nullptr, nullptr, flags);
    SweepColumn table = Column("BarTable", SweepColumn::Kind::Json);
    table.json = {"[1, 2]", ""};  // the second row keeps the base's value
    table.fallback = "[3]";
    SweepColumn count = Column("Count", SweepColumn::Kind::Json);
    count.json = {"", "5"};  // no base value: the first row leaves it out
    plan.columns = {phi, bar, on, table, count};
    // Base members come first in their order, then the columns in theirs.
    EXPECT_EQ(morvel_wall::RowDescription(plan, 0),
              "{\"Title\": \"base\", \"Slope\": true, \"FrictionAngle\": 28.5, \"StemBarNo\": 2, "
              "\"SurchargeOn\": true, \"BarTable\": [1, 2]}");
    EXPECT_EQ(morvel_wall::RowDescription(plan, 1),
              "{\"Title\": \"base\", \"Slope\": true, \"FrictionAngle\": \"NaN\", \"StemBarNo\": 40000, "
              "\"SurchargeOn\": false, \"BarTable\": [3], \"Count\": 5}");
}

// A plan over the bundled example: friction angle, cohesion and seismic
// coefficient varied, with a few rows the reader rejects.
struct VariedPlan {
    std::vector<double> phi, cohesion, kh;
    SweepPlan plan;

    // The periods 50, 7 and 5 make the three quantities vary out of step: 22 to 40.13, 0 to 18.6
    // and 0 to 0.24. At least 18 rows are needed, since index 17 is written below.
    explicit VariedPlan(std::size_t rows) {
        for (std::size_t i = 0; i < rows; ++i) {
            phi.push_back(22.0 + 0.37 * static_cast<double>(i % 50));
            cohesion.push_back(static_cast<double>(i % 7) * 3.1);
            kh.push_back(static_cast<double>(i % 5) * 0.06);
        }
        phi[5] = std::numeric_limits<double>::quiet_NaN();
        cohesion[17] = -1.0;
        kh[rows - 1] = 7.0;
        // The varied names are dropped from the base, so the columns are their only source.
        for (DescriptionMember& m : ExampleMembers()) {
            if (m.name != "FrictionAngle" && m.name != "Cohesion" && m.name != "SeismicCoefficient") {
                plan.base.push_back(std::move(m));
            }
        }
        // The columns point into this object's own vectors. They are taken once the vectors are
        // full, since a later push_back could move the storage, and a copied VariedPlan would
        // still point into the original.
        plan.columns = {Column("FrictionAngle", SweepColumn::Kind::Real, phi.data()),
                        Column("Cohesion", SweepColumn::Kind::Real, cohesion.data()),
                        Column("SeismicCoefficient", SweepColumn::Kind::Real, kh.data())};
        plan.rows = rows;
    }
};

TEST(SweepRows, ThreadsGiveTheBitsOfRowsRunAlone) {
    const VariedPlan varied(120);
    const SweepPlan& plan = varied.plan;
    const std::size_t width = morvel_wall::kSweepValueCount;

    // Each row alone, through the single-wall path.
    std::vector<float> alone(plan.rows * width);
    std::vector<std::string> aloneErrors(plan.rows);
    for (std::size_t row = 0; row < plan.rows; ++row) {
        morvel_wall::WallRun run;
        if (!morvel_wall::RunWall(morvel_wall::RowDescription(plan, row), "", run, aloneErrors[row])) {
            continue;
        }
        ASSERT_TRUE(run.analysis.found);
        EXPECT_TRUE(aloneErrors[row].empty());
        alone[row * width + morvel_wall::kPH] = run.analysis.critical.HorizontalThrust;
        alone[row * width + morvel_wall::kHeelCdc] = run.analysis.factors[2].Cdc;
    }

    // All rows on three threads, uneven slices.
    std::vector<float> values(plan.rows * width);
    // The slices hold 7, 57 and 56 rows, and each contains one bad row: 5, 17 and 119.
    const std::size_t cuts[] = {0, 7, 64, plan.rows};
    morvel_wall::SweepMessages messages[3];
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) {
        // t is captured by value because the loop changes it while threads run. Each thread gets
        // the whole buffer but its own row range and its own message object, so no lock is used.
        threads.emplace_back([&, t] {
            morvel_wall::SweepRows(plan, cuts[t], cuts[t + 1], values.data(), messages[t]);
        });
    }
    for (std::thread& thread : threads) thread.join();

    std::vector<std::string> errors(plan.rows);
    for (const auto& m : messages) {
        // e.row counts from the start of the plan, not of the slice, so the messages of all slices
        // merge into one list.
        for (const auto& e : m.errors) errors[e.row] = e.text;
    }
    // Comparing whole lists also catches a row refused by one path and accepted by the other.
    EXPECT_EQ(errors, aloneErrors);
    EXPECT_NE(errors[5].find("FrictionAngle"), std::string::npos);
    EXPECT_NE(errors[17].find("Cohesion"), std::string::npos);
    for (std::size_t row = 0; row < plan.rows; ++row) {
        SCOPED_TRACE(row);
        if (!errors[row].empty()) {
            for (std::size_t k = 0; k < width; ++k) EXPECT_TRUE(std::isnan(values[row * width + k]));
            continue;
        }
        for (const std::size_t k : {std::size_t{morvel_wall::kPH}, std::size_t{morvel_wall::kHeelCdc}}) {
            EXPECT_EQ(Bits(values[row * width + k]), Bits(alone[row * width + k]));
        }
    }

    // And once more on one thread: every figure the same.
    std::vector<float> again(plan.rows * width);
    morvel_wall::SweepMessages one;
    morvel_wall::SweepRows(plan, 0, plan.rows, again.data(), one);
    // This covers every figure, where the single-wall comparison covered two. Bits are needed
    // because refused rows hold NaN.
    for (std::size_t i = 0; i < values.size(); ++i) EXPECT_EQ(Bits(again[i]), Bits(values[i])) << i;
}

}  // namespace
