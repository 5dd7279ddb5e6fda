"""Course pieces and beach scenery: ground tiles, logs, rocks, a wooden ramp, barrels, a shipping
container, palm trees, a beach hut, arches, flags and far-off props. Sizes are in metres; the
art helpers scale them to fit."""
import math
import random

import meshkit as mk
from meshkit import add, mul, sub
from noise import Fractal

GROUND_TILE = (4.0, 2.0, 8.0)   # width, depth, length of one ground tile
FRONT = 1.0                     # the ride camera looks from +x: huts face that way


def ground_tile(top, side, uv_per_metre=0.5):
    """A slab like the course's ground boxes, with the texture laid in metres."""
    def make():
        mf = mk.MeshFile()
        w, d, l = GROUND_TILE
        slab = mk.box((w, d, l), uv_scale=uv_per_metre)
        tops, sides = mk.Piece(), mk.Piece()
        for face in range(6):
            part = mk.Piece()
            ids = list(range(face * 4, face * 4 + 4))
            for k in ids:
                part.v(slab.p[k], slab.uv[k])
            part.n = [slab.n[k] for k in ids]
            part.t = [(0, 1, 2), (0, 2, 3)]
            fix = mk.fix_winding(part)
            (tops if face == 4 else sides).extend(fix)
        mf.put(top, tops)
        mf.put(side, sides)
        return mf
    return make


def beach_flat():
    """A 40 x 40 m stretch of open beach with low dunes, its mean top at y = 0, texture in metres."""
    mf = mk.MeshFile()
    dunes = Fractal(23, 3, 3)
    piece = mk.Piece()
    n = 16
    grid = []
    for i in range(n + 1):
        row = []
        for j in range(n + 1):
            u, v = i / n, j / n
            edge = min(u, 1 - u, v, 1 - v) * 4
            y = 0.25 * (dunes(u, v) - 0.5) * min(1.0, edge)
            row.append(piece.v(((u - 0.5) * 40, y, (v - 0.5) * 40), (u * 20, v * 20)))
        grid.append(row)
    for i in range(n):
        for j in range(n):
            piece.quad(grid[i][j], grid[i + 1][j], grid[i + 1][j + 1], grid[i][j + 1])
    piece.t = [(a, b, c) if mk.cross(sub(piece.p[b], piece.p[a]), sub(piece.p[c], piece.p[a]))[1] >= 0 else (a, c, b)
               for a, b, c in piece.t]
    mf.put("sand", piece)
    return mf


def log():
    """A 2 m log along x, radius 0.2, with bark, sawn ends and a branch stub."""
    mf = mk.MeshFile()
    rough = Fractal(7, 4, 3)
    length, radius = 2.0, 0.2
    segments, rings = 18, 10
    bark = mk.Piece()
    grid = []
    for i in range(rings + 1):
        x = -length / 2 + length * i / rings
        row = []
        for j in range(segments + 1):
            a = 2 * math.pi * j / segments
            r = radius * (0.93 + 0.14 * rough(j / segments, i / rings * 0.5)) * (1 - 0.04 * (2 * i / rings - 1) ** 2)
            row.append(bark.v((x, r * math.sin(a), r * math.cos(a)), (j / segments, x / 1.0)))
        grid.append(row)
    for i in range(rings):
        for j in range(segments):
            bark.quad(grid[i][j], grid[i + 1][j], grid[i + 1][j + 1], grid[i][j + 1])
    seam = {grid[i][segments]: grid[i][0] for i in range(rings + 1)}
    normals_welded = mk.Piece()
    normals_welded.p, normals_welded.uv = bark.p, bark.uv
    normals_welded.t = [tuple(seam.get(k, k) for k in t) for t in bark.t]
    ns = normals_welded.normals()
    for i in range(rings + 1):
        ns[grid[i][segments]] = ns[grid[i][0]]
    bark.n = ns
    _wind_outward_along_x(bark)
    mf.put("log_bark", bark)
    ends = mk.Piece()
    for i, sign in ((0, -1), (rings, 1)):
        cap = mk.Piece()
        x = bark.p[grid[i][0]][0]
        c = cap.v((x, 0, 0), (0.5, 0.5))
        ids = []
        for j in range(segments):
            p = bark.p[grid[i][j]]
            ids.append(cap.v(p, (0.5 + 0.5 * p[2] / radius / 1.05, 0.5 + 0.5 * p[1] / radius / 1.05)))
        for j in range(segments):
            cap.tri(c, ids[j], ids[(j + 1) % segments])
        cap.n = [(float(sign), 0.0, 0.0)] * len(cap.p)
        ends.extend(mk.fix_winding(cap))
    mf.put("log_end", ends)
    stub = mk.cylinder((0.45, 0.16, 0.02), (0.55, 0.30, 0.08), 0.045, 0.03, segments=8)
    mf.put("log_bark", stub)
    return mf


