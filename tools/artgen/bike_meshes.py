"""The trials bike: frame, engine, fork, plastics, cockpit, exhaust and the two wheels, in the
rig's frame space (origin midway between the axles at axle height, +z forward, +y up).
The exhaust, the front brake, the clutch cover and the rear shock's reservoir are on the side
the ride camera sees; the chain, the gear lever and the sprocket on the other."""
import math

import meshkit as mk
from meshkit import add, mul, norm, sub

REAR_AXLE = (0.0, 0.0, -0.66)
FRONT_AXLE = (0.0, 0.0, 0.66)
RAKE = 21.0                       # steering axis from vertical
STEER = (0.0, math.cos(math.radians(RAKE)), -math.sin(math.radians(RAKE)))
BACKWARD = (0.0, -math.sin(math.radians(RAKE)), -math.cos(math.radians(RAKE)))  # across the fork, rearwards
FORK_X = 0.085
SHOWN = 1.0                       # the ride camera looks from +x
PIVOT = (0.0, 0.06, -0.22)
PEG = (0.0, -0.095, -0.34)


def zy(z, y, x=0.0):
    return (x, y, z)


def on_fork(t, x=0.0, back=0.0):
    """A point on the fork leg line, t metres up from the front axle."""
    return add(add((x, 0.0, FRONT_AXLE[2]), mul(STEER, t)), mul(BACKWARD, back))


def shifted(points, x):
    return [(x, p[1], p[2]) for p in points]


# ---------- frame ----------

def frame():
    mf = mk.MeshFile()
    paint, alloy, black = "bike_frame", "bike_alloy", "bike_black"
    head_bottom = on_fork(0.44, back=0.035)
    head_top = on_fork(0.64, back=0.035)
    mf.put(paint, mk.cylinder(head_bottom, head_top, 0.03, segments=14))
    # Twin spars from the head tube over the engine down to the swingarm pivot.
    spar = mk.smooth_path([zy(0.43, 0.55), zy(0.26, 0.47), zy(0.04, 0.385), zy(-0.12, 0.32), zy(-0.20, 0.21),
                           zy(-0.225, 0.08), zy(-0.21, -0.05)], 3)
    spar_scale = [1.25 - 0.45 * i / (len(spar) - 1) for i in range(len(spar))]
    for x in (0.07, -0.07):
        mf.put(paint, mk.bar(shifted(spar, x), 0.055, 0.026, scales=spar_scale))
    # Down rails to the front of the bash plate.
    rail = mk.smooth_path([zy(0.47, 0.42), zy(0.41, 0.24), zy(0.33, 0.04), zy(0.25, -0.08), zy(0.14, -0.12)], 3)
    for x in (0.055, -0.055):
        mf.put(paint, mk.bar(shifted(rail, x), 0.034, 0.022))
    # Gussets that tie spar and rail behind the head tube.
    gusset = [(0.47, 0.56), (0.34, 0.505), (0.36, 0.30), (0.43, 0.22), (0.47, 0.40)]
    for x in (0.066, -0.066):
        mf.put(paint, mk.extrude(gusset, 0.012, axis="x", centre=x))
    # Rear subframe under the seat and mudguard.
    for x in (0.055, -0.055):
        mf.put(paint, mk.tube(shifted(mk.smooth_path([zy(-0.02, 0.37), zy(-0.30, 0.385), zy(-0.56, 0.405)], 3), x),
                              0.011, 8))
        mf.put(paint, mk.tube([zy(-0.19, 0.20, x), zy(-0.33, 0.30, x), zy(-0.45, 0.395, x)], 0.01, 8))
    # Bash plate under the engine.
    plate = [(0.30, -0.03), (0.24, -0.13), (0.12, -0.165), (-0.12, -0.165), (-0.23, -0.10), (-0.24, -0.05),
             (-0.20, -0.06), (-0.11, -0.135), (0.11, -0.135), (0.21, -0.105), (0.26, -0.03)]
    mf.put(alloy, mk.extrude(plate, 0.15, axis="x"))
    # Footpegs on small brackets, serrated look from stacked bars.
    for sx in (1, -1):
        mf.put(alloy, mk.extrude([(-0.20, -0.02), (-0.225, -0.07), (-0.33, -0.105), (-0.35, -0.085), (-0.26, -0.04)],
                                 0.014, axis="x", centre=sx * 0.07))
        for dz in (-0.012, 0.012):
            mf.put(black, mk.box((0.085, 0.016, 0.010), (sx * 0.115, PEG[1] + 0.004, PEG[2] + dz)))
        mf.put(alloy, mk.box((0.09, 0.012, 0.034), (sx * 0.115, PEG[1] - 0.006, PEG[2])))
    # Swingarm pivot bolt.
    mf.put(alloy, mk.cylinder(zy(PIVOT[2], PIVOT[1], -0.11), zy(PIVOT[2], PIVOT[1], 0.11), 0.018, segments=12))
    return mf


