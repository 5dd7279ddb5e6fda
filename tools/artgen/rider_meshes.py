"""The rider's gear in bone space: torso pieces, helmet with visor and peak, gloves and boots.
Limbs are recipe capsules placed by tools/levels/art.py along the bone chain."""
import math

import meshkit as mk


def blob(stations, count=20, e=2.3):
    """A smooth body from stations (y, half-width x, half-depth z, centre z) stacked along +y,
    domed at both ends."""
    first, last = stations[0], stations[-1]
    rows = [(first[0] - 0.35 * min(first[1], first[2]), first[1] * 0.45, first[2] * 0.45, first[3])]
    rows += stations
    rows.append((last[0] + 0.35 * min(last[1], last[2]), last[1] * 0.45, last[2] * 0.45, last[3]))
    sections = []
    for y, hx, hz, cz in rows:
        loop = mk.superellipse(hx, hz, e, count, (0.0, cz))
        sections.append([(x, y, z) for x, z in loop])
    return mk.loft(sections)


def hips():
    mf = mk.MeshFile()
    mf.put("rider_pants", blob([(-0.09, 0.135, 0.095, -0.005), (-0.03, 0.16, 0.11, -0.01), (0.04, 0.155, 0.105, -0.005),
                                (0.08, 0.145, 0.095, 0.0)]))
    mf.put("rider_trim", blob([(0.055, 0.152, 0.102, 0.0), (0.085, 0.149, 0.099, 0.0)], e=2.3))
    return mf


def torso_piece(y0, y1, hx0, hx1, hz0, hz1, cz=0.0):
    mf = mk.MeshFile()
    mf.put("rider_jersey", blob([(y0, hx0, hz0, cz), ((y0 + y1) / 2, (hx0 + hx1) / 2 + 0.004, (hz0 + hz1) / 2 + 0.003, cz),
                                 (y1, hx1, hz1, cz)]))
    return mf


def chest():
    mf = torso_piece(-0.02, 0.12, 0.162, 0.17, 0.108, 0.112, 0.005)
    # a white band across the chest, team style
    mf.put("rider_jersey_band", blob([(0.02, 0.167, 0.113, 0.005), (0.06, 0.170, 0.115, 0.005)], e=2.3))
    return mf


def shoulders():
    mf = mk.MeshFile()
    mf.put("rider_jersey", blob([(-0.02, 0.17, 0.11, 0.0), (0.05, 0.165, 0.105, -0.005), (0.10, 0.13, 0.09, -0.01)]))
    # shoulder yoke in the trim colour
    mf.put("rider_trim", blob([(0.07, 0.15, 0.10, -0.008), (0.105, 0.12, 0.085, -0.01)]))
    return mf


def neck():
    mf = mk.MeshFile()
    mf.put("rider_trim", mk.lathe([(0.0, -0.01), (0.08, -0.01), (0.082, 0.012), (0.066, 0.05), (0.06, 0.065),
                                   (0.0, 0.065)], 16).transformed(mk.rot_x(-90)))
    mf.put("rider_neck", mk.cylinder((0, 0.0, 0.0), (0, 0.11, 0.012), 0.05, segments=12))
    return mf


