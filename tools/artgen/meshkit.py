"""A small mesh builder: pieces with smooth or hard normals, merged into sub-meshes and written
as the engine's compact mesh files (assets/meshes/NAME.mesh)."""
import json
import math
import struct

# ---------- vectors ----------


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def length(a):
    return math.sqrt(dot(a, a))


def norm(a):
    n = length(a)
    return (a[0] / n, a[1] / n, a[2] / n) if n > 1e-12 else (0.0, 1.0, 0.0)


def lerp(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def any_perpendicular(d):
    helper = (1.0, 0.0, 0.0) if abs(d[0]) < 0.9 else (0.0, 1.0, 0.0)
    return norm(cross(d, helper))


# ---------- rotations (Euler degrees applied y * x * z, as the engine does) ----------


def rot_x(deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return ((1, 0, 0), (0, c, -s), (0, s, c))


def rot_y(deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return ((c, 0, s), (0, 1, 0), (-s, 0, c))


def rot_z(deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return ((c, -s, 0), (s, c, 0), (0, 0, 1))


def mat_mul(a, b):
    return tuple(tuple(sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)) for i in range(3))


def euler(deg):
    return mat_mul(mat_mul(rot_y(deg[1]), rot_x(deg[0])), rot_z(deg[2]))


def apply(m, v):
    return (m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
            m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2])


# ---------- pieces ----------


class Piece:
    """Indexed triangles of one surface; normals come from the faces unless given."""

    def __init__(self):
        self.p = []
        self.uv = []
        self.n = None
        self.t = []

    def v(self, p, uv=(0.0, 0.0)):
        self.p.append(tuple(float(c) for c in p))
        self.uv.append((float(uv[0]), float(uv[1])))
        return len(self.p) - 1

    def tri(self, a, b, c):
        self.t.append((a, b, c))

    def quad(self, a, b, c, d):
        self.t.append((a, b, c))
        self.t.append((a, c, d))

    def signed_volume(self):
        vol = 0.0
        for a, b, c in self.t:
            vol += dot(self.p[a], cross(self.p[b], self.p[c]))
        return vol / 6.0

    def orient_outward(self):
        if self.signed_volume() < 0:
            self.t = [(a, c, b) for a, b, c in self.t]
        return self

    def flip(self):
        self.t = [(a, c, b) for a, b, c in self.t]
        if self.n:
            self.n = [mul(n, -1) for n in self.n]
        return self

    def normals(self):
        if self.n is not None:
            return self.n
        acc = [(0.0, 0.0, 0.0)] * len(self.p)
        for a, b, c in self.t:
            f = cross(sub(self.p[b], self.p[a]), sub(self.p[c], self.p[a]))
            for i in (a, b, c):
                acc[i] = add(acc[i], f)
        return [norm(x) for x in acc]

    def transformed(self, m=None, offset=(0, 0, 0), scale=(1, 1, 1)):
        out = Piece()
        m = m or ((1, 0, 0), (0, 1, 0), (0, 0, 1))
        for p, uv in zip(self.p, self.uv):
            out.v(add(apply(m, (p[0] * scale[0], p[1] * scale[1], p[2] * scale[2])), offset), uv)
        out.t = list(self.t)
        if self.n is not None:
            out.n = [norm(apply(m, (n[0] / scale[0], n[1] / scale[1], n[2] / scale[2]))) for n in self.n]
        if scale[0] * scale[1] * scale[2] < 0:
            out.t = [(a, c, b) for a, b, c in out.t]
        return out

    def mirrored_x(self):
        out = Piece()
        for p, uv in zip(self.p, self.uv):
            out.v((-p[0], p[1], p[2]), uv)
        out.t = [(a, c, b) for a, b, c in self.t]
        if self.n is not None:
            out.n = [(-n[0], n[1], n[2]) for n in self.n]
        return out

    def extend(self, other):
        base = len(self.p)
        self.p += other.p
        self.uv += other.uv
        if self.n is not None or other.n is not None:
            mine = self.normals() if self.n is None else self.n
            theirs = other.normals()
            self.n = list(mine) + list(theirs)
        self.t += [(a + base, b + base, c + base) for a, b, c in other.t]
        return self


class MeshFile:
    """Pieces gathered by material name; each material becomes one sub-mesh, in the order
    that the renderer's material list gives."""

    def __init__(self):
        self.slots = {}

    def put(self, material, *pieces):
        self.slots.setdefault(material, []).extend(pieces)
        return self

    def to_json(self, order):
        missing = set(self.slots) - set(order)
        if missing:
            raise ValueError("materials without a slot: %s" % sorted(missing))
        positions, normals, uvs, subs = [], [], [], []
        count = 0
        for material in order:
            indices = []
            for piece in self.slots.get(material, []):
                for p, n, uv in zip(piece.p, piece.normals(), piece.uv):
                    positions += [round(c, 3) for c in p]
                    normals += [round(c, 2) for c in n]
                    uvs += [round(uv[0], 3), round(uv[1], 3)]
                indices += [i + count for tri in piece.t for i in tri]
                count += len(piece.p)
            subs.append(indices)
        return {"positions": positions, "normals": normals, "uv0": uvs, "subMeshes": subs}

    def vertex_count(self):
        return sum(len(p.p) for pieces in self.slots.values() for p in pieces)

    def write(self, path, order):
        """Writes the compact mesh file (see src/platform/render/mesh_binary.h); the numbers are
        rounded as they always were, so the floats the game reads do not move."""
        data = pack_mesh(self.to_json(order))
        path.write_bytes(data)
        return len(data)


MESH_MAGIC = b"TTMESH01"


def pack_mesh(doc):
    count = len(doc["positions"]) // 3
    flags = (1 if doc.get("normals") else 0) | (2 if doc.get("uv0") else 0)
    subs = doc["subMeshes"]
    out = [MESH_MAGIC, struct.pack("<3I", count, len(subs), flags), struct.pack("<%dI" % len(subs), *map(len, subs))]
    for key in ("positions", "normals", "uv0"):
        if doc.get(key):
            # No negative zeros: the game has always read these numbers as plain 0.
            out.append(struct.pack("<%df" % len(doc[key]), *[v if v != 0 else 0.0 for v in doc[key]]))
    for indices in subs:
        out.append(struct.pack("<%dI" % len(indices), *indices))
    return b"".join(out)


def read_mesh(path):
    """The arrays of a compact mesh file, as the JSON form names them."""
    data = path.read_bytes()
    if data[:8] != MESH_MAGIC:
        raise ValueError("%s is not a mesh file" % path)
    count, nsubs, flags = struct.unpack_from("<3I", data, 8)
    at = 20
    sizes = struct.unpack_from("<%dI" % nsubs, data, at)
    at += 4 * nsubs
    doc = {}
    for key, per, flag in (("positions", 3, 0), ("normals", 3, 1), ("uv0", 2, 2)):
        if flag and not flags & flag:
            continue
        doc[key] = list(struct.unpack_from("<%df" % (count * per), data, at))
        at += 4 * count * per
    doc["subMeshes"] = []
    for size in sizes:
        doc["subMeshes"].append(list(struct.unpack_from("<%dI" % size, data, at)))
        at += 4 * size
    return doc


# ---------- shapes ----------


def box(size, centre=(0, 0, 0), m=None, uv_scale=None):
    """Hard-edged box; uv in metres times `uv_scale` when given, else 0..1 per face."""
    hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
    piece = Piece()
    normals = []
    faces = [((1, 0, 0), (0, 0, -1), (0, 1, 0)), ((-1, 0, 0), (0, 0, 1), (0, 1, 0)),
             ((0, 0, 1), (1, 0, 0), (0, 1, 0)), ((0, 0, -1), (-1, 0, 0), (0, 1, 0)),
             ((0, 1, 0), (1, 0, 0), (0, 0, -1)), ((0, -1, 0), (1, 0, 0), (0, 0, 1))]
    h = (hx, hy, hz)
    for n, u, w in faces:
        corners = []
        for su, sv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            p = tuple((n[i] + su * u[i] + sv * w[i]) * h[i] for i in range(3))
            if uv_scale:
                eu = sum(abs(u[i]) * h[i] for i in range(3)) * 2
                ev = sum(abs(w[i]) * h[i] for i in range(3)) * 2
                uv = ((su + 1) / 2 * eu * uv_scale, (sv + 1) / 2 * ev * uv_scale)
            else:
                uv = ((su + 1) / 2, (sv + 1) / 2)
            corners.append(piece.v(p, uv))
            normals.append(n)
        a, b, c, d = corners
        piece.quad(a, b, c, d)
    piece.n = [tuple(float(c) for c in n) for n in normals]
    fix_winding(piece)
    return piece.transformed(m, centre)


def fix_winding(piece):
    """Turns each triangle so its face agrees with its vertex normals."""
    out = []
    for a, b, c in piece.t:
        f = cross(sub(piece.p[b], piece.p[a]), sub(piece.p[c], piece.p[a]))
        n = add(add(piece.n[a], piece.n[b]), piece.n[c])
        out.append((a, b, c) if dot(f, n) >= 0 else (a, c, b))
    piece.t = out
    return piece


def frame_along(d):
    """Two unit vectors perpendicular to d and to each other."""
    u = any_perpendicular(d)
    w = norm(cross(d, u))
    return u, w


def lathe(profile, segments=24, start=0.0, sweep_deg=360.0, v_coords=None):
    """Surface of revolution about +z: profile is [(radius, z)]. Normals point to the right of
    the direction of travel in the (radius, z) plane, so a profile that climbs the outside
    faces outwards. A point given twice makes a hard edge."""
    piece = Piece()
    total, lengths = 0.0, [0.0]
    for i in range(1, len(profile)):
        total += math.hypot(profile[i][0] - profile[i - 1][0], profile[i][1] - profile[i - 1][1])
        lengths.append(total)

    def seg_normal(i):
        dr = profile[i + 1][0] - profile[i][0]
        dz = profile[i + 1][1] - profile[i][1]
        n = math.hypot(dr, dz)
        return (dz / n, -dr / n) if n > 0 else None

    count = len(profile)
    rings, normals = [], []
    for i in range(count):
        before = seg_normal(i - 1) if i > 0 and profile[i] != profile[i - 1] else None
        after = seg_normal(i) if i < count - 1 and profile[i] != profile[i + 1] else None
        options = [x for x in (before, after) if x]
        nr, nz = (sum(x[0] for x in options), sum(x[1] for x in options)) if options else (1.0, 0.0)
        k = math.hypot(nr, nz) or 1.0
        nr, nz = nr / k, nz / k
        r, z = profile[i]
        ring = []
        for j in range(segments + 1):
            a = math.radians(start + sweep_deg * j / segments)
            v = v_coords[i] if v_coords else (lengths[i] / total if total else 0.0)
            ring.append(piece.v((r * math.cos(a), r * math.sin(a), z), (j / segments, v)))
            normals.append((nr * math.cos(a), nr * math.sin(a), nz))
        rings.append(ring)
    piece.n = normals
    for i in range(count - 1):
        if profile[i] == profile[i + 1]:
            continue
        for j in range(segments):
            piece.quad(rings[i][j], rings[i][j + 1], rings[i + 1][j + 1], rings[i + 1][j])
    piece.t = [t for t in piece.t if len({piece.p[k] for k in t}) == 3]
    return fix_winding(piece)


def disc_cap(radius, z, segments, facing, centre_uv=(0.5, 0.5), uv_radius=0.5):
    """A flat round cap at height z facing +z (facing=1) or -z (facing=-1)."""
    piece = Piece()
    c = piece.v((0, 0, z), centre_uv)
    ring = []
    for j in range(segments):
        a = 2 * math.pi * j / segments
        ring.append(piece.v((radius * math.cos(a), radius * math.sin(a), z),
                            (centre_uv[0] + uv_radius * math.cos(a), centre_uv[1] + uv_radius * math.sin(a))))
    for j in range(segments):
        piece.tri(c, ring[j], ring[(j + 1) % segments])
    piece.n = [(0, 0, float(facing))] * len(piece.p)
    return fix_winding(piece)


def place_on_axis(piece, p0, p1):
    """Moves a piece built along +z from z=0 so that its z axis runs from p0 towards p1."""
    d = norm(sub(p1, p0))
    u, w = frame_along(d)
    m = ((u[0], w[0], d[0]), (u[1], w[1], d[1]), (u[2], w[2], d[2]))
    return piece.transformed(m, p0)


def cylinder(p0, p1, r0, r1=None, segments=12, caps=True, uv_around=1.0):
    """A closed (or open) tapered cylinder between two points."""
    r1 = r0 if r1 is None else r1
    h = length(sub(p1, p0))
    side = Piece()
    cols = segments + 1
    for k, (r, z) in enumerate(((r0, 0.0), (r1, h))):
        for j in range(cols):
            a = 2 * math.pi * j / segments
            side.v((r * math.cos(a), r * math.sin(a), z), (j / segments * uv_around, k))
    slope = (r0 - r1) / h if h > 0 else 0
    side.n = []
    for k in range(2):
        for j in range(cols):
            a = 2 * math.pi * j / segments
            side.n.append(norm((math.cos(a), math.sin(a), slope)))
    for j in range(segments):
        side.quad(j, j + 1, cols + j + 1, cols + j)
    fix_winding(side)
    if caps:
        side.extend(disc_cap(r0, 0.0, segments, -1))
        side.extend(disc_cap(r1, h, segments, 1))
    return place_on_axis(side, p0, p1)


def sphere(centre, radii, segments=16, rings=10):
    if not isinstance(radii, (tuple, list)):
        radii = (radii, radii, radii)
    piece = Piece()
    grid = []
    for i in range(rings + 1):
        th = math.pi * i / rings
        row = []
        for j in range(segments + 1):
            ph = 2 * math.pi * j / segments
            d = (math.sin(th) * math.cos(ph), math.cos(th), math.sin(th) * math.sin(ph))
            row.append(piece.v((d[0] * radii[0], d[1] * radii[1], d[2] * radii[2]), (j / segments, 1 - i / rings)))
        grid.append(row)
    for i in range(rings):
        for j in range(segments):
            a, b, c, d = grid[i][j], grid[i][j + 1], grid[i + 1][j + 1], grid[i + 1][j]
            if i == 0:
                piece.tri(a, c, d)
            elif i == rings - 1:
                piece.tri(a, b, c)
            else:
                piece.quad(a, b, c, d)
    # weld the seam for smooth normals
    remap = {grid[i][segments]: grid[i][0] for i in range(rings + 1)}
    # poles: weld all pole vertices to one
    for j in range(1, segments + 1):
        remap[grid[0][j]] = grid[0][0]
        remap[grid[rings][j]] = grid[rings][0]
    piece.t = [tuple(remap.get(i, i) for i in t) for t in piece.t]
    piece.t = [t for t in piece.t if len(set(t)) == 3]
    piece.orient_outward()
    return piece.transformed(None, centre)


def capsule(p0, p1, r0, r1=None, segments=12, rings=4):
    """A tapered capsule between two points (limbs, tubes with round ends)."""
    r1 = r0 if r1 is None else r1
    h = length(sub(p1, p0))
    profile = []
    for i in range(rings + 1):
        a = math.pi / 2 * (1 - i / rings)
        profile.append((r0 * math.cos(a), -r0 * math.sin(a)))
    for i in range(rings + 1):
        a = math.pi / 2 * i / rings
        profile.append((r1 * math.cos(a), h + r1 * math.sin(a)))
    profile[0] = (0.0, -r0)
    profile[-1] = (0.0, h + r1)
    return place_on_axis(lathe(profile, segments), p0, p1)


def sweep(path, profile, up=None, closed_path=False, caps=True, v_scale=1.0, scales=None):
    """A profile (closed 2D loop [(a, b)]) swept along a 3D path, scaled by `scales` per point.
    `up` fixes the profile's second axis (e.g. (1, 0, 0) for tubes lying in the y-z plane);
    otherwise frames are carried along the path without twisting. Bends are mitred so the
    tube keeps its size."""
    n = len(path)
    if loop_area(profile) < 0:
        profile = list(reversed(profile))
    tangents = []
    for i in range(n):
        if closed_path:
            t = add(norm(sub(path[(i + 1) % n], path[i])), norm(sub(path[i], path[(i - 1) % n])))
        elif i == 0:
            t = sub(path[1], path[0])
        elif i == n - 1:
            t = sub(path[-1], path[-2])
        else:
            t = add(norm(sub(path[i + 1], path[i])), norm(sub(path[i], path[i - 1])))
        tangents.append(norm(t))
    frames = []
    fa = any_perpendicular(tangents[0])
    for t in tangents:
        if up is not None:
            fb = norm(sub(up, mul(t, dot(up, t))))
            fa = norm(cross(fb, t))
        else:
            fa = norm(sub(fa, mul(t, dot(fa, t))))
            fb = norm(cross(t, fa))
        frames.append((fa, fb))
    m = len(profile)
    prof_n = []
    for j in range(m):
        nxt, prv = profile[(j + 1) % m], profile[j - 1]
        e = (nxt[0] - prv[0], nxt[1] - prv[1])
        k = math.hypot(*e) or 1.0
        prof_n.append((e[1] / k, -e[0] / k))
    side = Piece()
    normals = []
    dist = 0.0
    rings = []
    for i, (p, (fa, fb)) in enumerate(zip(path, frames)):
        if i > 0:
            dist += length(sub(p, path[i - 1]))
        bend, miter = None, 1.0
        if 0 < i < n - 1 or closed_path:
            s0 = norm(sub(path[i], path[i - 1]))
            s1 = norm(sub(path[(i + 1) % n], path[i]))
            miter = 1.0 / max(0.5, dot(s0, tangents[i]))
            d = sub(s1, s0)
            d = sub(d, mul(tangents[i], dot(d, tangents[i])))
            bend = norm(d) if length(d) > 1e-9 else None
        ring = []
        k_scale = scales[i] if scales else 1.0
        for j in range(m + 1):
            pa, pb = profile[j % m]
            off = mul(add(mul(fa, pa), mul(fb, pb)), k_scale)
            if bend is not None:
                off = add(off, mul(bend, dot(off, bend) * (miter - 1.0)))
            na, nb = prof_n[j % m]
            ring.append(side.v(add(p, off), (j / m, dist * v_scale)))
            normals.append(norm(add(mul(fa, na), mul(fb, nb))))
        rings.append(ring)
    side.n = normals
    for i in range(n if closed_path else n - 1):
        r0, r1 = rings[i], rings[(i + 1) % n]
        for j in range(m):
            side.quad(r0[j], r0[j + 1], r1[j + 1], r1[j])
    fix_winding(side)
    if caps and not closed_path:
        ea = max(abs(q[0]) for q in profile) or 1.0
        eb = max(abs(q[1]) for q in profile) or 1.0
        for ring, t, centre, sign in ((rings[0], tangents[0], path[0], -1), (rings[-1], tangents[-1], path[-1], 1)):
            cap = Piece()
            c = cap.v(centre, (0.5, 0.5))
            ids = [cap.v(side.p[k], (0.5 + 0.5 * profile[j][0] / ea, 0.5 + 0.5 * profile[j][1] / eb))
                   for j, k in enumerate(ring[:m])]
            for j in range(m):
                cap.tri(c, ids[j], ids[(j + 1) % m])
            cap.n = [mul(t, sign)] * len(cap.p)
            side.extend(fix_winding(cap))
    return side


def loop_area(loop):
    return 0.5 * sum(loop[i][0] * loop[(i + 1) % len(loop)][1] - loop[(i + 1) % len(loop)][0] * loop[i][1]
                     for i in range(len(loop)))


def circle_profile(r, segments=10, rx=None):
    rx = r if rx is None else rx
    return [(rx * math.cos(2 * math.pi * j / segments), r * math.sin(2 * math.pi * j / segments)) for j in range(segments)]


def rounded_rect_profile(w, h, r, per_corner=3):
    """Closed anticlockwise loop of a w x h rectangle with rounded corners of radius r."""
    pts = []
    cx, cy = w / 2 - r, h / 2 - r
    for k, (sx, sy) in enumerate(((1, 1), (-1, 1), (-1, -1), (1, -1))):
        for i in range(per_corner + 1):
            a = math.pi / 2 * (k + i / per_corner)
            pts.append((sx * cx + r * math.cos(a), sy * cy + r * math.sin(a)))
    return pts

def tube(path, radius, segments=10, up=None, caps=True, rx=None, scales=None, closed=False):
    return sweep(path, circle_profile(radius, segments, rx), up=up, caps=caps, scales=scales, closed_path=closed)


def bar(path, w, h, r=None, up=(1.0, 0.0, 0.0), caps=True, scales=None):
    """A rounded box-section beam along a path (frame spars, swingarm): w in the bend plane,
    h along `up`."""
    r = min(w, h) * 0.3 if r is None else r
    return sweep(path, rounded_rect_profile(w, h, r), up=up, caps=caps, scales=scales)


def smooth_path(points, samples=6):
    """Catmull-Rom through the points."""
    out = []
    n = len(points)
    for i in range(n - 1):
        p0 = points[max(i - 1, 0)]
        p1, p2 = points[i], points[i + 1]
        p3 = points[min(i + 2, n - 1)]
        for s in range(samples):
            t = s / samples
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * (2 * p1[k] + (-p0[k] + p2[k]) * t + (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * t2 +
                                    (-p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]) * t3) for k in range(3)))
    out.append(tuple(points[-1]))
    return out