def swingarm():
    """The arm and the chain: they pivot with the swingarm."""
    mf = mk.MeshFile()
    arm, black = "bike_alloy", "bike_black"
    path = [zy(PIVOT[2], PIVOT[1]), zy(-0.36, 0.06), zy(-0.52, 0.03), zy(REAR_AXLE[2] - 0.03, REAR_AXLE[1])]
    scales = [1.25, 1.15, 1.0, 0.82]
    for x in (0.088, -0.088):
        mf.put(arm, mk.bar(shifted(path, x), 0.05, 0.024, scales=scales))
        mf.put(arm, mk.box((0.03, 0.035, 0.06), (x, 0.0, REAR_AXLE[2] - 0.005)))
    mf.put(arm, mk.bar([zy(-0.27, 0.055, -0.088), zy(-0.27, 0.055, 0.088)], 0.045, 0.035, up=(0, 0, 1)))
    # The chain, from the gearbox sprocket to the wheel sprocket, on the far side.
    mf.put(black, chain_loop(-SHOWN * 0.064, zy(-0.13, 0.02), 0.042, zy(REAR_AXLE[2], REAR_AXLE[1]), 0.098))
    return mf


def shock():
    """Rear shock from near the swingarm's pivot up to the frame, with its coil spring; it stays
    with the frame (its foot moves a couple of centimetres at full travel)."""
    mf = mk.MeshFile()
    black, spring, alloy = "bike_black", "bike_spring", "bike_chrome"
    low, high = zy(-0.30, 0.075), zy(-0.155, 0.315)
    axis = norm(sub(high, low))
    mf.put(black, mk.cylinder(low, add(low, mul(axis, 0.16)), 0.016, segments=10))
    mf.put(alloy, mk.cylinder(add(low, mul(axis, 0.14)), high, 0.022, segments=12))
    mf.put(alloy, mk.cylinder(add(high, mul(axis, -0.01)), add(high, mul(axis, 0.02)), 0.03, segments=12))
    mf.put(spring, helix(low, high, 0.031, 0.0055, 7, start=0.03, end=0.04))
    mf.put(black, mk.cylinder(zy(-0.12, 0.30, SHOWN * 0.03), zy(-0.12, 0.30, SHOWN * 0.09), 0.02, segments=10))
    return mf


def helix(p0, p1, radius, wire, turns, start=0.0, end=0.0):
    axis = norm(sub(p1, p0))
    u, w = mk.frame_along(axis)
    total = mk.length(sub(p1, p0)) - start - end
    steps = turns * 10
    path = []
    for i in range(steps + 1):
        t = i / steps
        a = 2 * math.pi * turns * t
        centre = add(p0, mul(axis, start + total * t))
        path.append(add(centre, add(mul(u, radius * math.cos(a)), mul(w, radius * math.sin(a)))))
    return mk.tube(path, wire, 6)


