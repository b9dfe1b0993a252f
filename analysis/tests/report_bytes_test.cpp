// The reports are the same bytes on every platform, as the library's records
// are the same bits: the analysis takes its elementary functions from the
// numeric leaf and prints floats by rules of its own. Every build CI makes
// that runs the analysis (g++, clang++, the sanitizers, FMA enabled, 32-bit
// x86 under qemu) checks the text, JSON and SVG reports and the calculation
// sheet of both bundled examples and the varied walls against one file of
// digests.
//
// After a deliberate change to a report, rewrite the file from a native
// build, from the top of the tree, and look at the diff of the reports
// themselves before committing: run build/analysis/tests/morvel_analysis_test
// --gtest_filter='ReportBytes.*' with the environment variable
// MORVEL_WRITE_REPORT_DIGESTS=analysis/tests/golden/report_digests.txt.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "description/wall_input.hpp"
#include "earth_pressure/wall_analysis.hpp"
#include "reports/calculation_sheet.hpp"
#include "reports/json_report.hpp"
#include "reports/svg_drawing.hpp"
#include "reports/text_report.hpp"
#include "varied_wall_descriptions.hpp"

namespace {

// 64-bit FNV-1a: enough to tell two report texts apart, and written here so
// that the digest itself cannot differ between platforms.
std::uint64_t Digest(const std::string& text) {
    std::uint64_t h = 0xcbf29ce484222325u;
    for (const char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3u;
    }
    return h;
}

std::string Hex(std::uint64_t value) {
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(value));
    return buffer;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct NamedWall {
    std::string name;
    std::string text;
};

std::vector<NamedWall> Walls() {
    std::vector<NamedWall> walls = {
        {"cantilever-wall", ReadFile(MORVEL_WALL_EXAMPLES "/cantilever-wall.json")},
        {"cantilever-wall-seismic", ReadFile(MORVEL_WALL_EXAMPLES "/cantilever-wall-seismic.json")}};
    const std::vector<std::string> varied = morvel_test::VariedWallDescriptions(MORVEL_VARIED_WALLS);
    for (std::size_t i = 0; i < varied.size(); ++i) {
        walls.push_back({"varied-" + std::to_string(i), varied[i]});
    }
    return walls;
}

// "name text-digest json-digest svg-digest sheet-digest", one line per wall.
std::string DigestLine(const NamedWall& wall) {
    morvel_wall::WallInput input;
    morvel_wall::WallAnalysis analysis;
    std::string error;
    if (!morvel_wall::ReadWallInputText(wall.text, "wall", input, error) ||
        !morvel_wall::AnalyseWall(input, analysis, error)) {
        return wall.name + " refused " + Hex(Digest(error));
    }
    return wall.name + " " + Hex(Digest(morvel_wall::TextReport(input, analysis, "wall"))) + " " +
           Hex(Digest(morvel_wall::JsonReport(input, analysis))) + " " +
           Hex(Digest(morvel_wall::SvgDrawing(input, analysis))) + " " +
           Hex(Digest(morvel_wall::CalculationSheet(input, analysis, wall.text)));
}

TEST(ReportBytes, ExamplesAndVariedWallsGiveTheRecordedReports) {
    const std::vector<NamedWall> walls = Walls();
    std::string lines;
    for (const NamedWall& wall : walls) lines += DigestLine(wall) + "\n";

    if (const char* path = std::getenv("MORVEL_WRITE_REPORT_DIGESTS")) {
        std::ofstream(path, std::ios::binary) << lines;
        GTEST_SKIP() << "wrote " << walls.size() << " digest lines to " << path;
    }
    std::map<std::string, std::string> recorded;
    std::istringstream golden(ReadFile(MORVEL_REPORT_DIGESTS));
    for (std::string line; std::getline(golden, line);) {
        recorded[line.substr(0, line.find(' '))] = line;
    }
    ASSERT_EQ(recorded.size(), walls.size()) << "the digest file lists other walls";
    std::istringstream now(lines);
    for (std::string line; std::getline(now, line);) {
        const std::string name = line.substr(0, line.find(' '));
        EXPECT_EQ(line, recorded[name]) << "the reports of " << name << " changed";
    }
}

}  // namespace
