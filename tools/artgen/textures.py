"""Tileable surface textures (PNG, 64-256 px). Paint that a material tints is drawn near white."""
import math

import draw
import lettering
from noise import Cells, Fractal, ValueNoise, image, mix, smoothstep
from png import write_png


def _save(path, size, shade, channels=3, height=None):
    return write_png(path, size, height or size, image(size, shade, channels, height), channels)


def sand_dry(path):
    """Warm dry beach sand: fine grain, wind ripples, a few darker grains and shell bits."""
    soft = Fractal(11, 4, 3)
    fine = ValueNoise(12, 128)
    speck = Cells(13, 24)

    def shade(u, v):
        ripple = 0.5 + 0.5 * math.sin((v * 7 + soft(u, v) * 2.2 + u * 1.0) * 2 * math.pi)
        s = 0.90 + 0.05 * ripple + 0.09 * (fine(u, v) - 0.5) + 0.08 * (soft(u, v) - 0.5)
        base = (0.96 * s, 0.86 * s, 0.68 * s)
        f1, _, ident = speck(u, v)
        if f1 < 0.06:
            base = mix(base, (0.62, 0.52, 0.40) if ident < 0.5 else (1.0, 0.97, 0.92), 0.45 * (1 - f1 / 0.06))
        return base
    return _save(path, 256, shade)


def sand_wet(path):
    """Darker, packed wet sand near the water line, with a sheen and thin foam traces."""
    soft = Fractal(21, 3, 4)
    fine = ValueNoise(22, 96)

    def shade(u, v):
        n = soft(u, v)
        s = 0.82 + 0.12 * (n - 0.5) + 0.05 * (fine(u, v) - 0.5)
        base = (0.66 * s, 0.55 * s, 0.42 * s)
        sheen = smoothstep(0.5, 0.75, n)
        return mix(base, (0.72, 0.68, 0.62), sheen * 0.2)
    return _save(path, 256, shade)


def rock_face(path):
    """Weathered grey-brown rock: layered strata, cracks between blocks, dusty lichen."""
    big = Fractal(31, 4, 5)
    warp = Fractal(34, 3, 3)
    cells = Cells(32, 4)
    lichen = Fractal(33, 8, 3)

    def shade(u, v):
        n = big(u, v)
        strata = 0.5 + 0.5 * math.sin((v * 4 + n * 2.0) * 2 * math.pi)
        s = 0.64 + 0.45 * (n - 0.5) + 0.10 * strata
        base = (0.60 * s + 0.04, 0.57 * s + 0.03, 0.52 * s + 0.02)
        wu = u + 0.08 * (warp(u, v) - 0.5)
        wv = v + 0.08 * (warp(v, u) - 0.5)
        f1, f2, ident = cells(wu, wv)
        base = tuple(c * (0.92 + 0.14 * ident) for c in base)
        edge = f2 - f1
        if edge < 0.035 and n > 0.42:
            base = tuple(c * (0.5 + 0.5 * edge / 0.035) for c in base)
        lc = lichen(u, v)
        if lc > 0.66:
            base = mix(base, (0.66, 0.64, 0.46), min(1.0, (lc - 0.66) * 5) * 0.35)
        return base
    return _save(path, 256, shade)


def _wood_grain(u, v, grain, knots, board):
    """Light grain value for a board running along u."""
    g = grain(u * 0.5, (v + board * 0.37) % 1.0)
    line = 0.5 + 0.5 * math.sin((v * 40 + g * 8 + board * 3) * math.pi)
    f1, _, _ = knots(u, (v + board * 0.21) % 1.0)
    knot = max(0.0, 1 - f1 / 0.12)
    return 0.80 + 0.12 * line + 0.10 * (g - 0.5) - 0.35 * knot * knot


def wood_boards(path):
    """Four weathered boards along u with seams and nail heads: ramps, planks, boardwalks."""
    grain = Fractal(41, 6, 4)
    knots = Cells(42, 4)
    tints = [1.0, 0.9, 1.06, 0.94]

    def shade(u, v):
        board = int(v * 4) % 4
        inb = v * 4 - int(v * 4)
        s = _wood_grain(u, v, grain, knots, board) * tints[board]
        seam = min(inb, 1 - inb)
        if seam < 0.03:
            s *= 0.35 + 0.65 * seam / 0.03
        for nu in (0.08, 0.58):
            if math.hypot((u - nu) * 4, (inb - 0.5) * 0.9) < 0.035:
                s *= 0.5
        return (0.80 * s, 0.60 * s, 0.40 * s)
    return _save(path, 256, shade)