def _wind_outward_along_x(piece):
    out = []
    for a, b, c in piece.t:
        f = mk.cross(sub(piece.p[b], piece.p[a]), sub(piece.p[c], piece.p[a]))
        radial = (0.0, piece.p[a][1], piece.p[a][2])
        out.append((a, b, c) if mk.dot(f, radial) >= 0 else (a, c, b))
    piece.t = out


def rock(seed, squash=(1.0, 0.7, 0.9), lumps=0.28):
    """A lumpy, faceted boulder about 1 m across, sitting on y = 0."""
    def make():
        mf = mk.MeshFile()
        rng = random.Random(seed)
        verts, faces = mk.icosphere(2)
        bumps = [(mk.norm((rng.uniform(-1, 1), rng.uniform(-1, 1), rng.uniform(-1, 1))), rng.uniform(0.3, 1.0))
                 for _ in range(9)]
        piece = mk.Piece()
        lowest = 9.0
        pts = []
        for v in verts:
            r = 1.0
            for d, k in bumps:
                r += lumps * k * max(0.0, mk.dot(v, d)) ** 3
            r -= lumps * 0.35 * abs(rng.random() - 0.5)
            p = (v[0] * r * 0.5 * squash[0], v[1] * r * 0.5 * squash[1], v[2] * r * 0.5 * squash[2])
            # flatten the bottom so it sits
            if p[1] < -0.22 * squash[1]:
                p = (p[0], -0.22 * squash[1] - (p[1] + 0.22 * squash[1]) * 0.15, p[2])
            pts.append(p)
            lowest = min(lowest, p[1])
        for p in pts:
            piece.v((p[0], p[1] - lowest, p[2]), (p[0] + p[2] * 0.7, p[1] + p[2] * 0.3))
        piece.t = list(faces)
        piece.orient_outward()
        mf.put("rock", mk.flat_shaded(piece))
        return mf
    return make


def ramp():
    """A wooden kicker, 1 x 1 x 1 (width x, height y, length z), rising towards +z; the helper
    scales it. Boards on top, a frame of beams on both sides, posts beneath."""
    mf = mk.MeshFile()
    boards = mk.Piece()
    n = 7
    slope = math.atan2(1.0, 1.0)
    for i in range(n):
        z0, z1 = i / n + 0.006, (i + 1) / n - 0.006
        board = mk.box((0.98, 0.04, (z1 - z0) * math.sqrt(2)), (0, 0, 0), mk.rot_x(-math.degrees(slope)))
        board = board.transformed(None, (0, (z0 + z1) / 2 + 0.02, (z0 + z1) / 2 - 0.02))
        board.uv = [(p[0] * 0.5 + 0.5, (i + (p[2] - z0) / (z1 - z0 + 1e-6)) / n) for p in board.p]
        boards.extend(board)
    mf.put("wood", boards)
    beams = mk.Piece()
    for x in (-0.47, 0.47):
        beams.extend(mk.box((0.06, 0.08, math.sqrt(2) * 0.98), (x, 0.47, 0.49), mk.rot_x(-45)))
        beams.extend(mk.box((0.06, 0.06, 1.0), (x, 0.03, 0.5)))
        for z in (0.35, 0.7, 0.97):
            beams.extend(mk.box((0.06, z - 0.02, 0.06), (x, (z - 0.02) / 2, z - 0.02)))
    beams.extend(mk.box((0.98, 0.06, 0.06), (0, 0.96, 0.97)))
    mf.put("wood_post", beams)
    return mf