def arc_path(centre, radius, a0, a1, steps, plane="zy"):
    """Points on an arc in the z-y plane (angles in degrees from +z towards +y)."""
    pts = []
    for i in range(steps + 1):
        a = math.radians(a0 + (a1 - a0) * i / steps)
        if plane == "zy":
            pts.append((centre[0], centre[1] + radius * math.sin(a), centre[2] + radius * math.cos(a)))
        else:
            pts.append((centre[0] + radius * math.cos(a), centre[1] + radius * math.sin(a), centre[2]))
    return pts


def loft(sections, caps=True, v_of=None):
    """Closed cross-section loops (same point count), from first to last, joined into one
    smooth surface; caps close the ends."""
    piece = Piece()
    m = len(sections[0])
    rows = []
    for i, sec in enumerate(sections):
        row = [piece.v(p, (j / m, i / (len(sections) - 1) if v_of is None else v_of[i])) for j, p in enumerate(sec)]
        row.append(piece.v(sec[0], (1.0, i / (len(sections) - 1) if v_of is None else v_of[i])))
        rows.append(row)
    for i in range(len(rows) - 1):
        for j in range(m):
            piece.quad(rows[i][j], rows[i][j + 1], rows[i + 1][j + 1], rows[i + 1][j])
    remap = {row[m]: row[0] for row in rows}
    piece.t = [tuple(remap.get(i, i) for i in t) for t in piece.t]
    if caps:
        for end in (0, -1):
            sec = sections[end]
            centre = tuple(sum(p[k] for p in sec) / m for k in range(3))
            before = len(piece.p)
            c = piece.v(centre, (0.5, 0.5))
            ids = [piece.v(p, (0.5, 0.5)) for p in sec]
            for j in range(m):
                piece.tri(c, ids[j], ids[(j + 1) % m])
            piece._cap_normals = getattr(piece, "_cap_normals", {})
            # cap normal: from the neighbouring section towards this end
            other = sections[1] if end == 0 else sections[-2]
            oc = tuple(sum(p[k] for p in other) / m for k in range(3))
            nrm = norm(sub(centre, oc))
            for k in range(before, len(piece.p)):
                piece._cap_normals[k] = nrm
    piece.orient_outward()
    ns = piece.normals()
    for k, n in getattr(piece, "_cap_normals", {}).items():
        ns[k] = n
    piece.n = ns
    # caps were added with arbitrary winding: make each cap triangle agree with its normal
    return fix_winding(piece)