def crate_face(path):
    """One face of a wooden crate: a frame of boards round the edge, a diagonal brace,
    boards behind, a stencilled mark."""
    grain = Fractal(51, 6, 4)
    knots = Cells(52, 4)
    mark = lettering.centred_text("TT", 0.33, 0.72, 0.12, weight=1.3)

    def shade(u, v):
        border = 0.12
        on_frame = u < border or u > 1 - border or v < border or v > 1 - border
        d_brace = abs((u - v)) / math.sqrt(2)
        on_brace = d_brace < 0.07 and not on_frame
        if on_frame:
            along = v if (u < border or u > 1 - border) else u
            s = _wood_grain(along, u + v, grain, knots, 1) * 1.08
            edge = min(abs(u - border), abs(u - 1 + border), abs(v - border), abs(v - 1 + border), u, v, 1 - u, 1 - v)
            if edge < 0.012:
                s *= 0.55
        elif on_brace:
            s = _wood_grain((u + v) / 2, d_brace * 4, grain, knots, 2) * 1.02
            if abs(d_brace - 0.07) < 0.01:
                s *= 0.55
        else:
            board = int(v * 5)
            s = _wood_grain(u, v, grain, knots, board) * 0.86
            if min(v * 5 - board, 1 - (v * 5 - board)) < 0.04:
                s *= 0.4
        col = (0.80 * s, 0.62 * s, 0.40 * s)
        if not on_frame and not on_brace and mark.sdf(u, v) < 0:
            col = mix(col, (0.18, 0.12, 0.08), 0.75)
        for nu, nv in ((0.06, 0.06), (0.94, 0.06), (0.06, 0.94), (0.94, 0.94)):
            if math.hypot(u - nu, v - nv) < 0.014:
                col = (0.25, 0.24, 0.24)
        return col
    return _save(path, 256, shade)


def brushed_metal(path):
    streak = ValueNoise(61, 64)
    soft = Fractal(62, 4, 3)

    def shade(u, v):
        s = 0.86 + 0.07 * (streak(u * 0.03, v) - 0.5) * 2 + 0.06 * (soft(u, v) - 0.5)
        return (s, s, s * 1.02)
    return _save(path, 128, shade)


def container_ribs(path):
    """Corrugated container wall in light paint (the material tints it), with rust and grime."""
    rust = Fractal(71, 6, 4)
    drip = ValueNoise(72, 48)

    def shade(u, v):
        rib = math.sin(u * 2 * math.pi * 10)
        light = 0.88 + 0.14 * max(-0.6, min(0.6, rib * 1.6))
        groove = abs(rib) > 0.92
        s = light * (0.94 if groove else 1.0)
        r = rust(u, v)
        streak = drip(u * 1.0, v * 0.08)
        grime = smoothstep(0.55, 0.8, r * 0.6 + streak * 0.5 * (1 - v))
        base = (s, s, s)
        base = mix(base, (0.50, 0.30, 0.18), grime * 0.55)
        if v < 0.035 or v > 0.965:
            base = tuple(c * 0.6 for c in base)
        return base
    return _save(path, 256, shade)


def rubber_grain(path):
    fine = ValueNoise(81, 64)

    def shade(u, v):
        s = 0.9 + 0.2 * (fine(u, v) - 0.5)
        return (s, s, s)
    return _save(path, 64, shade)


def jersey_fabric(path):
    """Light technical mesh: fine diamond weave; the material gives the colour."""
    fine = ValueNoise(91, 32)

    def shade(u, v):
        a = math.sin((u + v) * 2 * math.pi * 24)
        b = math.sin((u - v) * 2 * math.pi * 24)
        weave = 0.93 + 0.05 * a * b
        s = weave + 0.04 * (fine(u, v) - 0.5)
        return (s, s, s)
    return _save(path, 128, shade)


