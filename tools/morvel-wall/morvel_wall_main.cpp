// morvel-wall: analyses a cantilever retaining wall through the MorvelDLL
// entry points and prints a report (or JSON), optionally with a drawing.
//
// Exit status: 0 done; 1 an output could not be written (the message says
// what changed); 2 bad command line or input, or an output that is the input
// or another output (nothing is written then); 3 with --fail-on-check, a
// check of the wall failed (the outputs are written).
#include "description/bundled_example.hpp"
#include "reports/json_report.hpp"
#include "reports/sizing_report.hpp"
#include "sizing/size_wall.hpp"
#include "output/output_file.hpp"
#include "output/pending_files.hpp"
#include "reports/calculation_sheet.hpp"
#include "reports/svg_drawing.hpp"
#include "reports/text_report.hpp"
#include "earth_pressure/wall_analysis.hpp"
#include "description/wall_input.hpp"
#include "description/wall_schema.hpp"

#include <CLI/CLI.hpp>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kOutputError = 1;
constexpr int kInputError = 2;
constexpr int kCheckFailed = 3;

const char kDescription[] =
    "Analyses a cantilever retaining wall with the MorvelDLL library: backfill\n"
    "geometry, the trial-wedge search for the largest earth thrust on the\n"
    "virtual back face, and the shear correction factors of stem, toe and heel;\n"
    "with a Stability object, the overturning, sliding, bearing and slab shear\n"
    "checks, and with the allowable stresses the stem and the slabs in bending\n"
    "and shear, in the ordinary and (kh > 0) the seismic case.\n"
    "With --size, the least section on a grid of the --vary dimensions that\n"
    "passes every check (by default ToeLength and HeelLength).\n"
    "Without WALL.json the bundled example wall is analysed; - reads the wall\n"
    "from standard input, and -- ends the options (a file named -x: -- -x).\n";

const char kFooter[] =
    "Files are replaced whole, through a temporary file beside them; a symbolic\n"
    "link is followed, a device or pipe is written in place, and standard\n"
    "output (-, /dev/stdout, /dev/fd/N) is written where it stands, so that\n"
    "`--output /dev/stdout >> log` appends. Standard output and devices are\n"
    "written before any file is replaced. An output may not be the input (nor\n"
    "/dev/stdin when the input is -), nor another output. A file name is never\n"
    "empty, and given apart from its option it does not start with - (write\n"
    "./-x). --version, --print-example and --print-schema take -o and no other\n"
    "option. Ended by a signal (SIGINT, SIGTERM, SIGHUP, or any other that ends\n"
    "a process and can be caught), the program removes its temporary files and\n"
    "ends by that signal; a signal ignored when it starts stays ignored.\n"
    "\n"
    "Exit status: 0 done (a wall that fails a check is a result); 1 an output\n"
    "could not be written (the message says which files changed: none, unless\n"
    "it says otherwise); 2 bad command line or input, or an output that is the\n"
    "input or another output (nothing is written); 3 with --fail-on-check, a\n"
    "check of the wall failed (every output is written first).\n";

int Fail(int status, const std::string& message) {
    std::fprintf(stderr, "morvel-wall: %s\n", message.c_str());
    return status;
}

