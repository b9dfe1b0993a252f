/*
 * Turns one design case into a finished StabilityAnalysis: it outlines the section, builds and
 * sums the load table, then runs the stability checks, the slab shear checks and the member design
 * on the same object. Later stages read what earlier ones stored there, so the order matters:
 * CheckSlabShear needs the ground pressure that CheckStability leaves. The verdicts are then
 * folded into one.
 */
#include "stability/analyse_stability.hpp"

#include "members/member_design.hpp"
#include "section/section_outline.hpp"
#include "stability/slab_shear.hpp"
#include "stability/stability_checks.hpp"
#include "stability/wall_loads.hpp"

#include <vector>

namespace morvel_wall {
namespace {

// NotChecked does not count as a failure, so a wall with unchecked slabs or members can still pass
// overall.
Verdict Overall(const StabilityAnalysis& a) {
    bool fails = a.overturning.verdict == Verdict::Fail || a.sliding.verdict == Verdict::Fail ||
                 a.bearing.verdict == Verdict::Fail;
    if (a.slabChecks) {
        for (const SlabShear& slab : a.slabs) fails |= slab.check.verdict == Verdict::Fail;
    }
    for (const MemberSection& member : a.members) fails |= member.verdict == Verdict::Fail;
    return fails ? Verdict::Fail : Verdict::Pass;
}

}  // namespace

// hasValue stays false, which marks the 0 in value as no result.
Check StatedCheck(Verdict verdict, double limit, const char* remark) {
    Check check;
    check.verdict = verdict;
    check.limit = limit;
    check.remark = remark;
    return check;
}

const char* VerdictText(Verdict verdict) {
    switch (verdict) {
        case Verdict::Pass:
            return "OK";
        case Verdict::Fail:
            return "FAILS";
        case Verdict::NotChecked:
            return "not checked";
    }
    return "not checked";
}

const char* VerdictKey(Verdict verdict) {
    switch (verdict) {
        case Verdict::Pass:
            return "pass";
        case Verdict::Fail:
            return "fail";
        case Verdict::NotChecked:
            return "not checked";
    }
    return "not checked";
}

namespace {

// The height of PH as one force: its parts' moment over their sum.
double ResultantHeight(const std::vector<ThrustPart>& parts, double fallback) {
    // Parts of 60 kN/m at 2 m and 20 kN/m at 3 m give 180 / 80 = 2.25 m. Without parts, or when
    // they cancel to 0, there is no quotient and the fallback height stands.
    double force = 0, moment = 0;
    for (const ThrustPart& part : parts) {
        force += part.force;
        moment += part.force * part.height;
    }
    return force != 0 ? moment / force : fallback;
}

}  // namespace

StabilityAnalysis AnalyseStability(const WallInput& input, const BackShape& shape,
                                   const CaseLoading& loading, const MemberFactors* factors,
                                   const SectionValues* sections) {
    StabilityAnalysis a;
    if (!input.stabilityGiven) return a;
    a.checked = true;
    a.given = input.stability;
    a.seismic = loading.seismic;
    a.seismicCoefficient = static_cast<double>(loading.record.SeismicCoefficient);

    const SectionOutline section = OutlineSection(input, shape);
    a.footingWidth = section.footingWidth;
    a.groundHeight = static_cast<double>(shape.GroundHeight);
    a.thrustParts = loading.thrustParts;
    a.thrustHeight =
        ResultantHeight(a.thrustParts, a.given.thrustHeightRatio * a.groundHeight);
    // The surcharge on the heel is a row of the load table when it resists,
    // else the variable load kept apart for bearing and the slabs.
    const SurchargeLoad q = SurchargeOverHeel(loading.record, section, section.stemTopBack.x);
    const WallLoad surcharge = MakeLoad("surcharge on the heel", LoadDirection::Vertical,
                                        q.force, q.centroidX - section.toeEnd.x);
    const bool resists = a.given.surchargeResists && q.force > 0;
    a.loads = WallLoads(input, loading.record, section, loading.thrust, a.thrustParts,
                        resists ? &surcharge : nullptr);
    a.sums = SumLoads(a.loads);
    // Must be set before CheckStability, which adds this load to a copy of the sums to find the
    // second ground pressure.
    if (!a.given.surchargeResists && q.force > 0) {
        a.surcharge.present = true;
        a.surcharge.load = surcharge;
    }
    CheckStability(a);

    a.slabChecks = a.given.shearStressGiven;
    if (a.slabChecks) {
        for (const Member member : {Member::ToeSlab, Member::HeelSlab}) {
            const int m = static_cast<int>(member);
            // factors and sections start with the stem and are indexed by m itself; slabs has no
            // stem, so its index is one lower: the toe slab, m = 1, fills slabs[0].
            a.slabs[m - 1] = CheckSlabShear(input, loading.record, section, a, loading.thrust,
                                            member, factors[m], sections[m]);
        }
    }
    DesignMembers(input, loading.record, section, loading.thrust, factors, sections, a);
    // Taken last, because Overall reads the slab and member verdicts as well as the three
    // stability checks.
    a.overall = Overall(a);
    return a;
}

}  // namespace morvel_wall