def chain_loop(x, front, r_front, rear, r_rear):
    """The chain's outline round two sprockets (outer tangents), as a thin flat band."""
    fz, fy = front[2], front[1]
    rz, ry = rear[2], rear[1]
    d = math.hypot(fz - rz, fy - ry)
    base = math.atan2(fy - ry, fz - rz)
    phi = math.acos((r_rear - r_front) / d)
    pts = []
    # round the rear sprocket from the top tangent, the long way (behind the axle)
    for i in range(17):
        a = base + phi + (2 * math.pi - 2 * phi) * i / 16
        pts.append((x, ry + r_rear * math.sin(a), rz + r_rear * math.cos(a)))
    for i in range(9):
        a = base - phi + 2 * phi * i / 8
        pts.append((x, fy + r_front * math.sin(a), fz + r_front * math.cos(a)))
    return mk.sweep(pts, mk.rounded_rect_profile(0.012, 0.009, 0.003, 1), up=(1, 0, 0), closed_path=True, caps=False)


# ---------- engine ----------

def engine():
    mf = mk.MeshFile()
    case, alloy, black = "bike_engine", "bike_alloy", "bike_black"
    crankcase = [(0.21, 0.10), (0.23, -0.02), (0.17, -0.105), (-0.10, -0.115), (-0.17, -0.04), (-0.155, 0.07),
                 (-0.05, 0.135), (0.10, 0.165)]
    mf.put(case, mk.extrude(crankcase, 0.15, axis="x"))
    # Clutch cover on the shown side, ignition cover on the other.
    mf.put(alloy, side_cover(zy(0.03, 0.015), 0.085, SHOWN))
    mf.put(alloy, side_cover(zy(-0.06, 0.02), 0.062, -SHOWN))
    # Cylinder leaning forward, with cooling fins and the head.
    base, top = zy(0.10, 0.13), zy(0.165, 0.345)
    axis = norm(sub(top, base))
    m = frame_matrix(axis)
    barrel_len = mk.length(sub(top, base))
    mf.put(case, mk.box((0.11, barrel_len, 0.10), mk.lerp(base, top, 0.5), m))
    for i in range(6):
        c = add(base, mul(axis, 0.04 + i * 0.027))
        mf.put(alloy, mk.box((0.14, 0.008, 0.13), c, m))
    mf.put(alloy, mk.box((0.125, 0.05, 0.115), add(top, mul(axis, 0.01)), m))
    mf.put(black, mk.cylinder(add(top, mul(axis, 0.03)), add(top, add(mul(axis, 0.06), (0, 0, -0.02))), 0.012, segments=8))
    # Carburettor and airbox boot behind the cylinder.
    mf.put(black, mk.cylinder(zy(0.04, 0.27), zy(-0.09, 0.29), 0.032, segments=12))
    mf.put(alloy, mk.cylinder(zy(0.075, 0.265), zy(0.035, 0.27), 0.036, segments=12))
    # Radiator behind the front wheel, parallel to the fork.
    rad_c = zy(0.36, 0.22)
    mr = frame_matrix(STEER)
    mf.put(black, mk.box((0.17, 0.20, 0.028), rad_c, mr))
    mf.put(alloy, mk.box((0.19, 0.215, 0.016), add(rad_c, mul(BACKWARD, 0.018)), mr))
    mf.put(black, mk.tube(mk.smooth_path([zy(0.345, 0.33), zy(0.26, 0.36), zy(0.18, 0.33)], 3), 0.012, 8))
    mf.put(black, mk.tube(mk.smooth_path([zy(0.35, 0.12), zy(0.27, 0.02), zy(0.18, 0.01)], 3), 0.012, 8))
    # Front sprocket cover and gear lever with the chain; the rear brake pedal on the shown side.
    far = -SHOWN
    mf.put(case, mk.cylinder(zy(-0.13, 0.02, far * 0.075), zy(-0.13, 0.02, far * 0.092), 0.05, segments=14))
    mf.put(alloy, mk.tube([zy(-0.12, -0.02, far * 0.10), zy(-0.22, -0.06, far * 0.11), zy(-0.29, -0.06, far * 0.13)],
                          0.007, 6))
    mf.put(alloy, mk.tube([zy(-0.16, -0.07, SHOWN * 0.10), zy(-0.26, -0.085, SHOWN * 0.11),
                           zy(-0.30, -0.07, SHOWN * 0.125)], 0.007, 6))
    return mf