int UsageError(const std::string& message) {
    return Fail(kInputError, message + "\nRun morvel-wall --help for the options.");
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
// before it reaches the JSON reader. A regular file read is recorded in
// inputs, so that no output replaces it, and so is standard input as the
// stream it is: an output named /dev/stdin or /dev/fd/0 would be the input.
bool ReadInput(const std::string& path, std::string& text,
               std::vector<morvel_wall::InputFile>& inputs, std::string& error) {
    text.clear();
    morvel_wall::InputFile input;
    if (path == "-") {
        if (!morvel_wall::IdentifyInputDescriptor(0, "standard input", input)) {
            input = morvel_wall::InputFile{};
            input.name = "standard input";
            input.regularFile = false;
        }
        input.descriptor = 0;
        inputs.push_back(input);
        return ReadStream(stdin, "standard input", text, error);
    }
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
    if (morvel_wall::IdentifyInputDescriptor(::fileno(file), path, input)) inputs.push_back(input);
    ok = ok && ReadStream(file, path, text, error);
    std::fclose(file);
    return ok;
}

bool WriteStdout(const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
           std::fflush(stdout) == 0;
}

// The options that take a file, and the flags, which take no value.
const char* const kFileOptions[] = {"--svg", "--sheet", "--output"};
const char* const kValueOptions[] = {"--vary", "--objective"};
const char* const kFlags[] = {"--json", "--fail-on-check", "--print-example", "--print-schema",
                              "--version", "--help", "--size"};

// The value an option takes from the argument after it, or from after "=",
// checked before the parser sees the line. The parser takes the next argument
// whatever it is, and takes "--svg=" (nothing after "=") as "--svg" followed
// by that argument: "--output= wall.json" would replace the wall with its own
// report, "--svg --json wall.json" would make a file named --json. So a file
// name may not be empty, a separate one may not look like an option (a lone
// "-" is standard output; "./-x" or "--svg=-x" names a file -x), and -o=x,
// which would name the file "=x", is refused too. A flag given a value
// ("--json=1") is named as such. Returns the message, or empty when the line
// is sound; "--" ends the options.
std::string CheckOptionValues(int argc, char** argv) {
    const auto fileOption = [](const std::string& arg) -> const char* {
        if (arg == "-o" || arg == "--output") return "--output";
        if (arg == "--svg") return "--svg";
        if (arg == "--sheet") return "--sheet";
        return nullptr;
    };
    for (int k = 1; k < argc; ++k) {
        const std::string arg = argv[k];
        if (arg == "--") break;
        if (const char* option = fileOption(arg)) {
            if (k + 1 == argc) break;  // the parser names the missing value
            const std::string value = argv[++k];
            if (value.empty()) return std::string(option) + " needs a file name";
            if (value == "--") {
                return std::string(option) +
                       " needs a file name; -- ends the options (a file named --: ./--)";
            }
            if (value[0] == '-' && value != "-") {
                return std::string(option) + " needs a file name; " + value +
                       " is an option (a file of that name: ./" + value + ")";
            }
            continue;
        }
        if (arg == "-o=") return "--output needs a file name";
        if (arg.compare(0, 3, "-o=") == 0) {
            return arg + " would name the file \"" + arg.substr(2) + "\"; write -o " + arg.substr(3) +
                   " or --output=" + arg.substr(3);
        }
        const std::size_t equals = arg.find('=');
        if (arg.compare(0, 2, "--") != 0 || equals == std::string::npos) continue;
        const std::string name = arg.substr(0, equals);
        for (const char* option : kFileOptions) {
            if (name == option && equals + 1 == arg.size()) return name + " needs a file name";
        }
        for (const char* option : kValueOptions) {
            if (name == option && equals + 1 == arg.size()) return name + " needs a value (see --help)";
        }
        for (const char* flag : kFlags) {
            if (name == flag) return name + " takes no value";
        }
    }
    return std::string();
}

struct Options {
    std::string inputPath;
    bool json = false;
    std::string svgPath;
    std::string sheetPath;
    std::string outputPath;  // empty or "-": standard output
    bool failOnCheck = false;
    bool printExample = false;
    bool printSchema = false;
    bool version = false;
    bool size = false;
    std::vector<std::string> vary;  // the sizing's variables, as given
    morvel_wall::SizingObjective objective = morvel_wall::SizingObjective::ConcreteArea;
};

// What the command line asks for. The parser takes "--name=value", "-oFILE"
// and "--" (the end of the options); an option given twice is refused, as
// the second would silently win. Returns -1 to go on, or the exit status.
int ParseCommandLine(int argc, char** argv, Options& options) {
    CLI::App app{kDescription, "morvel-wall"};
    app.footer(kFooter);
    app.get_formatter()->column_width(22);
    app.set_help_flag("-h,--help", "print this help and stop");
    app.allow_extras();  // an unknown option gets this program's own message

    std::vector<std::string> inputs, svg, sheet, output, vary, objective;
    int json = 0, example = 0, schema = 0, version = 0, failOnCheck = 0, size = 0;
    const auto file = [&](const std::string& name, std::vector<std::string>& into,
                          const std::string& help) {
        app.add_option(name, into, help)
            ->type_name("FILE")
            ->expected(1)
            ->allow_extra_args(false)
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    };
    app.add_option("WALL.json", inputs, "the wall description (JSON); - reads standard input")
        ->type_name("")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    app.add_flag("--json", json,
                 "print every result as JSON instead of the text report;\n"
                 "floats are the shortest decimals that read back exactly\n"
                 "(non-finite values as the strings NaN, Infinity, -Infinity)")
        ->disable_flag_override();
    file("--svg", svg, "also draw the section and the thrust chart into FILE\n(- for standard output)");
    file("--sheet", sheet,
         "also write the calculation sheet into FILE: one HTML\n"
         "document for A4 with the drawing inline (- for standard\n"
         "output)");
    file("-o,--output", output,
         "write the report (or JSON, or what a --print- option\n"
         "prints) into FILE instead of standard output (-)");
    app.add_flag("--fail-on-check", failOnCheck,
                 "exit with status 3 when a check of the wall fails in any\n"
                 "case (otherwise a failed check is a result: status 0)")
        ->disable_flag_override();
    app.add_flag("--print-example", example, "print the bundled example wall description and stop")
        ->disable_flag_override();
    app.add_flag("--print-schema", schema,
                 "print the JSON Schema of a wall description (fields,\n"
                 "units, meanings, accepted ranges) and stop")
        ->disable_flag_override();
    app.add_flag("--version", version, "print the version and stop")->disable_flag_override();
    app.add_flag("--size", size,
                 "size the wall: print the sizing report (or its JSON);\n"
                 "-o FILE writes the sized wall description, --svg its drawing")
        ->disable_flag_override();
    app.add_option("--vary", vary,
                   "with --size, a dimension to vary: NAME, NAME=FROM:TO or\n"
                   "NAME=FROM:TO:STEP (m; pitches mm); NAME is ToeLength,\n"
                   "HeelLength, StemBaseThickness, FootingThickness,\n"
                   "StemBarPitch, ToeBarPitch or HeelBarPitch; repeatable")
        ->type_name("DIMENSION")
        ->expected(1)
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    app.add_option("--objective", objective,
                   "with --size, what is least: concrete-area (default) or\n"
                   "footing-width")
        ->type_name("NAME")
        ->expected(1)
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);

    const std::string refused = CheckOptionValues(argc, argv);
    if (!refused.empty()) return UsageError(refused);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return WriteStdout(app.help()) ? 0 : Fail(kOutputError, "cannot write to standard output");
    } catch (const CLI::ArgumentMismatch& e) {
        // The one mismatch left: an option without its value at the end of
        // the line ("--svg: 1 required FILE missing").
        const std::string what = e.what();
        const std::string option = what.substr(0, what.find(':'));
        if (option == "--vary" || option == "--objective") {
            return UsageError(option + " needs a value (see --help)");
        }
        return UsageError(option + " needs a file name");
    } catch (const CLI::ParseError& e) {
        return UsageError(e.what());
    }
    for (const std::string& extra : app.remaining()) {
        if (extra != "--") return UsageError("unknown option " + extra);
    }
    if (inputs.size() > 1) return UsageError("more than one input file: " + inputs[0] + ", " + inputs[1]);
    const std::pair<const char*, std::size_t> counts[] = {
        {"--json", static_cast<std::size_t>(json)}, {"--svg", svg.size()}, {"--sheet", sheet.size()},
        {"--output", output.size()}, {"--print-example", static_cast<std::size_t>(example)},
        {"--fail-on-check", static_cast<std::size_t>(failOnCheck)},
        {"--print-schema", static_cast<std::size_t>(schema)},
        {"--version", static_cast<std::size_t>(version)},
        {"--size", static_cast<std::size_t>(size)}, {"--objective", objective.size()}};
    for (const auto& count : counts) {
        if (count.second > 1) return UsageError(std::string(count.first) + " is given more than once");
    }
    if (!svg.empty() && svg[0].empty()) return UsageError("--svg needs a file name");
    if (!sheet.empty() && sheet[0].empty()) return UsageError("--sheet needs a file name");
    if (!output.empty() && output[0].empty()) return UsageError("--output needs a file name");
    options.inputPath = inputs.empty() ? std::string() : inputs[0];
    options.json = json > 0;
    options.svgPath = svg.empty() ? std::string() : svg[0];
    options.sheetPath = sheet.empty() ? std::string() : sheet[0];
    options.outputPath = output.empty() ? std::string() : output[0];
    options.failOnCheck = failOnCheck > 0;
    options.printExample = example > 0;
    options.printSchema = schema > 0;
    options.version = version > 0;
    options.size = size > 0;
    options.vary = vary;
    if (!options.size && !vary.empty()) return UsageError("--vary is for --size");
    if (!options.size && !objective.empty()) return UsageError("--objective is for --size");
    if (!objective.empty() && !morvel_wall::FindSizingObjective(objective[0], options.objective)) {
        return UsageError("--objective " + objective[0] +
                          ": expected concrete-area or footing-width");
    }
    if (options.size && options.vary.empty()) options.vary = {"ToeLength", "HeelLength"};
    // --version, --print-example and --print-schema print a text and stop:
    // one of them at a time, and no option of an analysis beside them, which
    // would be silently ignored. What they print may go to a file through -o,
    // written as a report is.
    const std::pair<const char*, bool> modes[] = {{"--version", options.version},
                                                  {"--print-example", options.printExample},
                                                  {"--print-schema", options.printSchema}};
    const char* mode = nullptr;
    for (const auto& m : modes) {
        if (!m.second) continue;
        if (mode != nullptr) {
            return UsageError(std::string(mode) + " and " + m.first + " cannot be given together");
        }
        mode = m.first;
    }
    if (mode != nullptr) {
        const auto refuse = [&](const std::string& what) {
            return UsageError(std::string(mode) + " prints a text and stops: it takes no " + what);
        };
        if (!options.inputPath.empty()) return refuse("input file (" + options.inputPath + ")");
        if (options.json) return refuse("--json");
        if (options.failOnCheck) return refuse("--fail-on-check");
        if (!svg.empty()) return refuse("--svg");
        if (!sheet.empty()) return refuse("--sheet");
        if (options.size) return refuse("--size");
        return -1;
    }
    const bool reportToStdout = options.outputPath.empty() || options.outputPath == "-";
    if (options.size && options.outputPath == "-") {
        return UsageError("with --size the report goes to standard output and -o writes the "
                          "sized description: give -o a file");
    }
    if (options.size && options.svgPath == "-") {
        return UsageError("with --size the report goes to standard output: give --svg a file");
    }
    if (options.size && options.sheetPath == "-") {
        return UsageError("with --size the report goes to standard output: give --sheet a file");
    }
    if (options.svgPath == "-" && reportToStdout) {
        return UsageError("--svg - and the report would both go to standard output; "
                          "give one of them a file");
    }
    if (options.sheetPath == "-" && reportToStdout) {
        return UsageError("--sheet - and the report would both go to standard output; "
                          "give one of them a file");
    }
    if (options.sheetPath == "-" && options.svgPath == "-") {
        return UsageError("--svg - and --sheet - would both go to standard output; "
                          "give one of them a file");
    }
    return -1;
}

