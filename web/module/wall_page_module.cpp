// The wall analysis as the web page's WebAssembly module: a plain C surface
// over the same reader, chain driver and reports that morvel-wall uses, so
// that the page shows the bits morvel-wall prints.
//
// Text crosses the boundary as UTF-8 bytes in the module's memory: the page
// asks for a buffer, writes the description into it and passes it to
// morvel_page_analyse, which returns a result it later releases. Nothing is
// kept between calls, so one module instance serves every edit.
//
// The same file compiles natively, where the fuzz target calls these entry
// points as the page does (wall_page_module.h).
#include "wall_page_module.h"

#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "description/field_table_json.hpp"
#include "description/json_document.hpp"
#include "description/wall_description_text.hpp"
#include "reports/calculation_sheet.hpp"
#include "reports/json_report.hpp"
#include "reports/sizing_report.hpp"
#include "reports/svg_drawing.hpp"
#include "sizing/size_wall.hpp"
#include "sizing/what_it_takes.hpp"
#include "sweep/wall_run.hpp"

#if defined(__wasm__)
#define MORVEL_PAGE_EXPORT(name) extern "C" __attribute__((export_name(#name)))
#else
#define MORVEL_PAGE_EXPORT(name) extern "C"
#endif

// One answer to the page. Its parts are numbered as the page reads them.
struct MorvelPageResult {
    enum Part {
        Error = MORVEL_PAGE_ERROR,
        Json = MORVEL_PAGE_JSON,
        Svg = MORVEL_PAGE_SVG,
        Sheet = MORVEL_PAGE_SHEET,
        PartCount = 4
    };
    bool ok = false;
    std::string parts[PartCount];
};

namespace {

using PageResult = MorvelPageResult;

// morvel-wall's and the Python package's cap on a description. The module
// is built without exceptions, so a failed allocation inside the analysis
// ends the module (a trap) instead of failing one call: the cap bounds
// every allocation the reader, the analysis and the reports make (a few
// times the input), far inside WebAssembly's 4 GiB of memory.
constexpr std::size_t kMaxInputBytes = std::size_t{16} << 20;

PageResult* NewResult() { return new (std::nothrow) PageResult(); }

// A result refusing an input above the cap, with the message the other doors
// give (they name the input; the page adds its name in front when it has one).
PageResult* TooLarge() {
    PageResult* result = NewResult();
    if (result != nullptr) {
        result->parts[PageResult::Error] =
            "input is larger than 16 MiB; expected a wall description (JSON)";
    }
    return result;
}

// Reads, checks and analyses the description of `length` bytes at `text` as
// morvel-wall does; `fill` writes the parts of an analysed wall from the run,
// and a refused wall's message goes to the error part. Null only when
// memory runs out.
template <typename Fill>
PageResult* AnalysedWall(const char* text, std::size_t length, Fill fill) {
    if (length > kMaxInputBytes) return TooLarge();
    PageResult* result = NewResult();
    if (result == nullptr) return nullptr;
    morvel_wall::WallRun run;
    result->ok = morvel_wall::RunWall(std::string(text, length), "", run,
                                      result->parts[PageResult::Error]);
    if (result->ok) fill(run, *result);
    return result;
}

}  // namespace

MORVEL_PAGE_EXPORT(morvel_page_input_limit) std::size_t morvel_page_input_limit() {
    return kMaxInputBytes;
}

// A buffer of that many bytes for the page to write text into; null above
// the cap or when memory runs out. Freed with morvel_page_free.
MORVEL_PAGE_EXPORT(morvel_page_buffer) char* morvel_page_buffer(std::size_t bytes) {
    if (bytes > kMaxInputBytes) return nullptr;
    return static_cast<char*>(std::malloc(bytes == 0 ? 1 : bytes));
}

MORVEL_PAGE_EXPORT(morvel_page_free) void morvel_page_free(char* buffer) { std::free(buffer); }

// Reads, checks and analyses the description of `length` bytes at `text`,
// and writes the --json report and the --svg drawing; on a refused wall, the
// message that morvel-wall prints (without its "source: " prefix). Null only
// when memory runs out.
MORVEL_PAGE_EXPORT(morvel_page_analyse)
PageResult* morvel_page_analyse(const char* text, std::size_t length) {
    return AnalysedWall(text, length, [](const morvel_wall::WallRun& run, PageResult& result) {
        result.parts[PageResult::Json] = morvel_wall::JsonReport(run.input, run.analysis);
        result.parts[PageResult::Svg] = morvel_wall::SvgDrawing(run.input, run.analysis);
    });
}

// The calculation sheet of the description of `length` bytes at `text`, as
// morvel-wall --sheet writes it (the digest is of these bytes); on a refused
// wall, morvel-wall's message. Apart from morvel_page_analyse, so that an
// edit does not pay for a sheet that is only printed.
MORVEL_PAGE_EXPORT(morvel_page_sheet)
PageResult* morvel_page_sheet(const char* text, std::size_t length) {
    return AnalysedWall(text, length, [](const morvel_wall::WallRun& run, PageResult& result) {
        result.parts[PageResult::Sheet] =
            morvel_wall::CalculationSheet(run.input, run.analysis, run.description);
    });
}

// Every field of a wall description with its kind, unit, meaning and range,
// from the reader's own table, as JSON in part Json: the page builds its form
// from it.
MORVEL_PAGE_EXPORT(morvel_page_fields) PageResult* morvel_page_fields() {
    PageResult* result = NewResult();
    if (result == nullptr) return nullptr;
    result->ok = true;
    result->parts[PageResult::Json] = morvel_wall::FieldTableJson();
    return result;
}

