// libFuzzer target: any bytes through the whole of morvel-wall's work, the
// reader, the analysis and all four outputs, as the program runs them, and
// through the web page's module (web/module, compiled natively) as the page
// calls it. Run under AddressSanitizer and UndefinedBehaviorSanitizer, it
// finds memory and arithmetic faults; the checks below turn wrong results
// into crashes too.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "wall_page_module.h"

#include "description/json_document.hpp"
#include "description/wall_description_text.hpp"
#include "reports/calculation_sheet.hpp"
#include "reports/json_report.hpp"
#include "reports/svg_drawing.hpp"
#include "reports/text_report.hpp"
#include "earth_pressure/trial_wedge_validity.hpp"
#include "earth_pressure/wall_analysis.hpp"
#include "description/wall_input.hpp"
#include "sweep/wall_run.hpp"

namespace {

void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "morvel-wall fuzz target: %s\n", what);
        std::abort();
    }
}

// One call of the page's module, its parts copied out and the result
// released.
struct PageAnswer {
    bool ok = false;
    std::string parts[4];
};

PageAnswer Take(MorvelPageResult* result) {
    Require(result != nullptr, "the page's module returned no result");
    PageAnswer answer;
    answer.ok = morvel_page_result_ok(result) != 0;
    for (int part = 0; part < 4; ++part) {
        answer.parts[part].assign(morvel_page_result_data(result, part),
                                  morvel_page_result_size(result, part));
    }
    Require(morvel_page_result_size(result, 4) == 0 && morvel_page_result_size(result, -1) == 0,
            "the page's module gave a part that does not exist");
    morvel_page_release(result);
    return answer;
}

// The page's module on the same text: its analysis is morvel-wall's (the
// same message without the "input: " in front, or the same --json report),
// and the members it hands the page, put back together as the page does,
// are a wall that reads and analyses exactly as the text does.
void CheckPageModule(const std::string& text, bool accepted, const std::string& error,
                     const std::string& json, const std::string& svg, const std::string& sheet) {
    char* buffer = morvel_page_buffer(text.size());
    Require(buffer != nullptr, "no buffer for the page's text");
    if (!text.empty()) text.copy(buffer, text.size());
    const PageAnswer analysed = Take(morvel_page_analyse(buffer, text.size()));
    const PageAnswer members = Take(morvel_page_members(buffer, text.size()));
    const PageAnswer printed = Take(morvel_page_sheet(buffer, text.size()));
    morvel_page_free(buffer);
    Require(printed.ok == accepted && printed.parts[MORVEL_PAGE_SHEET] == sheet &&
                printed.parts[MORVEL_PAGE_ERROR] == analysed.parts[MORVEL_PAGE_ERROR],
            "the page's sheet is not morvel-wall's");

    Require(analysed.ok == accepted, "the page's module and morvel-wall disagree on the wall");
    if (accepted) {
        Require(analysed.parts[MORVEL_PAGE_JSON] == json && analysed.parts[MORVEL_PAGE_SVG] == svg,
                "the page's module and morvel-wall give other outputs");
    } else {
        Require(!analysed.parts[MORVEL_PAGE_ERROR].empty(), "a refusal of the page's module without a message");
        Require("input: " + analysed.parts[MORVEL_PAGE_ERROR] == error,
                "the page's module and morvel-wall give other messages");
    }
    if (!members.ok) {
        Require(!accepted, "the page cannot open a wall morvel-wall accepts");
        Require("input: " + members.parts[MORVEL_PAGE_ERROR] == error,
                "the page refuses to open a wall with another message than morvel-wall's");
        return;
    }
    // [[name, valueText], ...]: the page's own reading of it, through JSON.
    morvel_wall::JsonValue list;
    std::string listError;
    Require(morvel_wall::ParseJsonDocument(members.parts[MORVEL_PAGE_JSON], list, listError) &&
                list.kind == morvel_wall::JsonValue::Kind::Array,
            "the page's members are not a JSON list");
    std::vector<morvel_wall::DescriptionMember> rebuilt;
    for (const morvel_wall::JsonValue& pair : list.items) {
        Require(pair.kind == morvel_wall::JsonValue::Kind::Array && pair.items.size() == 2 &&
                    pair.items[0].kind == morvel_wall::JsonValue::Kind::String &&
                    pair.items[1].kind == morvel_wall::JsonValue::Kind::String,
                "a member of the page's list that is not [name, valueText]");
        rebuilt.push_back({pair.items[0].text, pair.items[1].text});
    }
    const std::string again = morvel_wall::DescriptionText(rebuilt);
    morvel_wall::WallRun run;
    std::string againError;
    const bool againAccepted = morvel_wall::RunWall(again, "input", run, againError);
    Require(againAccepted == accepted, "the page's members are another wall");
    if (accepted) {
        Require(morvel_wall::JsonReport(run.input, run.analysis) == json,
                "the page's members analyse to another report");
    }
}

