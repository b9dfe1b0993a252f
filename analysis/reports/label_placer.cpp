#include "reports/label_placer.hpp"

#include <algorithm>

namespace morvel_wall {
namespace {

constexpr double kStep = 3;            // px per trial
constexpr int kPreferredSteps = 80;    // 240 px along the preferred direction first
constexpr int kMaxSteps = 250;         // then up to 750 px, nearest first
constexpr double kGap = 0.05;          // px

TextBox Shifted(const TextBox& b, double dx, double dy) {
    return {b.left + dx, b.top + dy, b.right + dx, b.bottom + dy};
}

// The shift that brings b inside area (as far as it fits).
void IntoArea(const TextBox& b, const TextBox& area, double& dx, double& dy) {
    dx = 0;
    dy = 0;
    if (b.right > area.right) dx = area.right - b.right;
    if (b.left + dx < area.left) dx = area.left - b.left;
    if (b.bottom > area.bottom) dy = area.bottom - b.bottom;
    if (b.top + dy < area.top) dy = area.top - b.top;
}

}  // namespace

// A hair of room between boxes: the writer prints coordinates to two
// decimals, so boxes that just touch here could overlap as printed.
bool LabelPlacer::IsFree(const TextBox& box) const {
    const TextBox padded{box.left - kGap, box.top - kGap, box.right + kGap, box.bottom + kGap};
    return std::none_of(placed_.begin(), placed_.end(),
                        [&](const TextBox& p) { return p.Overlaps(padded); });
}

PlacedLabel LabelPlacer::Place(double x, double y, const TextBox& box, const TextBox& area,
                               LabelDirection preferred) {
    // The preferred direction, its opposite, then the two across it, then
    // the four diagonals between them.
    const LabelDirection p = preferred, q{-preferred.dy, preferred.dx};
    const LabelDirection directions[] = {p,
                                         {-p.dx, -p.dy},
                                         q,
                                         {-q.dx, -q.dy},
                                         {0.7071 * (p.dx + q.dx), 0.7071 * (p.dy + q.dy)},
                                         {0.7071 * (p.dx - q.dx), 0.7071 * (p.dy - q.dy)},
                                         {0.7071 * (-p.dx + q.dx), 0.7071 * (-p.dy + q.dy)},
                                         {0.7071 * (-p.dx - q.dx), 0.7071 * (-p.dy - q.dy)}};
    double inX = 0, inY = 0;
    IntoArea(box, area, inX, inY);
    const auto tryAt = [&](double sx, double sy, PlacedLabel& at) {
        const TextBox trial = Shifted(box, inX + sx, inY + sy);
        if (!trial.Inside(area) || !IsFree(trial)) return false;
        placed_.push_back(trial);
        at = {x + inX + sx, y + inY + sy, inX + sx != 0 || inY + sy != 0, true};
        return true;
    };
    PlacedLabel at;
    for (int k = 0; k <= kPreferredSteps; ++k) {
        if (tryAt(k * kStep * p.dx, k * kStep * p.dy, at)) return at;
    }
    // Then the nearest free place any way round, the preferred way first at
    // each distance.
    for (int k = 1; k <= kMaxSteps; ++k) {
        for (const LabelDirection& d : directions) {
            if (tryAt(k * kStep * d.dx, k * kStep * d.dy, at)) return at;
        }
    }
    // Nowhere free: the label stays where it was asked for (inside its area),
    // and the drawing's test reports the overlap.
    placed_.push_back(Shifted(box, inX, inY));
    return {x + inX, y + inY, inX != 0 || inY != 0, false};
}

}  // namespace morvel_wall