def barrel():
    """A 200 l steel drum, radius 0.29, 0.88 high, standing on y = 0."""
    mf = mk.MeshFile()
    r, h = 0.29, 0.88
    prof = [(r - 0.012, 0.0), (r, 0.012), (r, 0.03), (r - 0.006, 0.04)]
    for hoop in (h * 0.33, h * 0.67):
        prof += [(r - 0.006, hoop - 0.03), (r + 0.008, hoop - 0.01), (r + 0.008, hoop + 0.01), (r - 0.006, hoop + 0.03)]
    prof += [(r - 0.006, h - 0.04), (r, h - 0.03), (r, h - 0.012), (r - 0.012, h)]
    side = mk.lathe(prof, 28, v_coords=[p[1] / h for p in prof]).transformed(mk.rot_x(-90))
    mf.put("barrel_blue", side)
    lid = mk.Piece()
    lid.extend(mk.disc_cap(r - 0.012, h - 0.012, 28, 1, uv_radius=0.5).transformed(mk.rot_x(-90)))
    lid.extend(mk.disc_cap(r - 0.012, 0.0, 28, -1).transformed(mk.rot_x(-90)))
    lid.extend(mk.cylinder((0.15, h - 0.014, 0.05), (0.15, h + 0.004, 0.05), 0.03, segments=10))
    mf.put("barrel_lid", lid)
    return mf


def container():
    """A 20 ft shipping container, 6.06 long (z), 2.44 wide (x), 2.59 high, on y = 0, doors at +z."""
    mf = mk.MeshFile()
    L, W, H = 6.06, 2.44, 2.59
    walls = mk.Piece()
    # long walls with the texture's ribs along them, roof and far end
    for x in (-W / 2, W / 2):
        wall = mk.box((0.04, H - 0.2, L - 0.3), (x, H / 2, 0))
        wall.uv = [((p[2] + L / 2) / L * 3.0, (p[1] - 0.1) / (H - 0.2)) for p in wall.p]
        walls.extend(wall)
    roof = mk.box((W - 0.1, 0.04, L - 0.3), (0, H - 0.06, 0))
    roof.uv = [((p[2] + L / 2) / L * 3, (p[0] + W / 2) / W) for p in roof.p]
    walls.extend(roof)
    back = mk.box((W - 0.1, H - 0.2, 0.04), (0, H / 2, -L / 2 + 0.1))
    back.uv = [((p[0] + W / 2) / W * 1.2, (p[1] - 0.1) / (H - 0.2)) for p in back.p]
    walls.extend(back)
    doors = mk.box((W - 0.1, H - 0.2, 0.04), (0, H / 2, L / 2 - 0.1))
    doors.uv = [((p[0] + W / 2) / W * 1.2, (p[1] - 0.1) / (H - 0.2)) for p in doors.p]
    walls.extend(doors)
    mf.put("container_red", walls)
    frame = mk.Piece()
    post = 0.16
    for x in (-W / 2 + post / 2, W / 2 - post / 2):
        for z in (-L / 2 + post / 2, L / 2 - post / 2):
            frame.extend(mk.box((post, H, post), (x, H / 2, z)))
    for y in (0.06, H - 0.06):
        for x in (-W / 2 + 0.06, W / 2 - 0.06):
            frame.extend(mk.box((0.14, 0.14, L), (x, y, 0)))
        for z in (-L / 2 + 0.06, L / 2 - 0.06):
            frame.extend(mk.box((W, 0.14, 0.14), (0, y, z)))
    frame.extend(mk.box((0.03, H - 0.3, 0.02), (0, H / 2, L / 2 - 0.07)))
    mf.put("container_frame", frame)
    bars = mk.Piece()
    for x in (-0.85, -0.35, 0.35, 0.85):
        bars.extend(mk.cylinder((x, 0.15, L / 2 - 0.05), (x, H - 0.15, L / 2 - 0.05), 0.022, segments=8))
        bars.extend(mk.box((0.06, 0.2, 0.05), (x + 0.06, 1.2, L / 2 - 0.04)))
    mf.put("container_metal", bars)
    return mf


