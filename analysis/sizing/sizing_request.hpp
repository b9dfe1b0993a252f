// What a sizing varies and what it minimises. A dimension takes the values
// from, from + step, ... up to to (both ends on the grid when the span is a
// whole number of steps); each value is rounded once to single precision, as
// the reader rounds the decimal a description holds, so that the sized
// description reads back to the very floats that were analysed.
#ifndef MORVEL_WALL_SIZING_REQUEST_HPP
#define MORVEL_WALL_SIZING_REQUEST_HPP

#include <string>
#include <vector>

#include "description/wall_input.hpp"

namespace morvel_wall {

// The dimensions a sizing may vary. FootingThickness is the thickness at
// the toe end (ToeEndThickness); the heel end keeps its difference to it
// and the haunch stays, so the footing's shape moves up or down as one, and
// StemHeight follows as WallHeight − (ToeEndThickness + ToeHaunch).
enum class SizingDimension {
    ToeLength,
    HeelLength,
    StemBaseThickness,
    FootingThickness,
    StemBarPitch,
    ToeBarPitch,
    HeelBarPitch,
};
constexpr int kSizingDimensionCount = 7;

// "ToeLength", ...: the description's field names (FootingThickness is the
// sizing's own).
const char* SizingDimensionName(SizingDimension dimension);
bool FindSizingDimension(const std::string& name, SizingDimension& dimension);
// Lengths in m; the pitches in mm.
bool IsPitch(SizingDimension dimension);

enum class SizingObjective {
    ConcreteArea,  // the stem and the footing, m² per metre of wall
    FootingWidth,  // B = ToeLength + StemBaseThickness + HeelLength, m
};
const char* SizingObjectiveName(SizingObjective objective);  // "concrete-area", "footing-width"
bool FindSizingObjective(const std::string& name, SizingObjective& objective);

struct SizingVariable {
    SizingDimension dimension = SizingDimension::ToeLength;
    double from = 0;
    double to = 0;
    double step = 0;
    // The grid, each value the float the reader would make of it.
    std::vector<float> values;
};

struct SizingRequest {
    std::vector<SizingVariable> variables;  // each dimension at most once
    SizingObjective objective = SizingObjective::ConcreteArea;
};

// One variable from "Name", "Name=from:to" or "Name=from:to:step". Left
// out, the bounds and the step are the defaults (sizing_request.cpp), some
// of which follow the wall's height. Returns false with a message.
bool ParseSizingVariable(const std::string& text, const WallInput& wall, SizingVariable& variable,
                         std::string& error);

// Checks the variables against the field table's ranges and each other,
// and fills in each grid. Returns false with a message.
bool SettleSizingRequest(SizingRequest& request, std::string& error);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_SIZING_REQUEST_HPP
