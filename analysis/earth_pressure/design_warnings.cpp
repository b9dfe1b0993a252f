/*
 * Compares the input and the finished analysis with a series of limits and appends one warning, a
 * code and a sentence, for each limit passed. The checks do not depend on each other, so one wall
 * can collect several warnings, and their order in the result is the order of the statements. The
 * input checks read the wall record, the slope flag and the shear spans; the others read the
 * exclusion counts and the critical pair, so the analysis must have run first. Neither argument is
 * changed.
 */
#include "earth_pressure/design_warnings.hpp"
#include "numeric/elementary_functions.hpp"

#include <cmath>
#include <string>

#include "reports/float_text.hpp"

namespace morvel_wall {

std::vector<AnalysisWarning> DesignWarnings(const WallInput& input, const WallAnalysis& a) {
    std::vector<AnalysisWarning> warnings;
    const WallRecord& w = input.wall;
    // Reactions are given per metre of wall, so a force unit of kN is shown as kN/m.
    const std::string force = input.forceUnit + "/m";

    // The limit itself does not warn: 0.5 passes. The sentence spells the number out, as do those
    // for friction angle and height, so a changed constant needs its text changed too.
    if (w.SeismicCoefficient > kUsualSeismicCoefficientMax) {
        warnings.push_back({"high-seismic-coefficient",
                            "SeismicCoefficient " + ShortestText(w.SeismicCoefficient) +
                                " is above 0.5, beyond the horizontal seismic coefficients used "
                                "in the design of retaining walls"});
    }
    if (w.FrictionAngle < kUsualFrictionAngleMin || w.FrictionAngle > kUsualFrictionAngleMax) {
        warnings.push_back({"unusual-friction-angle",
                            "FrictionAngle " + ShortestText(w.FrictionAngle) +
                                "° lies outside 15° to 50°, the friction angles of backfill "
                                "soils in design practice"});
    }
    if (w.WallHeight > kUsualWallHeightMax) {
        warnings.push_back({"tall-wall", "WallHeight " + ShortestText(w.WallHeight) +
                                             " m is above 30 m, taller than cantilever "
                                             "retaining walls are built"});
    }
    // SlopeGradient is the horizontal run for a rise of 1, so it is read only when there is a
    // slope.
    if (input.slope) {
        // The slope angle and phi as the library forms them, so that this
        // warning appears exactly when the library leaves its first range rule.
        const float slopeAngle =
            morvel::Atan(1.0f / w.SlopeGradient);
        const float phi = a.oneDegree * w.FrictionAngle;
        // Both angles are in radians. A gradient of 1.5 gives atan(1 / 1.5), about 33.7°, which
        // warns with a FrictionAngle of 30 but not with 35.
        if (slopeAngle > phi) {
            warnings.push_back(
                {"slope-steeper-than-friction",
                 "the backfill slope 1 : " + ShortestText(w.SlopeGradient) + " (" +
                     FixedText(Degrees(slopeAngle), 2) + "°) is steeper than FrictionAngle " +
                     ShortestText(w.FrictionAngle) +
                     "°: a cohesionless slope that steep cannot stand" +
                     (w.SeismicCoefficient == 0.0f
                          ? std::string(", and the trial ranges are those of level ground "
                                        "(45° to 45° + φ)")
                          : std::string())});
        }
    }
    // One warning covers both families, so a count may read 0, as in "3 outer and 0 inner".
    if (a.excludedOuterWedges > 0 || a.excludedInnerWedges > 0) {
        warnings.push_back(
            {"wedges-cannot-exist",
             std::to_string(a.excludedOuterWedges) + " outer and " +
                 std::to_string(a.excludedInnerWedges) +
                 " inner trial wedges have a negative weight or slip length (the tension crack "
                 "reaches below the ground above them, so no soil of theirs can slide) and are "
                 "left out of the scan; the thrust comes from the wedges that exist"});
    }
    if (a.excludedPairs > 0) {
        warnings.push_back(
            {"divisor-rounding-noise",
             std::to_string(a.excludedPairs) +
                 " pairs of trial wedges have a force-balance divisor sin(ωo + ωi − 2φ) no "
                 "larger than the rounding error of its argument (their slip planes are parallel "
                 "to within rounding, so their reactions are indeterminate) and are left out of "
                 "the scan"});
    }
    // The critical pair is read only when the scan found one; the exclusion warnings above appear
    // either way.
    if (a.found) {
        const PressureRecord& p = a.critical;
        const auto reaction = [&](const char* name, const char* plane, float value) {
            // Only values below zero count, so a reaction of exactly 0 gives no warning. Both
            // reactions can warn, and then the same code appears twice, told apart by F1 and F2 in
            // the text.
            if (value < 0.0f) {
                warnings.push_back(
                    {"negative-reaction",
                     std::string("the reaction ") + name + " on the " + plane +
                         " slip plane of the critical pair is negative (" +
                         FixedText(static_cast<double>(value), 2) + " " + force +
                         "): the soil would have to pull on the wedge, so the two-wedge "
                         "balance does not describe this wall"});
            }
        };
        reaction("F1", "outer", p.OuterReaction);
        reaction("F2", "inner", p.InnerReaction);
    }
    // A shear span is a length of the slab: one longer than the slab is
    // accepted (the library takes any), but it is no shear span of this wall.
    const auto span = [&](const char* field, float given, const char* slab, float length) {
        // A span equal to the slab is accepted: for a slab of 0.8 m, 0.8 passes and 0.9 warns.
        if (given > length) {
            warnings.push_back({"shear-span-beyond-slab",
                                std::string(field) + " " + ShortestText(given) +
                                    " m is longer than the " + slab + " (" +
                                    ShortestText(length) +
                                    " m): it is no shear span of this wall, and Cdc is looked "
                                    "up for a section that is not there"});
        }
    };
    // These run whether or not a critical pair was found, since they need only the input. Toe and
    // heel share one code, so the field name in the sentence tells them apart.
    span("ToeShearSpan", input.shearSpans.ToeShearSpan, "toe slab", w.ToeLength);
    span("HeelShearSpan", input.shearSpans.HeelShearSpan, "heel slab", w.HeelLength);
    return warnings;
}

}  // namespace morvel_wall