def palm_tree():
    """A leaning coconut palm about 6 m tall with a crown of drooping fronds."""
    mf = mk.MeshFile()
    rng = random.Random(5)
    path = [(0.0, 0.0, 0.0)]
    for i in range(1, 9):
        t = i / 8
        path.append((0.9 * t * t, 5.6 * t, 0.25 * math.sin(t * 2.2)))
    scales = [1.25 - 0.45 * i / (len(path) - 1) for i in range(len(path))]
    trunk = mk.tube(path, 0.16, 12, scales=scales, caps=True)
    for k, p in enumerate(trunk.p):
        trunk.uv[k] = (trunk.uv[k][0], p[1] * 0.5)
    mf.put("palm_trunk", trunk)
    top = path[-1]
    fronds = mk.Piece()
    for i in range(11):
        a = 2 * math.pi * i / 11 + rng.uniform(-0.2, 0.2)
        lift = rng.uniform(0.1, 0.7)
        fronds.extend(frond(top, a, lift, rng.uniform(2.4, 3.0)))
    mf.put("palm_frond", fronds)
    nuts = mk.Piece()
    for i in range(4):
        a = 2 * math.pi * i / 4 + 0.4
        nuts.extend(mk.sphere(add(top, (0.16 * math.cos(a), -0.18, 0.16 * math.sin(a))), 0.1, 10, 6))
    mf.put("palm_nut", nuts)
    return mf


def frond(base, heading, lift, length, steps=9):
    """One leaf: a midrib arching out and down, with a strip of leaflets either side that
    folds into a shallow V."""
    piece = mk.Piece()
    d = (math.cos(heading), 0.0, math.sin(heading))
    side = (-d[2], 0.0, d[0])
    rows = []
    for i in range(steps + 1):
        t = i / steps
        out = length * t
        rise = lift * length * t - 0.55 * length * t * t
        spine = add(base, add(mul(d, out), (0.0, rise, 0.0)))
        half = 0.34 * math.sin(math.pi * min(1.0, t * 1.15)) + 0.02
        droop = -0.12 * half / 0.34
        left = add(spine, add(mul(side, half), (0, droop, 0)))
        right = add(spine, add(mul(side, -half), (0, droop, 0)))
        rows.append((piece.v(left, (0.0, t)), piece.v(spine, (0.5, t)), piece.v(right, (1.0, t))))
    for i in range(steps):
        l0, s0, r0 = rows[i]
        l1, s1, r1 = rows[i + 1]
        piece.quad(l0, s0, s1, l1)
        piece.quad(s0, r0, r1, s1)
    # face up: leaves are drawn from both sides
    out = []
    for a, b, c in piece.t:
        f = mk.cross(sub(piece.p[b], piece.p[a]), sub(piece.p[c], piece.p[a]))
        out.append((a, b, c) if f[1] >= 0 else (a, c, b))
    piece.t = out
    return piece


