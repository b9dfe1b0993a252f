#include "section/region_clip.hpp"

#include <cstddef>
#include <utility>
#include <vector>

namespace morvel_wall {

SectionRegion ClipRegion(const SectionRegion& region, double cut, Side keep, double toeX) {
    const auto inside = [&](const SectionPoint& p) {
        return keep == Side::Left ? p.x <= cut : p.x >= cut;
    };
    std::vector<SectionPoint> kept;
    const std::vector<SectionPoint>& outline = region.outline;
    const std::size_t n = outline.size();
    // Each vertex kept gives at most one crossing after it: one allocation.
    kept.reserve(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        const SectionPoint p = outline[i], q = outline[(i + 1) % n];
        if (inside(p)) kept.push_back(p);
        // An edge that crosses the cut (one end strictly on each side) gives
        // the crossing point; the division is by a span that is not 0.
        const bool crosses = inside(p) != inside(q) && p.x != cut && q.x != cut;
        if (crosses) {
            const double t = (cut - p.x) / (q.x - p.x);
            kept.push_back({cut, p.y + t * (q.y - p.y)});
        }
    }
    if (kept.size() < 3) return RegionOf({}, toeX);
    return RegionOf(std::move(kept), toeX);
}

}  // namespace morvel_wall
