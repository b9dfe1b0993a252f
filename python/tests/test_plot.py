"""analysis.plot(): the section with its critical planes and the thrust curve."""

import math
import os
import subprocess
import sys

import numpy as np
import pytest

import morvel


def line_labelled(ax, start):
    return next(l for l in ax.get_lines() if str(l.get_label()).startswith(start))


@pytest.mark.parametrize("changes", [{}, {"Cohesion": 0.0}, {"Slope": False, "SurchargeOn": False},
                                     {"SeismicCoefficient": 0.2}],
                         ids=["example", "no crack", "level backfill", "seismic"])
def test_plot_draws_the_critical_planes_and_the_thrust_curve(changes):
    a = morvel.analyse(morvel.example_wall().replace(**changes))
    fig = a.plot()
    section, chart = fig.axes
    outer = a.outer_wedges.loc[a.critical.outer_index]
    plane = line_labelled(section, "critical outer slip plane")
    end = (float(outer.SlipLength) * math.cos(float(outer.Angle)),
           float(outer.SlipLength) * math.sin(float(outer.Angle)))
    assert np.allclose(plane.get_xydata(), [(0, 0), end])
    assert str(plane.get_label()).endswith(f"{math.degrees(float(a.critical.outer_angle)):.0f}°")
    has_crack = any(str(l.get_label()).startswith("tension crack") for l in section.get_lines())
    assert has_crack == (a.geometry.CrackDepth > 0)
    curve = chart.get_lines()[0]
    p = a.pressures
    assert np.allclose(curve.get_xdata(), np.degrees(p.Angle.astype(float)))
    assert np.allclose(curve.get_ydata(), p.HorizontalThrust.astype(float))
    assert any(f"max PH = {float(a.ph):.2f}" in t.get_text() for t in chart.texts)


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
