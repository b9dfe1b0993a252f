/*
 * Folds the checked sections of one design case into a single verdict and the governing stress
 * ratio, in one pass.
 */
#include "members/members_summary.hpp"

namespace morvel_wall {

MembersSummary SummariseMembers(const StabilityAnalysis& a) {
    MembersSummary summary;
    if (!a.memberChecks) return summary;
    for (const MemberSection& m : a.members) {
        if (m.verdict == Verdict::Fail) summary.verdict = Verdict::Fail;
        // The guard makes a failure final: Fail then Pass stays Fail, whatever the sections'
        // order.
        if (m.verdict == Verdict::Pass && summary.verdict != Verdict::Fail) {
            summary.verdict = Verdict::Pass;
        }
        for (const Check* check : {&m.concrete, &m.steel, &m.shearCheck}) {
            if (!check->hasValue) continue;
            const double ratio = check->value / check->limit;
            // Ratios 0.62, 0.91, 0.85 leave 0.91; above 1 the value exceeds its limit.
            if (!summary.hasRatio || ratio > summary.largestRatio) summary.largestRatio = ratio;
            summary.hasRatio = true;
        }
    }
    return summary;
}

}  // namespace morvel_wall
