#include "cases/design_cases.hpp"

#include <cstring>
#include <utility>
#include <vector>

#include "earth_pressure/wall_analysis_phases.hpp"
#include "earth_pressure/wedge_families.hpp"
#include "stability/analyse_stability.hpp"

namespace morvel_wall {
namespace {

bool SameRecord(const WallRecord& a, const WallRecord& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The chains a wall's cases need, each record run once: the description's
// own is there from the start; a record equal to one already run reuses it.
// The others are run into the described analysis's working storage
// (caseChains), which the wall before has left allocated.
class ChainRuns {
public:
    // Distinct records besides the described one: the ordinary case (kh =
    // 0), the seismic case without its surcharge, and the soil alone (no
    // surcharge, kh = 0); the case without its seismic load is one of
    // these. Storage for them all is made up front, so that the chains
    // handed out stay where they are while the others run.
    static constexpr std::size_t kMostChains = 3;

    ChainRuns(const WallInput& input, WallAnalysis& described)
        : input_(input), described_(described) {
        if (described.caseChains.size() < kMostChains) described.caseChains.resize(kMostChains);
        described.caseChainsUsed = 0;
    }

    const WallAnalysis* Run(const WallRecord& record, const char* what, std::string& error) {
        if (SameRecord(input_.wall, record)) return &described_;
        for (std::size_t k = 0; k < described_.caseChainsUsed; ++k) {
            const WallAnalysis& run = described_.caseChains[k];
            if (SameRecord(ranRecords_[k], record)) return &run;
        }
        if (described_.caseChainsUsed == kMostChains) {
            error = std::string(what) + ": more design-case chains than a wall has";
            return nullptr;
        }
        WallInput& copy = described_.caseChainInput;
        copy = input_;
        copy.wall = record;
        copy.stabilityGiven = false;
        // Only the case's critical pair is read from these chains, never
        // their rows.
        WallAnalysis& a = described_.caseChains[described_.caseChainsUsed];
        std::string why;
        if (!(PrepareWallAnalysis(copy, a, why) &&
              (FormWedgeFamilies(copy, a, ScanExtent::CriticalPairOnly), true) &&
              AnalyseCriticalPair(copy, a, why, ScanExtent::CriticalPairOnly))) {
            error = std::string(what) + ": " + why;
            return nullptr;
        }
        ranRecords_[described_.caseChainsUsed++] = record;
        return &a;
    }

private:
    const WallInput& input_;
    WallAnalysis& described_;
    WallRecord ranRecords_[kMostChains]{};
};

double PH(const WallAnalysis& a) { return static_cast<double>(a.critical.HorizontalThrust); }

ThrustPart Part(const char* name, double force, double ratio, double groundHeight) {
    ThrustPart part;
    part.name = name;
    part.force = force;
    part.heightRatio = ratio;
    part.height = ratio * groundHeight;
    return part;
}

// PH of the case in its parts, each at its height (design_cases.hpp).
bool SplitThrust(const WallInput& input, const DesignCase& c, const WallAnalysis& chain,
                 ChainRuns& runs, std::vector<ThrustPart>& parts, std::string& error) {
    const StabilityInput& g = input.stability;
    const double h = static_cast<double>(chain.shape.GroundHeight);
    if (g.singleThrustHeight) {
        parts.push_back(Part("", PH(chain), g.thrustHeightRatio, h));
        return true;
    }
    WallRecord soilAlone = c.record;
    soilAlone.Surcharge = 0.0f;
    soilAlone.SeismicCoefficient = 0.0f;
    WallRecord withoutSeismic = c.record;
    withoutSeismic.SeismicCoefficient = 0.0f;
    const WallAnalysis* soil =
        runs.Run(soilAlone, "the soil alone (no surcharge, kh = 0), for the parts of the thrust",
                 error);
    const WallAnalysis* static_ = runs.Run(
        withoutSeismic, "the case without its seismic load, for the parts of the thrust", error);
    if (soil == nullptr || static_ == nullptr) return false;
    parts.push_back(Part("soil", PH(*soil), g.thrustHeightRatio, h));
    if (c.surchargeActs) parts.push_back(Part("surcharge", PH(*static_) - PH(*soil), 0.5, h));
    if (c.kind == DesignCaseKind::Seismic) {
        parts.push_back(
            Part("seismic increment", PH(chain) - PH(*static_), g.seismicThrustHeightRatio, h));
    }
    return true;
}

Verdict Worse(Verdict a, Verdict b) {
    if (a == Verdict::Fail || b == Verdict::Fail) return Verdict::Fail;
    if (a == Verdict::Pass || b == Verdict::Pass) return Verdict::Pass;
    return Verdict::NotChecked;
}

}  // namespace

const char* DesignCaseKey(DesignCaseKind kind) {
    return kind == DesignCaseKind::Seismic ? "seismic" : "ordinary";
}

bool AnalyseDesignCases(const WallInput& input, WallAnalysis& a, std::string& error) {
    a.cases.clear();
    a.verdict = Verdict::NotChecked;
    ChainRuns runs(input, a);

    DesignCase ordinary;
    ordinary.kind = DesignCaseKind::Ordinary;
    ordinary.record = input.wall;
    ordinary.record.SeismicCoefficient = 0.0f;
    a.cases.push_back(ordinary);
    if (input.wall.SeismicCoefficient > 0.0f) {
        DesignCase seismic;
        seismic.kind = DesignCaseKind::Seismic;
        seismic.record = input.wall;
        if (!input.stability.surchargeInSeismicCase) seismic.record.Surcharge = 0.0f;
        a.cases.push_back(seismic);
    }

    // The heel's factors at the stem back face: taHose's heel section lies
    // T0/2 out on a slab tapering to HeelEndThickness; on a heel as thick at
    // its end as at the stem it lies at the full thickness T0, where d = d0.
    // Ce and Cpt then belong to the face, and Cdc, which taHose forms from d0
    // already, is unchanged.
    MemberFactors factors[kMemberCount];
    SectionValues sections[kMemberCount];
    for (int m = 0; m < kMemberCount; ++m) {
        factors[m] = a.factors[m];
        sections[m] = a.sections[m];
    }
    const int heel = static_cast<int>(Member::HeelSlab);
    if (input.stabilityGiven && input.stability.heelShearAtStemFace) {
        WallInput face = input;
        face.wall.HeelEndThickness = face.wall.ToeEndThickness + face.wall.ToeHaunch;
        MemberFactors faceFactors[kMemberCount];
        taHose(&face.wall, face.barTable.data(), &face.shearSpans, face.sectionWidth, faceFactors);
        factors[heel] = faceFactors[heel];
        sections[heel] = ComputeSectionValues(face, Member::HeelSlab);
    }

    for (DesignCase& c : a.cases) {
        const char* what = c.kind == DesignCaseKind::Seismic ? "the seismic case"
                                                             : "the ordinary case (kh = 0)";
        const WallAnalysis* chain = runs.Run(c.record, what, error);
        if (chain == nullptr) return false;
        c.surchargeActs = c.record.Surcharge > 0.0f;
        c.asDescribed = SameRecord(c.record, input.wall);
        c.criticalOuter = chain->criticalOuter;
        c.criticalInner = chain->criticalInner;
        c.outerAngle = chain->outerWedges[static_cast<std::size_t>(chain->criticalOuter)].Angle;
        c.innerAngle = chain->innerWedges[static_cast<std::size_t>(chain->criticalInner)].Angle;
        c.critical = chain->critical;
        if (!input.stabilityGiven) continue;
        CaseLoading loading;
        loading.seismic = c.kind == DesignCaseKind::Seismic;
        loading.record = c.record;
        loading.thrust = c.critical;
        if (!SplitThrust(input, c, *chain, runs, loading.thrustParts, error)) return false;
        c.stability = AnalyseStability(input, chain->shape, loading, factors, sections);
        a.verdict = Worse(a.verdict, c.stability.overall);
    }
    // The top level keeps the checks of the case the description's kh names,
    // copied into the storage the wall before left.
    a.stabilityStorage = a.cases.back().stability;
    std::swap(a.stability, a.stabilityStorage);
    return true;
}

}  // namespace morvel_wall
