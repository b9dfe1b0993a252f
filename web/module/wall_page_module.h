/* The plain C surface of the web page's module (wall_page_module.cpp): what
 * the page's loader (web/page/js/morvel-module.js) calls in WebAssembly, and
 * what the fuzz target calls natively. Text crosses as UTF-8 bytes with a
 * length; every result is released with morvel_page_release. */
#ifndef MORVEL_WALL_PAGE_MODULE_H
#define MORVEL_WALL_PAGE_MODULE_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct MorvelPageResult MorvelPageResult;

/* The parts of a result. */
enum { MORVEL_PAGE_ERROR = 0, MORVEL_PAGE_JSON = 1, MORVEL_PAGE_SVG = 2, MORVEL_PAGE_SHEET = 3 };

/* The largest description, in bytes, that the entry points read: the cap of
 * every door (morvel-wall and the Python package read no more either). */
size_t morvel_page_input_limit(void);

/* A buffer of that many bytes (at most the input limit) for the page to
 * write text into; null when it is larger or memory runs out. */
char* morvel_page_buffer(size_t bytes);
void morvel_page_free(char* buffer);

/* Reads, checks and analyses the description: the --json report and the
 * --svg drawing, or morvel-wall's message (without its "source: " prefix).
 * Null only when memory runs out. */
MorvelPageResult* morvel_page_analyse(const char* text, size_t length);

/* Reads, checks and analyses the description: the calculation sheet of
 * morvel-wall --sheet (part MORVEL_PAGE_SHEET), the HTML document for A4 that
 * the page prints, or morvel-wall's message. Null only when memory runs
 * out. */
MorvelPageResult* morvel_page_sheet(const char* text, size_t length);

/* The reader's field table as JSON. */
MorvelPageResult* morvel_page_fields(void);

/* The members of the description's JSON object as [[name, valueText], ...],
 * each value as JSON text with its numbers as written; on text the reader
 * refuses, morvel-wall's message. */
MorvelPageResult* morvel_page_members(const char* text, size_t length);

/* Sizes the description: request is one variable a line as morvel-wall
 * --vary takes it, and optionally "objective=footing-width"; empty, the toe
 * and the heel. JSON: the sizing (morvel-wall --size --json, the sized
 * description inside); SVG: the sized wall's drawing. */
MorvelPageResult* morvel_page_size(const char* text, size_t length, const char* request,
                                   size_t request_length);

/* What it takes to pass: {"ToeLength": sizing, "HeelLength": sizing}, the
 * least toe with all else kept and the least heel with all else kept. */
MorvelPageResult* morvel_page_what_it_takes(const char* text, size_t length);

int morvel_page_result_ok(const MorvelPageResult* result);
const char* morvel_page_result_data(const MorvelPageResult* result, int part);
size_t morvel_page_result_size(const MorvelPageResult* result, int part);
void morvel_page_release(MorvelPageResult* result);

#ifdef __cplusplus
}
#endif

#endif /* MORVEL_WALL_PAGE_MODULE_H */