def superellipse(a, b, e=2.5, count=16, centre=(0.0, 0.0), start=0.0):
    """Loop of a superellipse with half-axes a (first) and b (second)."""
    pts = []
    for j in range(count):
        t = 2 * math.pi * j / count + start
        c, s = math.cos(t), math.sin(t)
        pts.append((centre[0] + a * math.copysign(abs(c) ** (2 / e), c),
                    centre[1] + b * math.copysign(abs(s) ** (2 / e), s)))
    return pts


def section_x_y(loop, z):
    """A 2D loop in (x, y) placed at height z along the z axis."""
    return [(x, y, z) for x, y in loop]


def extrude(poly, depth, axis="x", centre=0.0, uv_scale=1.0):
    """A flat 2D polygon (in the plane across `axis`) extruded to a slab of `depth`;
    poly is [(a, b)] anticlockwise: for axis x, (a, b) = (z, y)."""
    if loop_area(poly) < 0:
        poly = list(reversed(poly))
    piece = Piece()
    n = len(poly)

    def to3(a, b, w):
        if axis == "x":
            return (w, b, a)
        if axis == "z":
            return (a, b, w)
        return (a, w, b)

    h = depth / 2
    normals = []
    # two faces
    for w, sign in ((centre + h, 1), (centre - h, -1)):
        ids = [piece.v(to3(a, b, w), (a * uv_scale, b * uv_scale)) for a, b in poly]
        face_n = to3(0, 0, sign)
        normals += [face_n] * n
        for tri in triangulate(poly):
            piece.tri(*(ids[k] for k in tri))
    # rim
    for i in range(n):
        a0, b0 = poly[i]
        a1, b1 = poly[(i + 1) % n]
        edge = (a1 - a0, b1 - b0)
        out2 = norm((edge[1], -edge[0], 0))
        nn = to3(out2[0], out2[1], 0)
        ids = [piece.v(to3(a0, b0, centre + h), (0, 0)), piece.v(to3(a1, b1, centre + h), (1, 0)),
               piece.v(to3(a1, b1, centre - h), (1, 1)), piece.v(to3(a0, b0, centre - h), (0, 1))]
        normals += [nn] * 4
        piece.quad(*ids)
    piece.n = [tuple(float(c) for c in x) for x in normals]
    return fix_winding(piece)


