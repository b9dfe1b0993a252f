"""The drawing of an analysed wall as a matplotlib Figure.

It shows what ``morvel-wall --svg`` draws: the section with the critical
slip planes, and the thrust curve. This module reads an analysis' results
and imports nothing else of the package, so that :mod:`morvel.analysis` can
offer ``plot()`` without a circle of imports.
"""

from __future__ import annotations

import math
from typing import TYPE_CHECKING, Any, List, Optional, Tuple

import numpy as np

if TYPE_CHECKING:
    from matplotlib.axes import Axes
    from matplotlib.figure import Figure

__all__ = ["plot_analysis", "THRUST_HEIGHT_NOTE"]

# The colours of the SVG, so that both drawings read the same way.
_OUTER = "#c55a11"
_INNER = "#2e75b6"
_CRACK = "#c00000"
_THRUST = "#7030a0"
_CONCRETE = "#d9d9d9"
_BACKFILL = "#efe3c8"
_GROUND = "#7f6000"
_SURCHARGE = "#404040"

#: Where the thrust arrow is drawn, and that it is a convention of the drawing.
THRUST_HEIGHT_NOTE = ("R is drawn at a third of the ground height at the virtual back face,\n"
                      "a drawing convention, not a computed point of application")


def plot_analysis(a: Any, figure: Optional["Figure"] = None) -> "Figure":
    """The section and the thrust curve of ``a``, a :class:`morvel.Analysis`."""
    # matplotlib.figure.Figure needs no display and no pyplot state, so the
    # plot works headless and leaves pyplot's figure list alone.
    from matplotlib.figure import Figure

    fig = figure if figure is not None else Figure(figsize=(14.0, 8.6), layout="constrained")
    grid = fig.add_gridspec(2, 2, width_ratios=[1.6, 1.0], height_ratios=[4.0, 1.0])
    section, chart = fig.add_subplot(grid[0, 0]), fig.add_subplot(grid[:, 1])
    # The key gets a place of its own below the section, where it hides nothing.
    key = fig.add_subplot(grid[1, 0])
    key.set_axis_off()
    fig.suptitle(a.wall.Title or "Retaining wall: morvel")
    _Section(section, a).draw()
    key.legend(*section.get_legend_handles_labels(), loc="upper left", fontsize=8.5,
               frameon=False, borderaxespad=0)
    _chart(chart, a)
    return fig


def _f(value: Any) -> float:
    return float(np.float32(value))


def _label_style() -> dict:
    # A white halo keeps a label readable over the fills, as in the SVG.
    from matplotlib import patheffects

    return {"path_effects": [patheffects.withStroke(linewidth=3, foreground="white")]}


