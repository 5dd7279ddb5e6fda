"""Tileable noise for surface textures: value noise, fractal sums and cell (Worley) noise,
all periodic over the unit square so that textures repeat without seams."""
import math
import random


class ValueNoise:
    """Smooth value noise with `cells` cells across the unit square, wrapping at the edges."""

    def __init__(self, seed, cells):
        rng = random.Random(seed)
        self.cells = cells
        self.grid = [rng.random() for _ in range(cells * cells)]

    def __call__(self, u, v):
        c = self.cells
        x, y = (u % 1.0) * c, (v % 1.0) * c
        ix, iy = int(x), int(y)
        fx, fy = x - ix, y - iy
        ix0, iy0 = ix % c, iy % c
        ix1, iy1 = (ix + 1) % c, (iy + 1) % c
        g = self.grid
        a, b = g[iy0 * c + ix0], g[iy0 * c + ix1]
        d, e = g[iy1 * c + ix0], g[iy1 * c + ix1]
        sx = fx * fx * (3 - 2 * fx)
        sy = fy * fy * (3 - 2 * fy)
        top = a + (b - a) * sx
        bottom = d + (e - d) * sx
        return top + (bottom - top) * sy


class Fractal:
    """A sum of octaves of value noise, 0..1 on average around 0.5."""

    def __init__(self, seed, cells, octaves=4, gain=0.5):
        self.layers = [ValueNoise(seed * 31 + i, cells * (2 ** i)) for i in range(octaves)]
        self.weights = [gain ** i for i in range(octaves)]
        self.total = sum(self.weights)

    def __call__(self, u, v):
        s = 0.0
        for layer, w in zip(self.layers, self.weights):
            s += layer(u, v) * w
        return s / self.total


class Cells:
    """Worley noise: distance to the nearest and second-nearest of `count` points, wrapping,
    in units of the mean cell size."""

    def __init__(self, seed, cells, jitter=1.0):
        rng = random.Random(seed)
        self.cells = cells
        self.points = {}
        for i in range(cells):
            for j in range(cells):
                self.points[(i, j)] = (i + 0.5 + (rng.random() - 0.5) * jitter, j + 0.5 + (rng.random() - 0.5) * jitter,
                                       rng.random())

    def __call__(self, u, v):
        """(f1, f2, id of the nearest cell in 0..1)."""
        c = self.cells
        x, y = (u % 1.0) * c, (v % 1.0) * c
        ix, iy = int(x), int(y)
        f1 = f2 = 9.0
        ident = 0.0
        for di in (-1, 0, 1):
            for dj in (-1, 0, 1):
                i, j = ix + di, iy + dj
                px, py, k = self.points[(i % c, j % c)]
                px += i - i % c
                py += j - j % c
                d = math.hypot(px - x, py - y)
                if d < f1:
                    f1, f2, ident = d, f1, k
                elif d < f2:
                    f2 = d
        return f1, f2, ident


def clamp(x, lo=0.0, hi=1.0):
    return lo if x < lo else hi if x > hi else x


def smoothstep(e0, e1, x):
    t = clamp((x - e0) / (e1 - e0))
    return t * t * (3 - 2 * t)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def image(size, shade, channels=3, height=None):
    """Calls shade(u, v) -> (r, g, b[, a]) in 0..1 for every pixel; returns bytes."""
    h = height or size
    out = bytearray()
    for y in range(h):
        v = (y + 0.5) / h
        for x in range(size):
            c = shade((x + 0.5) / size, v)
            for k in range(channels):
                out.append(int(clamp(c[k]) * 255 + 0.5))
    return bytes(out)
