// The drawing's text never collides and never leaves the canvas: every
// <text> element of the SVG of both examples and of every varied wall is
// measured as the label placer measures it (reports/svg_text_extent.hpp),
// and no two boxes may overlap. Each wall is drawn without the member checks,
// with them (the stem's moment diagram), and with limits tight enough that
// checks fail (red labels, longer texts), so that every figure the drawing
// can carry is run.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "description/json_document.hpp"
#include "description/wall_description_text.hpp"
#include "description/wall_input.hpp"
#include "earth_pressure/wall_analysis.hpp"
#include "reports/svg_drawing.hpp"
#include "reports/svg_text_extent.hpp"
#include "varied_wall_descriptions.hpp"

namespace {

using morvel_wall::TextBox;

struct DrawnText {
    std::string text;
    TextBox box;
};

std::string Attribute(const std::string& element, const std::string& name) {
    const std::string key = " " + name + "=\"";
    const std::size_t at = element.find(key);
    if (at == std::string::npos) return {};
    const std::size_t from = at + key.size();
    return element.substr(from, element.find('"', from) - from);
}

std::string Unescaped(std::string text) {
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [entity, character] : entities) {
        for (std::size_t at = text.find(entity); at != std::string::npos;
             at = text.find(entity, at + 1)) {
            text.replace(at, std::string(entity).size(), character);
        }
    }
    return text;
}

std::vector<DrawnText> TextsOf(const std::string& svg) {
    std::vector<DrawnText> texts;
    for (std::size_t at = svg.find("<text"); at != std::string::npos; at = svg.find("<text", at + 1)) {
        const std::size_t close = svg.find('>', at);
        const std::size_t end = svg.find("</text>", close);
        const std::string element = svg.substr(at, close - at);
        const std::string text = Unescaped(svg.substr(close + 1, end - close - 1));
        const double x = std::stod(Attribute(element, "x")), y = std::stod(Attribute(element, "y"));
        const double size = std::stod(Attribute(element, "font-size"));
        const bool upright = Attribute(element, "transform").rfind("rotate(-90", 0) == 0;
        texts.push_back({text, morvel_wall::TextExtent(x, y, text,
                                                       morvel_wall::AnchorOf(Attribute(element, "text-anchor")),
                                                       size, upright)});
    }
    return texts;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The description with fields of its Stability object set (a value) or
// taken out (an empty value).
struct StabilityField {
    const char* name;
    const char* value;
};

std::string WithStability(const std::string& description,
                          const std::vector<StabilityField>& fields) {
    morvel_wall::JsonValue root;
    std::string error;
    if (!morvel_wall::ParseJsonDocument(description, root, error)) return description;
    for (auto& [key, stability] : root.members) {
        if (key != "Stability") continue;
        for (const StabilityField& f : fields) {
            auto& members = stability.members;
            members.erase(std::remove_if(members.begin(), members.end(),
                                         [&](const auto& m) { return m.first == f.name; }),
                          members.end());
            if (!*f.value) continue;
            morvel_wall::JsonValue number;
            number.kind = morvel_wall::JsonValue::Kind::Number;
            number.text = f.value;
            members.push_back({f.name, number});
        }
    }
    std::string out;
    morvel_wall::AppendJsonValue(out, root);
    return out;
}

struct Variant {
    const char* name;
    std::vector<StabilityField> fields;
};

// Without the member checks (the chart alone on the right); with them at
// ordinary limits; and with limits that fail the members, the slabs in
// shear, sliding and bearing (red labels, longer texts).
const Variant kVariants[] = {
    {"no member checks", {{"ConcreteAllowableStress", ""}, {"SteelAllowableStress", ""}}},
    {"members checked", {{"ConcreteAllowableStress", "8"}, {"SteelAllowableStress", "180"}}},
    {"failing",
     {{"ConcreteAllowableStress", "1"},
      {"SteelAllowableStress", "20"},
      {"AllowableBearing", "20"},
      {"AllowableShearStress", "0.05"},
      {"BaseFriction", "0.05"}}},
};

TEST(DrawingLabels, NoTextOverlapsAnotherOrLeavesTheCanvas) {
    std::vector<std::pair<std::string, std::string>> walls = {
        {"cantilever-wall", ReadFile(MORVEL_WALL_EXAMPLES "/cantilever-wall.json")},
        {"cantilever-wall-seismic", ReadFile(MORVEL_WALL_EXAMPLES "/cantilever-wall-seismic.json")}};
    // A title far wider than the canvas is cut to it.
    const std::string example = walls[0].second;
    const std::size_t title = example.find("\"Title\": \"") + 10;
    walls.push_back({"long title", example.substr(0, title) + std::string(300, 'W') +
                                       example.substr(example.find('"', title))});
    const std::vector<std::string> varied = morvel_test::VariedWallDescriptions(MORVEL_VARIED_WALLS);
    for (std::size_t i = 0; i < varied.size(); ++i) {
        walls.push_back({"varied-" + std::to_string(i), varied[i]});
    }
    int drawings = 0, texts = 0, faults = 0;
    for (const auto& [name, description] : walls) {
        for (const Variant& v : kVariants) {
            const std::string text = WithStability(description, v.fields);
            morvel_wall::WallInput input;
            morvel_wall::WallAnalysis analysis;
            std::string error;
            if (!morvel_wall::ReadWallInputText(text, name, input, error) ||
                !morvel_wall::AnalyseWall(input, analysis, error)) {
                ADD_FAILURE() << name << " (" << v.name << ") is refused: " << error;
                continue;
            }
            const std::string svg = morvel_wall::SvgDrawing(input, analysis);
            const double width = std::stod(Attribute(svg.substr(svg.find("<svg")), "width"));
            const double height = std::stod(Attribute(svg.substr(svg.find("<svg")), "height"));
            const TextBox canvas{0, 0, width, height};
            const std::vector<DrawnText> drawn = TextsOf(svg);
            ++drawings;
            texts += static_cast<int>(drawn.size());
            for (std::size_t a = 0; a < drawn.size() && faults < 20; ++a) {
                if (!drawn[a].box.Inside(canvas)) {
                    ++faults;
                    ADD_FAILURE() << name << " (" << v.name << "): \"" << drawn[a].text
                                  << "\" leaves the canvas";
                }
                for (std::size_t b = a + 1; b < drawn.size() && faults < 20; ++b) {
                    if (drawn[a].box.Overlaps(drawn[b].box)) {
                        ++faults;
                        ADD_FAILURE() << name << " (" << v.name << "): \"" << drawn[a].text
                                      << "\" overlaps \"" << drawn[b].text << "\"";
                    }
                }
            }
        }
    }
    // A whole drawing each, with the texts of its views.
    EXPECT_GT(texts, 60 * drawings);
}

}  // namespace
