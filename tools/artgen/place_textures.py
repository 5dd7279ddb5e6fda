"""Surfaces of the chapter places past the beach: quarry gravel, quay and yard concrete, steel
tread plate and hazard paint. Light paint, so that each place's materials tint them."""
import math

from noise import Cells, Fractal, ValueNoise, mix, smoothstep
from textures import _save


def gravel(path):
    """Quarry floor: packed grit with loose stones of a few greys, each with a lit top edge."""
    stones = Cells(201, 18, 0.9)
    grit = ValueNoise(202, 128)
    soft = Fractal(203, 4, 3)

    def shade(u, v):
        f1, f2, ident = stones(u, v)
        s = 0.70 + 0.10 * (grit(u, v) - 0.5) + 0.08 * (soft(u, v) - 0.5)
        base = (s, s * 0.98, s * 0.95)
        edge = f2 - f1
        if edge > 0.06:
            stone = 0.78 + 0.3 * (ident - 0.5)
            lit = smoothstep(0.06, 0.2, edge)
            base = mix(base, (stone, stone * 0.97, stone * 0.93), 0.8 * lit)
        else:
            base = tuple(c * (0.72 + 4.5 * edge) for c in base)
        return base
    return _save(path, 256, shade)


def concrete_slabs(path):
    """Cast slabs, two by two, with dark seams, trowel marks, oil stains and a worn middle."""
    soft = Fractal(211, 4, 4)
    fine = ValueNoise(212, 96)
    stain = Fractal(213, 3, 3)

    def shade(u, v):
        s = 0.84 + 0.10 * (soft(u, v) - 0.5) + 0.06 * (fine(u, v) - 0.5)
        s -= 0.16 * smoothstep(0.6, 0.8, stain(u, v))
        su, sv = (u * 2) % 1.0, (v * 2) % 1.0
        seam = min(su, 1 - su, sv, 1 - sv)
        if seam < 0.012:
            s *= 0.55
        elif seam < 0.03:
            s *= 0.9
        return (s, s * 0.99, s * 0.96)
    return _save(path, 256, shade)


def tread_plate(path):
    """Steel floor plate: raised bars in a checker of two slants, each lit on one side, and scuffs."""
    scuff = Fractal(221, 5, 3)

    def shade(u, v):
        s = 0.70 + 0.1 * (scuff(u, v) - 0.5)
        i, j = int(u * 4), int(v * 4)
        x, y = (u * 4) % 1.0 - 0.5, (v * 4) % 1.0 - 0.5
        slant = 1 if (i + j) % 2 == 0 else -1
        a = (x + slant * y) * 0.7071
        b = (-slant * x + y) * 0.7071
        if abs(a) < 0.3 and abs(b) < 0.07:
            s += 0.2 if b > 0 else -0.1
        return (s, s, s * 1.03)
    return _save(path, 128, shade)


def hazard_stripes(path):
    """Yellow and black diagonal bands, chipped."""
    chip = ValueNoise(231, 32)

    def shade(u, v):
        band = math.floor((u + v) * 4) % 2 == 0
        base = (0.98, 0.76, 0.08) if band else (0.08, 0.08, 0.09)
        if chip(u, v) > 0.82:
            base = mix(base, (0.5, 0.5, 0.52), 0.6)
        return base
    return _save(path, 64, shade)


MAKERS = {
    "gravel": gravel,
    "concrete_slabs": concrete_slabs,
    "tread_plate": tread_plate,
    "hazard_stripes": hazard_stripes,
}