def side_cover(centre, radius, side):
    x0 = side * 0.072
    profile = [(0.0, 0.028), (radius * 0.55, 0.028), (radius * 0.9, 0.018), (radius, 0.0), (radius, -0.004)]
    piece = mk.lathe(profile, 20)
    m = ((0, 0, side), (0, 1, 0), (-side, 0, 0))  # lathe z -> side * x
    return piece.transformed(m, (x0, centre[1], centre[2]))


def frame_matrix(axis):
    """Columns x across the bike, `axis` as local y, their cross as local z."""
    x = (1.0, 0.0, 0.0)
    y = norm(axis)
    z = norm(mk.cross(x, y))
    return ((x[0], y[0], z[0]), (x[1], y[1], z[1]), (x[2], y[2], z[2]))


# ---------- fork and cockpit ----------

def fork():
    """The fork's tubes and clamps: they stay with the frame."""
    mf = mk.MeshFile()
    gold, alloy = "bike_gold", "bike_alloy"
    for x in (FORK_X, -FORK_X):
        mf.put(gold, mk.cylinder(on_fork(0.30, x), on_fork(0.69, x), 0.0185, segments=14))
        mf.put(alloy, mk.cylinder(on_fork(0.69, x), on_fork(0.705, x), 0.016, segments=10))
    m = frame_matrix(STEER)
    for t, h in ((0.465, 0.035), (0.655, 0.028)):
        mf.put(alloy, mk.box((0.225, h, 0.07), on_fork(t, back=0.012), m))
    return mf


def fork_legs():
    """The legs that slide up the tubes, with the axle, the brake caliper and the front mudguard."""
    mf = mk.MeshFile()
    alloy, black, caliper, white = "bike_alloy", "bike_black", "bike_gold", "bike_plastic"
    m = frame_matrix(STEER)
    for x in (FORK_X, -FORK_X):
        mf.put(black, mk.cylinder(on_fork(-0.03, x), on_fork(0.32, x), 0.026, 0.025, segments=14))
        mf.put(alloy, mk.box((0.04, 0.05, 0.07), on_fork(0.015, x, back=-0.006), m))
    mf.put(alloy, mk.cylinder(on_fork(-0.0, 0.11), on_fork(-0.0, -0.11), 0.011, segments=8))
    # Front brake caliper behind the shown fork leg.
    mf.put(caliper, mk.box((0.03, 0.075, 0.045), add(on_fork(0.09, SHOWN * (FORK_X - 0.026)), mul(BACKWARD, 0.045)), m))
    # Short front mudguard over the front tyre, bolted to the legs.
    arc = mk.arc_path((0.0, FRONT_AXLE[1], FRONT_AXLE[2]), 0.395, 45, 122, 10)
    mf.put(white, mk.sweep(arc, arch_profile(0.105, 0.03, 0.006), up=(1, 0, 0)))
    return mf


def cockpit():
    mf = mk.MeshFile()
    bar_mat, grip, black, pad, plate = "bike_alloy", "bike_black", "bike_black", "bike_trim", "bike_plate"
    half = [(0.0, 0.752, 0.432), (0.11, 0.757, 0.43), (0.20, 0.785, 0.42), (0.30, 0.795, 0.41), (0.41, 0.797, 0.40)]
    path = [(-p[0], p[1], p[2]) for p in reversed(half[1:])] + half
    mf.put(bar_mat, mk.tube(mk.smooth_path(path, 3), 0.011, 10))
    mf.put(pad, mk.capsule((-0.095, 0.785, 0.43), (0.095, 0.785, 0.43), 0.022, segments=10, rings=3))
    for sx in (1, -1):
        mf.put(grip, mk.cylinder((sx * 0.285, 0.795, 0.41), (sx * 0.405, 0.797, 0.40), 0.018, segments=12))
        mf.put(black, mk.cylinder((sx * 0.236, 0.80, 0.412), (sx * 0.26, 0.80, 0.41), 0.02, segments=10))
        mf.put(black, mk.tube([(sx * 0.245, 0.80, 0.43), (sx * 0.30, 0.805, 0.47), (sx * 0.37, 0.80, 0.47)], 0.006, 6))
        mf.put(bar_mat, mk.cylinder((sx * 0.04, on_fork(0.66)[1], on_fork(0.66)[2]), (sx * 0.04, 0.752, 0.432), 0.014, segments=10))
    # Brake hose from the lever down to the caliper, and the clutch cable.
    s = SHOWN
    mf.put(black, mk.tube(mk.smooth_path([(s * 0.235, 0.795, 0.43), (s * 0.17, 0.73, 0.50), (s * 0.12, 0.56, 0.53),
                                          (s * 0.105, 0.30, 0.58), on_fork(0.14, s * (FORK_X - 0.02), back=0.04)], 4),
                          0.0055, 6))
    mf.put(black, mk.tube(mk.smooth_path([(-s * 0.235, 0.795, 0.43), (-s * 0.15, 0.70, 0.44), (-s * 0.10, 0.52, 0.36),
                                          (-s * 0.09, 0.30, 0.22), (-s * 0.085, 0.12, 0.14)], 4), 0.005, 6))
    # Front number plate on the fork, facing forwards.
    mf.put(plate, number_plate(on_fork(0.55, back=-0.055)))
    return mf


