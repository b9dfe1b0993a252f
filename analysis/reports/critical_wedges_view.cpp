#include "reports/critical_wedges_view.hpp"

#include "numeric/elementary_functions.hpp"
#include "reports/float_text.hpp"
#include "reports/svg_layout.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace morvel_wall {
namespace {

double D(float value) { return static_cast<double>(value); }

std::string DegreesText(float radians, int decimals) {
    return FixedText(Degrees(radians), decimals) + "°";
}

}  // namespace

CriticalPlanes LocateCriticalPlanes(const WallAnalysis& a, const SectionOutline& section) {
    CriticalPlanes planes;
    if (!a.found) return planes;
    const WedgeRecord& o = a.outerWedges[static_cast<std::size_t>(a.criticalOuter)];
    const WedgeRecord& i = a.innerWedges[static_cast<std::size_t>(a.criticalInner)];
    planes.outerEnd = {D(o.SlipLength) * D(morvel::Cos(o.Angle)),
                       D(o.SlipLength) * D(morvel::Sin(o.Angle))};
    planes.innerEnd = {-D(i.SlipLength) * D(morvel::Cos(i.Angle)),
                       D(i.SlipLength) * D(morvel::Sin(i.Angle))};
    // An outer plane reaching far beyond the wall would shrink the section to
    // nothing; it is left out of the drawing.
    const double wallHeight = section.stemTopBack.y;
    planes.haveOuter = AllFinite({planes.outerEnd.x, planes.outerEnd.y}) &&
                       planes.outerEnd.x > 0 && planes.outerEnd.x < 50 * wallHeight;
    planes.haveInner = AllFinite({planes.innerEnd.x, planes.innerEnd.y});
    return planes;
}

const WedgeRecord& CriticalWedgesView::Outer() const {
    return a_.outerWedges[static_cast<std::size_t>(a_.criticalOuter)];
}

const WedgeRecord& CriticalWedgesView::Inner() const {
    return a_.innerWedges[static_cast<std::size_t>(a_.criticalInner)];
}

bool CriticalWedgesView::InnerMeetsStem() const {
    return a_.innerMeetsStem[static_cast<std::size_t>(a_.criticalInner)];
}

// Each wedge: from the heel bottom along its slip plane, up to the ground (or
// the stem's top back corner, for an inner plane that meets the stem), along
// the ground over the crest when it lies above the wedge, and down the
// virtual back face.
void CriticalWedgesView::DrawWedgeAreas() {
    const SectionPoint outerEnd = planes_.outerEnd, innerEnd = planes_.innerEnd;
    const SectionPoint crest = s_.crest;
    std::vector<SvgPoint> outer = {Screen(s_.heelEnd), Screen(outerEnd),
                                   Screen(outerEnd.x, GroundHeightAt(s_, outerEnd.x))};
    if (s_.slope && crest.x > 0 && crest.x < outerEnd.x) outer.push_back(Screen(crest));
    outer.push_back(Screen(s_.backFaceTop));
    svg_.Shape("polygon", "outer-wedge", outer,
               "fill=\"#f4b183\" fill-opacity=\"0.45\" stroke=\"none\"");

    std::vector<SvgPoint> inner = {Screen(s_.heelEnd), Screen(innerEnd)};
    if (InnerMeetsStem()) {
        inner.push_back(Screen(s_.stemTopBack));
    } else {
        inner.push_back(Screen(innerEnd.x, GroundHeightAt(s_, innerEnd.x)));
    }
    if (s_.slope && crest.x < 0 && crest.x > innerEnd.x) inner.push_back(Screen(crest));
    inner.push_back(Screen(s_.backFaceTop));
    svg_.Shape("polygon", "inner-wedge", inner,
               "fill=\"#9dc3e6\" fill-opacity=\"0.5\" stroke=\"none\"");
}

void CriticalWedgesView::DrawSlipPlanes() {
    const SectionPoint outerEnd = planes_.outerEnd, innerEnd = planes_.innerEnd;
    svg_.Line("outer-slip-plane", Screen(s_.heelEnd), Screen(outerEnd),
              "stroke=\"#c55a11\" stroke-width=\"2.5\"");
    svg_.Line("inner-slip-plane", Screen(s_.heelEnd), Screen(innerEnd),
              "stroke=\"#2e75b6\" stroke-width=\"2.5\"");
    // A cohesionless soil has no tension crack (hc = 0): nothing to draw.
    const double hc = D(a_.shape.CrackDepth);
    if (!(hc > 0)) return;
    const char* crackStyle = "stroke=\"#c00000\" stroke-width=\"3\"";
    const double outerGround = GroundHeightAt(s_, outerEnd.x);
    svg_.Line("tension-crack-outer", Screen(outerEnd), Screen(outerEnd.x, outerGround),
              crackStyle);
    const SvgPoint crackLabel = Screen(outerEnd.x, outerGround - hc / 2);
    svg_.Label(crackLabel.x - 6, crackLabel.y + 4, "hc", "end", 12, kSectionLabelArea, kLeft, "",
               " fill=\"#c00000\"");
    if (!InnerMeetsStem()) {
        svg_.Line("tension-crack-inner", Screen(innerEnd),
                  Screen(innerEnd.x, GroundHeightAt(s_, innerEnd.x)), crackStyle);
    }
}