class _Section:
    """The section to scale: X from the virtual back face, positive into the
    backfill; Y above the footing underside; both in m."""

    def __init__(self, ax: "Axes", a: Any):
        self.ax, self.a = ax, a
        w, g = a.wall, a.geometry
        self.L, self.Bs, self.T = _f(w.HeelLength), _f(w.StemBaseThickness), _f(w.ToeLength)
        self.T0 = _f(w.ToeEndThickness) + _f(w.ToeHaunch)
        self.H, self.B = _f(w.WallHeight), _f(g.back_distance)
        self.slope = bool(w.Slope)
        self.run, self.rise = _f(g.slope_run), _f(w.SlopeHeight)
        self.crest_x = -self.B + self.run if self.slope else -self.B
        self.top = self.H + self.rise if self.slope else self.H
        self.ground_height = _f(g.ground_height)
        self.q = _f(w.Surcharge) if w.SurchargeOn else 0.0
        self.outer_end, self.inner_end = self._plane_ends()
        self.front = -(self.L + self.Bs + self.T)
        self.min_x = self.front - 1.1
        self.max_x = max(self.crest_x + 1.5, 0.7 * self.H,
                         self.outer_end[0] + 1.0 if self.outer_end else 0.0)
        self.band = 0.5 if self.q > 0 else 0.0          # height of the surcharge arrows
        self.sky = max(self.top, self.ground_height, self.H) + self.band

    def _plane_ends(self) -> Tuple[Optional[Tuple[float, float]], Optional[Tuple[float, float]]]:
        pair = self.a.critical
        if pair is None:
            return None, None
        o = self.a.outer_wedges.loc[pair.outer_index]
        i = self.a.inner_wedges.loc[pair.inner_index]
        outer = (_f(o.slip_length) * math.cos(_f(o.angle)), _f(o.slip_length) * math.sin(_f(o.angle)))
        inner = (-_f(i.slip_length) * math.cos(_f(i.angle)), _f(i.slip_length) * math.sin(_f(i.angle)))
        if not all(map(math.isfinite, outer + inner)):
            return None, None
        return outer, inner

    def ground(self, x: float) -> float:
        """The backfill surface at distance x from the virtual back face."""
        if not self.slope:
            return self.H
        from_top = x + self.B
        return self.top if from_top >= self.run else self.H + from_top * (self.rise / self.run)

    def draw(self) -> None:
        ax = self.ax
        self._soil_and_concrete()
        if self.outer_end and self.inner_end:
            self._wedges()
            self._planes()
        self._surcharge()
        self._virtual_back_face()
        self._dimensions()
        self._key()
        ax.set_aspect("equal")
        ax.set_xlim(self.min_x, self.max_x)
        ax.set_ylim(-0.9, self.sky + 1.1)
        ax.set_xlabel("distance from the virtual back face (m)")
        ax.set_ylabel("height above the footing underside (m)")
        ax.set_title("Section")

    def _soil_and_concrete(self) -> None:
        ax, w = self.ax, self.a.wall
        L, Bs, T0, B = self.L, self.Bs, self.T0, self.B
        ax.fill([self.min_x, self.max_x, self.max_x, self.min_x], [0, 0, -0.3, -0.3],
                color="#d8c8a8", lw=0)
        surface = [(-B, self.H)]
        if self.slope and self.crest_x < self.max_x:
            surface.append((self.crest_x, self.top))
        surface.append((self.max_x, self.ground(self.max_x)))
        self.surface = surface
        soil = surface + [(self.max_x, 0.0), (0.0, 0.0), (0.0, _f(w.HeelEndThickness)), (-L, T0)]
        ax.fill(*zip(*soil), color=_BACKFILL, lw=0)
        ax.plot(*zip(*surface), color=_GROUND, lw=2)
        footing = [(self.front, 0), (0, 0), (0, _f(w.HeelEndThickness)), (-L, T0),
                   (-(L + Bs), T0), (self.front, _f(w.ToeEndThickness))]
        stem = [(-(L + Bs), T0), (-L, T0), (-B, self.H), (-(L + Bs), self.H)]
        for outline in (footing, stem):
            ax.fill(*zip(*outline), facecolor=_CONCRETE, edgecolor="#404040", lw=1.5)
        if self.slope:
            ax.plot([self.crest_x], [self.top], "o", color=_GROUND, ms=5)
            # Beside the crest, on the side away from the virtual back face.
            # Below the level ground beyond the crest, clear of the surcharge.
            ax.annotate("crest", (self.crest_x, self.top), xytext=(4, -5),
                        textcoords="offset points", ha="left", va="top", fontsize=9,
                        color=_GROUND, **_label_style())

    def _wedges(self) -> None:
        ax, pair = self.ax, self.a.critical
        (ox, oy), (ix, iy) = self.outer_end, self.inner_end
        wedge = [(0, 0), (ox, oy), (ox, self.ground(ox))]
        if self.slope and 0 < self.crest_x < ox:
            wedge.append((self.crest_x, self.top))
        wedge.append((0, self.ground(0)))
        ax.fill(*zip(*wedge), color="#f4b183", alpha=0.45, lw=0)
        wedge = [(0, 0), (ix, iy)]
        wedge.append((-self.B, self.H) if pair.inner_meets_stem else (ix, self.ground(ix)))
        if self.slope and ix < self.crest_x < 0:
            wedge.append((self.crest_x, self.top))
        wedge.append((0, self.ground(0)))
        ax.fill(*zip(*wedge), color="#9dc3e6", alpha=0.5, lw=0)

    def _planes(self) -> None:
        ax, a, pair = self.ax, self.a, self.a.critical
        force = f"{a.wall.ForceUnit}/m"
        (ox, oy), (ix, iy) = self.outer_end, self.inner_end
        outer_deg, inner_deg = _f(pair.outer_angle_deg), _f(pair.inner_angle_deg)
        ax.plot([0, ox], [0, oy], color=_OUTER, lw=2.5,
                label=f"critical outer slip plane, ωo = {outer_deg:.0f}°")
        inner_label = f"critical inner slip plane, ωi = {inner_deg:.0f}°"
        if pair.inner_meets_stem:
            inner_label += f", meets the stem: stem thrust Ps = {_f(pair.stem_thrust):.1f} {force}"
        ax.plot([0, ix], [0, iy], color=_INNER, lw=2.5, label=inner_label)
        style = _label_style()
        # ωo just above the footing underside, left of where the plane has
        # risen above the top of the text (about 15 points).
        rise = math.tan(math.radians(outer_deg))
        ax.annotate(f"ωo = {outer_deg:.0f}°", (0, 0),
                    xytext=(max(24.0, 19.0 / rise if rise > 0 else 24.0), 3),
                    textcoords="offset points", ha="left", va="bottom", fontsize=10,
                    color=_OUTER, **style)
        # ωi beside its plane just above the heel slab, on the stem's side.
        w = a.wall
        height = max(self.T0, _f(w.HeelEndThickness)) + 0.25
        tangent = math.tan(math.radians(inner_deg))
        x = max(-height / tangent if tangent > 0.05 else -self.L / 2, -self.L)
        gap = 4.0 + (14.0 / tangent if tangent > 0.05 else 0.0)
        ax.annotate(f"ωi = {inner_deg:.0f}°", (x, height), xytext=(-gap, 0),
                    textcoords="offset points", ha="right", va="bottom", fontsize=10,
                    color=_INNER, **style)
        hc = _f(a.geometry.crack_depth)
        if hc > 0:
            ax.plot([ox, ox], [oy, self.ground(ox)], color=_CRACK, lw=3,
                    label=f"tension crack, depth hc = {hc:.2f} m")
            ax.annotate("hc", (ox, oy + hc / 2), xytext=(-6, 0), textcoords="offset points",
                        ha="right", va="center", fontsize=10, color=_CRACK, **style)
            if not pair.inner_meets_stem:
                ax.plot([ix, ix], [iy, self.ground(ix)], color=_CRACK, lw=3)
        self._thrust()

    def _thrust(self) -> None:
        ax, a = self.ax, self.a
        psi, R = _f(a.psi), _f(a.r)
        if not (math.isfinite(psi) and math.isfinite(R)):
            return
        force = f"{a.wall.ForceUnit}/m"
        y = self.ground_height / 3.0
        # Long enough to read, short enough that its tail stays on the wall
        # side of the outer slip plane.
        length = 0.18 * (self.max_x - self.min_x)
        slope = math.cos(psi) * math.tan(_f(a.critical.outer_angle)) - math.sin(psi)
        if slope > 0:
            length = min(length, 0.6 * y / slope)
        tail = (length * math.cos(psi), y + length * math.sin(psi))
        ax.annotate("", xy=(0, y), xytext=tail,
                    arrowprops={"arrowstyle": "-|>", "color": _THRUST, "lw": 2.5,
                                "mutation_scale": 18})
        ax.annotate("R", tail, xytext=(-2, 5), textcoords="offset points", ha="right",
                    va="bottom", fontsize=11, color=_THRUST, **_label_style())
        ax.plot([], [], color=_THRUST, lw=3,
                label=f"thrust R = {R:.1f} {force} at ψ = {math.degrees(psi):.1f}°, "
                      f"PH = {_f(a.ph):.1f} {force},\n{THRUST_HEIGHT_NOTE}: {y:.2f} m")

    def _surcharge(self) -> None:
        """The surcharge q on the level ground: behind the crest, or all the
        backfill surface when it is level."""
        if self.q <= 0:
            return
        ax = self.ax
        start = self.crest_x if self.slope else -self.B
        end = self.max_x - 0.1
        if not end > start:
            return
        level = self.top
        count = max(2, int((end - start) / 0.6) + 1)
        for x in np.linspace(start + 0.1, end, count):
            ax.annotate("", xy=(x, level), xytext=(x, level + self.band),
                        arrowprops={"arrowstyle": "-|>", "color": _SURCHARGE, "lw": 1,
                                    "mutation_scale": 8, "shrinkA": 0, "shrinkB": 0})
        ax.plot([start + 0.1, end], [level + self.band] * 2, color=_SURCHARGE, lw=1)
        ax.annotate(f"q = {self.q:g} kN/m²", (end, level + self.band), xytext=(0, 3),
                    textcoords="offset points", ha="right", va="bottom", fontsize=10,
                    color=_SURCHARGE, **_label_style())

    def _virtual_back_face(self) -> None:
        top = self.sky + 0.3
        self.ax.plot([0, 0], [0, top], color="#404040", lw=1.5, ls=(0, (8, 5)))
        self.ax.annotate("virtual back face", (0, top), xytext=(0, 3), textcoords="offset points",
                         ha="center", va="bottom", fontsize=9, **_label_style())

    def _dimensions(self) -> None:
        """The wall height beside the toe, and a one-metre scale bar."""
        ax, x = self.ax, self.front - 0.3
        ax.plot([x, x], [0, self.H], color="#404040", lw=1)
        for y in (0, self.H):
            ax.plot([x - 0.1, x + 0.1], [y, y], color="#404040", lw=1)
        ax.annotate(f"H = {self.H:.2f} m", (x, self.H / 2), xytext=(-4, 0),
                    textcoords="offset points", rotation=90, ha="right", va="center", fontsize=9)
        bar = [(self.front, -0.6), (self.front + 1.0, -0.6)]
        ax.plot(*zip(*bar), color="black", lw=3, solid_capstyle="butt")
        ax.annotate("1 m", bar[1], xytext=(5, 0), textcoords="offset points", ha="left",
                    va="center", fontsize=9)

    def _key(self) -> None:
        """Entries of the key: the lines, then the soil and loads."""
        w = self.a.wall
        soil = (f"backfill: φ = {_f(w.FrictionAngle):g}°, c = {_f(w.Cohesion):g} kN/m², "
                f"γ = {_f(w.UnitWeight):g} kN/m³")
        if _f(w.SeismicCoefficient) > 0:
            soil += f", seismic coefficient kh = {_f(w.SeismicCoefficient):g}"
        loads = (f"surcharge q = {self.q:g} kN/m² on the level ground" if self.q > 0
                 else "no surcharge")
        for text in (soil, loads):
            self.ax.plot([], [], color="none", label=text)