def triangulate(poly):
    """Ear clipping for a simple polygon; returns index triples."""
    idx = list(range(len(poly)))
    area = sum(poly[i][0] * poly[(i + 1) % len(poly)][1] - poly[(i + 1) % len(poly)][0] * poly[i][1]
               for i in range(len(poly)))
    if area < 0:
        idx.reverse()
    tris = []
    guard = 0
    while len(idx) > 3 and guard < 10000:
        guard += 1
        for k in range(len(idx)):
            i0, i1, i2 = idx[k - 1], idx[k], idx[(k + 1) % len(idx)]
            a, b, c = poly[i0], poly[i1], poly[i2]
            if (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]) <= 0:
                continue
            if any(_inside(poly[j], a, b, c) for j in idx if j not in (i0, i1, i2)):
                continue
            tris.append((i0, i1, i2))
            idx.pop(k)
            break
        else:
            break
    if len(idx) == 3:
        tris.append(tuple(idx))
    return tris


def _inside(p, a, b, c):
    def s(p1, p2, p3):
        return (p1[0] - p3[0]) * (p2[1] - p3[1]) - (p2[0] - p3[0]) * (p1[1] - p3[1])
    d1, d2, d3 = s(p, a, b), s(p, b, c), s(p, c, a)
    neg = d1 < 0 or d2 < 0 or d3 < 0
    pos = d1 > 0 or d2 > 0 or d3 > 0
    return not (neg and pos)


