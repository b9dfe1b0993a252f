#include "description/cross_field_checks.hpp"

#include <limits>
#include <string>

#include "description/wall_heights.hpp"
#include "numeric/elementary_functions.hpp"
#include "numeric/numeric_rules.hpp"
#include "section/section_values.hpp"

namespace morvel_wall {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// In the ordinary case both trial ranges reach 45° + φ: at 45° and above
// the steepest planes would pass the vertical, where wedges get negative
// weights and the force balance can divide by zero.
bool CheckFrictionAngle(ReadingContext& c) {
    const WallRecord& w = c.input().wall;
    if (w.SeismicCoefficient == 0.0f && !(w.FrictionAngle < kOrdinaryFrictionAngleLimit)) {
        return c.Fail(Quoted("FrictionAngle") +
                      " must be less than 45 (degrees) when \"SeismicCoefficient\" is 0, so that "
                      "the steepest trial slip plane, 45° + φ, stays below the vertical, got " +
                      DescribeJsonValue(*c.Find("FrictionAngle")));
    }
    return true;
}

// The back face leans towards the toe by the batter, so the stem narrows
// from its base to its top; it must keep some thickness at the top.
bool CheckStem(ReadingContext& c) {
    const WallRecord& w = c.input().wall;
    const float top = w.StemBaseThickness - (w.BackBatter * w.StemHeight);
    if (!(top > 0.0f)) {
        return c.Fail(
            "the stem has no thickness at its top: \"StemBaseThickness\" − "
            "\"BackBatter\" × \"StemHeight\" = " +
            MessageNumber(w.StemBaseThickness) + " − " + MessageNumber(w.BackBatter) + " × " +
            MessageNumber(w.StemHeight) + " = " + MessageNumber(top) +
            " m; expected a top thicker than 0, with \"BackBatter\" below " +
            MessageNumber(w.StemBaseThickness / w.StemHeight));
    }
    return true;
}

// The slope angle as the library forms it, atan(1 / SlopeGradient) in
// single precision: a gradient so small that it rounds to 90 degrees
// describes a vertical face, whose tangent comes out negative (an
// overhang) in the library's slope run.
bool CheckSlope(ReadingContext& c) {
    if (!c.input().slope) return true;
    const float gradient = c.input().wall.SlopeGradient;
    const float angle = morvel::Atan(1.0f / gradient);
    const float rightAngle = morvel::kPi / 2.0f;
    if (!(angle < rightAngle)) {
        return c.Fail(Quoted("SlopeGradient") +
                      " must be large enough for the backfill slope 1 : n to rise less steeply "
                      "than the vertical (its angle atan(1 / n) rounds to 90° in single "
                      "precision), got " +
                      DescribeJsonValue(*c.Find("SlopeGradient")));
    }
    return true;
}

// Each member must keep a positive effective depth and a countable number
// of bars; otherwise its factors would be the tables' end values for a
// section that does not exist.
bool CheckSection(ReadingContext& c, Member member) {
    static const char* const kCovers[] = {"StemCover", "ToeCover", "HeelCover"};
    static const char* const kShapes[] = {
        "StemBaseThickness", "ToeEndThickness, ToeHaunch and ToeLength",
        "ToeEndThickness, ToeHaunch, HeelEndThickness and HeelLength"};
    const int m = static_cast<int>(member);
    const SectionValues s = ComputeSectionValues(c.input(), member);
    // A slab shorter than T0/2 has its check section beyond its end, where
    // the taper extrapolates to any thickness: the wall is buildable, and the
    // slab is simply not checked there. Its depth at the stem must still
    // hold. A slab so short that its taper is no number is no slab.
    const WallRecord& w = c.input().wall;
    const float halfT0 = (w.ToeEndThickness + w.ToeHaunch) / 2.0f;
    const float length = member == Member::ToeSlab ? w.ToeLength : w.HeelLength;
    const bool sectionBeyondEnd =
        s.slab && !(halfT0 < length) && s.thickness > -kInfinity && s.thickness < kInfinity;
    if (sectionBeyondEnd) {
        if (!(s.stemFaceDepth > 0.0f)) {
            return c.Fail(Quoted(kCovers[m]) +
                          " must be less than the footing thickness at the stem, got " +
                          DescribeJsonValue(*c.Find(kCovers[m])));
        }
        return true;
    }
    if (!(s.thickness > 0.0f && s.thickness < kInfinity)) {
        return c.Fail(std::string("the ") + MemberName(member) +
                      " has no usable thickness at its check section (" +
                      MessageNumber(s.thickness) + " m); check " + kShapes[m]);
    }
    if (!(s.depth > 0.0f)) {
        return c.Fail(Quoted(kCovers[m]) + " must be less than the thickness of the " +
                      MemberName(member) +
                      " at its check section (" + MessageNumber(s.thickness * 1000.0f) +
                      " mm), got " + DescribeJsonValue(*c.Find(kCovers[m])));
    }
    if (s.slab && !(s.stemFaceDepth > 0.0f)) {
        return c.Fail(Quoted(kCovers[m]) +
                      " must be less than the footing thickness at the stem, got " +
                      DescribeJsonValue(*c.Find(kCovers[m])));
    }
    return true;
}

bool CheckSections(ReadingContext& c) {
    for (int m = 0; m < kMemberCount; ++m) {
        if (!CheckSection(c, static_cast<Member>(m))) return false;
    }
    return true;
}

}  // namespace

bool CheckAcrossFields(ReadingContext& c) {
    return SettleWallHeights(c) && CheckFrictionAngle(c) && CheckStem(c) && CheckSlope(c) &&
           CheckSections(c);
}

}  // namespace morvel_wall
