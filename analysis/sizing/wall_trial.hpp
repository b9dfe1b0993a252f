// One trial of a sizing: the parsed wall with some dimensions set in memory,
// checked by the reader's own rules that join fields and analysed in full
// (both design cases, every check). No text is written or read per trial.
#ifndef MORVEL_WALL_WALL_TRIAL_HPP
#define MORVEL_WALL_WALL_TRIAL_HPP

#include <string>
#include <vector>

#include "description/json_document.hpp"
#include "description/wall_input.hpp"
#include "earth_pressure/wall_analysis.hpp"
#include "sizing/check_verdicts.hpp"
#include "sizing/sizing_request.hpp"

namespace morvel_wall {

// The value of a dimension as the record holds it.
float DimensionValue(const WallInput& input, SizingDimension dimension);

// Sets a dimension of the wall. FootingThickness moves the heel end with the
// toe end (base is the wall as described) and re-forms StemHeight as the
// reader derives it.
void SetDimension(WallInput& input, const WallInput& base, SizingDimension dimension, float value);

// The stem and the footing, m² per metre of wall, in double precision from
// the record's floats: the footing's outline (section_outline.hpp) and the
// stem's trapezoid, its back face leaning by BackBatter over StemHeight.
double ConcreteArea(const WallInput& input);
double SizingObjectiveValue(const WallInput& input, SizingObjective objective);

struct WallTrial {
    WallInput input;
    bool valid = false;       // the reader's rules hold and the analysis ran
    std::string invalid;      // why not
    WallAnalysis analysis;
    std::vector<CheckVerdict> checks;
    int failures = 0;         // checks that fail (an invalid trial counts as failing)
    double objective = 0;
    bool Passes() const { return valid && failures == 0; }
};

// Runs the trial of `input` (the trial's dimensions already set). document
// is the description as parsed: the reader's rules name its values in their
// messages.
void RunWallTrial(const JsonValue& document, const WallInput& input, SizingObjective objective,
                  WallTrial& trial);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_WALL_TRIAL_HPP
