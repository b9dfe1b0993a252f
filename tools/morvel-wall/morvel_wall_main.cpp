// morvel-wall: analyses a cantilever retaining wall through the MorvelDLL
// entry points and prints a report (or JSON), optionally with a drawing.
//
// Exit status: 0 done; 1 an output could not be written (no file is changed
// then); 2 bad command line or input, or two outputs naming one file (nothing
// is written then).
#include "description/bundled_example.hpp"
#include "reports/json_report.hpp"
#include "output/output_file.hpp"
#include "reports/svg_drawing.hpp"
#include "reports/text_report.hpp"
#include "earth_pressure/wall_analysis.hpp"
#include "description/wall_input.hpp"
#include "description/wall_schema.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {


constexpr int kOutputError = 1;
constexpr int kInputError = 2;

const char kUsage[] =
    "usage: morvel-wall [WALL.json | -] [--json] [--svg FILE] [--output FILE]\n"
    "       morvel-wall --print-example | --print-schema | --help | --version\n"
    "\n"
    "Analyses a cantilever retaining wall with the MorvelDLL library: backfill\n"
    "geometry, the trial-wedge search for the largest earth thrust on the\n"
    "virtual back face, and the shear correction factors of stem, toe and heel.\n"
    "Without WALL.json the bundled example wall is analysed; - reads the wall\n"
    "from standard input.\n"
    "\n"
    "  --json           print every result as JSON instead of the text report;\n"
    "                   floats are the shortest decimals that read back exactly\n"
    "                   (non-finite values as the strings NaN, Infinity, -Infinity)\n"
    "  --svg FILE       also draw the section and the thrust chart into FILE\n"
    "  --output FILE    write the report (or JSON) into FILE instead of stdout\n"
    "  --print-example  print the bundled example wall description and stop\n"
    "  --print-schema   print the JSON Schema of a wall description (fields,\n"
    "                   units, meanings, accepted ranges) and stop\n"
    "\n"
    "Files are replaced whole, through a temporary file beside them; a symbolic\n"
    "link is followed, and a device or pipe is written in place.\n"
    "\n"
    "Exit status: 0 done; 1 an output could not be written (no file is changed);\n"
    "2 bad command line or input, or two outputs naming one file (nothing is\n"
    "written).\n";

int Fail(int status, const std::string& message) {
    std::fprintf(stderr, "morvel-wall: %s\n", message.c_str());
    return status;
}

// A wall description is a few kilobytes; the cap keeps a wrong input (a
// device that never ends, a disk image) from exhausting memory.
constexpr std::size_t kMaxInputBytes = 16u << 20;

bool ReadStream(std::FILE* file, const std::string& name, std::string& text, std::string& error) {
    char buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, n);
        if (text.size() > kMaxInputBytes) {
            error = "input " + name + " is larger than 16 MiB; expected a wall description (JSON)";
            return false;
        }
    }
    if (std::ferror(file)) {
        error = "cannot read " + name + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// The input named on the command line: a file, a device or pipe that yields
// one (such as /dev/stdin), or "-" for standard input. A folder is refused
// before it reaches the JSON reader.
bool ReadInput(const std::string& path, std::string& text, std::string& error) {
    text.clear();
    if (path == "-") return ReadStream(stdin, "standard input", text, error);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    bool ok = true;
    if (::fstat(::fileno(file), &st) == 0 && S_ISDIR(st.st_mode)) {
        error = "input " + path + " is a directory; expected a wall description file (JSON), or - for standard input";
        ok = false;
    }
    ok = ok && ReadStream(file, path, text, error);
    std::fclose(file);
    return ok;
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
            return WriteStdout(morvel_wall::BundledExampleText()) ? 0
                                                : Fail(kOutputError, "cannot write to standard output");
        } else if (arg == "--print-schema") {
            return WriteStdout(morvel_wall::WallSchemaJson())
                       ? 0
                       : Fail(kOutputError, "cannot write to standard output");
        } else if (arg == "--json") {
            options.json = true;
        } else if (arg == "--svg") {
            if (!value(options.svgPath)) return Fail(kInputError, "--svg needs a file name\n" + std::string(kUsage));
        } else if (arg == "--output" || arg == "-o") {
            if (!value(options.outputPath)) return Fail(kInputError, arg + " needs a file name\n" + std::string(kUsage));
        } else if (arg.size() > 1 && arg[0] == '-') {  // "-" alone is standard input
            return Fail(kInputError, "unknown option " + arg + "\n" + kUsage);
        } else if (options.inputPath.empty()) {
            options.inputPath = arg;
        } else {
            return Fail(kInputError, "more than one input file: " + options.inputPath + ", " + arg);
        }
    }

    std::string text = morvel_wall::BundledExampleText();
    std::string source = morvel_wall::BundledExampleName();
    std::string error;
    if (!options.inputPath.empty()) {
        source = options.inputPath == "-" ? "standard input" : options.inputPath;
        if (!ReadInput(options.inputPath, text, error)) return Fail(kInputError, error);
    }

    morvel_wall::WallInput input;
    if (!morvel_wall::ReadWallInputText(text, source, input, error)) {
        return Fail(kInputError, error);
    }
    morvel_wall::WallAnalysis analysis;
    if (!morvel_wall::AnalyseWall(input, analysis, error)) {
        return Fail(kInputError, source + ": " + error);
    }

    // Every output is made in memory first, then the files are written as
    // one unit: all of them, or none.
    const std::string report = options.json ? morvel_wall::JsonReport(input, analysis)
                                            : morvel_wall::TextReport(input, analysis, source);
    std::vector<morvel_wall::OutputFile> files;
    if (!options.svgPath.empty()) {
        files.push_back({options.svgPath, morvel_wall::SvgDrawing(input, analysis)});
    }
    if (!options.outputPath.empty()) files.push_back({options.outputPath, report});
    switch (morvel_wall::WriteOutputs(files, error)) {
        case morvel_wall::OutputStatus::Written: break;
        case morvel_wall::OutputStatus::SameFile: return Fail(kInputError, error);
        case morvel_wall::OutputStatus::Failed: return Fail(kOutputError, error);
    }
    if (options.outputPath.empty() && !WriteStdout(report)) {
        return Fail(kOutputError, "cannot write to standard output");
    }
    return 0;
}
