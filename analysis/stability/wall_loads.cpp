#include "stability/wall_loads.hpp"

#include <algorithm>
#include <string>
#include <utility>

namespace morvel_wall {
namespace {

WallLoad Weight(const char* name, double unitWeight, const SectionRegion& region) {
    return MakeLoad(name, LoadDirection::Vertical, unitWeight * region.area, region.toeArm);
}

WallLoad Inertia(const char* name, double kh, double weight, const SectionRegion& region) {
    return MakeLoad(name, LoadDirection::Horizontal, kh * weight, region.centroid.y);
}

}  // namespace

WallLoad MakeLoad(std::string name, LoadDirection direction, double force, double arm) {
    WallLoad load;
    load.name = std::move(name);
    load.direction = direction;
    load.force = force;
    load.arm = arm;
    // A downward force in front of the heel end holds the wall up; a force
    // towards the toe above the underside turns it over the toe.
    load.moment = direction == LoadDirection::Vertical ? force * arm : -(force * arm);
    load.resisting = load.moment >= 0;
    return load;
}

SurchargeLoad SurchargeOverHeel(const WallRecord& record, const SectionOutline& s, double from) {
    SurchargeLoad load;
    if (record.SurchargeOn != -1) return load;
    // Level ground starts at the crest (at the stem top without a slope).
    const double start = std::max(from, std::max(s.crest.x, s.stemTopBack.x));
    if (!(start < 0)) return load;
    load.force = static_cast<double>(record.Surcharge) * (0 - start);
    load.centroidX = start / 2;
    return load;
}

std::vector<WallLoad> WallLoads(const WallInput& input, const WallRecord& record,
                                const SectionOutline& s, const PressureRecord& thrust,
                                const std::vector<ThrustPart>& thrustParts,
                                const WallLoad* resistingSurcharge) {
    const double concrete = input.stability.concreteUnitWeight;
    const double soil = static_cast<double>(record.UnitWeight);
    std::vector<WallLoad> loads;
    // The weights, the surcharge, PV, the parts of PH and the inertias: one
    // allocation for the table.
    loads.reserve(7 + thrustParts.size());
    loads.push_back(Weight("stem concrete", concrete, s.stem));
    loads.push_back(Weight("footing concrete", concrete, s.footing));
    loads.push_back(Weight("soil on the heel", soil, s.heelSoil));
    if (resistingSurcharge != nullptr) loads.push_back(*resistingSurcharge);
    // The thrust acts on the virtual back face, x = 0, B from the toe end.
    loads.push_back(MakeLoad("thrust PV", LoadDirection::Vertical,
                             static_cast<double>(thrust.VerticalThrust), s.footingWidth));
    for (const ThrustPart& part : thrustParts) {
        loads.push_back(MakeLoad(part.name.empty() ? "thrust PH" : "thrust PH, " + part.name,
                                 LoadDirection::Horizontal, part.force, part.height));
    }
    const double kh = static_cast<double>(record.SeismicCoefficient);
    if (kh > 0) {
        const double stem = loads[0].force, footing = loads[1].force, heelSoil = loads[2].force;
        loads.push_back(Inertia("stem inertia", kh, stem, s.stem));
        loads.push_back(Inertia("footing inertia", kh, footing, s.footing));
        loads.push_back(Inertia("soil inertia", kh, heelSoil, s.heelSoil));
    }
    return loads;
}

LoadSums SumLoads(const std::vector<WallLoad>& loads) {
    LoadSums sums;
    for (const WallLoad& load : loads) {
        (load.direction == LoadDirection::Vertical ? sums.vertical : sums.horizontal) += load.force;
        if (load.moment >= 0) {
            sums.resisting += load.moment;
        } else {
            sums.overturning -= load.moment;
        }
    }
    return sums;
}

}  // namespace morvel_wall
