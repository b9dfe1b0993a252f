#include "stability/analyse_stability.hpp"

#include "section/section_outline.hpp"
#include "stability/slab_shear.hpp"
#include "stability/stability_checks.hpp"
#include "stability/wall_loads.hpp"

namespace morvel_wall {
namespace {

Verdict Overall(const StabilityAnalysis& a) {
    bool fails = a.overturning.verdict == Verdict::Fail || a.sliding.verdict == Verdict::Fail ||
                 a.bearing.verdict == Verdict::Fail;
    if (a.slabChecks) {
        for (const SlabShear& slab : a.slabs) fails |= slab.check.verdict == Verdict::Fail;
    }
    return fails ? Verdict::Fail : Verdict::Pass;
}

}  // namespace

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

StabilityAnalysis AnalyseStability(const WallInput& input, const BackShape& shape,
                                   const PressureRecord& thrust, const MemberFactors* factors,
                                   const SectionValues* sections) {
    StabilityAnalysis a;
    if (!input.stabilityGiven) return a;
    a.checked = true;
    a.given = input.stability;
    a.seismic = input.wall.SeismicCoefficient > 0.0f;

    const SectionOutline section = OutlineSection(input, shape);
    a.footingWidth = section.footingWidth;
    a.groundHeight = static_cast<double>(shape.GroundHeight);
    a.thrustHeight = a.given.thrustHeightRatio * a.groundHeight;
    a.loads = WallLoads(input, section, thrust, a.thrustHeight);
    a.sums = SumLoads(a.loads);
    CheckStability(a);

    a.slabChecks = a.given.shearStressGiven;
    if (a.slabChecks) {
        for (const Member member : {Member::ToeSlab, Member::HeelSlab}) {
            const int m = static_cast<int>(member);
            a.slabs[m - 1] =
                CheckSlabShear(input, section, a, thrust, member, factors[m], sections[m]);
        }
    }
    a.overall = Overall(a);
    return a;
}

}  // namespace morvel_wall
