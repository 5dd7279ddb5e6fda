"""The application icon: a rider on a trials bike leaping over a wave, on a rounded sea-blue tile.
Drawn once at 512 px and averaged down to the smaller sizes a desktop asks for, so every size is
the same picture."""
import math

import draw
from icons import bike_shape
from png import write_png

SIZES = (48, 64, 128, 256, 512)
S = 512
C = S / 2


def tile():
    c = draw.Canvas(S, S)
    face = draw.rrect(C, C, S - 24, S - 24, 96)
    c.fill(draw.moved(face, 0, 8), (0.0, 0.02, 0.08, 0.35), soft=14)
    c.fill(face, draw.linear_gradient((0.30, 0.72, 0.96, 1), (0.05, 0.24, 0.55, 1), 12, S - 12))
    c.fill(draw.circle(C + 120, C - 118, 62), (1.0, 0.86, 0.40, 1), soft=2)
    c.fill(draw.circle(C + 120, C - 118, 96), (1.0, 0.86, 0.40, 0.18), soft=40)
    wave = draw.union(*[draw.circle(x, 420 + 16 * math.sin(x / 46), 64) for x in range(0, S + 24, 28)])
    wave = draw.intersection(wave, face)
    c.fill(wave, draw.linear_gradient((0.20, 0.62, 0.90, 1), (0.03, 0.18, 0.42, 1), 360, S))
    for x in range(60, S - 40, 72):
        c.fill(draw.intersection(draw.arc(x, 388, 22, 8, 200, 340), face), (1, 1, 1, 0.75))
    bike = draw.rotated(bike_shape(C - 6, C + 10, 1.9, 1), -16, C, C)
    c.fill(draw.moved(bike, 0, 12), (0.0, 0.02, 0.08, 0.40), soft=16)
    c.fill(draw.grow(bike, 6), (0.05, 0.08, 0.16, 0.9), soft=2)
    c.fill(bike, draw.linear_gradient((1, 1, 1, 1), (0.86, 0.89, 0.93, 1), bike.box[1], bike.box[3]))
    return c.to_bytes(4)


def shrink(pixels, size):
    """Area average of the 512 px picture down to `size`, with colours weighted by alpha so
    transparent corners never darken the edge."""
    out = bytearray()
    k = S / size
    for y in range(size):
        y0, y1 = y * k, (y + 1) * k
        for x in range(size):
            x0, x1 = x * k, (x + 1) * k
            acc = [0.0, 0.0, 0.0, 0.0]
            weight = 0.0
            for sy in range(int(y0), min(S, math.ceil(y1))):
                wy = min(y1, sy + 1) - max(y0, sy)
                for sx in range(int(x0), min(S, math.ceil(x1))):
                    w = wy * (min(x1, sx + 1) - max(x0, sx))
                    i = (sy * S + sx) * 4
                    a = pixels[i + 3] * w
                    acc[0] += pixels[i] * a
                    acc[1] += pixels[i + 1] * a
                    acc[2] += pixels[i + 2] * a
                    acc[3] += a
                    weight += w
            alpha = acc[3] / weight
            if acc[3] > 0:
                out += bytes(int(acc[j] / acc[3] + 0.5) for j in range(3))
            else:
                out += bytes((255, 255, 255))
            out.append(int(alpha + 0.5))
    return bytes(out)


def write_app_icons(folder):
    """Writes tideline_<size>.png for every size; returns [(path, bytes)]."""
    folder.mkdir(parents=True, exist_ok=True)
    full = tile()
    written = []
    for size in SIZES:
        path = folder / ("tideline_%d.png" % size)
        pixels = full if size == S else shrink(full, size)
        written.append((path, write_png(path, size, size, pixels, 4)))
    return written