// The page's module refuses text above its cap at every entry point before
// reading it (the pointer is never followed), and builds its field table.
void CheckPageLimits() {
    const std::size_t over = morvel_page_input_limit() + 1;
    Require(morvel_page_buffer(over) == nullptr, "a buffer above the page's cap");
    const char* nowhere = nullptr;
    for (MorvelPageResult* result : {morvel_page_analyse(nowhere, over), morvel_page_members(nowhere, over),
                                     morvel_page_sheet(nowhere, over)}) {
        const PageAnswer answer = Take(result);
        Require(!answer.ok && answer.parts[MORVEL_PAGE_ERROR] ==
                                  "input is larger than 16 MiB; expected a wall description (JSON)",
                "the page's module read text above its cap");
    }
    const PageAnswer fields = Take(morvel_page_fields());
    Require(fields.ok && !fields.parts[MORVEL_PAGE_JSON].empty(), "no field table from the page's module");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    CheckPageLimits();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    morvel_wall::WallInput input;
    std::string error;
    if (!morvel_wall::ReadWallInputText(text, "input", input, error)) {
        Require(error.rfind("input: ", 0) == 0 && error.size() > 7,
                "a rejection without a message");
        CheckPageModule(text, false, error, "", "", "");
        return 0;
    }
    morvel_wall::WallAnalysis analysis;
    if (!morvel_wall::AnalyseWall(input, analysis, error)) {
        Require(!error.empty(), "a failed analysis without a message");
        CheckPageModule(text, false, "input: " + error, "", "", "");
        return 0;
    }
    Require(analysis.found, "an accepted analysis without a critical pair");

    // The design thrust comes from wedges that exist, through a force
    // balance whose divisor is more than rounding noise.
    const auto outer = static_cast<std::size_t>(analysis.criticalOuter);
    const auto inner = static_cast<std::size_t>(analysis.criticalInner);
    const WedgeRecord& o = analysis.outerWedges[outer];
    const WedgeRecord& i = analysis.innerWedges[inner];
    Require(morvel_wall::IsTrialWedge(o, analysis.outerRange.fromDegrees + analysis.criticalOuter) &&
                morvel_wall::IsTrialWedge(i, analysis.innerRange.fromDegrees + analysis.criticalInner),
            "a critical pair with a wedge that cannot exist");
    Require(o.SlipLength >= 0.0f && i.SlipLength >= 0.0f,
            "a critical pair with a negative slip length");
    Require(!morvel_wall::DivisorIsRoundingNoise(o.Angle, i.Angle,
                                                 analysis.oneDegree * input.wall.FrictionAngle),
            "a critical pair whose force-balance divisor is rounding noise");

    // The text report prints no Infinity or NaN as a result (its first line
    // holds the user's title, which may say anything).
    const std::string report = morvel_wall::TextReport(input, analysis, "input");
    const std::string results = report.substr(report.find('\n'));
    Require(
        results.find("NaN") == std::string::npos && results.find("Infinity") == std::string::npos,
        "a text report with a non-finite result");

    // --json is JSON that the program's own reader takes back.
    const std::string json = morvel_wall::JsonReport(input, analysis);
    morvel_wall::JsonValue document;
    Require(morvel_wall::ParseJsonDocument(json, document, error),
            "--json output that is not JSON");

    // The drawing is finished whatever the values.
    const std::string svg = morvel_wall::SvgDrawing(input, analysis);
    Require(svg.size() > 7 && svg.compare(svg.size() - 7, 7, "</svg>\n") == 0,
            "an unfinished drawing");
    // The sheet is one finished document with the drawing inline and no
    // figure that is not a number outside the user's own text.
    const std::string sheet = morvel_wall::CalculationSheet(input, analysis, text);
    Require(sheet.size() > 8 && sheet.compare(sheet.size() - 8, 8, "</html>\n") == 0 &&
                sheet.find("<svg") != std::string::npos,
            "an unfinished calculation sheet");
    CheckPageModule(text, true, "", json, svg, sheet);
    return 0;
}