def pants_fabric(path):
    """White riding pants with blue and red side panels and stitching (u runs round the leg)."""
    fine = ValueNoise(95, 32)

    def shade(u, v):
        s = 0.96 + 0.04 * (fine(u, v) - 0.5)
        base = (s, s, s * 0.99)
        d = min(abs(u - 0.25), abs(u - 0.75))
        if d < 0.06:
            base = (0.10 * s, 0.38 * s, 0.90 * s)
        elif d < 0.075:
            base = (0.93 * s, 0.2 * s, 0.1 * s)
        if abs(math.sin(v * 2 * math.pi * 6)) < 0.04 and d > 0.08:
            base = tuple(c * 0.9 for c in base)
        return base
    return _save(path, 128, shade)


def helmet_paint(path):
    """Helmet shell paint: u round the head from the front, v from the rim (0) to the crown (1).
    White with a red lower band, a blue stripe over the crown and a star on each side."""
    stars = [_star(0.25, 0.55, 0.11), _star(0.75, 0.55, 0.11)]

    def shade(u, v):
        col = (0.97, 0.97, 0.96)
        if v < 0.32:
            col = (0.93, 0.2, 0.1)
            if v > 0.27:
                col = (0.97, 0.97, 0.96)
        du = min(abs(u), abs(1 - u), abs(u - 0.5))
        if v > 0.3 and du < 0.05:
            col = (0.10, 0.38, 0.90)
        elif v > 0.3 and du < 0.062:
            col = (0.97, 0.97, 0.96)
        for s in stars:
            d = s.sdf(u, v * 0.5 + 0.27)
            if d < 0:
                col = (0.10, 0.38, 0.90)
            elif d < 0.012:
                col = (0.93, 0.2, 0.1)
        return col
    return _save(path, 256, shade)


def _star(cx, cy, r, points=5):
    pts = []
    for i in range(points * 2):
        a = math.pi * i / points - math.pi / 2
        rr = r if i % 2 == 0 else r * 0.45
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return draw.polygon(pts)


def bike_decals(path):
    """Plastics: white with ocean-blue and flame-red stripes along their length. u runs round
    a section from the bike's left side over the top; v along the part."""
    def shade(u, v):
        col = (0.97, 0.97, 0.97)
        for centre in (0.06, 0.44):
            offset = 0.04 * math.sin(v * 2 * math.pi)
            d = abs(u - centre - offset)
            if d < 0.035:
                col = (0.10, 0.38, 0.90)
            elif d < 0.05:
                col = (0.93, 0.2, 0.1)
        return col
    return _save(path, 128, shade)


def seat_grip(path):
    def shade(u, v):
        a = abs(math.sin((u + v) * 2 * math.pi * 6))
        b = abs(math.sin((u - v) * 2 * math.pi * 6))
        s = 0.75 + 0.25 * min(a, b)
        return (s, s, s)
    return _save(path, 64, shade)


def number_plate(path):
    """White front plate with a red rim and a big black 7."""
    size = 128
    canvas = draw.Canvas(size, size, (1, 1, 1, 1))
    plate = draw.rrect(64, 64, 122, 122, 30)
    canvas.fill(draw.difference(draw.rrect(64, 64, 132, 132, 0), plate), (0.93, 0.2, 0.1, 1))
    canvas.fill(draw.difference(plate, draw.rrect(64, 64, 108, 108, 24)), (0.93, 0.2, 0.1, 1))
    canvas.fill(lettering.centred_text("7", 64, 64, 74, weight=1.5), (0.05, 0.05, 0.06, 1))
    return write_png(path, size, size, canvas.to_bytes(3), 3)


def brake_disc(path):
    """Disc faces: steel with a ring of drilled holes; u round the disc, v across its profile."""
    def shade(u, v):
        s = 0.8 + 0.1 * math.sin(v * 60)
        for hv in (0.18, 0.72):
            du = (u * 24) % 1.0 - 0.5
            if math.hypot(du * 0.6, (v - hv) * 8) < 0.16:
                s = 0.2
        return (s, s, s)
    return _save(path, 128, shade)


def log_bark(path):
    """Rough bark with deep vertical fissures (u round the log, v along it)."""
    fis = Fractal(101, 6, 4)
    fine = ValueNoise(102, 64)

    def shade(u, v):
        n = fis(u * 1.0, v * 0.25)
        ridge = abs(math.sin((u * 14 + n * 3) * math.pi))
        s = 0.45 + 0.45 * ridge ** 0.6 + 0.12 * (fine(u, v) - 0.5)
        return (0.42 * s + 0.05, 0.30 * s + 0.03, 0.20 * s + 0.02)
    return _save(path, 128, shade)