// The one piece of writable global data in this program: a signal handler
// can reach nothing else. It points at main's table of temporary files while
// outputs are written, so that an interrupted run leaves none behind.
std::atomic<morvel_wall::PendingFiles*> g_pendingFiles{nullptr};

extern "C" void RemovePendingFilesAndStop(int signal) {
    if (morvel_wall::PendingFiles* pending = g_pendingFiles.load()) pending->RemoveAll();
    // SA_RESETHAND put the default action back; raised again, the signal is
    // delivered when the handler returns and ends the process as it would
    // have without the handler (the parent sees the signal, a core is dumped
    // where the signal dumps one).
    ::raise(signal);
}

// Every signal whose default action ends the process and that a handler may
// catch: from outside (kill, the terminal, a timer, a resource limit) or
// from a fault of the program itself. SIGKILL cannot be caught; the signals
// whose default is to stop, continue or be ignored leave the run going and
// its temporary files to be finished or removed by it.
std::vector<int> EndingSignals() {
    std::vector<int> signals = {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                                SIGFPE,  SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
                                SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS};
#ifdef SIGSTKFLT
    signals.push_back(SIGSTKFLT);
#endif
#ifdef SIGIO
    signals.push_back(SIGIO);
#elif defined(SIGPOLL)
    signals.push_back(SIGPOLL);
#endif
#ifdef SIGPWR
    signals.push_back(SIGPWR);
#endif
#ifdef SIGEMT
    signals.push_back(SIGEMT);
#endif
#ifdef SIGLOST
    signals.push_back(SIGLOST);
#endif
#if defined(SIGRTMIN) && defined(SIGRTMAX)
    // SIGRTMIN is read at run time: the C library keeps the first few
    // real-time signals for its threads and leaves them out.
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) signals.push_back(signal);
#endif
    return signals;
}

