// libFuzzer target: any bytes through the whole of morvel-wall's work, the
// reader, the analysis and all three outputs, as the program runs them. Run
// under AddressSanitizer and UndefinedBehaviorSanitizer, it finds memory and
// arithmetic faults; the checks below turn wrong results into crashes too.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "description/json_document.hpp"
#include "reports/json_report.hpp"
#include "reports/svg_drawing.hpp"
#include "reports/text_report.hpp"
#include "earth_pressure/trial_wedge_validity.hpp"
#include "earth_pressure/wall_analysis.hpp"
#include "description/wall_input.hpp"

namespace {

void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "morvel-wall fuzz target: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    morvel_wall::WallInput input;
    std::string error;
    if (!morvel_wall::ReadWallInputText(text, "input", input, error)) {
        Require(error.rfind("input: ", 0) == 0 && error.size() > 7,
                "a rejection without a message");
        return 0;
    }
    morvel_wall::WallAnalysis analysis;
    if (!morvel_wall::AnalyseWall(input, analysis, error)) {
        Require(!error.empty(), "a failed analysis without a message");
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
    return 0;
}
