#!/usr/bin/env python3
"""Writes the game's procedural textures to assets/textures/ as PNG (standard library only)."""
import math
import os
import random
import struct
import sys
import zlib


def write_png(path, width, height, pixels):
    rows = b"".join(b"\x00" + bytes(pixels[y * width * 4:(y + 1) * width * 4]) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(rows, 9)))
        f.write(chunk(b"IEND", b""))


def value_noise(rng, cells):
    grid = [[rng.random() for _ in range(cells + 1)] for _ in range(cells + 1)]
    for row in grid:
        row[cells] = row[0]
    grid[cells] = grid[0]

    def at(u, v):
        x, y = u * cells, v * cells
        ix, iy = int(x) % cells, int(y) % cells
        fx, fy = x - int(x), y - int(y)
        sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        a, b = grid[iy][ix], grid[iy][ix + 1]
        c, d = grid[iy + 1][ix], grid[iy + 1][ix + 1]
        return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy
    return at


def planks(size=256):
    """Weathered boardwalk planks: four boards with grain, seams and nail heads."""
    rng = random.Random(4)
    grain = value_noise(rng, 32)
    blotch = value_noise(rng, 6)
    tints = [rng.uniform(0.86, 1.08) for _ in range(4)]
    px = []
    for y in range(size):
        for x in range(size):
            u, v = x / size, y / size
            board = int(v * 4)
            inboard = v * 4 - board
            g = grain(u * 0.25 + board * 0.3, (inboard * 0.12 + board * 0.27) % 1.0)
            streak = 0.5 + 0.5 * math.sin((inboard * 9 + g * 5) * math.pi)
            shade = (0.78 + 0.14 * streak + 0.12 * blotch(u, v)) * tints[board]
            seam = min(inboard, 1 - inboard)
            if seam < 0.025:
                shade *= 0.45 + 12 * seam
            nail = min(abs(u - 0.06), abs(u - 0.94))
            if nail < 0.012 and abs(inboard - 0.5) < 0.05:
                shade *= 0.55
            r, gr, b = 0.78 * shade, 0.60 * shade, 0.42 * shade
            px += [min(255, int(c * 255)) for c in (r, gr, b)] + [255]
    return size, size, px


def sand(size=256):
    """Fine light grain with soft ripples, tiling."""
    rng = random.Random(9)
    soft = value_noise(rng, 8)
    fine = value_noise(rng, 64)
    px = []
    for y in range(size):
        for x in range(size):
            u, v = x / size, y / size
            ripple = 0.5 + 0.5 * math.sin((v * 6 + soft(u, v) * 1.5) * 2 * math.pi)
            shade = 0.88 + 0.06 * ripple + 0.10 * (fine(u, v) - 0.5) + 0.05 * (soft(u, v) - 0.5)
            px += [min(255, int(c * shade * 255)) for c in (1.0, 0.95, 0.86)] + [255]
    return size, size, px


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets", "textures")
    os.makedirs(out, exist_ok=True)
    for name, make in (("planks", planks), ("sand", sand)):
        w, h, px = make()
        write_png(os.path.join(out, name + ".png"), w, h, px)
        print("wrote", os.path.join(out, name + ".png"))


if __name__ == "__main__":
    main()
