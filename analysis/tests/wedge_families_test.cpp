// The wedge families and inner stem thrusts from one count-1 KusabiWeight
// call per inner wedge give the bits of the plain route (both families from
// one call with the full count, the thrust of inner wedge j as the last
// StemThrust of a call whose inner family ends on wedge j) on every wall the
// project keeps: the bundled examples, the varied benchmark walls, and the
// walls of the chain golden records and of the golden corpus.
#include "earth_pressure/wall_analysis.hpp"
#include "earth_pressure/wall_analysis_phases.hpp"
#include "earth_pressure/wedge_families.hpp"
#include "sweep/wall_run.hpp"

#include "earth/chain_golden_walls.h"
#include "golden/corpus_inputs.h"
#include "plain_wedge_families.hpp"
#include "varied_wall_descriptions.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

using morvel_wall::WallAnalysis;
using morvel_wall::WallInput;

uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool SameWedge(const WedgeRecord& x, const WedgeRecord& y) {
    return Bits(x.Angle) == Bits(y.Angle) && Bits(x.Weight) == Bits(y.Weight) &&
           Bits(x.Run) == Bits(y.Run) && Bits(x.SlipLength) == Bits(y.SlipLength);
}

// Compares the analysis's wedge families and stem thrusts with the plain
// route's, bit for bit, and checks that the wedges the analysis marks as
// meeting the stem end where the library's stem cases end: a call over the
// scanned inner wedges leaves the StemThrust of the last marked wedge (or the
// caller's value when none is marked). Returns how many wedges meet the stem.
int ExpectThePlainRoutesBits(const WallInput& input, const WallAnalysis& a) {
    const int32_t slopeFlag = morvel_wall::FlagWord(input.slope);
    WallAnalysis plain = a;
    morvel_test::PlainWedgeFamilies(input.wall, slopeFlag, a.shape, a.count, plain.outerWedges,
                                    plain.innerWedges);
    morvel_wall::MarkWedgesMeetingStem(plain);
    plain.innerStemThrust.assign(plain.innerWedges.size(), 0.0f);
    morvel_test::PrefixStemThrusts(input.wall, slopeFlag, a.shape, plain.innerMeetsStem,
                                   a.innerScanEnd, plain.innerStemThrust);

    EXPECT_EQ(a.innerMeetsStem, plain.innerMeetsStem);
    for (std::size_t j = 0; j < plain.innerWedges.size(); ++j) {
        SCOPED_TRACE("wedge " + std::to_string(j));
        EXPECT_TRUE(SameWedge(a.outerWedges[j], plain.outerWedges[j])) << "outer";
        EXPECT_TRUE(SameWedge(a.innerWedges[j], plain.innerWedges[j])) << "inner";
        EXPECT_EQ(Bits(a.innerStemThrust[j]), Bits(plain.innerStemThrust[j])) << "stem thrust";
    }

    int meeting = 0;
    float lastMarked = std::numeric_limits<float>::quiet_NaN();  // the caller's value
    for (int32_t j = 0; j < a.innerScanEnd; ++j) {
        const auto sj = static_cast<std::size_t>(j);
        if (a.innerMeetsStem[sj]) {
            ++meeting;
            lastMarked = a.innerStemThrust[sj];
        }
    }
    if (a.innerScanEnd > 0) {
        std::vector<WedgeRecord> outer(static_cast<std::size_t>(a.innerScanEnd));
        std::vector<WedgeRecord> inner(outer.size());
        InnerWedgeInfo info{};
        info.StemThrust = std::numeric_limits<float>::quiet_NaN();
        KusabiWeight(&input.wall, slopeFlag, a.innerScanEnd, &a.shape, outer.data(), inner.data(),
                     &info);
        EXPECT_EQ(Bits(info.StemThrust), Bits(lastMarked)) << "the last wedge meeting the stem";
    }
    return meeting;
}

// A wall given as description text goes through the whole analysis.
int ExpectSameForDescription(const std::string& text, const std::string& source) {
    SCOPED_TRACE(source);
    morvel_wall::WallRun run;
    std::string error;
    if (!morvel_wall::RunWall(text, source, run, error)) {
        ADD_FAILURE() << error;
        return 0;
    }
    return ExpectThePlainRoutesBits(run.input, run.analysis);
}

// A wall given as a library record: its wedge families as the analysis forms
// them, then its stem thrusts. The slope flag is the low 16 bits of the word,
// as the library reads it. Records whose trial ranges cannot be scanned are
// left out.
int ExpectSameForRecord(const WallRecord& wall, int32_t slopeFlag, const std::string& name) {
    SCOPED_TRACE(name);
    WallInput input;
    input.wall = wall;
    input.slope = (static_cast<uint32_t>(slopeFlag) & 0xFFFFu) == 0xFFFFu;
    WallAnalysis a;
    std::string error;
    if (!morvel_wall::PrepareWallAnalysis(input, a, error)) return 0;
    morvel_wall::FormWedgeFamilies(input, a);
    return ExpectThePlainRoutesBits(input, a);
}

// The bundled examples keep their inner planes above the stem; the varied
// walls bring the ones that meet it.
TEST(WedgeFamilies, ExampleAndVariedWallsGiveThePlainRoutesBits) {
    int meeting = 0;
    for (const auto& entry : std::filesystem::directory_iterator(MORVEL_WALL_EXAMPLES)) {
        if (entry.path().extension() != ".json") continue;
        const std::string name = entry.path().filename().string();
        meeting += ExpectSameForDescription(ReadText(entry.path()), name);
    }
    const std::vector<std::string> texts = morvel_test::VariedWallDescriptions(MORVEL_VARIED_WALLS);
    for (std::size_t row = 0; row < texts.size(); ++row) {
        meeting += ExpectSameForDescription(texts[row], "varied row " + std::to_string(row));
    }
    EXPECT_GT(meeting, 0) << "no wall has an inner plane that meets the stem";
}

TEST(WedgeFamilies, GoldenWallsGiveThePlainRoutesBits) {
    int meeting = 0;
    for (std::size_t k = 0; k < MorvelGoldenWallCount(); ++k) {
        const MorvelGoldenWall g = MorvelGoldenWallAt(k);
        meeting += ExpectSameForRecord(g.wall, g.slopeFlag, std::string("golden ") + g.name);
    }
    for (std::size_t k = 0; k < MORVEL_CORPUS_CHAINS; ++k) {
        const MorvelCorpusChain c = MorvelCorpusChainAt(k);
        meeting += ExpectSameForRecord(c.wall, c.slopeFlag, "corpus chain " + std::to_string(k));
    }
    EXPECT_GT(meeting, 0) << "no golden wall has an inner plane that meets the stem";
}

}  // namespace