def helmet():
    """Open-face trials helmet with a tinted visor and a peak; the head bone's origin is at the
    base of the skull, the shell's centre 0.1 above it."""
    mf = mk.MeshFile()
    c = (0.0, 0.07, 0.005)
    rx, ry, rz = 0.128, 0.138, 0.148
    shell = mk.Piece()
    rows, cols = 12, 28
    grid = []
    for i in range(rows + 1):
        # from the crown down to the lower rim, a bit below the equator
        th = math.radians(0.0 + 124.0 * i / rows)
        row = []
        for j in range(cols + 1):
            ph = 2 * math.pi * j / cols
            d = (math.sin(th) * math.sin(ph), math.cos(th), math.sin(th) * math.cos(ph))
            # the back of the helmet reaches lower than the front
            drop = 0.35 * (1 - math.cos(ph)) * max(0.0, math.sin(th)) if i == rows else 0.0
            p = (c[0] + d[0] * rx, c[1] + d[1] * ry - drop * 0.05, c[2] + d[2] * rz)
            row.append(shell.v(p, (j / cols, 1 - i / rows)))
        grid.append(row)
    for i in range(rows):
        for j in range(cols):
            shell.quad(grid[i][j], grid[i + 1][j], grid[i + 1][j + 1], grid[i][j + 1])
    # lower rim: turn inwards to give the shell a thickness
    rim = [shell.v((c[0] + (shell.p[k][0] - c[0]) * 0.86, shell.p[k][1] + 0.01, c[2] + (shell.p[k][2] - c[2]) * 0.86),
                   (shell.uv[k][0], 0.0)) for k in grid[rows]]
    for j in range(cols):
        shell.quad(grid[rows][j], rim[j], rim[j + 1], grid[rows][j + 1])
    weld = {grid[i][cols]: grid[i][0] for i in range(rows + 1)}
    weld.update({grid[0][j]: grid[0][0] for j in range(1, cols + 1)})
    weld[rim[cols]] = rim[0]
    shell.t = [tuple(weld.get(k, k) for k in t) for t in shell.t]
    shell.t = [t for t in shell.t if len(set(t)) == 3]
    _outward_from(shell, c)
    mf.put("rider_helmet", shell)
    # visor: a band over the face, just outside the shell
    mf.put("rider_visor", shell_band(c, (rx + 0.006, ry + 0.006, rz + 0.006), (-58, 58), (72, 112), 14, 6))
    # peak above the visor
    mf.put("rider_peak", peak(c, rx, ry, rz))
    return mf


def _outward_from(piece, centre):
    """Winds every triangle to face away from `centre` (for convex shells)."""
    out = []
    for a, b, c in piece.t:
        f = mk.cross(mk.sub(piece.p[b], piece.p[a]), mk.sub(piece.p[c], piece.p[a]))
        mid = mk.mul(mk.add(mk.add(piece.p[a], piece.p[b]), piece.p[c]), 1 / 3)
        out.append((a, b, c) if mk.dot(f, mk.sub(mid, centre)) >= 0 else (a, c, b))
    piece.t = out
    return piece


def shell_band(c, radii, azimuth, polar, cols, rows, thickness=0.006):
    """A curved plate on an ellipsoid between azimuths (degrees from +z round +x) and polar angles
    (from +y), closed with a thickness."""
    piece = mk.Piece()
    layers = []
    for k, s in enumerate((1.0, 1.0 - thickness / max(radii))):
        grid = []
        for i in range(rows + 1):
            th = math.radians(polar[0] + (polar[1] - polar[0]) * i / rows)
            row = []
            for j in range(cols + 1):
                ph = math.radians(azimuth[0] + (azimuth[1] - azimuth[0]) * j / cols)
                d = (math.sin(th) * math.sin(ph), math.cos(th), math.sin(th) * math.cos(ph))
                row.append(piece.v((c[0] + d[0] * radii[0] * s, c[1] + d[1] * radii[1] * s, c[2] + d[2] * radii[2] * s),
                                   (j / cols, i / rows)))
            grid.append(row)
        layers.append(grid)
    outer, inner = layers
    for i in range(rows):
        for j in range(cols):
            piece.quad(outer[i][j], outer[i + 1][j], outer[i + 1][j + 1], outer[i][j + 1])
            piece.quad(inner[i][j], inner[i][j + 1], inner[i + 1][j + 1], inner[i + 1][j])
    for i in range(rows):
        for g0, g1 in ((0, 0), (cols, cols)):
            piece.quad(outer[i][g0], inner[i][g0], inner[i + 1][g0], outer[i + 1][g0])
    for j in range(cols):
        for r in (0, rows):
            piece.quad(outer[r][j], inner[r][j], inner[r][j + 1], outer[r][j + 1])
    return piece.orient_outward()


