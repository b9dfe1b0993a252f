#include "stability/wall_loads.hpp"

#include <algorithm>
#include <string>
#include <utility>

namespace morvel_wall {
namespace {

WallLoad Load(std::string name, LoadDirection direction, double force, double arm) {
    WallLoad load;
    load.name = std::move(name);
    load.direction = direction;
    load.force = force;
    load.arm = arm;
    load.moment = force * arm;
    // A downward force in front of the heel end holds the wall up; a force
    // towards the toe above the underside turns it over the toe.
    load.resisting = direction == LoadDirection::Vertical ? load.moment >= 0 : load.moment <= 0;
    return load;
}

WallLoad Weight(const char* name, double unitWeight, const SectionRegion& region) {
    return Load(name, LoadDirection::Vertical, unitWeight * region.area, region.toeArm);
}

WallLoad Inertia(const char* name, double kh, const WallLoad& weight, const SectionRegion& region) {
    return Load(name, LoadDirection::Horizontal, kh * weight.force, region.centroid.y);
}

}  // namespace

SurchargeLoad SurchargeOverHeel(const WallInput& input, const SectionOutline& s, double from) {
    SurchargeLoad load;
    if (input.wall.SurchargeOn != -1) return load;
    // Level ground starts at the crest (at the stem top without a slope).
    const double start = std::max(from, std::max(s.crest.x, s.stemTopBack.x));
    if (!(start < 0)) return load;
    load.force = static_cast<double>(input.wall.Surcharge) * (0 - start);
    load.centroidX = start / 2;
    return load;
}

std::vector<WallLoad> WallLoads(const WallInput& input, const SectionOutline& s,
                                const PressureRecord& thrust, double thrustHeight) {
    const double concrete = input.stability.concreteUnitWeight;
    const double soil = static_cast<double>(input.wall.UnitWeight);
    const double toeX = s.toeEnd.x;
    std::vector<WallLoad> loads;
    loads.push_back(Weight("stem concrete", concrete, s.stem));
    loads.push_back(Weight("footing concrete", concrete, s.footing));
    loads.push_back(Weight("soil on the heel", soil, s.heelSoil));
    const SurchargeLoad surcharge = SurchargeOverHeel(input, s, s.stemTopBack.x);
    if (surcharge.force > 0) {
        loads.push_back(Load("surcharge on the heel", LoadDirection::Vertical, surcharge.force,
                             surcharge.centroidX - toeX));
    }
    // The thrust acts on the virtual back face, x = 0, B from the toe end.
    loads.push_back(Load("thrust PV", LoadDirection::Vertical,
                         static_cast<double>(thrust.VerticalThrust), s.footingWidth));
    loads.push_back(Load("thrust PH", LoadDirection::Horizontal,
                         static_cast<double>(thrust.HorizontalThrust), thrustHeight));
    const double kh = static_cast<double>(input.wall.SeismicCoefficient);
    if (kh > 0) {
        const WallLoad stem = loads[0], footing = loads[1], heelSoil = loads[2];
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
        // Resisting moments of vertical loads are positive, overturning
        // moments of horizontal loads too; each is added as a magnitude.
        const double magnitude = load.moment < 0 ? -load.moment : load.moment;
        (load.resisting ? sums.resisting : sums.overturning) += magnitude;
    }
    return sums;
}

}  // namespace morvel_wall