def log_rings(path):
    """Sawn end of a log: growth rings round the centre, radial cracks and a bark rim."""
    wobble = Fractal(111, 4, 3)

    def shade(u, v):
        dx, dy = u - 0.5, v - 0.5
        r = math.hypot(dx, dy) * 2
        a = math.atan2(dy, dx)
        w = wobble(u, v)
        rings = 0.5 + 0.5 * math.sin((r * 11 + w * 0.8) * 2 * math.pi)
        s = 0.78 + 0.14 * rings
        col = (0.86 * s, 0.68 * s, 0.46 * s)
        if abs(math.sin(a * 3 + w * 2)) < 0.03 and 0.15 < r < 0.9:
            col = tuple(c * 0.55 for c in col)
        if r > 0.9:
            col = (0.30, 0.21, 0.14)
        return col
    return _save(path, 128, shade)


def barrel_drum(path):
    """Painted steel drum (light paint for the material to tint): rolled hoops, scratches,
    a rust ring at the rims and a hazard label. u round, v up."""
    scratch = ValueNoise(121, 96)
    rust = Fractal(122, 6, 4)
    label = draw.rrect(0.25, 0.5, 0.2, 0.26, 0.02)
    diamond = draw.polygon([(0.25, 0.42), (0.32, 0.5), (0.25, 0.58), (0.18, 0.5)])

    def shade(u, v):
        s = 0.92 + 0.06 * (scratch(u * 0.2, v) - 0.5)
        for hv in (0.33, 0.67):
            d = abs(v - hv)
            if d < 0.03:
                s *= 0.82 + 0.3 * (d / 0.03)
        col = (s, s, s)
        r = rust(u, v)
        edge = min(v, 1 - v)
        grime = smoothstep(0.6, 0.85, r + (0.12 - edge) * 2.0)
        col = mix(col, (0.45, 0.26, 0.14), grime * 0.7)
        if label.sdf(u, v) < 0:
            col = (0.98, 0.85, 0.1)
            if diamond.sdf(u, v) < 0 and diamond.sdf(u, v) > -0.012:
                col = (0.1, 0.1, 0.1)
        return col
    return _save(path, 256, shade)


def palm_trunk(path):
    """Ringed palm trunk: overlapping leaf scars along v."""
    fine = Fractal(131, 8, 3)

    def shade(u, v):
        band = (v * 10) % 1.0
        s = 0.62 + 0.3 * band ** 1.6 + 0.1 * (fine(u, v) - 0.5)
        if band > 0.92:
            s *= 0.6
        return (0.55 * s + 0.05, 0.44 * s + 0.03, 0.30 * s + 0.02)
    return _save(path, 128, shade)


def palm_frond(path):
    """Leaf: a darker midrib along u = 0.5, leaflets in stripes, lighter tips (v along the leaf)."""
    def shade(u, v):
        mid = abs(u - 0.5)
        vein = abs(math.sin((mid * 0.8 + v * 0.5) * 2 * math.pi * 10))
        s = 0.78 + 0.2 * vein
        col = (0.28 * s, 0.58 * s, 0.20 * s)
        col = mix(col, (0.55, 0.72, 0.25), v * 0.4)
        if mid < 0.03:
            col = (0.62, 0.62, 0.30)
        return col
    return _save(path, 128, shade)


def hut_boards(path):
    """Vertical painted clapboards (light, for the material to tint), paint worn at the edges."""
    grain = Fractal(141, 6, 4)
    wear = Fractal(142, 8, 4)

    def shade(u, v):
        board = int(u * 6)
        inb = u * 6 - board
        g = grain(u, v * 0.3 + board * 0.2)
        s = 0.93 + 0.06 * (g - 0.5)
        col = (s, s, s)
        worn = wear(u, v)
        edge = min(inb, 1 - inb)
        if worn + (0.12 - edge) * 2 > 0.78:
            col = (0.62 * s, 0.50 * s, 0.36 * s)
        if edge < 0.04:
            col = tuple(c * (0.5 + 0.5 * edge / 0.04) for c in col)
        return col
    return _save(path, 256, shade)


