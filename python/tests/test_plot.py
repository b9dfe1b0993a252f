"""analysis.plot(): the section with its critical planes and the thrust curve."""

import math
import os
import subprocess
import sys

import numpy as np
import pytest

import morvel
from conftest import EXAMPLE_FILES

CASES = {"example": {}, "no crack": {"Cohesion": 0.0},
         "level backfill": {"Slope": False}, "no surcharge": {"SurchargeOn": False},
         "seismic": {"SeismicCoefficient": 0.2}}


def line_labelled(ax, start):
    return next(l for l in ax.get_lines() if str(l.get_label()).startswith(start))


def key_texts(fig):
    return [t.get_text() for ax in fig.axes if ax.get_legend() for t in ax.get_legend().get_texts()]


@pytest.fixture(scope="module", params=list(CASES), ids=list(CASES))
def plotted(request):
    a = morvel.analyse(morvel.example_wall().replace(**CASES[request.param]))
    fig = a.plot()
    from matplotlib.backends.backend_agg import FigureCanvasAgg

    FigureCanvasAgg(fig).draw()  # lays the figure out, so that text extents are final
    return a, fig


def test_plot_draws_the_critical_planes_and_the_thrust_curve(plotted):
    a, fig = plotted
    section, chart = fig.axes[0], fig.axes[1]
    outer = a.outer_wedges.loc[a.critical.outer_index]
    plane = line_labelled(section, "critical outer slip plane")
    end = (float(outer.slip_length) * math.cos(float(outer.angle)),
           float(outer.slip_length) * math.sin(float(outer.angle)))
    assert np.allclose(plane.get_xydata(), [(0, 0), end])
    assert str(plane.get_label()).endswith(f"{float(a.critical.outer_angle_deg):.0f}°")
    has_crack = any(str(l.get_label()).startswith("tension crack") for l in section.get_lines())
    assert has_crack == (a.geometry.crack_depth > 0)
    curve = chart.get_lines()[0]
    p = a.pressures
    assert np.allclose(curve.get_xdata(), p.angle_deg.astype(float))
    assert np.allclose(curve.get_ydata(), p.horizontal_thrust.astype(float))
    assert any(f"max PH = {float(a.ph):.2f}" in t.get_text() for t in chart.texts)


def test_plot_labels_what_the_drawing_shows(plotted):
    a, fig = plotted
    w = a.wall
    labels = [t.get_text() for t in fig.axes[0].texts]
    assert f"H = {w.WallHeight:.2f} m" in labels and "1 m" in labels
    assert "virtual back face" in labels
    assert f"ωo = {float(a.critical.outer_angle_deg):.0f}°" in labels
    assert f"ωi = {float(a.critical.inner_angle_deg):.0f}°" in labels
    assert ("crest" in labels) == w.Slope
    surcharge = f"q = {w.Surcharge:g} kN/m²"
    assert (surcharge in labels) == w.SurchargeOn
    key = "\n".join(key_texts(fig))
    assert f"φ = {w.FrictionAngle:g}°, c = {w.Cohesion:g} kN/m², γ = {w.UnitWeight:g} kN/m³" in key
    assert ("surcharge q = " in key) == w.SurchargeOn
    height = float(a.geometry.ground_height) / 3
    assert "third of the ground height at the virtual back face" in key
    assert f"{height:.2f} m" in key
    arrow = next(t for t in fig.axes[0].texts if t.arrow_patch is not None and t.xy[0] == 0)
    assert np.isclose(arrow.xy[1], height)


def segments(line, transform):
    points = transform.transform(line.get_xydata())
    return list(zip(points[:-1], points[1:]))


def crosses(box, a, b):
    """Whether segment ab passes through the inside of box (display units)."""
    shrunk = box.padded(-1.0)  # touching an edge is not crossing
    if not (shrunk.width > 0 and shrunk.height > 0):
        return False
    steps = np.linspace(0.0, 1.0, 200)[:, None]
    points = a + steps * (b - a)
    return bool(shrunk.count_contains(points))


def test_no_label_crosses_a_line(plotted):
    _, fig = plotted
    renderer = fig.canvas.get_renderer()  # the Agg canvas of the fixture
    for ax in fig.axes[:2]:
        lines = [l for l in ax.get_lines() if len(l.get_xydata()) > 1 and l.get_visible()]
        for text in ax.texts:
            if not text.get_text():
                continue
            box = text.get_window_extent(renderer)
            for line in lines:
                for a, b in segments(line, line.get_transform()):
                    assert not crosses(box, a, b), (text.get_text(), line.get_label())


@pytest.mark.parametrize("path", EXAMPLE_FILES, ids=lambda p: p.stem)
def test_the_bundled_examples_plot(path, tmp_path):
    fig = morvel.analyse(path).plot()
    fig.savefig(tmp_path / "plot.png", dpi=60)
    assert (tmp_path / "plot.png").read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"


def test_plot_works_headless_and_leaves_pyplot_alone():
    # No display, no backend chosen: the figure must still render.
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "MPLBACKEND", "WAYLAND_DISPLAY")}
    script = ("import io, sys, morvel\n"
              "fig = morvel.analyse(morvel.example_wall()).plot()\n"
              "buf = io.BytesIO(); fig.savefig(buf, format='png')\n"
              "assert 'matplotlib.pyplot' not in sys.modules\n"
              "sys.stdout.write(buf.getvalue()[:8].hex())\n")
    done = subprocess.run([sys.executable, "-c", script], env=env, capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    assert done.stdout == b"\x89PNG\r\n\x1a\n".hex()
