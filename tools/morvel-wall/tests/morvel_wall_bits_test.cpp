// morvel-wall's --json against the library called directly through the public
// header: every float that the program prints must read back (rounded once to
// single precision) as exactly the bits the entry points return.
#include "description/json_document.hpp"
#include "description/wall_input.hpp"

#include "MorvelDLL.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

using morvel_wall::JsonValue;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string and no failure here, so a wrong path shows up only in what the caller does with the text.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs morvel-wall --json on a file and returns its standard output.
std::string RunJson(const std::string& wallFile) {
    // The single quotes keep the shell from splitting a path that holds spaces.
    const std::string command = std::string("'") + MORVEL_WALL_PROGRAM + "' '" + wallFile + "' --json";
    std::FILE* pipe = popen(command.c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    std::size_t n = 0;
    while (pipe != nullptr && (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    // pclose gives the program's wait status, which is 0 only for a normal exit with code 0. A
    // pipe that never opened counts as -1 and fails as well. The check does not stop the test, so
    // whatever was read is still returned.
    EXPECT_EQ(pipe != nullptr ? pclose(pipe) : -1, 0);
    return out;
}

// Returns a reference into the object, which must therefore outlive it. A missing name is recorded
// as a failure and answered with an empty value, so the caller can go on; that value is static
// because a reference to a local would dangle.
const JsonValue& Member(const JsonValue& object, const std::string& name) {
    for (const auto& m : object.members) {
        if (m.first == name) return m.second;
    }
    ADD_FAILURE() << "no member " << name;
    static const JsonValue none;
    return none;
}

// Comparing the bits as an integer tells 0.0 from -0.0, which == on floats treats as equal.
uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// The printed float, read back as a single-precision value in one rounding.
float ReadBack(const JsonValue& v) {
    // JSON numbers cannot express NaN or the infinities, so those three are expected as strings.
    // Other strings fall through to the kind check below and fail there.
    if (v.kind == JsonValue::Kind::String) {
        if (v.text == "NaN") return std::numeric_limits<float>::quiet_NaN();
        if (v.text == "Infinity") return std::numeric_limits<float>::infinity();
        if (v.text == "-Infinity") return -std::numeric_limits<float>::infinity();
    }
    EXPECT_EQ(v.kind, JsonValue::Kind::Number) << v.text;
    float f = 0;
    // Parsing straight to float gives the single rounding; going through double would round twice
    // and could land on a neighbouring float. The end pointer must reach the end of the text, so
    // trailing characters fail too.
    const auto r = std::from_chars(v.text.data(), v.text.data() + v.text.size(), f);
    EXPECT_TRUE(r.ec == std::errc() && r.ptr == v.text.data() + v.text.size()) << v.text;
    return f;
}

void ExpectSame(const JsonValue& object, const char* field, float expected, const std::string& where) {
    const float got = ReadBack(Member(object, field));
    // The printed text "NaN" carries neither sign nor payload, so any NaN is accepted here, while
    // all other values must match bit for bit.
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(got)) << where << "." << field;
    } else {
        EXPECT_EQ(Bits(got), Bits(expected))
            << where << "." << field << ": printed " << Member(object, field).text << ", expected "
            << std::hexfloat << expected;
    }
}

// The where prefix makes a failure read like a path into the output, such as
// outerWedges[3].Weight.
void ExpectWedge(const JsonValue& object, const WedgeRecord& w, const std::string& where) {
    ExpectSame(object, "Angle", w.Angle, where);
    ExpectSame(object, "Weight", w.Weight, where);
    ExpectSame(object, "Run", w.Run, where);
    ExpectSame(object, "SlipLength", w.SlipLength, where);
}

void ExpectPressure(const JsonValue& object, const PressureRecord& p, const std::string& where) {
    ExpectSame(object, "Angle", p.Angle, where);
    ExpectSame(object, "Run", p.Run, where);
    ExpectSame(object, "SlipLength", p.SlipLength, where);
    ExpectSame(object, "TotalWeight", p.TotalWeight, where);
    ExpectSame(object, "OuterWeight", p.OuterWeight, where);
    ExpectSame(object, "OuterReaction", p.OuterReaction, where);
    ExpectSame(object, "InnerReaction", p.InnerReaction, where);
    ExpectSame(object, "ThrustAngle", p.ThrustAngle, where);
    ExpectSame(object, "ResultantThrust", p.ResultantThrust, where);
    ExpectSame(object, "HorizontalThrust", p.HorizontalThrust, where);
    ExpectSame(object, "VerticalThrust", p.VerticalThrust, where);
}

int Integer(const JsonValue& v) { return std::stoi(v.text); }

// The whole --json output of one wall against direct calls of the four entry points.
void CheckWall(const std::string& wallFile) {
    SCOPED_TRACE(wallFile);
    morvel_wall::WallInput input;
    std::string error;
    // An ASSERT leaves only CheckWall, not the calling test, so a second wall is still checked
    // after the first one stops here.
    ASSERT_TRUE(morvel_wall::ReadWallInputText(ReadAll(wallFile), wallFile, input, error)) << error;
    JsonValue out;
    ASSERT_TRUE(morvel_wall::ParseJsonDocument(RunJson(wallFile), out, error)) << error;

    // The input echoed exactly.
    const JsonValue& echoed = Member(out, "input");
    // Fields without a float member, the bar numbers and flags, are skipped.
    for (const morvel_wall::InputField& field : morvel_wall::WallFields()) {
        if (field.real != nullptr) ExpectSame(echoed, field.name, input.wall.*field.real, "input");
    }

    const int32_t flag = morvel_wall::FlagWord(input.slope);
    BackShape shape{};
    // This call must come first: the same shape is handed to both KusabiWeight calls below.
    HaimenKeijo(&input.wall, flag, &shape);
    const JsonValue& s = Member(out, "backShape");
    ExpectSame(s, "OuterFrom", shape.OuterFrom, "backShape");
    ExpectSame(s, "OuterTo", shape.OuterTo, "backShape");
    ExpectSame(s, "InnerFrom", shape.InnerFrom, "backShape");
    ExpectSame(s, "InnerTo", shape.InnerTo, "backShape");
    ExpectSame(s, "CrackDepth", shape.CrackDepth, "backShape");
    ExpectSame(s, "CrestDistance", shape.CrestDistance, "backShape");
    ExpectSame(s, "CrestAngle", shape.CrestAngle, "backShape");
    ExpectSame(s, "SlopeRun", shape.SlopeRun, "backShape");
    ExpectSame(s, "SeismicAngle", shape.SeismicAngle, "backShape");
    ExpectSame(s, "BackDistance", shape.BackDistance, "backShape");
    ExpectSame(s, "GroundHeight", shape.GroundHeight, "backShape");
    ExpectSame(s, "SlopeRemainder", shape.SlopeRemainder, "backShape");

    // The count is taken from the output rather than the input, since a description may leave
    // "Count" out. It sizes both arrays before the library writes into them.
    const int count = Integer(Member(out, "count"));
    std::vector<WedgeRecord> outer(static_cast<std::size_t>(count)), inner(outer.size());
    InnerWedgeInfo info{};
    KusabiWeight(&input.wall, flag, count, &shape, outer.data(), inner.data(), &info);
    const JsonValue& outerJson = Member(out, "outerWedges");
    const JsonValue& innerJson = Member(out, "innerWedges");
    // These are ASSERTs because the loop below indexes the JSON arrays by the library arrays'
    // size.
    ASSERT_EQ(outerJson.items.size(), outer.size());
    ASSERT_EQ(innerJson.items.size(), inner.size());
    for (std::size_t i = 0; i < outer.size(); ++i) {
        ExpectWedge(outerJson.items[i], outer[i], "outerWedges[" + std::to_string(i) + "]");
        ExpectWedge(innerJson.items[i], inner[i], "innerWedges[" + std::to_string(i) + "]");
    }

    // The critical inner wedge with its own stem thrust (a KusabiWeight call
    // that ends on it), against the scanned outer wedges.
    const JsonValue& critical = Member(out, "critical");
    ASSERT_EQ(critical.kind, JsonValue::Kind::Object);
    const int j = Integer(Member(critical, "innerIndex"));
    const bool meets = Member(innerJson.items[static_cast<std::size_t>(j)], "meetsStem").boolean;
    // Stays all zero when the critical inner wedge does not meet the stem, and is passed to
    // Kaidoatu in that state.
    InnerWedgeInfo own{};
    if (meets) {
        std::vector<WedgeRecord> o(static_cast<std::size_t>(j) + 1), i(o.size());
        // Asking for j + 1 wedges makes wedge j the last one: for j = 4 the call covers wedges 0
        // to 4.
        KusabiWeight(&input.wall, flag, j + 1, &shape, o.data(), i.data(), &own);
    }
    const JsonValue& pressuresJson = Member(out, "criticalPressures");
    // The printed pressures start at some outer wedge, not necessarily the first, so the direct
    // call below starts at the same wedge and covers as many. at(0) throws if the list is empty.
    const int first = Integer(Member(pressuresJson.items.at(0), "outerIndex"));
    const int scanned = static_cast<int>(pressuresJson.items.size());
    std::vector<PressureRecord> pressures(static_cast<std::size_t>(scanned));
    const int chosen = static_cast<int16_t>(Kaidoatu(&input.wall, &outer[static_cast<std::size_t>(first)],
                                                     &inner[static_cast<std::size_t>(j)], scanned,
                                                     -std::numeric_limits<float>::infinity(),
                                                     pressures.data(), &own));
    for (int k = 0; k < scanned; ++k) {
        ExpectPressure(pressuresJson.items[static_cast<std::size_t>(k)], pressures[static_cast<std::size_t>(k)],
                       "criticalPressures[" + std::to_string(k) + "]");
    }
    // The returned index counts from the first scanned wedge, while the program prints it against
    // the whole outer list: first = 3 and chosen = 2 must print as 5.
    EXPECT_EQ(Integer(Member(critical, "outerIndex")), first + chosen);
    ExpectPressure(Member(critical, "pressure"), pressures[static_cast<std::size_t>(chosen)], "critical");
    const JsonValue& infoJson = Member(critical, "innerWedgeInfo");
    ExpectSame(infoJson, "Angle", own.Angle, "innerWedgeInfo");
    ExpectSame(infoJson, "Run", own.Run, "innerWedgeInfo");
    ExpectSame(infoJson, "SlipLength", own.SlipLength, "innerWedgeInfo");
    ExpectSame(infoJson, "Weight", own.Weight, "innerWedgeInfo");
    ExpectSame(infoJson, "StemThrust", own.StemThrust, "innerWedgeInfo");

    MemberFactors factors[3]{};
    // The factors array has one slot for each of the three printed members, compared by position.
    taHose(&input.wall, input.barTable.data(), &input.shearSpans, input.sectionWidth, factors);
    const JsonValue& members = Member(out, "members");
    ASSERT_EQ(members.items.size(), 3u);
    for (std::size_t m = 0; m < 3; ++m) {
        const std::string where = "members[" + std::to_string(m) + "]";
        ExpectSame(members.items[m], "Ce", factors[m].Ce, where);
        ExpectSame(members.items[m], "Cpt", factors[m].Cpt, where);
        ExpectSame(members.items[m], "FixedFactor", factors[m].FixedFactor, where);
        ExpectSame(members.items[m], "Cdc", factors[m].Cdc, where);
    }
}

TEST(MorvelWallJson, BundledExamplesReadBackBitForBit) {
    CheckWall(MORVEL_WALL_EXAMPLES "/cantilever-wall.json");
    CheckWall(MORVEL_WALL_EXAMPLES "/cantilever-wall-seismic.json");
}

// Level cohesionless backfill over a short heel: the critical inner plane meets the stem,
// so the stem thrust handed to Kaidoatu is that wedge's own.
TEST(MorvelWallJson, StemCaseCriticalWedgeReadsBackBitForBit) {
    std::string wall = ReadAll(MORVEL_WALL_EXAMPLES "/cantilever-wall.json");
    // Replaces the first occurrence only. The ASSERT leaves just this lambda, so a text that is
    // not found is reported as a failure and the test carries on with the wall unedited.
    const auto replace = [&](const std::string& from, const std::string& to) {
        const std::size_t at = wall.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        wall.replace(at, from.size(), to);
    };
    // These strings must match the bundled example to the character, spacing included, so a change
    // to that file has to be repeated here.
    replace("\"Slope\": true", "\"Slope\": false");
    replace("\"HeelLength\": 2.8", "\"HeelLength\": 1.5");
    replace("\"Cohesion\": 8.0", "\"Cohesion\": 0.0");
    const std::string path = testing::TempDir() + "morvel_wall_short_heel.json";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // CheckWall opens it.
    std::ofstream(path) << wall;
    CheckWall(path);
    JsonValue out;
    std::string error;
    ASSERT_TRUE(morvel_wall::ParseJsonDocument(RunJson(path), out, error)) << error;
    // CheckWall accepts a critical wedge with or without stem contact, so its success alone would
    // not show that this wall reaches the stem case. This check keeps the edits above honest if
    // the example changes.
    const int j = Integer(Member(Member(out, "critical"), "innerIndex"));
    EXPECT_TRUE(Member(Member(out, "innerWedges").items.at(static_cast<std::size_t>(j)), "meetsStem").boolean);
    std::remove(path.c_str());
}

}  // namespace
