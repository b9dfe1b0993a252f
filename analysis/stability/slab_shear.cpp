#include "stability/slab_shear.hpp"

#include "section/region_clip.hpp"
#include "stability/stability_checks.hpp"
#include "stability/wall_loads.hpp"

namespace morvel_wall {
namespace {

constexpr double kStripWidth = 1000.0;  // mm: one metre run of wall
constexpr double kNewtonsPerKilonewton = 1000.0;

double D(float value) { return static_cast<double>(value); }
double Abs(double value) { return value < 0 ? -value : value; }

// The forces on the slab beyond the cut under one set of loads: the ground
// pressure `pressure`, and on the heel the surcharge when `surchargeOnHeel`.
void LoadSlab(const WallInput& input, const WallRecord& record, const SectionOutline& s,
              const StabilityAnalysis& a, const PressureRecord& thrust, double cut,
              const BearingPressure& pressure, bool surchargeOnHeel, SlabShear& slab) {
    const double concrete = input.stability.concreteUnitWeight;
    const double toeX = s.toeEnd.x;
    if (slab.member == Member::ToeSlab) {
        // The ground pushes the toe up, its own weight pulls it down (the
        // soil over the toe is left out).
        slab.slabWeight = concrete * ClipRegion(s.footing, cut, Side::Left, toeX).area;
        slab.groundForce = GroundForceBetween(pressure, 0, slab.sectionFromToe);
        slab.shear = slab.groundForce - slab.slabWeight;
        return;
    }
    // The heel carries its weight, the soil and the surcharge on it, and the
    // vertical thrust, which acts on the virtual back face above the heel end
    // and reaches the ground through the heel.
    slab.slabWeight = concrete * ClipRegion(s.footing, cut, Side::Right, toeX).area;
    slab.soilWeight = D(record.UnitWeight) * ClipRegion(s.heelSoil, cut, Side::Right, toeX).area;
    slab.surcharge = surchargeOnHeel ? SurchargeOverHeel(record, s, cut).force : 0;
    slab.verticalThrust = D(thrust.VerticalThrust);
    slab.groundForce = GroundForceBetween(pressure, slab.sectionFromToe, a.footingWidth);
    slab.shear = slab.slabWeight + slab.soilWeight + slab.surcharge + slab.verticalThrust -
                 slab.groundForce;
}

}  // namespace

SlabShear CheckSlabShear(const WallInput& input, const WallRecord& record,
                         const SectionOutline& s, const StabilityAnalysis& a,
                         const PressureRecord& thrust, Member member,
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
    const double cut = toe ? s.stemFrontFoot.x - halfT0
                       : input.stability.heelShearAtStemFace ? s.stemBackFoot.x
                                                             : s.stemBackFoot.x + halfT0;
    slab.sectionFromToe = cut - s.toeEnd.x;
    if (!(toe ? cut > s.toeEnd.x : cut < s.heelEnd.x)) {
        // The section values and factors belong to no section of this wall.
        slab.onSlab = false;
        slab.thickness = slab.depth = slab.ce = slab.cpt = slab.cdc = slab.allowable = 0;
        slab.check = StatedCheck(Verdict::NotChecked, 0,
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
    const bool resists = !a.surcharge.present;  // in the load table, or none on the heel
    LoadSlab(input, record, s, a, thrust, cut, a.pressure, resists, slab);
    if (a.surcharge.present && a.surcharge.pressure.shape != BearingShape::None) {
        SlabShear with = slab;
        LoadSlab(input, record, s, a, thrust, cut, a.surcharge.pressure, true, with);
        with.withSurcharge = true;
        if (Abs(with.shear) > Abs(slab.shear)) slab = with;
    }
    slab.stress = Abs(slab.shear) * kNewtonsPerKilonewton / (kStripWidth * slab.depth);
    slab.check.hasValue = true;
    slab.check.value = slab.stress;
    slab.check.limit = slab.allowable;
    slab.check.verdict = slab.stress <= slab.allowable ? Verdict::Pass : Verdict::Fail;
    if (a.surcharge.present) {
        slab.check.remark = slab.withSurcharge ? "with the surcharge on the heel, the larger |S|"
                                               : "without the surcharge on the heel, the larger |S|";
    }
    return slab;
}

}  // namespace morvel_wall
