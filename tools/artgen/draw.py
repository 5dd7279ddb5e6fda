"""Anti-aliased 2D drawing from signed distances: icons, decals and lettering. Coordinates are
pixels, y down. A shape has sdf(x, y) (negative inside) and a bounding box."""
import math


class Shape:
    def __init__(self, sdf, box):
        self.sdf = sdf
        self.box = box  # x0, y0, x1, y1

    def __or__(self, other):
        return union(self, other)

    def __sub__(self, other):
        return difference(self, other)

    def __and__(self, other):
        return intersection(self, other)


def circle(cx, cy, r):
    return Shape(lambda x, y: math.hypot(x - cx, y - cy) - r, (cx - r, cy - r, cx + r, cy + r))


def ellipse(cx, cy, rx, ry):
    k = min(rx, ry)
    return Shape(lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1.0) * k, (cx - rx, cy - ry, cx + rx, cy + ry))


def rrect(cx, cy, w, h, r=0.0):
    hw, hh = w / 2 - r, h / 2 - r

    def sdf(x, y):
        qx, qy = abs(x - cx) - hw, abs(y - cy) - hh
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return Shape(sdf, (cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2))


def segment(a, b, width):
    """A stroke with round ends from a to b."""
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    ll = dx * dx + dy * dy or 1e-9
    r = width / 2

    def sdf(x, y):
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / ll))
        return math.hypot(x - ax - dx * t, y - ay - dy * t) - r
    return Shape(sdf, (min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r))


def polyline(points, width):
    return union(*[segment(points[i], points[i + 1], width) for i in range(len(points) - 1)])


def polygon(points):
    n = len(points)
    xs, ys = [p[0] for p in points], [p[1] for p in points]

    def sdf(x, y):
        d = (x - points[0][0]) ** 2 + (y - points[0][1]) ** 2
        s = 1.0
        j = n - 1
        for i in range(n):
            vx, vy = points[i]
            wx, wy = points[j]
            ex, ey = wx - vx, wy - vy
            px, py = x - vx, y - vy
            ee = ex * ex + ey * ey or 1e-9
            t = max(0.0, min(1.0, (px * ex + py * ey) / ee))
            bx, by = px - ex * t, py - ey * t
            d = min(d, bx * bx + by * by)
            c1 = y >= vy
            c2 = y < wy
            c3 = ex * py > ey * px
            if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
                s = -s
            j = i
        return s * math.sqrt(d)
    return Shape(sdf, (min(xs), min(ys), max(xs), max(ys)))


def ring(cx, cy, r, width):
    return Shape(lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2,
                 (cx - r - width, cy - r - width, cx + r + width, cy + r + width))


def arc(cx, cy, r, width, a0, a1):
    """A stroke along a circle from angle a0 to a1 (degrees, 0 = +x, clockwise on screen since
    y is down), with round ends."""
    p0 = (cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0)))
    p1 = (cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1)))
    lo, hi = min(a0, a1), max(a0, a1)

    def sdf(x, y):
        a = math.degrees(math.atan2(y - cy, x - cx))
        while a < lo:
            a += 360
        while a > lo + 360:
            a -= 360
        if a <= hi:
            return abs(math.hypot(x - cx, y - cy) - r) - width / 2
        return min(math.hypot(x - p0[0], y - p0[1]), math.hypot(x - p1[0], y - p1[1])) - width / 2
    return Shape(sdf, (cx - r - width, cy - r - width, cx + r + width, cy + r + width))


def union(*shapes):
    shapes = [s for s in shapes if s is not None]
    box = (min(s.box[0] for s in shapes), min(s.box[1] for s in shapes), max(s.box[2] for s in shapes),
           max(s.box[3] for s in shapes))

    def sdf(x, y):
        d = 1e9
        for s in shapes:
            b = s.box
            # far outside a part's box its distance is at least the distance to the box
            if x < b[0] - 4 or x > b[2] + 4 or y < b[1] - 4 or y > b[3] + 4:
                e = math.hypot(max(b[0] - x, 0, x - b[2]), max(b[1] - y, 0, y - b[3]))
                if e >= d:
                    continue
            v = s.sdf(x, y)
            if v < d:
                d = v
        return d
    return Shape(sdf, box)


def difference(a, b):
    return Shape(lambda x, y: max(a.sdf(x, y), -b.sdf(x, y)), a.box)


def intersection(a, b):
    box = (max(a.box[0], b.box[0]), max(a.box[1], b.box[1]), min(a.box[2], b.box[2]), min(a.box[3], b.box[3]))
    return Shape(lambda x, y: max(a.sdf(x, y), b.sdf(x, y)), box)


def grow(s, amount):
    return Shape(lambda x, y: s.sdf(x, y) - amount,
                 (s.box[0] - amount, s.box[1] - amount, s.box[2] + amount, s.box[3] + amount))


def moved(s, dx, dy):
    return Shape(lambda x, y: s.sdf(x - dx, y - dy), (s.box[0] + dx, s.box[1] + dy, s.box[2] + dx, s.box[3] + dy))


def rotated(s, degrees, cx, cy):
    c, si = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))

    def sdf(x, y):
        dx, dy = x - cx, y - cy
        return s.sdf(cx + dx * c + dy * si, cy - dx * si + dy * c)
    corners = [(s.box[0], s.box[1]), (s.box[2], s.box[1]), (s.box[0], s.box[3]), (s.box[2], s.box[3])]
    pts = [(cx + (px - cx) * c - (py - cy) * si, cy + (px - cx) * si + (py - cy) * c) for px, py in corners]
    return Shape(sdf, (min(p[0] for p in pts), min(p[1] for p in pts), max(p[0] for p in pts), max(p[1] for p in pts)))