def beach_hut():
    """A small hut on stilts: 2.0 wide (x), 2.4 deep (z), door, window, deck and steps on the
camera side."""
    mf = mk.MeshFile()
    w, d, h, lift = 2.0, 2.4, 2.0, 0.5
    walls = mk.box((w, h, d), (0, lift + h / 2, 0))
    walls.uv = [((p[2] + p[0]) / 1.2, (p[1] - lift) / h) for p in walls.p]
    mf.put("hut_blue", walls)
    trim = mk.Piece()
    for z in (-d / 2, d / 2):
        for x in (-w / 2, w / 2):
            trim.extend(mk.box((0.1, h + 0.05, 0.1), (x, lift + h / 2, z)))
    f = FRONT
    trim.extend(mk.box((0.04, 1.5, 0.8), (f * (w / 2 + 0.01), lift + 0.8, 0.45)))   # door
    trim.extend(mk.box((0.04, 0.7, 0.7), (f * (w / 2 + 0.01), lift + 1.15, -0.55)))  # window frame
    mf.put("hut_trim", trim)
    dark = mk.Piece()
    dark.extend(mk.box((0.04, 1.35, 0.66), (f * (w / 2 + 0.025), lift + 0.75, 0.45)))
    dark.extend(mk.box((0.04, 0.56, 0.56), (f * (w / 2 + 0.025), lift + 1.15, -0.55)))
    mf.put("hut_door", dark)
    # stilts, deck and steps
    wood = mk.Piece()
    for x in (-w / 2 + 0.1, w / 2 - 0.1):
        for z in (-d / 2 + 0.1, d / 2 - 0.1):
            wood.extend(mk.box((0.12, lift, 0.12), (x, lift / 2, z)))
    wood.extend(mk.box((0.8, 0.06, d + 0.2), (f * (w / 2 + 0.4), lift - 0.03, 0)))
    for i in range(3):
        wood.extend(mk.box((0.3, 0.05, 0.8), (f * (w / 2 + 0.95 + i * 0.25), lift - 0.18 - i * 0.16, 0.45)))
    mf.put("wood_post", wood)
    # pitched roof, ridge along z
    roof = mk.Piece()
    over = 0.25
    for sx in (1, -1):
        slab = mk.box((w / 2 + over + 0.1, 0.08, d + 2 * over), (0, 0, 0), mk.rot_z(sx * -28))
        roof.extend(slab.transformed(None, (sx * (w / 4 + 0.02), lift + h + 0.32, 0)))
    roof.uv = [(p[2] * 0.6, (p[0] + p[1]) * 0.6) for p in roof.p]
    mf.put("thatch", roof)
    gable = mk.Piece()
    for z in (-d / 2, d / 2):
        tri = mk.extrude([(-w / 2, 0), (w / 2, 0), (0, 0.55)], 0.06, axis="z", centre=z)
        gable.extend(tri.transformed(None, (0, lift + h, 0)))
    mf.put("hut_trim", gable)
    return mf


def arch(banner, tube_material):
    """An inflatable start or finish arch spanning the 4 m track: two round pillars and a beam
    carrying the banner on both faces (facing -z and +z)."""
    def make():
        mf = mk.MeshFile()
        span, height, r = 4.6, 3.4, 0.32
        tube = mk.Piece()
        for x in (-span / 2, span / 2):
            tube.extend(mk.capsule((x, 0.0, 0.0), (x, height, 0.0), r, r * 0.9, segments=16, rings=4))
            tube.extend(mk.cylinder((x, 0.0, 0.0), (x, 0.15, 0.0), r + 0.12, segments=16))
        beam = mk.capsule((-span / 2, height, 0), (span / 2, height, 0), r * 0.95, segments=16, rings=4)
        tube.extend(beam)
        mf.put(tube_material, tube)
        panel = mk.Piece()
        for zf in (-1, 1):
            plate = mk.box((span - 0.5, 0.9, 0.02), (0, height - 0.05, zf * (r * 0.95 + 0.01)))
            plate.uv = [((p[0] / (span - 0.5) + 0.5) if zf < 0 else (0.5 - p[0] / (span - 0.5)),
                         (p[1] - height + 0.5) / 0.9) for p in plate.p]
            panel.extend(plate)
        mf.put(banner, panel)
        return mf
    return make


def flag_pole(pennant_material):
    """A pole with a waving pennant, 2.2 m, for checkpoints."""
    def make():
        mf = mk.MeshFile()
        mf.put("flag_pole", mk.cylinder((0, 0, 0), (0, 2.2, 0), 0.03, segments=8),
               mk.sphere((0, 2.22, 0), 0.045, 8, 6))
        cloth = mk.Piece()
        cols, rows = 10, 4
        grid = []
        for j in range(rows + 1):
            row = []
            for i in range(cols + 1):
                t = i / cols
                y = 2.15 - 0.6 * j / rows * (1 - 0.55 * t)
                z = -0.9 * t
                x = 0.08 * math.sin(t * 5.0) * t
                row.append(cloth.v((x, y - 0.3 * t * (j / rows) * 0.0, z), (t, 1 - j / rows)))
            grid.append(row)
        for j in range(rows):
            for i in range(cols):
                cloth.quad(grid[j][i], grid[j][i + 1], grid[j + 1][i + 1], grid[j + 1][i])
        mf.put(pennant_material, cloth)
        return mf
    return make


