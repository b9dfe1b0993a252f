/*
 * Flattens the nested results of an analysis into one list. For each checked case,
 * ListCheckVerdicts adds the stability checks, then the slab shears, then the member sections, and
 * Add copies each result under its case key, name and family. The order of the calls is the order
 * of the list.
 */
#include "sizing/check_verdicts.hpp"

namespace morvel_wall {
namespace {

CheckFamily FamilyOf(Member member) {
    switch (member) {
        case Member::Stem: return CheckFamily::Stem;
        case Member::ToeSlab: return CheckFamily::ToeSlab;
        case Member::HeelSlab: return CheckFamily::HeelSlab;
    }
    return CheckFamily::Stem;
}

void Add(std::vector<CheckVerdict>& list, const char* caseKey, std::string name,
         CheckFamily family, const Check& check) {
    CheckVerdict v;
    v.caseKey = caseKey;
    v.name = std::move(name);
    v.family = family;
    v.verdict = check.verdict;
    v.hasValue = check.hasValue;
    v.value = check.value;
    v.limit = check.limit;
    list.push_back(std::move(v));
}

}  // namespace

std::vector<CheckVerdict> ListCheckVerdicts(const WallAnalysis& a) {
    std::vector<CheckVerdict> list;
    for (const DesignCase& c : a.cases) {
        const StabilityAnalysis& s = c.stability;
        // An unchecked case adds no entries at all, not even ones marked as not checked.
        if (!s.checked) continue;
        const char* key = DesignCaseKey(c.kind);
        Add(list, key, "overturning", CheckFamily::Stability, s.overturning);
        Add(list, key, "sliding", CheckFamily::Stability, s.sliding);
        Add(list, key, "bearing", CheckFamily::Stability, s.bearing);
        if (s.slabChecks) {
            for (const SlabShear& slab : s.slabs) {
                Add(list, key, std::string(MemberName(slab.member)) + " shear",
                    FamilyOf(slab.member), slab.check);
            }
        }
        // Comes after the slab shears, which have their own flag and are listed even when the
        // member checks are off.
        if (!s.memberChecks) continue;
        for (const MemberSection& m : s.members) {
            const std::string where = std::string(MemberName(m.member)) + " at " + m.section;
            const CheckFamily family = FamilyOf(m.member);
            Add(list, key, where + " concrete", family, m.concrete);
            Add(list, key, where + " steel", family, m.steel);
            // Concrete and steel are listed whatever their verdict; a section's shear only when it
            // was checked.
            if (m.shearCheck.verdict != Verdict::NotChecked) {
                Add(list, key, where + " shear", family, m.shearCheck);
            }
        }
    }
    return list;
}

// The case key keeps apart the same check made in two cases.
std::string CheckLabel(const CheckVerdict& check) { return check.caseKey + " " + check.name; }

}  // namespace morvel_wall
