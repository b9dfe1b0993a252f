#include "description/wall_heights.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace morvel_wall {
namespace {

// Why 2^-21 × WallHeight. When the heights agree as decimals (t + r + s = h,
// none negative), each of the four rounds to single precision with a
// relative error of at most u = 2^-24, and the two additions of
// (ToeEndThickness + ToeHaunch) + StemHeight each add at most u of their
// result, which is at most h. The sum thus lies within
// u(t + r + s + h) + u(t + r) + uh ≤ 4uh of the rounded WallHeight (random
// decimal walls with 1 to 6 places came to at most 3.1uh), and their
// difference is exact (Sterbenz). Twice the bound, 8u = 2^-21, still refuses
// any mismatch a drawing or a design could show: 2.9 µm on a 6 m wall.
constexpr float kRelativeHeightTolerance = 0x1p-21f;
// Below 2^-126 the roundings are absolute, up to 2^-150 each: four input
// roundings make 2^-148, doubled as above (the additions are exact there).
constexpr float kSubnormalHeightTolerance = 0x1p-147f;

// The footing thickness at the stem, T0, in the grouping the analysis uses
// everywhere.
float FootingAtStem(const WallRecord& w) { return w.ToeEndThickness + w.ToeHaunch; }

bool DeriveStemHeight(ReadingContext& c) {
    WallInput& in = c.input();
    WallRecord& w = in.wall;
    const float stem = w.WallHeight - FootingAtStem(w);
    const std::string derivation =
        "\"WallHeight\" − (\"ToeEndThickness\" + \"ToeHaunch\") = " + MessageNumber(w.WallHeight) +
        " − (" + MessageNumber(w.ToeEndThickness) + " + " + MessageNumber(w.ToeHaunch) +
        ") = " + MessageNumber(stem) + " m";
    if (!(stem > 0.0f)) {
        return c.Fail("\"StemHeight\" is left out and cannot be derived: " + derivation +
                      "; expected a wall top above the footing at the stem");
    }
    const InputField& field = *FindInputField("StemHeight");
    if (!InRange(field.range, static_cast<double>(stem))) {
        return c.Fail(Quoted(field.name) + " must be a number " + RangeText(field.range) +
                      UnitNote(field.unit) + ", got " + MessageNumber(stem) + ", derived as " +
                      derivation);
    }
    // T0 + (WallHeight − T0) comes within 2u × WallHeight of WallHeight: the
    // derived stem meets the tolerance by construction.
    w.StemHeight = stem;
    in.stemHeightDerived = true;
    in.notes.push_back(
        "StemHeight was left out: derived as WallHeight − (ToeEndThickness + "
        "ToeHaunch) = " +
        MessageNumber(w.WallHeight) + " − (" + MessageNumber(w.ToeEndThickness) + " + " +
        MessageNumber(w.ToeHaunch) + ") = " + MessageNumber(stem) + " m");
    return true;
}

bool CheckGivenHeights(ReadingContext& c) {
    const WallRecord& w = c.input().wall;
    const float stemTop = FootingAtStem(w) + w.StemHeight;
    const float difference = std::fabs(stemTop - w.WallHeight);
    const float tolerance = HeightTolerance(w.WallHeight);
    if (!(difference <= tolerance)) {
        return c.Fail(
            "the heights disagree: \"ToeEndThickness\" + \"ToeHaunch\" + "
            "\"StemHeight\" = " +
            MessageNumber(w.ToeEndThickness) + " + " + MessageNumber(w.ToeHaunch) + " + " +
            MessageNumber(w.StemHeight) + " = " + MessageNumber(stemTop) +
            " m differs from \"WallHeight\" = " + MessageNumber(w.WallHeight) + " m by " +
            MessageNumber(difference) + " m; expected at most " + MessageNumber(tolerance) +
            " m apart (single-precision rounding), or leave out \"StemHeight\" to "
            "have it derived");
    }
    return true;
}

}  // namespace

float HeightTolerance(float wallHeight) {
    return std::max(kRelativeHeightTolerance * wallHeight, kSubnormalHeightTolerance);
}

bool SettleWallHeights(ReadingContext& c) {
    return c.Find("StemHeight") == nullptr ? DeriveStemHeight(c) : CheckGivenHeights(c);
}

}  // namespace morvel_wall