def headland():
    """A far-off grassy headland, 160 m long, up to 22 m high, for the horizon."""
    mf = mk.MeshFile()
    rough = Fractal(17, 4, 4)
    piece = mk.Piece()
    cols, rows = 40, 8
    grid = []
    for i in range(cols + 1):
        t = i / cols
        row = []
        for j in range(rows + 1):
            s = j / rows
            ridge = math.sin(math.pi * t) ** 0.7 * (0.7 + 0.6 * rough(t, 0.2))
            y = 22 * ridge * math.sin(math.pi * s) ** 0.8 - 1.0
            x = (s - 0.5) * 40
            z = (t - 0.5) * 160
            row.append(piece.v((x, y, z), (t * 8, s * 2)))
        grid.append(row)
    for i in range(cols):
        for j in range(rows):
            piece.quad(grid[i][j], grid[i + 1][j], grid[i + 1][j + 1], grid[i][j + 1])
    out = []
    for a, b, c in piece.t:
        f = mk.cross(sub(piece.p[b], piece.p[a]), sub(piece.p[c], piece.p[a]))
        out.append((a, b, c) if f[1] >= 0 else (a, c, b))
    piece.t = out
    mf.put("hills", piece)
    return mf


def lighthouse():
    """A red and white lighthouse, 14 m, for the skyline."""
    mf = mk.MeshFile()
    bands_red, bands_white = mk.Piece(), mk.Piece()
    for i in range(5):
        y0, y1 = i * 2.2, (i + 1) * 2.2
        r0, r1 = 1.6 - 0.1 * i, 1.6 - 0.1 * (i + 1)
        part = mk.cylinder((0, y0, 0), (0, y1, 0), r0, r1, segments=18, caps=False)
        (bands_red if i % 2 else bands_white).extend(part)
    mf.put("painted_white", bands_white)
    mf.put("painted_red", bands_red, mk.cylinder((0, 11.0, 0), (0, 11.3, 0), 1.5, segments=18),
           mk.capsule((0, 12.6, 0), (0, 13.2, 0), 0.7, 0.2, segments=14, rings=3))
    mf.put("lamp_glass", mk.cylinder((0, 11.3, 0), (0, 12.6, 0), 0.85, segments=14))
    return mf


def cloud(seed):
    def make():
        mf = mk.MeshFile()
        rng = random.Random(seed)
        piece = mk.Piece()
        for i in range(7):
            x = (i - 3) * rng.uniform(2.4, 3.2)
            r = rng.uniform(3.0, 5.0) * (1 - abs(i - 3) * 0.15)
            piece.extend(mk.sphere((x, r * 0.35, rng.uniform(-1.5, 1.5)), (r, r * 0.55, r * 0.8), 12, 7))
        mf.put("cloud", piece)
        return mf
    return make


MAKERS = {
    "ground_sand": ground_tile("sand", "sand_side"),
    "ground_rock": ground_tile("rock", "rock_side"),
    "ground_wet_sand": ground_tile("sand_wet", "sand_side"),
    "beach_flat": beach_flat,
    "log": log,
    "rock_a": rock(1, (1.0, 0.72, 0.9)),
    "rock_b": rock(2, (1.2, 0.55, 0.8), 0.35),
    "rock_c": rock(3, (0.85, 0.95, 0.85), 0.22),
    "ramp_wood": ramp,
    "barrel": barrel,
    "container": container,
    "palm_tree": palm_tree,
    "beach_hut": beach_hut,
    "arch_start": arch("banner_start", "arch_green"),
    "arch_finish": arch("banner_finish", "arch_red"),
    "flag_checkpoint": flag_pole("flag_checkpoint"),
    "headland": headland,
    "lighthouse": lighthouse,
    "cloud_a": cloud(1),
    "cloud_b": cloud(2),
}
