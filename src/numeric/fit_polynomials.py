#!/usr/bin/python3
"""Minimax polynomials of the numeric leaf's kernels, and their error.

Each kernel is a polynomial P in z = t^2 inside a fixed frame,

    sin t  = t + t^3 P(z)         cos t = 1 - z/2 + z^2 P(z)
    asin s = s + s z P(z)         atan t = t + t z P(z)

so P approximates g(z) = (f - frame) / w0(z) on [0, zmax], and what matters is
the error relative to the function: max |w(z) (P(z) - g(z))| with
w = w0 / f. The Remez exchange below minimises exactly that weighted error in
100-digit arithmetic (mpmath); the coefficients are then rounded to double,
and the error of the rounded polynomial is measured again on a dense grid.
Run with /usr/bin/python3 (Debian's python3-mpmath); it prints the hex-float
literals and the measured error bounds that the kernels quote.
"""
import mpmath as mp

mp.mp.dps = 100

def series_or(fn, limit):
    def g(z):
        if z == 0:
            return mp.mpf(limit)
        return fn(z)
    return g

KERNELS = {
    # name: (g, weight w(z), zmax, degree)
    "sin": (series_or(lambda z: (mp.sin(mp.sqrt(z)) - mp.sqrt(z)) / (z * mp.sqrt(z)), mp.mpf(-1) / 6),
            lambda z: (z * mp.sqrt(z)) / mp.sin(mp.sqrt(z)) if z else mp.mpf(0),
            (mp.pi / 4 * (1 + mp.mpf(2) ** -30)) ** 2, 5),
    "cos": (series_or(lambda z: (mp.cos(mp.sqrt(z)) - 1 + z / 2) / (z * z), mp.mpf(1) / 24),
            lambda z: z * z / mp.cos(mp.sqrt(z)),
            (mp.pi / 4 * (1 + mp.mpf(2) ** -30)) ** 2, 5),
    # The quick path of sin, cos and tan: shorter, for a coarse bound.
    "sin-quick": (series_or(lambda z: (mp.sin(mp.sqrt(z)) - mp.sqrt(z)) / (z * mp.sqrt(z)), mp.mpf(-1) / 6),
                  lambda z: (z * mp.sqrt(z)) / mp.sin(mp.sqrt(z)) if z else mp.mpf(0),
                  (mp.pi / 4 * (1 + mp.mpf(2) ** -30)) ** 2, 3),
    "cos-quick": (series_or(lambda z: (mp.cos(mp.sqrt(z)) - 1 + z / 2) / (z * z), mp.mpf(1) / 24),
                  lambda z: z * z / mp.cos(mp.sqrt(z)),
                  (mp.pi / 4 * (1 + mp.mpf(2) ** -30)) ** 2, 3),
    "asin-quick": (series_or(lambda z: (mp.asin(mp.sqrt(z)) - mp.sqrt(z)) / (z * mp.sqrt(z)), mp.mpf(1) / 6),
                   lambda z: (z * mp.sqrt(z)) / mp.asin(mp.sqrt(z)) if z else mp.mpf(0),
                   mp.mpf(1) / 4, 7),
    "asin": (series_or(lambda z: (mp.asin(mp.sqrt(z)) - mp.sqrt(z)) / (z * mp.sqrt(z)), mp.mpf(1) / 6),
             lambda z: (z * mp.sqrt(z)) / mp.asin(mp.sqrt(z)) if z else mp.mpf(0),
             mp.mpf(1) / 4, 11),
    "atan": (series_or(lambda z: (mp.atan(mp.sqrt(z)) - mp.sqrt(z)) / (z * mp.sqrt(z)), mp.mpf(-1) / 3),
             lambda z: (z * mp.sqrt(z)) / mp.atan(mp.sqrt(z)) if z else mp.mpf(0),
             mp.mpf("0.066") ** 2, 4),
    "atan-quick": (series_or(lambda z: (mp.atan(mp.sqrt(z)) - mp.sqrt(z)) / (z * mp.sqrt(z)), mp.mpf(-1) / 3),
                   lambda z: (z * mp.sqrt(z)) / mp.atan(mp.sqrt(z)) if z else mp.mpf(0),
                   mp.mpf("0.066") ** 2, 2),
}


def horner(c, z):
    acc = mp.mpf(0)
    for a in reversed(c):
        acc = acc * z + a
    return acc


def remez(g, w, zmax, n, iterations=30):
    m = n + 2
    # Chebyshev-like start
    ref = [zmax * (1 - mp.cos(mp.pi * i / (m - 1))) / 2 for i in range(m)]
    coeffs = None
    for _ in range(iterations):
        A = mp.matrix(m, m)
        b = mp.matrix(m, 1)
        for i, z in enumerate(ref):
            for j in range(n + 1):
                A[i, j] = z ** j
            wz = w(z)
            A[i, n + 1] = ((-1) ** i) / wz if wz != 0 else 0
            b[i] = g(z)
        if w(ref[0]) == 0:
            # the weight vanishes at 0: the error there is 0 whatever P(0);
            # move the first reference point inside.
            ref[0] = zmax * mp.mpf(10) ** -6
            continue
        sol = mp.lu_solve(A, b)
        coeffs = [sol[j] for j in range(n + 1)]
        err = lambda z: w(z) * (horner(coeffs, z) - g(z))
        # locate the extrema of the error on a fine grid, keep alternation
        N = 4000
        grid = [zmax * (1 - mp.cos(mp.pi * k / N)) / 2 for k in range(N + 1)]
        grid[0] = zmax * mp.mpf(10) ** -12
        vals = [err(z) for z in grid]
        ext = []
        for k in range(len(grid)):
            v = vals[k]
            left = vals[k - 1] if k > 0 else None
            right = vals[k + 1] if k < len(grid) - 1 else None
            if (left is None or abs(v) >= abs(left)) and (right is None or abs(v) >= abs(right)):
                ext.append((grid[k], v))
        # merge same-sign neighbours keeping the largest
        alt = []
        for z, v in ext:
            if alt and mp.sign(alt[-1][1]) == mp.sign(v):
                if abs(v) > abs(alt[-1][1]):
                    alt[-1] = (z, v)
            else:
                alt.append((z, v))
        while len(alt) > m:
            # drop the smaller end
            if abs(alt[0][1]) < abs(alt[-1][1]):
                alt.pop(0)
            else:
                alt.pop()
        if len(alt) < m:
            break
        ref = [z for z, _ in alt]
    return coeffs


def measured_error(g, w, zmax, c, points=20000):
    worst = mp.mpf(0)
    for k in range(points + 1):
        z = zmax * mp.mpf(k) / points
        if z == 0:
            continue
        e = abs(w(z) * (horner(c, z) - g(z)))
        worst = max(worst, e)
    return worst


def hexfloat(x):
    return float(x).hex()


if __name__ == "__main__":
    import sys
    names = sys.argv[1:] or list(KERNELS)
    for name in names:
        g, w, zmax, n = KERNELS[name]
        c = remez(g, w, zmax, n)
        rounded = [mp.mpf(float(a)) for a in c]
        e_exact = measured_error(g, w, zmax, c, 4000)
        e_round = measured_error(g, w, zmax, rounded, 20000)
        print(f"{name}: degree {n} in z on [0, {mp.nstr(zmax, 8)}]: "
              f"minimax 2^{mp.nstr(mp.log(e_exact, 2), 5)}, rounded 2^{mp.nstr(mp.log(e_round, 2), 5)}")
        for a in c:
            print(f"    {hexfloat(a)},")