def number_plate(centre):
    w, h = 0.21, 0.16
    poly = []
    for i in range(20):
        a = 2 * math.pi * i / 20
        c, s = math.cos(a), math.sin(a)
        poly.append((w / 2 * math.copysign(abs(c) ** 0.6, c), h / 2 * math.copysign(abs(s) ** 0.6, s)))
    piece = mk.extrude(poly, 0.01, axis="z")
    # seen from the front, +x is on the left of the picture
    piece.uv = [((0.5 - p[0] / w), (p[1] / h + 0.5)) for p in piece.p]
    # Lean the plate back with the fork.
    m = mk.rot_x(-RAKE)
    return piece.transformed(m, centre)


# ---------- plastics ----------

def plastics():
    mf = mk.MeshFile()
    white, seat, trim = "bike_plastic", "bike_seat", "bike_trim"
    # Tank cover between the spars: it shows above them from the side.
    tank = []
    stations = [(0.44, 0.030, 0.035, 0.575), (0.40, 0.055, 0.060, 0.57), (0.30, 0.064, 0.075, 0.545),
                (0.17, 0.062, 0.07, 0.505), (0.04, 0.055, 0.055, 0.46), (-0.05, 0.045, 0.035, 0.43)]
    for z, hw, hh, cy in stations:
        tank.append(mk.section_x_y(mk.superellipse(hw, hh, 2.6, 20, (0.0, cy)), z))
    mf.put(white, mk.loft(tank))  # u round the section, v front to back
    # Tiny seat on the rear of the tank line.
    seat_st = [(-0.01, 0.045, 0.012, 0.432), (-0.04, 0.062, 0.02, 0.428), (-0.20, 0.066, 0.022, 0.432),
               (-0.34, 0.055, 0.02, 0.44), (-0.38, 0.035, 0.012, 0.442)]
    mf.put(seat, mk.loft([mk.section_x_y(mk.superellipse(hw, hh, 3.0, 16, (0.0, cy)), z)
                          for z, hw, hh, cy in seat_st]))
    # Rear mudguard sweeping up behind the wheel, high enough for the tyre at full travel.
    guard = mk.smooth_path([zy(-0.08, 0.405), zy(-0.35, 0.44), zy(-0.60, 0.53), zy(-0.80, 0.57), zy(-0.92, 0.59)], 4)
    mf.put(white, mk.sweep(guard, arch_profile(0.165, 0.035, 0.007), up=(1, 0, 0)))
    # Side panels under the seat: a slim airbox cover with a rounded tail.
    panel = [(-0.02, 0.405), (-0.26, 0.415), (-0.30, 0.39), (-0.24, 0.33), (-0.10, 0.30), (-0.03, 0.34)]
    for x in (0.08, -0.08):
        mf.put(trim, mk.extrude(panel, 0.01, axis="x", centre=x))
    return mf


def arch_profile(width, rise, thickness, steps=8):
    """An inverted-U section, outer then inner edge, as a closed loop (a, b) = (up, across)."""
    outer, inner = [], []
    for i in range(steps + 1):
        t = math.pi * i / steps
        outer.append((rise * math.sin(t), width / 2 * math.cos(t)))
        inner.append(((rise - thickness) * math.sin(t) - thickness * 0.3, (width / 2 - thickness) * math.cos(t)))
    return outer + list(reversed(inner))