def peak(c, rx, ry, rz):
    """A thin plate that follows the brow and juts forward and slightly up."""
    pts_outer, pts_inner = [], []
    n = 12
    for j in range(n + 1):
        ph = math.radians(-62 + 124 * j / n)
        th = math.radians(64)
        base = (c[0] + math.sin(th) * math.sin(ph) * rx, c[1] + math.cos(th) * ry, c[2] + math.sin(th) * math.cos(ph) * rz)
        reach = 0.075 * math.cos(ph) ** 2 + 0.01
        tip = (base[0] * (1 + reach * 2.0), base[1] + reach * 0.25, base[2] + reach)
        pts_outer.append(base)
        pts_inner.append(tip)
    piece = mk.Piece()
    top = [piece.v(p, (0, 0)) for p in pts_outer + list(reversed(pts_inner))]
    poly2d = [(p[0], p[2]) for p in pts_outer + list(reversed(pts_inner))]
    bottom = [piece.v(mk.add(piece.p[k], (0, -0.007, 0)), (0, 0)) for k in top]
    tris = mk.triangulate(poly2d)
    for a, b, cc in tris:
        piece.tri(top[a], top[b], top[cc])
        piece.tri(bottom[a], bottom[cc], bottom[b])
    m = len(top)
    for k in range(m):
        piece.quad(top[k], top[(k + 1) % m], bottom[(k + 1) % m], bottom[k])
    return piece.orient_outward()


def glove():
    """A closed fist at the end of the forearm (origin at the wrist, fingers down the arm)."""
    mf = mk.MeshFile()
    mf.put("rider_gloves", blob([(-0.10, 0.036, 0.045, 0.01), (-0.07, 0.042, 0.05, 0.012), (-0.03, 0.04, 0.047, 0.006),
                                 (0.0, 0.036, 0.04, 0.0)], e=2.6))
    mf.put("rider_glove_cuff", blob([(-0.005, 0.046, 0.046, 0.0), (0.04, 0.05, 0.05, 0.0)], e=2.2))
    # thumb wrapped round the bar
    mf.put("rider_gloves", mk.capsule((0.0, -0.04, 0.045), (0.0, -0.085, 0.05), 0.015, segments=8, rings=2))
    return mf


def boot():
    """Boot foot with its sole, in the foot bone's space: ankle at the origin, toe along +z."""
    mf = mk.MeshFile()
    sections = []
    stations = [(-0.075, 0.038, 0.035, 0.0), (-0.06, 0.048, 0.05, -0.01), (0.0, 0.052, 0.062, -0.02),
                (0.07, 0.05, 0.048, -0.035), (0.13, 0.045, 0.035, -0.045), (0.17, 0.035, 0.026, -0.05),
                (0.185, 0.02, 0.016, -0.052)]
    for z, hx, hy, cy in stations:
        loop = mk.superellipse(hx, hy, 2.8, 18, (0.0, cy))
        sections.append([(x, y, z) for x, y in loop])
    mf.put("rider_boots", mk.loft(sections))
    mf.put("rider_boot_sole", mk.box((0.105, 0.018, 0.27), (0.0, -0.082, 0.055)))
    # buckle straps over the instep
    for z in (0.02, 0.075):
        mf.put("rider_boot_buckle", mk.box((0.112, 0.012, 0.02), (0.0, -0.005 - z * 0.35, z)))
    return mf


def boot_shaft():
    """The tall part of the boot, from the ankle (origin) up the calf (+y), with buckles."""
    mf = mk.MeshFile()
    mf.put("rider_boots", blob([(0.0, 0.058, 0.06, 0.0), (0.12, 0.064, 0.066, 0.004), (0.24, 0.07, 0.07, 0.006)], e=2.2))
    for y in (0.06, 0.14, 0.21):
        mf.put("rider_boot_buckle", mk.box((0.03, 0.016, 0.012), (0.0, y, 0.068)))
        mf.put("rider_boot_buckle", mk.box((0.14, 0.012, 0.02), (0.0, y, 0.0)))
    return mf


MAKERS = {
    "rider_hips": hips,
    "rider_belly": lambda: torso_piece(-0.03, 0.11, 0.148, 0.155, 0.098, 0.102),
    "rider_waist": lambda: torso_piece(-0.02, 0.11, 0.155, 0.162, 0.102, 0.106),
    "rider_chest": chest,
    "rider_shoulders": shoulders,
    "rider_neck": neck,
    "rider_helmet": helmet,
    "rider_glove": glove,
    "rider_boot": boot,
    "rider_boot_shaft": boot_shaft,
}