// Installs the handler for every ending signal; one ignored when the program
// started (nohup, a parent that ignores SIGINT) stays ignored. While the
// handler runs, the other signals wait, so that it is not entered twice.
void RemoveTemporaryFilesOnSignals() {
    const std::vector<int> signals = EndingSignals();
    struct sigaction action {};
    action.sa_handler = RemovePendingFilesAndStop;
    action.sa_flags = static_cast<int>(SA_RESETHAND);
    sigemptyset(&action.sa_mask);
    for (const int signal : signals) sigaddset(&action.sa_mask, signal);
    for (const int signal : signals) {
        struct sigaction old {};
        if (::sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &action, nullptr);
    }
}

// Writes the outputs as one unit through the output writer, with the
// temporary files covered by the signal handler.
int WriteAll(const std::vector<morvel_wall::OutputFile>& files,
             const std::vector<morvel_wall::InputFile>& inputs) {
    RemoveTemporaryFilesOnSignals();
    morvel_wall::PendingFiles pending;
    morvel_wall::OutputOptions write;
    write.inputs = inputs;
    write.pending = &pending;
    g_pendingFiles.store(&pending);
    std::string error;
    const morvel_wall::OutputStatus status = morvel_wall::WriteOutputs(files, error, write);
    g_pendingFiles.store(nullptr);
    switch (status) {
        case morvel_wall::OutputStatus::Written: return 0;
        case morvel_wall::OutputStatus::SameFile: return Fail(kInputError, error);
        case morvel_wall::OutputStatus::Failed:
        case morvel_wall::OutputStatus::Unflushed:
        case morvel_wall::OutputStatus::NotRestored: return Fail(kOutputError, error);
    }
    return Fail(kOutputError, error);
}