# ---------- exhaust ----------

def exhaust():
    mf = mk.MeshFile()
    pipe, can, cap = "bike_chrome", "bike_exhaust", "bike_alloy"
    s = SHOWN
    header = mk.smooth_path([(s * 0.01, 0.33, 0.205), (s * 0.035, 0.34, 0.265), (s * 0.065, 0.27, 0.31),
                             (s * 0.09, 0.12, 0.29), (s * 0.105, 0.03, 0.19), (s * 0.115, 0.03, 0.03),
                             (s * 0.115, 0.12, -0.14), (s * 0.11, 0.24, -0.30), (s * 0.105, 0.29, -0.40)], 4)
    n = len(header)
    scales = [1.0 + 0.45 * math.sin(math.pi * min(1.0, max(0.0, (i / (n - 1) - 0.3) / 0.45))) for i in range(n)]
    mf.put(pipe, mk.tube(header, 0.0155, 12, scales=scales))
    s0, s1 = (s * 0.105, 0.29, -0.39), (s * 0.10, 0.345, -0.74)
    mf.put(can, mk.cylinder(s0, s1, 0.04, segments=16))
    mf.put(cap, mk.cylinder(mk.lerp(s0, s1, 0.96), add(s1, (0, 0.004, -0.02)), 0.042, 0.034, segments=16))
    mf.put(cap, mk.cylinder(mk.lerp(s0, s1, -0.02), mk.lerp(s0, s1, 0.05), 0.042, segments=16))
    mf.put(pipe, mk.cylinder(add(s1, (0, 0.004, -0.02)), add(s1, (0, 0.006, -0.045)), 0.012, segments=8))
    mf.put(cap, mk.box((0.012, 0.05, 0.02), (s * 0.085, 0.37, -0.58)))
    return mf


# ---------- wheels (local z is the axle: the wheel node turns it onto +x) ----------

def wheel(front):
    mf = mk.MeshFile()
    width = 0.078 if front else 0.104
    section = 0.076 if front else 0.098
    outer = 0.338
    centre_r = outer - section / 2
    bead = centre_r - section / 2 + 0.004
    mf.put("tyre", tyre_carcass(centre_r, section / 2, width / 2))
    mf.put("tyre", *tyre_knobs(centre_r, section / 2, width / 2, 34 if front else 32))
    mf.put("rim", rim(bead))
    mf.put("bike_chrome", *spokes(bead - 0.018, 32))
    mf.put("bike_hub", hub(front))
    disc_r = 0.092 if front else 0.075
    mf.put("bike_disc", brake_disc(disc_r, SHOWN * 0.052))
    if not front:
        mf.put("bike_sprocket", sprocket(0.098, 32, -SHOWN * 0.05))
    return mf


def tyre_carcass(rc, hr, hw, segments=40):
    loop = mk.superellipse(hr, hw, 2.6, 10, (rc, 0.0))
    loop.append(loop[0])
    piece = mk.lathe([tuple(p) for p in loop], segments)
    return piece


def tyre_knobs(rc, hr, hw, count):
    """Rows of small square blocks on the tread: centre, two shoulders, staggered."""
    pieces = []
    rows = [(0.0, 0.024, 0.0), (0.62, 0.020, 0.5), (-0.62, 0.020, 0.5), (1.05, 0.016, 0.0), (-1.05, 0.016, 0.0)]
    for phi, size, phase in rows:
        for i in range(count):
            a = 2 * math.pi * (i + phase) / count
            # point on the carcass cross-section at angle phi from the tread centre
            c, s = math.cos(phi), math.sin(phi)
            r = rc + hr * math.copysign(abs(c) ** (2 / 2.6), c)
            z = hw * math.copysign(abs(s) ** (2 / 2.6), s)
            n_local = norm((c * hw, 0.0, s * hr))  # outward in the (r, z) plane, approximately
            radial = (math.cos(a), math.sin(a), 0.0)
            around = (-math.sin(a), math.cos(a), 0.0)
            n = norm((radial[0] * n_local[0], radial[1] * n_local[0], n_local[2]))
            across = norm(mk.cross(around, n))
            h = 0.015
            base = add((radial[0] * r, radial[1] * r, z), mul(n, -0.004))
            pieces.append(knob(base, around, n, across, size * 1.15, size, h))
    return pieces


