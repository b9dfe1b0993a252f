#include "sizing/wall_trial.hpp"

#include "description/cross_field_checks.hpp"
#include "description/reading_context.hpp"

namespace morvel_wall {
namespace {

double D(float value) { return static_cast<double>(value); }

float WallRecord::*RecordField(SizingDimension d) {
    switch (d) {
        case SizingDimension::ToeLength: return &WallRecord::ToeLength;
        case SizingDimension::HeelLength: return &WallRecord::HeelLength;
        case SizingDimension::StemBaseThickness: return &WallRecord::StemBaseThickness;
        case SizingDimension::FootingThickness: return &WallRecord::ToeEndThickness;
        case SizingDimension::StemBarPitch: return &WallRecord::StemBarPitch;
        case SizingDimension::ToeBarPitch: return &WallRecord::ToeBarPitch;
        case SizingDimension::HeelBarPitch: return &WallRecord::HeelBarPitch;
    }
    return &WallRecord::ToeLength;
}

// The footing: the toe slab from ToeEndThickness at the toe end to T0 at the
// stem front face, under the stem T0, the heel slab from T0 at the stem back
// face to HeelEndThickness at the heel end; the same polygon as the outline's.
double FootingArea(const WallRecord& w) {
    const double t0 = D(w.ToeEndThickness) + D(w.ToeHaunch);
    const double toe = D(w.ToeLength) * (D(w.ToeEndThickness) + t0) / 2;
    const double heel = D(w.HeelLength) * (D(w.HeelEndThickness) + t0) / 2;
    return toe + D(w.StemBaseThickness) * t0 + heel;
}

}  // namespace

float DimensionValue(const WallInput& input, SizingDimension d) {
    return input.wall.*RecordField(d);
}

void SetDimension(WallInput& input, const WallInput& base, SizingDimension d, float value) {
    WallRecord& w = input.wall;
    w.*RecordField(d) = value;
    if (d != SizingDimension::FootingThickness) return;
    // The heel end keeps its offset from the toe end; the difference of two
    // floats of a footing's size and its sum are exact or rounded once.
    const float offset = base.wall.HeelEndThickness - base.wall.ToeEndThickness;
    w.HeelEndThickness = value + offset;
    // The reader's grouping: WallHeight − (ToeEndThickness + ToeHaunch).
    w.StemHeight = w.WallHeight - (w.ToeEndThickness + w.ToeHaunch);
}

double ConcreteArea(const WallInput& input) {
    const WallRecord& w = input.wall;
    const double top = D(w.StemBaseThickness) - D(w.BackBatter) * D(w.StemHeight);
    const double stem = D(w.StemHeight) * (D(w.StemBaseThickness) + top) / 2;
    return FootingArea(w) + stem;
}

double SizingObjectiveValue(const WallInput& input, SizingObjective objective) {
    const WallRecord& w = input.wall;
    if (objective == SizingObjective::FootingWidth) {
        return D(w.ToeLength) + D(w.StemBaseThickness) + D(w.HeelLength);
    }
    return ConcreteArea(input);
}

void RunWallTrial(const JsonValue& document, const WallInput& input, SizingObjective objective,
                  WallTrial& trial) {
    trial.input = input;
    trial.valid = false;
    trial.invalid.clear();
    trial.checks.clear();
    trial.failures = 1;
    trial.objective = SizingObjectiveValue(input, objective);
    // The reader's rules that join fields, on the values in memory: the stem
    // keeps a top, every member a positive effective depth, the heights their
    // sum. The parsed document only lends its values to the messages.
    for (const InputField& field : WallFields()) {
        if (field.real == nullptr) continue;
        const float value = trial.input.wall.*field.real;
        if (!InRange(field.range, D(value))) {
            trial.invalid = Quoted(field.name) + " would be " + MessageNumber(value) +
                            UnitNote(field.unit) + ", outside its range, " +
                            RangeText(field.range);
            return;
        }
    }
    std::string message;
    ReadingContext context(document, trial.input, message);
    if (!CheckAcrossFields(context)) {
        trial.invalid = message;
        return;
    }
    // A trial is judged by its checks: no row of its scan is read.
    if (!AnalyseWall(trial.input, trial.analysis, message, ScanExtent::CriticalPairOnly)) {
        trial.invalid = message;
        return;
    }
    trial.valid = true;
    trial.checks = ListCheckVerdicts(trial.analysis);
    trial.failures = 0;
    for (const CheckVerdict& c : trial.checks) trial.failures += c.verdict == Verdict::Fail;
}

}  // namespace morvel_wall