// The text for standard output (the report, or what a --print- option
// prints) and the files of the command line, written as one unit. Standard
// output joins the files as a stream written in place, which the writer
// writes before it replaces any file: when standard output fails (a full
// disk, a closed pipe), no file has changed. With no file to write, it is
// written alone.
int WriteOutputs(const Options& options, const std::string& text, const std::string& svg,
                 const std::string& sheet, const std::vector<morvel_wall::InputFile>& inputs) {
    std::vector<morvel_wall::OutputFile> files;
    const bool textToStdout = options.outputPath.empty() || options.outputPath == "-";
    if (textToStdout) files.push_back({"standard output", text, 1});
    if (options.svgPath == "-") {
        files.push_back({"standard output", svg, 1});
    } else if (!options.svgPath.empty()) {
        files.push_back({options.svgPath, svg});
    }
    if (options.sheetPath == "-") {
        files.push_back({"standard output", sheet, 1});
    } else if (!options.sheetPath.empty()) {
        files.push_back({options.sheetPath, sheet});
    }
    if (!textToStdout) files.push_back({options.outputPath, text});
    if (files.size() == 1 && files[0].descriptor == 1) {
        return WriteStdout(text) ? 0 : Fail(kOutputError, "cannot write to standard output");
    }
    return WriteAll(files, inputs);
}

