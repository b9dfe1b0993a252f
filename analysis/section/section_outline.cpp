#include "section/section_outline.hpp"

#include <utility>

namespace morvel_wall {
namespace {

// The record holds floats; the outline is worked in doubles.
double D(float value) { return static_cast<double>(value); }

void PlaceFooting(const WallRecord& w, SectionOutline& s) {
    const double L = D(w.HeelLength), Bs = D(w.StemBaseThickness), T = D(w.ToeLength);
    // ToeEndThickness + ToeHaunch is the footing thickness at the stem, on
    // both sides of it.
    const double T0 = D(w.ToeEndThickness) + D(w.ToeHaunch);
    s.footingWidth = L + Bs + T;
    s.toeEnd = {-s.footingWidth, 0};
    s.toeEndTop = {-s.footingWidth, D(w.ToeEndThickness)};
    s.heelEnd = {0, 0};
    s.heelEndTop = {0, D(w.HeelEndThickness)};
    s.stemFrontFoot = {-(L + Bs), T0};
    s.stemBackFoot = {-L, T0};
}

void PlaceStemTop(const WallRecord& w, const BackShape& shape, SectionOutline& s) {
    const double H = D(w.WallHeight);
    s.stemTopFront = {s.stemFrontFoot.x, H};
    s.stemTopBack = {-D(shape.BackDistance), H};
}

void PlaceBackfillSurface(const WallInput& input, const BackShape& shape, SectionOutline& s) {
    s.slope = input.slope;
    s.crest = s.stemTopBack;
    if (!s.slope) return;
    s.slopeRise = D(input.wall.SlopeHeight);
    s.slopeRun = D(shape.SlopeRun);
    s.crest = {s.stemTopBack.x + s.slopeRun, s.stemTopBack.y + s.slopeRise};
}

// The soil on the heel: up the stem back face, along the ground (over the
// crest when it lies above the heel) to the virtual back face, down it to the
// heel slab and along the slab top back to the stem.
std::vector<SectionPoint> HeelSoilOutline(const SectionOutline& s) {
    std::vector<SectionPoint> outline = {s.stemBackFoot, s.heelEndTop, s.backFaceTop};
    if (s.slope && s.crest.x > s.stemTopBack.x && s.crest.x < 0) outline.push_back(s.crest);
    outline.push_back(s.stemTopBack);
    return outline;
}

}  // namespace

SectionOutline OutlineSection(const WallInput& input, const BackShape& shape) {
    SectionOutline s;
    PlaceFooting(input.wall, s);
    PlaceStemTop(input.wall, shape, s);
    PlaceBackfillSurface(input, shape, s);
    s.backFaceTop = {0, GroundHeightAt(s, 0)};
    const double toeX = s.toeEnd.x;
    s.footing = RegionOf(
        {s.toeEnd, s.heelEnd, s.heelEndTop, s.stemBackFoot, s.stemFrontFoot, s.toeEndTop}, toeX);
    s.stem = RegionOf({s.stemFrontFoot, s.stemBackFoot, s.stemTopBack, s.stemTopFront}, toeX);
    s.heelSoil = RegionOf(HeelSoilOutline(s), toeX);
    return s;
}

double GroundHeightAt(const SectionOutline& s, double x) {
    const double H = s.stemTopBack.y;
    if (!s.slope) return H;
    const double fromTop = x - s.stemTopBack.x;
    if (fromTop >= s.slopeRun) return H + s.slopeRise;
    return H + fromTop * (s.slopeRise / s.slopeRun);
}

std::vector<SectionPoint> GroundSurface(const SectionOutline& s, double xEnd) {
    std::vector<SectionPoint> line = {s.stemTopBack};
    if (s.slope && s.crest.x < xEnd) line.push_back(s.crest);
    line.push_back({xEnd, GroundHeightAt(s, xEnd)});
    return line;
}

SectionRegion RegionOf(std::vector<SectionPoint> outline, double toeX) {
    SectionRegion r;
    r.outline = std::move(outline);
    const std::size_t n = r.outline.size();
    if (n == 0) return r;
    // Sums about the first vertex: coordinates of a few metres stay small,
    // so the cross products lose nothing to cancellation.
    const SectionPoint o = r.outline[0];
    double twiceArea = 0, momentX = 0, momentY = 0, sumX = 0, sumY = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const SectionPoint p = r.outline[i], q = r.outline[(i + 1) % n];
        const double px = p.x - o.x, py = p.y - o.y, qx = q.x - o.x, qy = q.y - o.y;
        const double cross = px * qy - qx * py;
        twiceArea += cross;
        momentX += (px + qx) * cross;
        momentY += (py + qy) * cross;
        sumX += px;
        sumY += py;
    }
    r.area = twiceArea / 2;
    if (twiceArea == 0) {
        r.centroid = {o.x + sumX / static_cast<double>(n), o.y + sumY / static_cast<double>(n)};
    } else {
        r.centroid = {o.x + momentX / (3 * twiceArea), o.y + momentY / (3 * twiceArea)};
    }
    r.toeArm = r.centroid.x - toeX;
    return r;
}

}  // namespace morvel_wall
