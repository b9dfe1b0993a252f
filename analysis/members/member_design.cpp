#include "members/member_design.hpp"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "members/stem_earth_thrust.hpp"
#include "section/region_clip.hpp"
#include "stability/stability_checks.hpp"
#include "stability/wall_loads.hpp"

namespace morvel_wall {
namespace {

constexpr double kStripWidth = 1000.0;         // b, mm: one metre of wall
constexpr double kNewtonsPerKilonewton = 1000.0;
constexpr double kNmmPerKNm = 1.0e6;           // kN·m → N·mm

double D(float value) { return static_cast<double>(value); }
double Abs(double value) { return value < 0 ? -value : value; }
// x − x is 0 only for a finite x: no platform classification call.
bool Finite(double value) { return value - value == 0; }

MemberLoad Load(std::string name, double force, double moment) {
    MemberLoad load;
    load.name = std::move(name);
    load.force = force;
    load.moment = moment;
    load.hasArm = force != 0;
    if (load.hasArm) load.arm = Abs(moment / force);
    return load;
}

Check CheckAgainst(double value, double limit) {
    Check check;
    check.hasValue = true;
    check.value = value;
    check.limit = limit;
    check.verdict = value <= limit ? Verdict::Pass : Verdict::Fail;
    return check;
}

Verdict SectionVerdict(const MemberSection& m) {
    const Check* checks[] = {&m.concrete, &m.steel, &m.shearCheck};
    bool pass = false;
    for (const Check* c : checks) {
        if (c->verdict == Verdict::Fail) return Verdict::Fail;
        pass |= c->verdict == Verdict::Pass;
    }
    return pass ? Verdict::Pass : Verdict::NotChecked;
}

const char* TensionFace(Member member) {
    switch (member) {
        case Member::Stem: return "the stem's front face";
        case Member::ToeSlab: return "the toe's top face";
        case Member::HeelSlab: return "the heel's bottom face";
    }
    return "the other face";
}

// The stresses of the cracked section under M ≥ 0 and their checks; the
// section's t, d and As are set. n is the modular ratio Es/Ec.
void Stresses(const StabilityAnalysis& a, MemberSection& m) {
    const StabilityInput& g = a.given;
    const double sca = g.concreteAllowableStress * a.stressFactor;
    const double ssa = g.steelAllowableStress * a.stressFactor;
    if (!(m.depth > 0)) {
        m.remark = "the section has no effective depth: not checked";
        return;
    }
    if (!(m.steelArea > 0) || !Finite(m.steelArea)) {
        m.remark = "the section has no countable bars: not checked";
        return;
    }
    if (m.moment < 0) {
        m.remark = std::string("M < 0 puts ") + TensionFace(m.member) +
                   " in tension, where the description has no bars: not checked in bending";
        return;
    }
    const double b = kStripWidth, d = m.depth, n = g.modularRatio;
    m.steelRatio = m.steelArea / (b * d);
    const double np = n * m.steelRatio;
    m.k = std::sqrt(2 * np + np * np) - np;
    m.j = 1 - m.k / 3;
    const double M = m.moment * kNmmPerKNm;  // N·mm per metre
    m.concreteStress = 2 * M / (m.k * m.j * b * d * d);
    m.steelStress = M / (m.steelArea * m.j * d);
    const double byConcrete = sca * m.k * m.j * b * d * d / 2;
    const double bySteel = ssa * m.steelArea * m.j * d;
    m.resistingMoment = (byConcrete < bySteel ? byConcrete : bySteel) / kNmmPerKNm;
    m.requiredSteel = M / (ssa * m.j * d);
    m.hasStresses = true;
    m.concrete = CheckAgainst(m.concreteStress, sca);
    m.steel = CheckAgainst(m.steelStress, ssa);
}

void ShearStress(MemberSection& m) {
    if (m.depth > 0) m.shearStress = Abs(m.shear) * kNewtonsPerKilonewton / (kStripWidth * m.depth);
}

// ---- the stem ----------------------------------------------------------

double HorizontalThrust(StemThrustSearch& search, double z) {
    // Down to the crack's depth the soil stands by itself and bears on
    // nothing; the search's formulas there describe no wedge.
    if (!(z > D(search.crackDepth))) return 0;
    const double p = D(StemThrustAbove(search, static_cast<float>(z)));
    if (p != p) return p;  // NaN goes on, for the caller to refuse
    // A negative thrust is the cohesion holding the wedge up: the soil does
    // not pull on the stem.
    if (!(p > 0)) return 0;
    return p * D(search.horizontalShare);
}

struct StemGeometry {
    double height = 0;     // zb: wall top to the footing top, m
    double topWidth = 0;   // stem thickness at the wall top, m
    double baseWidth = 0;  // StemBaseThickness, m
};

// The stem's thickness at depth z: the front face is vertical and the back
// face straight from the foot to the top back corner. Written from the base
// so that the base gets StemBaseThickness exactly.
double StemThickness(const StemGeometry& g, double z) {
    return g.baseWidth - (g.baseWidth - g.topWidth) * ((g.height - z) / g.height);
}

struct StemIntegral {
    std::vector<double> thrust;  // P_h at each section node
    std::vector<double> moment;  // M of the earth thrust at each section node
    std::vector<double> change;  // |M(h) − M(2h)| / |M_base(h)|
    int intervals = 0;
    bool finite = true;
};

// Composite Simpson over the stem height on N intervals (N a multiple of
// 16, so that each quarter holds an even number of intervals on the step h
// and on 2h). The coarse rule on 2h uses every other node of the same
// values, so the error check costs no search. P_h is smooth between the
// depths where the search's governing angle changes, where it has a kink;
// halving the step until the two rules agree to kStemIntegrationTolerance
// takes care of the kinks.
StemIntegral IntegrateStemThrust(StemThrustSearch& search, double height,
                                 const int (&nodes)[4]) {
    StemIntegral r;
    std::vector<double> f;
    int n = kMinStemIntervals / 2;
    for (;;) {
        const int fine = n * 2;
        std::vector<double> next(static_cast<std::size_t>(fine) + 1);
        for (int i = 0; i <= fine; ++i) {
            const auto at = static_cast<std::size_t>(i);
            if (i % 2 == 0 && !f.empty()) {
                next[at] = f[static_cast<std::size_t>(i / 2)];
            } else {
                next[at] = HorizontalThrust(search, height * i / fine);
            }
        }
        f = std::move(next);
        n = fine;
        r.intervals = n;
        r.thrust.assign(4, 0);
        r.moment.assign(4, 0);
        r.change.assign(4, 0);
        const double h = height / n;
        double fineSum = 0, coarseSum = 0;
        double fineAt[4], coarseAt[4];
        int i = 0;
        for (int s = 0; s < 4; ++s) {
            const int end = nodes[s] * n / 16;
            for (; i < end; i += 2) {
                const auto at = static_cast<std::size_t>(i);
                fineSum += h / 3 * (f[at] + 4 * f[at + 1] + f[at + 2]);
                if (i % 4 == 0) coarseSum += 2 * h / 3 * (f[at] + 4 * f[at + 2] + f[at + 4]);
            }
            r.thrust[static_cast<std::size_t>(s)] = f[static_cast<std::size_t>(end)];
            r.moment[static_cast<std::size_t>(s)] = fineAt[s] = fineSum;
            coarseAt[s] = coarseSum;
        }
        // Each section's change is measured against the base moment, the
        // largest: a section near the top, whose moment is a few hundredths
        // of it, would otherwise ask for a step far finer than the design
        // needs.
        const double scale = Abs(fineAt[3]);
        bool converged = true;
        for (int s = 0; s < 4; ++s) {
            const double diff = Abs(fineAt[s] - coarseAt[s]);
            const double change = scale != 0 ? diff / scale : (diff != 0 ? 1 : 0);
            r.change[static_cast<std::size_t>(s)] = change;
            if (!(change <= kStemIntegrationTolerance)) converged = false;
        }
        for (const double v : f) r.finite = r.finite && Finite(v);
        if (!r.finite || converged || n >= kMaxStemIntervals) return r;
    }
}

void DesignStem(const WallInput& input, const WallRecord& record, const SectionOutline& s,
                const MemberFactors& factors, const SectionValues& values,
                StabilityAnalysis& a) {
    StemGeometry g;
    g.height = s.stemTopFront.y - s.stemFrontFoot.y;
    g.topWidth = s.stemTopBack.x - s.stemTopFront.x;
    g.baseWidth = D(input.wall.StemBaseThickness);
    const double kh = D(record.SeismicCoefficient);
    const double concrete = input.stability.concreteUnitWeight;
    const double perMetre = kStripWidth / static_cast<double>(input.sectionWidth);

    // Sections from the base up, as node indices on 16 intervals from the
    // top: the base (z = zb), 1/4, 1/2 and 3/4 of the height above it.
    static constexpr int kNodes[4] = {4, 8, 12, 16};  // depths zb/4 .. zb, top down
    static constexpr const char* kNames[4] = {"3/4 height", "1/2 height", "1/4 height", "base"};
    StemThrustSearch search = FormStemThrustSearch(record, input.slope);
    const StemIntegral integral = IntegrateStemThrust(search, g.height, kNodes);

    for (int s4 = 3; s4 >= 0; --s4) {
        const auto at = static_cast<std::size_t>(s4);
        MemberSection m;
        m.loads.reserve(2);  // the earth thrust, and the inertia with kh > 0
        m.member = Member::Stem;
        m.section = kNames[s4];
        const bool base = s4 == 3;
        const double z = base ? g.height : g.height * kNodes[s4] / 16;
        m.position = z;
        m.intervals = integral.intervals;
        m.integrationChange = integral.change[at];
        const double thrust = integral.thrust[at];
        m.loads.push_back(Load("earth thrust above the section", thrust, integral.moment[at]));
        m.moment = integral.moment[at];
        m.shear = thrust;
        if (kh > 0) {
            // The stem above the section, a trapezoid of widths tTop and t(z)
            // and height z: its weight at its centroid, z (2 tTop + t) /
            // (3 (tTop + t)) above the section.
            const double t = StemThickness(g, z);
            const double width = g.topWidth + t;
            const double force = kh * concrete * z * width / 2;
            const double arm = width > 0 ? z * (2 * g.topWidth + t) / (3 * width) : 0;
            m.loads.push_back(Load("stem inertia kh × W", force, force * arm));
            m.moment += force * arm;
            m.shear += force;
        }
        if (!integral.finite || !Finite(m.moment) || !Finite(m.shear)) {
            m.moment = m.shear = 0;
            m.loads.clear();
            m.remark = "the trial-wedge search gives no finite thrust on the stem: not checked";
            a.members.push_back(std::move(m));
            continue;
        }
        // At the base the section taHose formed (its d is the one Ce was
        // looked up with); above it the thickness from the batter, in double.
        m.thickness = base ? D(values.thickness) : StemThickness(g, z);
        m.depth = base ? D(values.depth) : m.thickness * 1000 - D(input.wall.StemCover);
        m.steelArea = D(values.steelArea) * perMetre;
        ShearStress(m);
        Stresses(a, m);
        if (base) {
            if (a.given.shearStressGiven && m.depth > 0) {
                const double limit = a.given.allowableShearStress * a.stressFactor *
                                     D(factors.Ce) * D(factors.Cpt) * D(factors.Cdc);
                m.shearCheck = CheckAgainst(m.shearStress, limit);
            } else if (!a.given.shearStressGiven) {
                m.shearCheck = StatedCheck(Verdict::NotChecked, 0,
                                           "no AllowableShearStress: shear not checked");
            }
        }
        m.verdict = SectionVerdict(m);
        a.members.push_back(std::move(m));
    }
}

// ---- the slabs ---------------------------------------------------------

// The loads on a slab beyond the stem face under one ground pressure, the
// surcharge on the heel when surchargeOnHeel. Moments about the face,
// positive when they put the bars' face in tension.
void LoadSlab(const WallInput& input, const WallRecord& record, const SectionOutline& s,
              const StabilityAnalysis& a, const PressureRecord& thrust,
              const BearingPressure& pressure, bool surchargeOnHeel, MemberSection& m) {
    const double concrete = input.stability.concreteUnitWeight;
    const double toeX = s.toeEnd.x;
    m.loads.clear();
    m.loads.reserve(5);  // the heel's slab, soil, surcharge, PV and ground pressure
    if (m.member == Member::ToeSlab) {
        const double face = s.stemFrontFoot.x;
        const double at = face - toeX;
        const SectionRegion slab = ClipRegion(s.footing, face, Side::Left, toeX);
        const double ground = GroundForceBetween(pressure, 0, at);
        // The pressure lies on the toe side of the face: its moment about the
        // face is −∫ q (x − face), positive (bottom in tension).
        const double groundMoment = -GroundMomentBetween(pressure, 0, at, at);
        const double weight = concrete * slab.area;
        m.loads.push_back(Load("ground pressure (up)", ground, groundMoment));
        m.loads.push_back(Load("toe slab", weight, -weight * (face - slab.centroid.x)));
        m.shear = ground - weight;
    } else {
        const double face = s.stemBackFoot.x;
        const double at = face - toeX;
        const SectionRegion slab = ClipRegion(s.footing, face, Side::Right, toeX);
        const SectionRegion soil = ClipRegion(s.heelSoil, face, Side::Right, toeX);
        const double weight = concrete * slab.area;
        const double soilWeight = D(record.UnitWeight) * soil.area;
        m.loads.push_back(Load("heel slab", weight, weight * (slab.centroid.x - face)));
        m.loads.push_back(Load("soil on the heel", soilWeight, soilWeight * (soil.centroid.x - face)));
        double surcharge = 0;
        if (surchargeOnHeel) {
            const SurchargeLoad q = SurchargeOverHeel(record, s, face);
            surcharge = q.force;
            if (q.force > 0) {
                m.loads.push_back(Load("surcharge on the heel", q.force, q.force * (q.centroidX - face)));
            }
        }
        // PV bears on the heel end, the virtual back face at x = 0.
        const double pv = D(thrust.VerticalThrust);
        m.loads.push_back(Load("thrust PV at the heel end", pv, pv * (0 - face)));
        const double ground = GroundForceBetween(pressure, at, a.footingWidth);
        const double groundMoment = GroundMomentBetween(pressure, at, a.footingWidth, at);
        m.loads.push_back(Load("ground pressure (up)", ground, -groundMoment));
        m.shear = weight + soilWeight + surcharge + pv - ground;
    }
    m.moment = 0;
    for (const MemberLoad& load : m.loads) m.moment += load.moment;
}

void DesignSlab(const WallInput& input, const WallRecord& record, const SectionOutline& s,
                const PressureRecord& thrust, Member member, const SectionValues& values,
                StabilityAnalysis& a) {
    MemberSection m;
    m.member = member;
    const bool toe = member == Member::ToeSlab;
    m.section = toe ? "stem front face" : "stem back face";
    m.position = (toe ? s.stemFrontFoot.x : s.stemBackFoot.x) - s.toeEnd.x;
    // At the stem face the slab is the footing's full thickness T0, and d is
    // d0 as taHose forms it.
    m.thickness = s.stemFrontFoot.y;
    m.depth = D(values.stemFaceDepth);
    m.steelArea = D(values.steelArea) * (kStripWidth / static_cast<double>(input.sectionWidth));
    if (a.pressure.shape == BearingShape::None) {
        m.remark = "no ground pressure (the wall tips or lifts off): not checked";
        a.members.push_back(std::move(m));
        return;
    }
    const bool resists = !a.surcharge.present;
    LoadSlab(input, record, s, a, thrust, a.pressure, resists, m);
    if (a.surcharge.present && a.surcharge.pressure.shape != BearingShape::None) {
        MemberSection with = m;
        LoadSlab(input, record, s, a, thrust, a.surcharge.pressure, true, with);
        with.withSurcharge = true;
        if (Abs(with.moment) > Abs(m.moment)) m = std::move(with);
    }
    ShearStress(m);
    Stresses(a, m);
    if (a.surcharge.present && m.remark.empty()) {
        m.remark = m.withSurcharge ? "with the surcharge on the heel, the larger |M|"
                                   : "without the surcharge on the heel, the larger |M|";
    }
    m.verdict = SectionVerdict(m);
    a.members.push_back(std::move(m));
}

}  // namespace

double StemHorizontalThrust(const WallRecord& record, bool slope, double z) {
    StemThrustSearch search = FormStemThrustSearch(record, slope);
    return HorizontalThrust(search, z);
}

void DesignMembers(const WallInput& input, const WallRecord& record, const SectionOutline& s,
                   const PressureRecord& thrust, const MemberFactors* factors,
                   const SectionValues* sections, StabilityAnalysis& a) {
    const StabilityInput& g = input.stability;
    a.memberChecks = g.concreteStressGiven && g.steelStressGiven;
    a.members.clear();
    if (!a.memberChecks) return;
    a.members.reserve(6);  // four stem sections, the toe and the heel
    a.stressFactor = a.seismic ? g.seismicStressFactor : 1;
    DesignStem(input, record, s, factors[static_cast<int>(Member::Stem)],
               sections[static_cast<int>(Member::Stem)], a);
    DesignSlab(input, record, s, thrust, Member::ToeSlab,
               sections[static_cast<int>(Member::ToeSlab)], a);
    DesignSlab(input, record, s, thrust, Member::HeelSlab,
               sections[static_cast<int>(Member::HeelSlab)], a);
}

}  // namespace morvel_wall