def _chart(ax: "Axes", a: Any) -> None:
    force = f"{a.wall.ForceUnit}/m"
    p = a.pressures
    p = p[p.angle != 0]
    x, y = p.angle_deg.to_numpy(np.float64), p.horizontal_thrust.to_numpy(np.float64)
    keep = np.isfinite(x) & np.isfinite(y)
    x, y = x[keep], y[keep]
    if a.critical is not None:
        ax.set_title(f"Horizontal thrust, inner wedge ωi = {_f(a.critical.inner_angle_deg):.0f}°")
    else:
        ax.set_title("Horizontal thrust")
    ax.set_xlabel("outer slip-plane angle ωo (°)")
    ax.set_ylabel(f"horizontal thrust PH ({force})")
    if len(x) < 2:
        ax.text(0.5, 0.5, "no thrust curve to draw", transform=ax.transAxes, ha="center")
        return
    ax.plot(x, y, "-o", color=_OUTER, ms=3, lw=2)
    bx, by = _f(a.critical.outer_angle_deg), _f(a.ph)
    if math.isfinite(bx) and math.isfinite(by):
        ax.plot([bx], [by], "o", mfc="none", mec=_THRUST, ms=10, mew=2)
        ax.annotate(f"max PH = {by:.2f} {force} at ωo = {bx:.0f}°", (bx, by),
                    xytext=(0, 12), textcoords="offset points", ha="center", color=_THRUST,
                    fontsize=9, **_label_style())
    ax.grid(color="#e0e0e0")
    ax.margins(y=0.15)
    if math.isfinite(bx) and math.isfinite(by):
        # The guide to the maximum stops at it, below its label.
        low, high = ax.get_ylim()
        ax.axvline(bx, ymax=(by - low) / (high - low), color=_THRUST, ls=(0, (4, 3)), lw=1)