def thatch(path):
    """Dry palm thatch: overlapping rows of straw strands."""
    strands = ValueNoise(151, 96)
    rows = Fractal(152, 4, 3)

    def shade(u, v):
        row = (v * 8 + 0.3 * rows(u, v)) % 1.0
        n = strands(u * 1.0, v * 0.12)
        s = 0.65 + 0.3 * n + 0.15 * row
        if row > 0.9:
            s *= 0.55
        return (0.80 * s, 0.66 * s, 0.38 * s)
    return _save(path, 128, shade)


def pennant(path):
    """Checkpoint pennant cloth: orange with a white band and a dark edge at the pole (u = 0)."""
    def shade(u, v):
        col = (1.0, 0.45, 0.04)
        if abs(v - 0.5) < 0.12:
            col = (1.0, 1.0, 0.98)
        if u < 0.06:
            col = (0.2, 0.2, 0.22)
        return col
    return _save(path, 64, shade)


def checker(path):
    """Chequered flag cloth, 8 by 8."""
    def shade(u, v):
        on = (int(u * 8) + int(v * 8)) % 2 == 0
        s = 0.08 if on else 0.97
        return (s, s, s)
    return _save(path, 64, shade)


def hill_grass(path):
    """Far headlands: dune grass over sand, seen from afar."""
    big = Fractal(161, 4, 4)
    fine = ValueNoise(162, 64)

    def shade(u, v):
        n = big(u, v)
        grass = smoothstep(0.34, 0.46, n)
        s = 0.9 + 0.16 * (fine(u, v) - 0.5)
        return mix((0.84 * s, 0.76 * s, 0.58 * s), (0.40 * s, 0.56 * s, 0.28 * s), grass)
    return _save(path, 128, shade)


def _banner(path, text, colour, stripe):
    w, h = 512, 128
    c = draw.Canvas(w, h, colour + (1,))
    c.fill(draw.rrect(w / 2, 8, w, 16, 0), stripe + (1,))
    c.fill(draw.rrect(w / 2, h - 8, w, 16, 0), stripe + (1,))
    for i in range(0, w, 32):
        c.fill(draw.rrect(i + 8, 8, 16, 8, 0) if (i // 32) % 2 else draw.rrect(i + 24, h - 8, 16, 8, 0), (1, 1, 1, 1))
    height = min(66.0, (w - 56) / lettering.text_width(text, 1.0))
    shape = lettering.centred_text(text, w / 2, h / 2 + 2, height, weight=1.45, slant=0.12)
    c.fill(draw.moved(shape, 4, 4), (0, 0, 0, 0.35), soft=4)
    c.fill(draw.grow(shape, 5), (0.1, 0.1, 0.12, 1))
    c.fill(shape, (1, 1, 1, 1))
    return write_png(path, w, h, c.to_bytes(3), 3)


MAKERS = {
    "sand_dry": sand_dry,
    "sand_wet": sand_wet,
    "rock_face": rock_face,
    "wood_boards": wood_boards,
    "crate_face": crate_face,
    "brushed_metal": brushed_metal,
    "container_ribs": container_ribs,
    "rubber_grain": rubber_grain,
    "jersey_fabric": jersey_fabric,
    "pants_fabric": pants_fabric,
    "helmet_paint": helmet_paint,
    "bike_decals": bike_decals,
    "seat_grip": seat_grip,
    "number_plate": number_plate,
    "brake_disc": brake_disc,
    "log_bark": log_bark,
    "log_rings": log_rings,
    "barrel_drum": barrel_drum,
    "palm_trunk": palm_trunk,
    "palm_frond": palm_frond,
    "hut_boards": hut_boards,
    "thatch": thatch,
    "checker": checker,
    "pennant": pennant,
    "hill_grass": hill_grass,
    "banner_start": lambda p: _banner(p, "START", (0.10, 0.55, 0.25), (0.06, 0.35, 0.15)),
    "banner_finish": lambda p: _banner(p, "FINISH", (0.86, 0.16, 0.12), (0.55, 0.08, 0.06)),
    "banner_checkpoint": lambda p: _banner(p, "CHECKPOINT", (0.98, 0.66, 0.08), (0.75, 0.42, 0.02)),
}
