"""An independent reckoning of the two-wedge earth thrust, in double precision.

It shares no formula with the library: each soil wedge is drawn as a polygon in
the wall section (virtual back face, ground surface with its slope and crest,
tension crack, slip plane) and its weight is gamma times the shoelace area plus
the surcharge on the level ground above it; the soil reactions come from
solving the force balance of the two wedges together as a 2 x 2 linear system
built from force directions, and the thrust from the balance of the inner
wedge. Used by the end-to-end tests to check morvel-wall's critical pair.

Frame: x horizontal from the virtual back face, positive away from the wall;
y height above the footing underside. Slip planes start at the heel bottom.
Only inner slip planes that pass above the stem are handled (the stem thrust
of the others would need the stem trial-wedge search).
"""

import math


class Wall:
    def __init__(self, d):
        self.H = d["WallHeight"]
        self.n = d["BackBatter"]
        self.L = d["HeelLength"]
        self.F = d["ToeEndThickness"] + d["ToeHaunch"]  # footing top at the stem
        self.B = self.n * d["StemHeight"] + self.L       # stem top back corner from the v.b.f.
        self.slope = d["Slope"]
        self.rise = d["SlopeHeight"] if self.slope else 0.0
        self.beta = math.atan(1.0 / d["SlopeGradient"]) if self.slope else 0.0
        self.run = self.rise / math.tan(self.beta) if self.slope else 0.0
        self.crest_x = -self.B + self.run
        self.phi = math.radians(d["FrictionAngle"])
        self.c = d["Cohesion"]
        self.gamma = d["UnitWeight"]
        self.q = d["Surcharge"]
        self.q_inner = d["Surcharge"] if d["SurchargeOn"] else 0.0
        self.kh = d["SeismicCoefficient"]
        self.hc = 2.0 * self.c / self.gamma * math.tan(math.pi / 4 + self.phi / 2)

    def ground(self, x):
        """Height of the ground surface at x (x >= -B)."""
        if not self.slope or x >= self.crest_x:
            return self.H + self.rise
        return self.H + (x + self.B) * math.tan(self.beta)

    def level_length(self, x0, x1):
        """Length of level ground between x0 < x1."""
        if not self.slope:
            return x1 - x0
        return max(0.0, x1 - max(x0, self.crest_x))


def shoelace(points):
    s = 0.0
    for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
        s += x0 * y1 - x1 * y0
    return abs(s) / 2.0


def crack_foot(wall, direction, tan_w):
    """Where a slip plane y = |x| tan w comes to the crack depth below the ground.

    Bisection on the sign of ground - hc - plane, which changes once over the
    searched stretch (the plane rises faster than the ground)."""
    lo, hi = 0.0, 1000.0
    f = lambda u: wall.ground(direction * u) - wall.hc - u * tan_w
    for _ in range(200):
        mid = (lo + hi) / 2
        if f(mid) > 0:
            lo = mid
        else:
            hi = mid
    return direction * lo


def outer_wedge(wall, w):
    x = crack_foot(wall, +1, math.tan(w))
    pts = [(0.0, 0.0), (x, x * math.tan(w)), (x, wall.ground(x))]
    if wall.slope and 0.0 < wall.crest_x < x:
        pts.append((wall.crest_x, wall.ground(wall.crest_x)))
    pts.append((0.0, wall.ground(0.0)))
    weight = wall.gamma * shoelace(pts) + wall.q * wall.level_length(0.0, x)
    return weight, x / math.cos(w), pts


def inner_meets_stem(wall, w):
    """Whether the plane meets the stem back face below the crack depth.

    The plane u = y cot w and the face u = L + (y - F) n (u towards the wall)
    meet at y = (L - F n) / (cot w - n) when the plane leans further."""
    lean = math.cos(w) / math.sin(w) - wall.n
    return lean > 0 and (wall.L - wall.F * wall.n) / lean < wall.H - wall.hc


def inner_wedge(wall, w):
    assert not inner_meets_stem(wall, w), "stem cases need the stem search"
    x = crack_foot(wall, -1, math.tan(w))  # x < 0: towards the wall
    pts = [(0.0, 0.0), (x, -x * math.tan(w)), (x, wall.ground(x))]
    if wall.slope and x < wall.crest_x < 0.0:
        pts.append((wall.crest_x, wall.ground(wall.crest_x)))
    pts.append((0.0, wall.ground(0.0)))
    weight = wall.gamma * shoelace(pts) + wall.q_inner * wall.level_length(x, 0.0)
    return weight, -x / math.cos(w), pts


def two_wedge_thrust(wall, wo, wi):
    """(PH, PV, weights...) for the outer plane at wo and the inner plane at wi.

    Directions use s = horizontal towards the wall, y up. The two wedges settle
    together: each slides down its own plane, so friction and cohesion act up
    each plane on the soil above it."""
    Wo, lo, _ = outer_wedge(wall, wo)
    Wi, li, _ = inner_wedge(wall, wi)
    phi = wall.phi
    Co, Ci = wall.c * lo, wall.c * li
    up_outer = (-math.cos(wo), math.sin(wo))   # up the outer plane (away from the wall)
    up_inner = (math.cos(wi), math.sin(wi))    # up the inner plane (towards the wall)
    normal_outer = (math.sin(wo), math.cos(wo))   # out of the ground below, into the wedge
    normal_inner = (-math.sin(wi), math.cos(wi))
    # Reactions: phi off the normal, towards "up the plane".
    r1 = tuple(math.cos(phi) * a + math.sin(phi) * b for a, b in zip(normal_outer, up_outer))
    r2 = tuple(math.cos(phi) * a + math.sin(phi) * b for a, b in zip(normal_inner, up_inner))
    V = Wo + Wi
    # Known loads on both wedges together: weights, seismic load towards the
    # wall, cohesion up both planes.
    known = (wall.kh * V + Co * up_outer[0] + Ci * up_inner[0],
             -V + Co * up_outer[1] + Ci * up_inner[1])
    # r1 F1 + r2 F2 + known = 0
    det = r1[0] * r2[1] - r2[0] * r1[1]
    F1 = (-known[0] * r2[1] + r2[0] * known[1]) / det
    F2 = (-r1[0] * known[1] + known[0] * r1[1]) / det
    # The inner wedge alone: the force P across the virtual back face closes it.
    Px = -(F2 * r2[0] + Ci * up_inner[0] + wall.kh * Wi)
    Py = -(F2 * r2[1] + Ci * up_inner[1] - Wi)
    PH, PV = Px, -Py  # horizontal towards the wall, vertical positive downward
    return {"PH": PH, "PV": PV, "R": math.hypot(PH, PV), "psi": math.atan(PV / PH),
            "F1": F1, "F2": F2, "Wo": Wo, "Wi": Wi, "Lo": lo, "Li": li}


def critical_pair(wall, outer_degrees, inner_degrees):
    """The (outer, inner) whole-degree pair with the largest PH."""
    best = None
    for i in inner_degrees:
        for o in outer_degrees:
            r = two_wedge_thrust(wall, math.radians(o), math.radians(i))
            if best is None or r["PH"] > best[2]["PH"]:
                best = (o, i, r)
    return best