def scaled(s, k, cx, cy):
    return Shape(lambda x, y: s.sdf(cx + (x - cx) / k, cy + (y - cy) / k) * k,
                 (cx + (s.box[0] - cx) * k, cy + (s.box[1] - cy) * k, cx + (s.box[2] - cx) * k, cy + (s.box[3] - cy) * k))


def mirrored_x(s, axis_x):
    return Shape(lambda x, y: s.sdf(2 * axis_x - x, y), (2 * axis_x - s.box[2], s.box[1], 2 * axis_x - s.box[0], s.box[3]))


def linear_gradient(c0, c1, y0, y1):
    """Colour from c0 at y0 to c1 at y1 (vertical)."""
    def colour(x, y):
        t = max(0.0, min(1.0, (y - y0) / (y1 - y0)))
        return tuple(c0[i] + (c1[i] - c0[i]) * t for i in range(4))
    return colour


def radial_gradient(c0, c1, cx, cy, r):
    def colour(x, y):
        t = max(0.0, min(1.0, math.hypot(x - cx, y - cy) / r))
        return tuple(c0[i] + (c1[i] - c0[i]) * t for i in range(4))
    return colour


class Canvas:
    """Premultiplied RGBA floats; layers are composited with 'over'."""

    def __init__(self, w, h, background=(0, 0, 0, 0)):
        self.w, self.h = w, h
        r, g, b, a = background
        self.px = [[r * a, g * a, b * a, a] for _ in range(w * h)]

    def fill(self, shape, colour, soft=1.0, opacity=1.0):
        """Paints the shape; `colour` is (r, g, b, a) or a function of (x, y); `soft` is the
        width of the edge in pixels (large for shadows and glows)."""
        x0 = max(0, int(shape.box[0] - soft - 1))
        y0 = max(0, int(shape.box[1] - soft - 1))
        x1 = min(self.w, int(shape.box[2] + soft + 2))
        y1 = min(self.h, int(shape.box[3] + soft + 2))
        fixed = None if callable(colour) else colour
        sdf = shape.sdf
        for y in range(y0, y1):
            py = y + 0.5
            row = y * self.w
            for x in range(x0, x1):
                d = sdf(x + 0.5, py)
                cover = 0.5 - d / soft
                if cover <= 0.0:
                    continue
                if cover > 1.0:
                    cover = 1.0
                c = fixed or colour(x + 0.5, py)
                a = c[3] * cover * opacity
                if a <= 0:
                    continue
                p = self.px[row + x]
                k = 1.0 - a
                p[0] = c[0] * a + p[0] * k
                p[1] = c[1] * a + p[1] * k
                p[2] = c[2] * a + p[2] * k
                p[3] = a + p[3] * k

    def shade(self, shape, fn, soft=1.0):
        """Multiplies the colour already painted inside the shape by fn(x, y) -> factor
        (highlights above 1, shading below)."""
        x0, y0 = max(0, int(shape.box[0] - 1)), max(0, int(shape.box[1] - 1))
        x1, y1 = min(self.w, int(shape.box[2] + 2)), min(self.h, int(shape.box[3] + 2))
        for y in range(y0, y1):
            for x in range(x0, x1):
                d = shape.sdf(x + 0.5, y + 0.5)
                cover = max(0.0, min(1.0, 0.5 - d / soft))
                if cover <= 0:
                    continue
                f = 1.0 + (fn(x + 0.5, y + 0.5) - 1.0) * cover
                p = self.px[y * self.w + x]
                p[0] = min(p[3], p[0] * f)
                p[1] = min(p[3], p[1] * f)
                p[2] = min(p[3], p[2] * f)

    def to_bytes(self, channels=4):
        """Straight-alpha bytes. Fully transparent pixels take the colour of their nearest
        painted neighbours, so filtering never pulls in black fringes."""
        out = bytearray()
        bleed = self._bleed_colours() if channels == 4 else None
        for i, (r, g, b, a) in enumerate(self.px):
            if channels == 3:
                out += bytes((_byte(r), _byte(g), _byte(b)))
            elif a > 1e-4:
                out += bytes((_byte(r / a), _byte(g / a), _byte(b / a), _byte(a)))
            else:
                c = bleed[i]
                out += bytes((_byte(c[0]), _byte(c[1]), _byte(c[2]), 0))
        return bytes(out)

    def _bleed_colours(self):
        w, h = self.w, self.h
        colours = [None] * (w * h)
        frontier = []
        for i, p in enumerate(self.px):
            if p[3] > 1e-4:
                colours[i] = (p[0] / p[3], p[1] / p[3], p[2] / p[3])
                frontier.append(i)
        if not frontier:
            return [(1.0, 1.0, 1.0)] * (w * h)
        for _ in range(6):
            nxt = []
            for i in frontier:
                x, y = i % w, i // w
                for j in ((i - 1) if x > 0 else -1, (i + 1) if x < w - 1 else -1, i - w if y > 0 else -1,
                          i + w if y < h - 1 else -1):
                    if j >= 0 and colours[j] is None:
                        colours[j] = colours[i]
                        nxt.append(j)
            frontier = nxt
        fallback = (1.0, 1.0, 1.0)
        return [c or fallback for c in colours]


def _byte(v):
    return max(0, min(255, int(v * 255 + 0.5)))
