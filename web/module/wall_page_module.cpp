// The wall analysis as the web page's WebAssembly module: a plain C surface
// over the same reader, chain driver and reports that morvel-wall uses, so
// that the page shows the bits morvel-wall prints.
//
// Text crosses the boundary as UTF-8 bytes in the module's memory: the page
// asks for a buffer, writes the description into it and passes it to
// morvel_page_analyse, which returns a result it later releases. Nothing is
// kept between calls, so one module instance serves every edit.
#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>

#include "description/wall_schema.hpp"
#include "reports/json_report.hpp"
#include "reports/svg_drawing.hpp"
#include "sweep/wall_run.hpp"

#define MORVEL_PAGE_EXPORT(name) extern "C" __attribute__((export_name(#name)))

namespace {

// One answer to the page. Its parts are numbered as the page reads them.
struct PageResult {
    enum Part { Error = 0, Json = 1, Svg = 2, PartCount = 3 };
    bool ok = false;
    std::string parts[PartCount];
};

PageResult* NewResult() { return new (std::nothrow) PageResult(); }

}  // namespace

// A buffer of that many bytes for the page to write text into; null when
// memory runs out. Freed with morvel_page_free.
MORVEL_PAGE_EXPORT(morvel_page_buffer) char* morvel_page_buffer(std::size_t bytes) {
    return static_cast<char*>(std::malloc(bytes == 0 ? 1 : bytes));
}

MORVEL_PAGE_EXPORT(morvel_page_free) void morvel_page_free(char* buffer) { std::free(buffer); }

// Reads, checks and analyses the description of `length` bytes at `text`,
// and writes the --json report and the --svg drawing; on a refused wall, the
// message that morvel-wall prints (without its "source: " prefix). Null only
// when memory runs out.
MORVEL_PAGE_EXPORT(morvel_page_analyse)
PageResult* morvel_page_analyse(const char* text, std::size_t length) {
    PageResult* result = NewResult();
    if (result == nullptr) return nullptr;
    morvel_wall::WallRun run;
    const std::string description(text, length);
    result->ok = morvel_wall::RunWall(description, "", run, result->parts[PageResult::Error]);
    if (result->ok) {
        result->parts[PageResult::Json] = morvel_wall::JsonReport(run.input, run.analysis);
        result->parts[PageResult::Svg] = morvel_wall::SvgDrawing(run.input, run.analysis);
    }
    return result;
}

// The JSON Schema of a wall description (--print-schema): every field with its
// unit, meaning and range, from the reader's own table. Read as part Json.
MORVEL_PAGE_EXPORT(morvel_page_schema) PageResult* morvel_page_schema() {
    PageResult* result = NewResult();
    if (result == nullptr) return nullptr;
    result->ok = true;
    result->parts[PageResult::Json] = morvel_wall::WallSchemaJson();
    return result;
}

MORVEL_PAGE_EXPORT(morvel_page_result_ok) int morvel_page_result_ok(const PageResult* result) {
    return result->ok ? 1 : 0;
}

// The bytes of one part (0 the message, 1 the JSON, 2 the SVG) and their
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
