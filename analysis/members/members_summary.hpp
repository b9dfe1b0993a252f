// The members of one design case in one line, as the table of the cases
// shows them beside the stability checks: the verdict of every section
// together, and how near the nearest section is to its limit.
#ifndef MORVEL_WALL_MEMBERS_SUMMARY_HPP
#define MORVEL_WALL_MEMBERS_SUMMARY_HPP

#include "stability/stability_analysis.hpp"

namespace morvel_wall {

struct MembersSummary {
    // Fail when any section fails; Pass when one passes and none fails; not
    // checked without σca and σsa or when no section could be checked.
    Verdict verdict = Verdict::NotChecked;
    // The largest of σc/σca, σs/σsa and τ/τa (the allowables of the case)
    // over the checks made; false when none was made.
    bool hasRatio = false;
    double largestRatio = 0;
};

MembersSummary SummariseMembers(const StabilityAnalysis& analysis);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_MEMBERS_SUMMARY_HPP
