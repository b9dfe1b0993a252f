// morvel-wall: analyses a cantilever retaining wall through the MorvelDLL
// entry points and prints a report (or JSON), optionally with a drawing.
//
// Exit status: 0 done; 1 an output could not be written; 2 bad command line
// or input (nothing is written then).
#include "json_report.hpp"
#include "output_file.hpp"
#include "svg_drawing.hpp"
#include "text_report.hpp"
#include "wall_analysis.hpp"
#include "wall_input.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

// The bundled example wall, compiled in so that morvel-wall runs the same from
// the build tree and from any installed location.
const char kBundledExample[] =
#include "bundled_example.inc"
    ;
const char kBundledExampleName[] = "bundled example (examples/cantilever-wall.json)";

constexpr int kOutputError = 1;
constexpr int kInputError = 2;

const char kUsage[] =
    "usage: morvel-wall [WALL.json] [--json] [--svg FILE] [--output FILE]\n"
    "       morvel-wall --print-example | --help | --version\n"
    "\n"
    "Analyses a cantilever retaining wall with the MorvelDLL library: backfill\n"
    "geometry, the trial-wedge search for the largest earth thrust on the\n"
    "virtual back face, and the shear correction factors of stem, toe and heel.\n"
    "Without WALL.json the bundled example wall is analysed.\n"
    "\n"
    "  --json           print every result as JSON instead of the text report;\n"
    "                   floats are the shortest decimals that read back exactly\n"
    "                   (non-finite values as the strings NaN, Infinity, -Infinity)\n"
    "  --svg FILE       also draw the section and the thrust chart into FILE\n"
    "  --output FILE    write the report (or JSON) into FILE instead of stdout\n"
    "  --print-example  print the bundled example wall description and stop\n"
    "\n"
    "Exit status: 0 done, 1 an output could not be written, 2 bad command line\n"
    "or input (then nothing is written).\n";

int Fail(int status, const std::string& message) {
    std::fprintf(stderr, "morvel-wall: %s\n", message.c_str());
    return status;
}

bool ReadFile(const std::string& path, std::string& text, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    std::ostringstream content;
    content << file.rdbuf();
    if (file.bad()) {
        error = "cannot read " + path;
        return false;
    }
    text = content.str();
    return true;
}

bool WriteStdout(const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
           std::fflush(stdout) == 0;
}

struct Options {
    std::string inputPath;
    bool json = false;
    std::string svgPath;
    std::string outputPath;
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto value = [&](std::string& into) {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') return false;
            into = argv[++i];
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            return WriteStdout(kUsage) ? 0 : Fail(kOutputError, "cannot write to standard output");
        } else if (arg == "--version") {
            return WriteStdout("morvel-wall " + std::to_string(MORVEL_VERSION_MAJOR) + "." +
                               std::to_string(MORVEL_VERSION_MINOR) + "." +
                               std::to_string(MORVEL_VERSION_PATCH) + "\n")
                       ? 0
                       : Fail(kOutputError, "cannot write to standard output");
        } else if (arg == "--print-example") {
            return WriteStdout(kBundledExample) ? 0
                                                : Fail(kOutputError, "cannot write to standard output");
        } else if (arg == "--json") {
            options.json = true;
        } else if (arg == "--svg") {
            if (!value(options.svgPath)) return Fail(kInputError, "--svg needs a file name\n" + std::string(kUsage));
        } else if (arg == "--output" || arg == "-o") {
            if (!value(options.outputPath)) return Fail(kInputError, arg + " needs a file name\n" + std::string(kUsage));
        } else if (arg.size() > 1 && arg[0] == '-') {
            return Fail(kInputError, "unknown option " + arg + "\n" + kUsage);
        } else if (options.inputPath.empty()) {
            options.inputPath = arg;
        } else {
            return Fail(kInputError, "more than one input file: " + options.inputPath + ", " + arg);
        }
    }

    std::string text = kBundledExample;
    std::string source = kBundledExampleName;
    std::string error;
    if (!options.inputPath.empty()) {
        source = options.inputPath;
        if (!ReadFile(options.inputPath, text, error)) return Fail(kInputError, error);
    }

    morvel_wall::WallInput input;
    if (!morvel_wall::ReadWallInputText(text, source, input, error)) {
        return Fail(kInputError, error);
    }
    morvel_wall::WallAnalysis analysis;
    if (!morvel_wall::AnalyseWall(input, analysis, error)) {
        return Fail(kInputError, source + ": " + error);
    }

    // Every output is made in memory first; files are written whole or not at all.
    const std::string report = options.json ? morvel_wall::JsonReport(input, analysis)
                                            : morvel_wall::TextReport(input, analysis, source);
    if (!options.svgPath.empty() &&
        !morvel_wall::WriteFileAtomically(options.svgPath,
                                          morvel_wall::SvgDrawing(input, analysis), error)) {
        return Fail(kOutputError, error);
    }
    if (!options.outputPath.empty()) {
        if (!morvel_wall::WriteFileAtomically(options.outputPath, report, error)) {
            return Fail(kOutputError, error);
        }
    } else if (!WriteStdout(report)) {
        return Fail(kOutputError, "cannot write to standard output");
    }
    return 0;
}
