#include "sizing/sizing_request.hpp"

#include <algorithm>
#include <cmath>

#include "description/decimal_number.hpp"
#include "description/input_fields.hpp"
#include "description/reading_context.hpp"

namespace morvel_wall {
namespace {

const char* const kNames[kSizingDimensionCount] = {
    "ToeLength",        "HeelLength",   "StemBaseThickness", "FootingThickness",
    "StemBarPitch",     "ToeBarPitch",  "HeelBarPitch"};

// A grid of more points than this is a mistyped step, not a design.
constexpr double kMaxGridPoints = 4000;

// The field whose range a dimension's values must keep.
const InputField& FieldOf(SizingDimension d) {
    return *FindInputField(d == SizingDimension::FootingThickness ? "ToeEndThickness"
                                                                 : SizingDimensionName(d));
}

// The largest multiple of 0.05 m at or below a length; a billionth of a step
// of slack, so that 6 m, whose quotient by 0.05 rounds below 120, stays 6.
double OnGrid(double length) { return std::floor(length / 0.05 + 1e-9) * 0.05; }

// The defaults: lengths on a 0.05 m grid, pitches on 10 mm. The slabs from
// one step to the wall's height (a footing wider than the wall is high is
// seldom economic, and the search stops long before on most walls); the
// stem and the footing from 0.2 m, about the least thickness a cast-in-place
// wall is built with, to a quarter of the height; pitches from 100 to 300 mm,
// the usual range of main bars in walls and slabs.
void SetDefaults(SizingDimension d, const WallInput& wall, SizingVariable& v) {
    const double height = static_cast<double>(wall.wall.WallHeight);
    if (IsPitch(d)) {
        v.from = 100;
        v.to = 300;
        v.step = 10;
    } else if (d == SizingDimension::ToeLength || d == SizingDimension::HeelLength) {
        v.step = 0.05;
        v.from = 0.05;
        v.to = std::max(0.5, OnGrid(height));
    } else {
        v.step = 0.05;
        v.from = 0.2;
        v.to = std::max(0.3, OnGrid(height / 4));
    }
}

bool ParseNumber(const std::string& text, double& value) {
    return DecimalToDouble(text, value) && std::isfinite(value);
}

}  // namespace

const char* SizingDimensionName(SizingDimension d) { return kNames[static_cast<int>(d)]; }

bool FindSizingDimension(const std::string& name, SizingDimension& d) {
    for (int k = 0; k < kSizingDimensionCount; ++k) {
        if (name == kNames[k]) {
            d = static_cast<SizingDimension>(k);
            return true;
        }
    }
    return false;
}

bool IsPitch(SizingDimension d) {
    return d == SizingDimension::StemBarPitch || d == SizingDimension::ToeBarPitch ||
           d == SizingDimension::HeelBarPitch;
}

const char* SizingObjectiveName(SizingObjective objective) {
    return objective == SizingObjective::FootingWidth ? "footing-width" : "concrete-area";
}

bool FindSizingObjective(const std::string& name, SizingObjective& objective) {
    if (name == "concrete-area") objective = SizingObjective::ConcreteArea;
    else if (name == "footing-width") objective = SizingObjective::FootingWidth;
    else return false;
    return true;
}

bool ParseSizingVariable(const std::string& text, const WallInput& wall, SizingVariable& v,
                         std::string& error) {
    const std::size_t equals = text.find('=');
    const std::string name = text.substr(0, equals);
    std::string names;
    for (const char* n : kNames) names += (names.empty() ? "" : ", ") + std::string(n);
    if (!FindSizingDimension(name, v.dimension)) {
        error = "cannot vary \"" + name + "\"; expected one of " + names;
        return false;
    }
    SetDefaults(v.dimension, wall, v);
    if (equals == std::string::npos) return true;
    const std::string bounds = text.substr(equals + 1);
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t colon; (colon = bounds.find(':', start)) != std::string::npos;
         start = colon + 1) {
        parts.push_back(bounds.substr(start, colon - start));
    }
    parts.push_back(bounds.substr(start));
    const char* unit = IsPitch(v.dimension) ? "mm" : "m";
    double numbers[3] = {v.from, v.to, v.step};
    bool ok = parts.size() == 2 || parts.size() == 3;
    for (std::size_t k = 0; ok && k < parts.size(); ++k) ok = ParseNumber(parts[k], numbers[k]);
    if (!ok) {
        error = "\"" + text + "\": expected " + name + "=from:to or " + name +
                "=from:to:step, numbers in " + unit;
        return false;
    }
    v.from = numbers[0];
    v.to = numbers[1];
    v.step = numbers[2];
    return true;
}

bool SettleSizingRequest(SizingRequest& request, std::string& error) {
    if (request.variables.empty()) {
        error = "nothing to size: name at least one dimension to vary";
        return false;
    }
    bool seen[kSizingDimensionCount] = {};
    for (SizingVariable& v : request.variables) {
        const std::string name = SizingDimensionName(v.dimension);
        const int k = static_cast<int>(v.dimension);
        if (seen[k]) {
            error = name + " is varied more than once";
            return false;
        }
        seen[k] = true;
        const char* unit = IsPitch(v.dimension) ? " mm" : " m";
        if (!(v.step > 0) || !(v.from <= v.to)) {
            error = name + ": expected from ≤ to and a step greater than 0, got from " +
                    LimitText(v.from) + ", to " + LimitText(v.to) + ", step " +
                    LimitText(v.step) + unit;
            return false;
        }
        const double span = (v.to - v.from) / v.step;
        if (!(span < kMaxGridPoints)) {
            error = name + ": from " + LimitText(v.from) + " to " + LimitText(v.to) + " by " +
                    LimitText(v.step) + unit + " is more than " + LimitText(kMaxGridPoints) +
                    " values; expected a coarser step or narrower bounds";
            return false;
        }
        // The last point is the one within a billionth of a step of `to`,
        // so that 0.3:3:0.05 ends on 3 despite the steps' binary rounding.
        const int points = static_cast<int>(std::floor(span + 1e-9)) + 1;
        const InputField& field = FieldOf(v.dimension);
        v.values.clear();
        for (int i = 0; i < points; ++i) {
            const float value = static_cast<float>(v.from + static_cast<double>(i) * v.step);
            if (!InRange(field.range, static_cast<double>(value))) {
                error = name + ": the value " + MessageNumber(value) + unit + " is outside " +
                        field.name + "'s range, " + RangeText(field.range);
                return false;
            }
            if (!v.values.empty() && !(value > v.values.back())) continue;  // below float resolution
            v.values.push_back(value);
        }
    }
    return true;
}

}  // namespace morvel_wall