void CriticalWedgesView::DrawAngleLabels() {
    const SvgPoint origin = Screen(s_.heelEnd);
    svg_.Label(origin.x + 34, origin.y - 6, "ωo = " + DegreesText(Outer().Angle, 0), "start", 13,
               kSectionLabelArea, kRight, "outer-angle-label", " fill=\"#c55a11\"");
    // The inner angle is labelled beside its plane just above the heel slab,
    // whose top rises from the heel end to the footing thickness at the stem,
    // so that the label never sits on the concrete.
    const double labelHeight =
        std::max(s_.stemBackFoot.y, s_.heelEndTop.y) + 16.0 / canvas_.scale;
    const double tangent = D(morvel::Tan(Inner().Angle));
    const double labelX = tangent > 0.05 ? -labelHeight / tangent : s_.stemBackFoot.x / 2;
    const SvgPoint label = Screen(std::max(labelX, s_.stemBackFoot.x), labelHeight);
    svg_.Label(label.x - 8, label.y, "ωi = " + DegreesText(Inner().Angle, 0), "end", 13,
               kSectionLabelArea, kUp, "inner-angle-label", " fill=\"#2e75b6\"");
}

// The thrust on the wall side of the virtual back face, inclined psi below
// the horizontal: at the height the stability checks take its moment at, or
// without them at a third of the ground height there (where the resultant
// of a triangular pressure acts).
void CriticalWedgesView::DrawThrustArrow() {
    const PressureRecord& p = a_.critical;
    if (!AllFinite({D(p.ThrustAngle), D(p.ResultantThrust)})) return;
    const double cosPsi = D(morvel::Cos(p.ThrustAngle)), sinPsi = D(morvel::Sin(p.ThrustAngle));
    const double y =
        a_.stability.checked ? a_.stability.thrustHeight : s_.backFaceTop.y / 3.0;
    const double length = 110.0 / canvas_.scale;  // 110 px whatever the scale
    const SvgPoint head = Screen(0, y);
    const SvgPoint tail = Screen(length * cosPsi, y + length * sinPsi);
    svg_.BeginGroup("thrust-arrow");
    svg_.Line("", tail, head, "stroke=\"#7030a0\" stroke-width=\"3\"");
    svg_.ArrowHead("thrust-arrow-head", tail, head, 14, 6, "fill=\"#7030a0\"");
    svg_.Label(tail.x + 8, tail.y + 4, "R", "start", 13, kSectionLabelArea, kRight, "",
               " fill=\"#7030a0\"");
    svg_.EndGroup();
}

// Key to the lines, in the free corner above the toe.
void CriticalWedgesView::DrawLegend() {
    const PressureRecord& p = a_.critical;
    const std::string forcePerM = in_.forceUnit + "/m";
    struct Entry {
        const char* colour;
        std::string text;
    };
    const Entry entries[] = {
        {"#c55a11", "critical outer slip plane, ωo = " + DegreesText(Outer().Angle, 0)},
        {"#2e75b6", "critical inner slip plane, ωi = " + DegreesText(Inner().Angle, 0) +
                        (InnerMeetsStem() ? ", meets the stem: stem thrust Ps = " +
                                                FixedText(D(a_.criticalInfo.StemThrust), 1) +
                                                " " + forcePerM
                                          : std::string())},
        {"#c00000", a_.shape.CrackDepth > 0.0f
                        ? "tension crack, hc = " + FixedText(D(a_.shape.CrackDepth), 2) + " m"
                        : std::string("no tension crack (hc = 0)")},
        {"#7030a0", "thrust R = " + FixedText(D(p.ResultantThrust), 1) + " " + forcePerM +
                        " at ψ = " + DegreesText(p.ThrustAngle, 1) +
                        ", PH = " + FixedText(D(p.HorizontalThrust), 1) + " " + forcePerM},
    };
    svg_.BeginGroup("legend");
    const double x = kSectionLeft + 4;
    double y = kSectionTop - 8;
    for (const Entry& e : entries) {
        svg_.Line("", {x, y - 4}, {x + 22, y - 4},
                  std::string("stroke=\"") + e.colour + "\" stroke-width=\"3\"");
        svg_.Text(x + 30, y, e.text, "start", 12);
        y += 17;
    }
    svg_.EndGroup();
}

}  // namespace morvel_wall