def icosphere(subdivisions=2):
    t = (1 + math.sqrt(5)) / 2
    verts = [norm(v) for v in [(-1, t, 0), (1, t, 0), (-1, -t, 0), (1, -t, 0), (0, -1, t), (0, 1, t), (0, -1, -t),
                               (0, 1, -t), (t, 0, -1), (t, 0, 1), (-t, 0, -1), (-t, 0, 1)]]
    faces = [(0, 11, 5), (0, 5, 1), (0, 1, 7), (0, 7, 10), (0, 10, 11), (1, 5, 9), (5, 11, 4), (11, 10, 2), (10, 7, 6),
             (7, 1, 8), (3, 9, 4), (3, 4, 2), (3, 2, 6), (3, 6, 8), (3, 8, 9), (4, 9, 5), (2, 4, 11), (6, 2, 10),
             (8, 6, 7), (9, 8, 1)]
    for _ in range(subdivisions):
        cache = {}

        def mid(a, b):
            key = (min(a, b), max(a, b))
            if key not in cache:
                verts.append(norm(mul(add(verts[a], verts[b]), 0.5)))
                cache[key] = len(verts) - 1
            return cache[key]
        new = []
        for a, b, c in faces:
            ab, bc, ca = mid(a, b), mid(b, c), mid(c, a)
            new += [(a, ab, ca), (b, bc, ab), (c, ca, bc), (ab, bc, ca)]
        faces = new
    return verts, faces


def flat_shaded(piece):
    """Every triangle its own vertices: faceted look (rocks)."""
    out = Piece()
    ns = []
    for a, b, c in piece.t:
        f = norm(cross(sub(piece.p[b], piece.p[a]), sub(piece.p[c], piece.p[a])))
        ids = [out.v(piece.p[k], piece.uv[k]) for k in (a, b, c)]
        out.tri(*ids)
        ns += [f] * 3
    out.n = ns
    return out
