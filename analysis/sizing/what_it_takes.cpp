/*
 * Sizes the toe and then the heel, each alone from the same description, and joins both results
 * into one JSON object.
 */
#include "sizing/what_it_takes.hpp"

#include "description/wall_description_text.hpp"
#include "reports/sizing_report.hpp"
#include "sizing/size_wall.hpp"

namespace morvel_wall {

bool WhatItTakesJson(const std::string& text, std::string& json, std::string& error) {
    json = "{";
    for (const char* length : {"ToeLength", "HeelLength"}) {
        SizingResult result;
        // On failure json is left unclosed, so it is usable only when true is returned.
        if (!SizeWall(text, "", {length}, SizingObjective::ConcreteArea, result, error)) {
            return false;
        }
        if (json.size() > 1) json += ", ";
        AppendJsonString(json, length);
        json += ": " + SizingJson(result);
    }
    json += "}";
    return true;
}

}  // namespace morvel_wall