// The members of a JSON object, each value as JSON text with its numbers as
// written, in part Json as [[name, valueText], ...]: the page opens a file
// this way and keeps every number's decimal text, so that the reader rounds
// each once, as it rounds the file's. Fails on text that is not JSON and on
// a value that is not an object, with the message morvel-wall gives for the
// same text: the reader's own, which also names a number beyond range by its
// field.
MORVEL_PAGE_EXPORT(morvel_page_members)
PageResult* morvel_page_members(const char* text, std::size_t length) {
    if (length > kMaxInputBytes) return TooLarge();
    PageResult* result = NewResult();
    if (result == nullptr) return nullptr;
    morvel_wall::JsonValue root;
    std::string& error = result->parts[PageResult::Error];
    const std::string description(text, length);
    const bool parsed = morvel_wall::ParseJsonDocument(description, root, error);
    if (!parsed || root.kind != morvel_wall::JsonValue::Kind::Object) {
        if (parsed) error = "a wall description is a JSON object, got " + morvel_wall::DescribeJsonValue(root);
        morvel_wall::WallInput unused;
        std::string readerError;
        if (!morvel_wall::ReadWall(description, "", unused, readerError)) error = readerError;
        return result;
    }
    std::string& out = result->parts[PageResult::Json];
    out = "[";
    for (const auto& member : root.members) {
        if (out.size() > 1) out += ",";
        out += "[";
        morvel_wall::AppendJsonString(out, member.first);
        out += ",";
        std::string value;
        morvel_wall::AppendJsonValue(value, member.second);
        morvel_wall::AppendJsonString(out, value);
        out += "]";
    }
    out += "]";
    result->ok = true;
    return result;
}

// Sizes the description: request holds one line per variable as morvel-wall
// --vary takes it ("ToeLength", "HeelLength=0.5:4:0.05"), and optionally a
// line "objective=footing-width"; empty, the toe and the heel are sized. Part
// Json is the sizing's JSON (morvel-wall --size --json, the sized description
// inside), part Svg the sized wall's drawing; a request or wall that cannot
// be sized gives the message.
MORVEL_PAGE_EXPORT(morvel_page_size)
PageResult* morvel_page_size(const char* text, std::size_t length, const char* request,
                             std::size_t requestLength) {
    if (length > kMaxInputBytes || requestLength > kMaxInputBytes) return TooLarge();
    PageResult* result = NewResult();
    if (result == nullptr) return nullptr;
    std::vector<std::string> variables;
    morvel_wall::SizingObjective objective = morvel_wall::SizingObjective::ConcreteArea;
    const std::string lines(request, requestLength);
    std::string& error = result->parts[PageResult::Error];
    for (std::size_t start = 0; start < lines.size();) {
        std::size_t end = lines.find('\n', start);
        if (end == std::string::npos) end = lines.size();
        const std::string line = lines.substr(start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        if (line.compare(0, 10, "objective=") == 0) {
            if (!morvel_wall::FindSizingObjective(line.substr(10), objective)) {
                error = "objective " + line.substr(10) + ": expected concrete-area or footing-width";
                return result;
            }
            continue;
        }
        variables.push_back(line);
    }
    if (variables.empty()) variables = {"ToeLength", "HeelLength"};
    morvel_wall::SizingResult sizing;
    result->ok = morvel_wall::SizeWall(std::string(text, length), "", variables, objective,
                                       sizing, error);
    if (result->ok) {
        result->parts[PageResult::Json] = morvel_wall::SizingJson(sizing);
        result->parts[PageResult::Svg] = morvel_wall::SvgDrawing(sizing.input, sizing.analysis);
    }
    return result;
}

// What it takes for the wall to pass, in part Json: the least toe length with
// all else kept, and the least heel length with all else kept, each as the
// sizing's JSON under "ToeLength" and "HeelLength" (what_it_takes.hpp). Run
// from a Worker: it analyses a few hundred walls.
MORVEL_PAGE_EXPORT(morvel_page_what_it_takes)
PageResult* morvel_page_what_it_takes(const char* text, std::size_t length) {
    if (length > kMaxInputBytes) return TooLarge();
    PageResult* result = NewResult();
    if (result == nullptr) return nullptr;
    result->ok = morvel_wall::WhatItTakesJson(std::string(text, length),
                                              result->parts[PageResult::Json],
                                              result->parts[PageResult::Error]);
    return result;
}

MORVEL_PAGE_EXPORT(morvel_page_result_ok) int morvel_page_result_ok(const PageResult* result) {
    return result->ok ? 1 : 0;
}

// The bytes of one part (0 the message, 1 the JSON, 2 the SVG, 3 the sheet) and their
// number; an unknown part is empty.
MORVEL_PAGE_EXPORT(morvel_page_result_data)
const char* morvel_page_result_data(const PageResult* result, int part) {
    if (part < 0 || part >= PageResult::PartCount) return "";
    return result->parts[part].data();
}

MORVEL_PAGE_EXPORT(morvel_page_result_size)
std::size_t morvel_page_result_size(const PageResult* result, int part) {
    if (part < 0 || part >= PageResult::PartCount) return 0;
    return result->parts[part].size();
}

MORVEL_PAGE_EXPORT(morvel_page_release) void morvel_page_release(PageResult* result) {
    delete result;
}