def knob(base, along, up, across, length, width, height):
    """A tapered block on the tread: 8 corners with rounded-off normals, no bottom face."""
    piece = mk.Piece()
    ids = []
    for level, shrink in ((0.0, 1.0), (height, 0.72)):
        for sa, sc in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            p = add(base, add(mul(up, level), add(mul(along, sa * length / 2 * shrink), mul(across, sc * width / 2 * shrink))))
            ids.append(piece.v(p, (0.5 + sa * 0.5, 0.5 + sc * 0.5)))
    b, t = ids[:4], ids[4:]
    piece.quad(t[0], t[1], t[2], t[3])
    for i in range(4):
        j = (i + 1) % 4
        piece.quad(b[i], b[j], t[j], t[i])
    centre = add(base, mul(up, height * 0.4))
    out = []
    for a, bb, c in piece.t:
        f = mk.cross(sub(piece.p[bb], piece.p[a]), sub(piece.p[c], piece.p[a]))
        mid = mul(add(add(piece.p[a], piece.p[bb]), piece.p[c]), 1 / 3)
        out.append((a, bb, c) if mk.dot(f, sub(mid, centre)) >= 0 else (a, c, bb))
    piece.t = out
    return piece


def rim(bead):
    p = [(bead - 0.02, -0.013), (bead - 0.004, -0.025), (bead + 0.006, -0.027), (bead + 0.008, -0.022),
         (bead - 0.001, -0.017), (bead - 0.004, 0.0), (bead - 0.001, 0.017), (bead + 0.008, 0.022),
         (bead + 0.006, 0.027), (bead - 0.004, 0.025), (bead - 0.02, 0.013), (bead - 0.02, -0.013)]
    return mk.lathe(p, 28)


def spokes(r_rim, count):
    pieces = []
    for i in range(count):
        side = 1 if i % 2 else -1
        a_hub = 2 * math.pi * i / count
        a_rim = a_hub + side * math.radians(28) * (1 if (i // 2) % 2 else -1)
        h = (0.046 * math.cos(a_hub), 0.046 * math.sin(a_hub), side * 0.032)
        r = (r_rim * math.cos(a_rim), r_rim * math.sin(a_rim), side * 0.005)
        pieces.append(mk.tube([h, r], 0.0024, 4, caps=False))
    return pieces


def hub(front):
    w = 0.05 if front else 0.06
    p = [(0.0, -w - 0.012), (0.016, -w - 0.012), (0.016, -w), (0.03, -w), (0.03, -0.038), (0.052, -0.036),
         (0.052, -0.028), (0.032, -0.026), (0.028, 0.0), (0.032, 0.026), (0.052, 0.028), (0.052, 0.036),
         (0.03, 0.038), (0.03, w), (0.016, w), (0.016, w + 0.012), (0.0, w + 0.012)]
    # climb the outside from -z to +z: normals outward
    return mk.lathe(p, 14)


def brake_disc(radius, z):
    p = [(0.05, z - 0.002), (radius, z - 0.002), (radius, z + 0.002), (0.05, z + 0.002), (0.05, z - 0.002)]
    piece = mk.lathe(p, 28)
    # carrier arms from the hub to the disc
    for i in range(5):
        a = 2 * math.pi * i / 5
        piece.extend(mk.box((0.036, 0.014, 0.006), (0.042 * math.cos(a), 0.042 * math.sin(a), z),
                            mk.rot_z(math.degrees(a))))
    return piece


def sprocket(radius, teeth, z):
    poly = []
    for i in range(teeth):
        for da, dr in ((-0.3, -0.009), (0.0, 0.001), (0.3, -0.009)):
            a = 2 * math.pi * (i + 0.5 + da) / teeth
            poly.append(((radius + dr) * math.cos(a), (radius + dr) * math.sin(a)))
    return mk.extrude(poly, 0.005, axis="z", centre=z)
