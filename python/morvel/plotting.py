"""analysis.plot(): the drawing of morvel-wall --svg as a matplotlib Figure."""

from __future__ import annotations

import math
from typing import TYPE_CHECKING, Optional

import numpy as np

if TYPE_CHECKING:
    from matplotlib.figure import Figure

    from .analysis import Analysis

# The colours of the SVG, so that both drawings read the same way.
_OUTER = "#c55a11"
_INNER = "#2e75b6"
_CRACK = "#c00000"
_THRUST = "#7030a0"
_CONCRETE = "#d9d9d9"
_BACKFILL = "#efe3c8"
_GROUND = "#7f6000"


def plot_analysis(a: "Analysis", figure: Optional["Figure"] = None) -> "Figure":
    # matplotlib.figure.Figure needs no display and no pyplot state, so the
    # plot works headless and leaves pyplot's figure list alone.
    from matplotlib.figure import Figure

    fig = figure if figure is not None else Figure(figsize=(12.4, 7.0), layout="constrained")
    section, chart = fig.subplots(1, 2, gridspec_kw={"width_ratios": [1.6, 1.0]})
    fig.suptitle(a.wall.Title or "Retaining wall: morvel")
    _section(section, a)
    _chart(chart, a)
    return fig


def _d(value) -> float:
    return float(value)


def _section(ax, a: "Analysis") -> None:
    w, g = a.wall, a.geometry
    L, Bs, T = _d(np.float32(w.HeelLength)), _d(np.float32(w.StemBaseThickness)), _d(np.float32(w.ToeLength))
    T0 = _d(np.float32(w.ToeEndThickness)) + _d(np.float32(w.ToeHaunch))
    H, B = _d(np.float32(w.WallHeight)), _d(g.BackDistance)
    slope = bool(w.Slope)
    run, rise = _d(g.SlopeRun), _d(np.float32(w.SlopeHeight))
    crest_x = -B + run if slope else -B
    top = H + rise if slope else H

    def ground(x: float) -> float:
        # The backfill surface at distance x from the virtual back face.
        if not slope:
            return H
        from_top = x + B
        return H + rise if from_top >= run else H + from_top * (rise / run)

    pair = a.critical
    outer_end = inner_end = None
    if pair is not None:
        o = a.outer_wedges.loc[pair.outer_index]
        i = a.inner_wedges.loc[pair.inner_index]
        outer_end = (_d(o.SlipLength) * math.cos(_d(o.Angle)), _d(o.SlipLength) * math.sin(_d(o.Angle)))
        inner_end = (-_d(i.SlipLength) * math.cos(_d(i.Angle)), _d(i.SlipLength) * math.sin(_d(i.Angle)))
        if not all(map(math.isfinite, outer_end + inner_end)):
            outer_end = inner_end = None

    min_x = -(L + Bs + T) - 0.4
    max_x = max(crest_x + 1.5, 0.7 * H, outer_end[0] + 1.0 if outer_end else 0.0)
    ax.fill([min_x, max_x, max_x, min_x], [0, 0, -0.3, -0.3], color="#d8c8a8", lw=0)
    surface = [(-B, H)] + ([(crest_x, top)] if slope and crest_x < max_x else []) + [(max_x, ground(max_x))]
    soil = surface + [(max_x, 0.0), (0.0, 0.0), (0.0, _d(np.float32(w.HeelEndThickness))), (-L, T0)]
    ax.fill(*zip(*soil), color=_BACKFILL, lw=0)

    if outer_end and inner_end:
        ox, oy = outer_end
        wedge = [(0, 0), (ox, oy), (ox, ground(ox))]
        if slope and 0 < crest_x < ox:
            wedge.append((crest_x, top))
        wedge.append((0, ground(0)))
        ax.fill(*zip(*wedge), color="#f4b183", alpha=0.45, lw=0)
        ix, iy = inner_end
        wedge = [(0, 0), (ix, iy)]
        wedge.append((-B, H) if pair.inner_meets_stem else (ix, ground(ix)))
        if slope and ix < crest_x < 0:
            wedge.append((crest_x, top))
        wedge.append((0, ground(0)))
        ax.fill(*zip(*wedge), color="#9dc3e6", alpha=0.5, lw=0)

    ax.plot(*zip(*surface), color=_GROUND, lw=2)
    footing = [(-(L + Bs + T), 0), (0, 0), (0, _d(np.float32(w.HeelEndThickness))), (-L, T0),
               (-(L + Bs), T0), (-(L + Bs + T), _d(np.float32(w.ToeEndThickness)))]
    stem = [(-(L + Bs), T0), (-L, T0), (-B, H), (-(L + Bs), H)]
    for outline in (footing, stem):
        ax.fill(*zip(*outline), facecolor=_CONCRETE, edgecolor="#404040", lw=1.5)
    vbf_top = max(_d(g.GroundHeight), H) + 0.5
    ax.plot([0, 0], [0, vbf_top], color="#404040", lw=1.5, ls=(0, (8, 5)))
    ax.annotate("virtual back face", (0, vbf_top), ha="center", va="bottom", fontsize=9)
    if slope:
        ax.plot([crest_x], [top], "o", color=_GROUND, ms=5)

    if outer_end and inner_end:
        hc = _d(g.CrackDepth)
        ax.plot([0, outer_end[0]], [0, outer_end[1]], color=_OUTER, lw=2.5,
                label=f"critical outer slip plane, ωo = {math.degrees(_d(pair.outer_angle)):.0f}°")
        inner_label = f"critical inner slip plane, ωi = {math.degrees(_d(pair.inner_angle)):.0f}°"
        if pair.inner_meets_stem:
            inner_label += f", meets the stem: Ps = {_d(pair.stem_thrust):.1f} {w.ForceUnit}/m"
        ax.plot([0, inner_end[0]], [0, inner_end[1]], color=_INNER, lw=2.5, label=inner_label)
        if hc > 0:
            ax.plot([outer_end[0]] * 2, [outer_end[1], ground(outer_end[0])], color=_CRACK, lw=3,
                    label=f"tension crack, hc = {hc:.2f} m")
            if not pair.inner_meets_stem:
                ax.plot([inner_end[0]] * 2, [inner_end[1], ground(inner_end[0])], color=_CRACK, lw=3)
        psi, R = _d(a.psi), _d(a.r)
        if math.isfinite(psi) and math.isfinite(R):
            y = _d(g.GroundHeight) / 3.0
            length = 0.18 * (max_x - min_x)
            tail = (length * math.cos(psi), y + length * math.sin(psi))
            ax.annotate("", xy=(0, y), xytext=tail,
                        arrowprops={"arrowstyle": "-|>", "color": _THRUST, "lw": 2.5})
            ax.plot([], [], color=_THRUST, lw=3,
                    label=f"thrust R = {R:.1f} {w.ForceUnit}/m at ψ = {math.degrees(psi):.1f}°, "
                          f"PH = {_d(a.ph):.1f} {w.ForceUnit}/m")
        # Below the section, where it hides nothing.
        ax.legend(loc="upper left", bbox_to_anchor=(0.0, -0.12), fontsize=8, frameon=False)
    ax.set_aspect("equal")
    ax.set_xlim(min_x, max_x)
    ax.set_ylim(-0.9, max(top, _d(g.GroundHeight), H) + 0.9)
    ax.set_xlabel("distance from the virtual back face (m)")
    ax.set_ylabel("height above the footing underside (m)")
    ax.set_title("Section")


