#include "stability/slab_shear.hpp"

#include "section/region_clip.hpp"
#include "stability/stability_checks.hpp"
#include "stability/wall_loads.hpp"

namespace morvel_wall {
namespace {

constexpr double kStripWidth = 1000.0;  // mm: one metre run of wall
constexpr double kNewtonsPerKilonewton = 1000.0;

double D(float value) { return static_cast<double>(value); }

// The toe slab beyond its section: the ground pushes it up, its own weight
// pulls it down (the soil over the toe is left out).
void LoadToe(const SectionOutline& s, double concrete, double cut, SlabShear& slab) {
    slab.slabWeight = concrete * ClipRegion(s.footing, cut, Side::Left, s.toeEnd.x).area;
}

// The heel slab beyond its section carries its weight, the soil and the
// surcharge on it, and the vertical thrust, which acts on the virtual back
// face above the heel end and reaches the ground through the heel.
void LoadHeel(const WallInput& input, const SectionOutline& s, double concrete, double cut,
              const PressureRecord& thrust, SlabShear& slab) {
    const double toeX = s.toeEnd.x;
    slab.slabWeight = concrete * ClipRegion(s.footing, cut, Side::Right, toeX).area;
    slab.soilWeight =
        D(input.wall.UnitWeight) * ClipRegion(s.heelSoil, cut, Side::Right, toeX).area;
    slab.surcharge = SurchargeOverHeel(input, s, cut).force;
    slab.verticalThrust = D(thrust.VerticalThrust);
}

}  // namespace

SlabShear CheckSlabShear(const WallInput& input, const SectionOutline& s,
                         const StabilityAnalysis& a, const PressureRecord& thrust, Member member,
                         const MemberFactors& factors, const SectionValues& values) {
    SlabShear slab;
    slab.member = member;
    slab.thickness = D(values.thickness);
    slab.depth = D(values.depth);
    slab.ce = D(factors.Ce);
    slab.cpt = D(factors.Cpt);
    slab.cdc = D(factors.Cdc);
    slab.allowable = input.stability.allowableShearStress * slab.ce * slab.cpt * slab.cdc;

    const bool toe = member == Member::ToeSlab;
    const double halfT0 = s.stemFrontFoot.y / 2;
    const double cut = toe ? s.stemFrontFoot.x - halfT0 : s.stemBackFoot.x + halfT0;
    slab.sectionFromToe = cut - s.toeEnd.x;
    const double concrete = input.stability.concreteUnitWeight;
    if (!(toe ? cut > s.toeEnd.x : cut < s.heelEnd.x)) {
        slab.check = StatedCheck(Verdict::NotChecked, slab.allowable,
                                 "the check section lies beyond the slab's end: no shear to check");
        return slab;
    }
    if (!(slab.depth > 0)) {
        slab.check = StatedCheck(Verdict::NotChecked, slab.allowable,
                                 "the section has no effective depth: no shear stress");
        return slab;
    }
    if (a.pressure.shape == BearingShape::None) {
        slab.check =
            StatedCheck(Verdict::NotChecked, slab.allowable,
                        "no ground pressure (the wall tips or lifts off): no shear to check");
        return slab;
    }
    if (toe) {
        LoadToe(s, concrete, cut, slab);
        slab.groundForce = GroundForceBetween(a.pressure, 0, slab.sectionFromToe);
        slab.shear = slab.groundForce - slab.slabWeight;
    } else {
        LoadHeel(input, s, concrete, cut, thrust, slab);
        slab.groundForce = GroundForceBetween(a.pressure, slab.sectionFromToe, a.footingWidth);
        slab.shear = slab.slabWeight + slab.soilWeight + slab.surcharge + slab.verticalThrust -
                     slab.groundForce;
    }
    const double magnitude = slab.shear < 0 ? -slab.shear : slab.shear;
    slab.stress = magnitude * kNewtonsPerKilonewton / (kStripWidth * slab.depth);
    slab.check.hasValue = true;
    slab.check.value = slab.stress;
    slab.check.limit = slab.allowable;
    slab.check.verdict = slab.stress <= slab.allowable ? Verdict::Pass : Verdict::Fail;
    return slab;
}

}  // namespace morvel_wall