// --size: the sizing report (or its JSON) on standard output, the sized
// description into -o FILE, its drawing into --svg FILE and its calculation
// sheet into --sheet FILE, as one unit.
int SizeAndWrite(const Options& options, const std::string& text, const std::string& source,
                 const std::vector<morvel_wall::InputFile>& inputs) {
    morvel_wall::SizingResult result;
    std::string error;
    if (!morvel_wall::SizeWall(text, source, options.vary, options.objective, result, error)) {
        return Fail(kInputError, error.compare(0, source.size(), source) == 0
                                     ? error
                                     : source + ": " + error);
    }
    const std::string report = options.json ? morvel_wall::SizingJson(result) + "\n"
                                            : morvel_wall::SizingTextReport(result, source);
    std::vector<morvel_wall::OutputFile> files = {{"standard output", report, 1}};
    if (!options.svgPath.empty()) {
        files.push_back({options.svgPath, morvel_wall::SvgDrawing(result.input, result.analysis)});
    }
    if (!options.sheetPath.empty()) {
        // The sheet of the sized wall, with the digest of the description
        // written into -o (or that would be).
        files.push_back({options.sheetPath, morvel_wall::CalculationSheet(
                                                result.input, result.analysis, result.description)});
    }
    if (!options.outputPath.empty()) files.push_back({options.outputPath, result.description});
    const int written = files.size() == 1
                            ? (WriteStdout(report) ? 0 : Fail(kOutputError, "cannot write to standard output"))
                            : WriteAll(files, inputs);
    if (written != 0) return written;
    if (options.failOnCheck && !result.passes) {
        return Fail(kCheckFailed, source + ": no wall on the grid passes every check");
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    const int parsed = ParseCommandLine(argc, argv, options);
    if (parsed >= 0) return parsed;
    if (options.version || options.printExample || options.printSchema) {
        const std::string text =
            options.version ? "morvel-wall " + std::to_string(MORVEL_VERSION_MAJOR) + "." +
                                  std::to_string(MORVEL_VERSION_MINOR) + "." +
                                  std::to_string(MORVEL_VERSION_PATCH) + "\n"
            : options.printExample ? morvel_wall::BundledExampleText()
                                   : morvel_wall::WallSchemaJson();
        return WriteOutputs(options, text, std::string(), std::string(), {});
    }

    std::string text = morvel_wall::BundledExampleText();
    std::string source = morvel_wall::BundledExampleName();
    std::string error;
    std::vector<morvel_wall::InputFile> inputs;
    if (!options.inputPath.empty()) {
        source = options.inputPath == "-" ? "standard input" : options.inputPath;
        if (!ReadInput(options.inputPath, text, inputs, error)) return Fail(kInputError, error);
    }

    if (options.size) return SizeAndWrite(options, text, source, inputs);

    morvel_wall::WallInput input;
    if (!morvel_wall::ReadWallInputText(text, source, input, error)) {
        return Fail(kInputError, error);
    }
    morvel_wall::WallAnalysis analysis;
    if (!morvel_wall::AnalyseWall(input, analysis, error)) {
        return Fail(kInputError, source + ": " + error);
    }

    // Every output is made in memory first, then written as one unit: all of
    // them, or none.
    const std::string report = options.json ? morvel_wall::JsonReport(input, analysis)
                                            : morvel_wall::TextReport(input, analysis, source);
    const std::string svg =
        options.svgPath.empty() ? std::string() : morvel_wall::SvgDrawing(input, analysis);
    const std::string sheet = options.sheetPath.empty()
                                  ? std::string()
                                  : morvel_wall::CalculationSheet(input, analysis, text);
    const int written = WriteOutputs(options, report, svg, sheet, inputs);
    if (written != 0) return written;
    // The wall's verdict is the worse of its design cases.
    if (options.failOnCheck && analysis.verdict == morvel_wall::Verdict::Fail) {
        return Fail(kCheckFailed, source + ": the wall fails a check (see the verdicts)");
    }
    return 0;
}