def _chart(ax, a: "Analysis") -> None:
    force = f"{a.wall.ForceUnit}/m"
    p = a.pressures
    p = p[p.Angle != 0]
    x, y = np.degrees(p.Angle.to_numpy(np.float64)), p.HorizontalThrust.to_numpy(np.float64)
    keep = np.isfinite(x) & np.isfinite(y)
    x, y = x[keep], y[keep]
    if a.critical is not None:
        ax.set_title(f"Horizontal thrust, inner wedge ωi = {math.degrees(_d(a.critical.inner_angle)):.0f}°")
    else:
        ax.set_title("Horizontal thrust")
    ax.set_xlabel("outer slip-plane angle ωo (°)")
    ax.set_ylabel(f"horizontal thrust PH ({force})")
    if len(x) < 2:
        ax.text(0.5, 0.5, "no thrust curve to draw", transform=ax.transAxes, ha="center")
        return
    ax.plot(x, y, "-o", color=_OUTER, ms=3, lw=2)
    bx, by = math.degrees(_d(a.critical.outer_angle)), _d(a.ph)
    if math.isfinite(bx) and math.isfinite(by):
        ax.plot([bx], [by], "o", mfc="none", mec=_THRUST, ms=10, mew=2)
        ax.axvline(bx, color=_THRUST, ls=(0, (4, 3)), lw=1)
        ax.annotate(f"max PH = {by:.2f} {force} at ωo = {bx:.0f}°", (bx, by),
                    xytext=(0, 12), textcoords="offset points", ha="center", color=_THRUST,
                    fontsize=9)
    ax.grid(color="#e0e0e0")
    ax.margins(y=0.15)
