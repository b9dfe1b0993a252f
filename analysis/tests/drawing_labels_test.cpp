// The drawing's text never collides and never leaves the canvas: every
// <text> element of the SVG of both examples and of every varied wall is
// measured as the label placer measures it (reports/svg_text_extent.hpp),
// and no two boxes may overlap. Each wall is drawn as described (stability
// and slab checks), with the member checks (the stem's moment diagram, the
// members' column), and with limits tight enough that checks fail (red
// labels, longer texts), so that every figure the drawing can carry is run.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

// The description with these members put first into its Stability object.
std::string WithStability(const std::string& description, const std::string& members) {
    const std::size_t key = description.find("\"Stability\"");
    if (key == std::string::npos) return description;
    const std::size_t brace = description.find('{', key);
    return description.substr(0, brace + 1) + members + "," + description.substr(brace + 1);
}

// The value of a field of the description replaced.
std::string Replaced(std::string description, const std::string& key, const std::string& value) {
    const std::size_t at = description.find("\"" + key + "\"");
    if (at == std::string::npos) return description;
    const std::size_t from = description.find(':', at) + 1;
    const std::size_t to = description.find_first_of(",}", from);
    return description.replace(from, to - from, " " + value);
}

struct Variant {
    const char* name;
    const char* added;  // members put into the Stability object; empty: as described
    bool tight;         // bearing, base friction and shear limits cut to fail
};

// As described; the member checks with ordinary limits; and limits that
// fail the members, the slabs in shear, sliding and bearing.
const Variant kVariants[] = {
    {"as described", "", false},
    {"members checked", "\"ConcreteAllowableStress\": 8.0, \"SteelAllowableStress\": 180.0", false},
    {"failing", "\"ConcreteAllowableStress\": 1.0, \"SteelAllowableStress\": 20.0", true},
};

TEST(DrawingLabels, NoTextOverlapsAnotherOrLeavesTheCanvas) {
    std::vector<std::pair<std::string, std::string>> walls = {
        {"cantilever-wall", ReadFile(MORVEL_WALL_EXAMPLES "/cantilever-wall.json")},
        {"cantilever-wall-seismic", ReadFile(MORVEL_WALL_EXAMPLES "/cantilever-wall-seismic.json")}};
    const std::vector<std::string> varied = morvel_test::VariedWallDescriptions(MORVEL_VARIED_WALLS);
    for (std::size_t i = 0; i < varied.size(); ++i) {
        walls.push_back({"varied-" + std::to_string(i), varied[i]});
    }
    int drawings = 0, texts = 0, faults = 0;
    for (const auto& [name, description] : walls) {
        for (const Variant& v : kVariants) {
            std::string text = *v.added ? WithStability(description, v.added) : description;
            if (v.tight) {
                text = Replaced(text, "AllowableBearing", "20");
                text = Replaced(text, "AllowableShearStress", "0.05");
                text = Replaced(text, "BaseFriction", "0.05");
            }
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
