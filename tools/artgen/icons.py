"""HUD and menu art: 256 px icons with transparency. Glyphs are white with a soft shadow so a
button's colour shows round them and the Image colour can tint them; medals, the lock and the
tick carry their own colours; button and panel backgrounds are light so the Image colour tints them."""
import math

import draw
import lettering
from png import write_png

S = 256
C = S / 2
WHITE = (1.0, 1.0, 1.0, 1.0)
GLYPH_TOP = (1.0, 1.0, 1.0, 1.0)
GLYPH_BOTTOM = (0.86, 0.89, 0.93, 1.0)
SHADOW = (0.0, 0.02, 0.08, 0.42)


def _save(path, canvas, size=S, height=None):
    return write_png(path, size, height or size, canvas.to_bytes(4), 4)


def glyph_icon(shape, extra=None):
    """A white glyph with a drop shadow; `extra` paints more layers on top."""
    def make(path):
        c = draw.Canvas(S, S)
        c.fill(draw.moved(shape, 0, 7), SHADOW, soft=12)
        c.fill(draw.grow(shape, 3), (0.05, 0.08, 0.16, 0.55), soft=2)
        c.fill(shape, draw.linear_gradient(GLYPH_TOP, GLYPH_BOTTOM, shape.box[1], shape.box[3]))
        if extra:
            extra(c)
        return _save(path, c)
    return make


# ---------- glyphs ----------

def chevrons_up():
    parts = []
    for dy in (-34, 30):
        parts.append(draw.polyline([(C - 70, C + 38 + dy), (C, C - 32 + dy), (C + 70, C + 38 + dy)], 34))
    return draw.union(*parts)


def brake_disc():
    disc = draw.difference(draw.circle(C - 8, C + 6, 84), draw.circle(C - 8, C + 6, 30))
    holes = [draw.circle(C - 8 + 58 * math.cos(a), C + 6 + 58 * math.sin(a), 9)
             for a in [2 * math.pi * i / 10 for i in range(10)]]
    for h in holes:
        disc = draw.difference(disc, h)
    hub = draw.circle(C - 8, C + 6, 16)
    caliper = draw.rrect(C + 60, C - 44, 56, 96, 22)
    caliper = draw.rotated(caliper, 35, C + 60, C - 44)
    return draw.union(disc, hub, caliper)


def bike_shape(cx, cy, scale=1.0, facing=-1):
    """A trials bike with its rider standing on the pegs, side view, front towards `facing`
    (-1 left, +1 right)."""
    k = scale

    def p(x, y):
        return (cx + facing * x * k, cy + y * k)
    parts = []
    for wx in (-54, 54):
        parts.append(draw.ring(*p(wx, 30), 21 * k, 14 * k))
        for i in range(16):
            a = 2 * math.pi * i / 16
            parts.append(draw.circle(*p(wx + 27.5 * math.cos(a), 30 + 27.5 * math.sin(a)), 3.2 * k))
    parts += [draw.polyline([p(-54, 30), p(-12, 22), p(22, -10), p(54, 30)], 9 * k),
              draw.polyline([p(54, 30), p(38, -26)], 9 * k),
              draw.polyline([p(30, -32), p(44, -32)], 8 * k),
              draw.polyline([p(-40, -4), p(2, -6)], 10 * k),
              draw.circle(*p(-4, 16), 13 * k),
              # rider: boots on the pegs, bent knees, back leaning over the bars, helmet
              draw.polyline([p(-14, 26), p(-2, -4), p(-22, -30)], 13 * k),
              draw.polyline([p(-22, -30), p(4, -66)], 17 * k),
              draw.polyline([p(4, -62), p(24, -44), p(36, -32)], 9 * k),
              draw.circle(*p(16, -84), 17 * k)]
    return draw.union(*parts)


def rotate_arrow(cx, cy, r, a0, a1, width, clockwise):
    """A curved arrow on a circle from a0 to a1 (degrees, screen angles), head at the end the
    arrow turns towards."""
    body = draw.arc(cx, cy, r, width, a0, a1)
    end = a1 if clockwise else a0
    e = math.radians(end)
    tip_dir = 1 if clockwise else -1
    px, py = cx + r * math.cos(e), cy + r * math.sin(e)
    # tangent on screen (y down): increasing angle turns clockwise
    tx, ty = -math.sin(e) * tip_dir, math.cos(e) * tip_dir
    nx, ny = math.cos(e), math.sin(e)
    head = draw.polygon([(px + tx * 34, py + ty * 34), (px + nx * 30 - tx * 4, py + ny * 30 - ty * 4),
                         (px - nx * 30 - tx * 4, py - ny * 30 - ty * 4)])
    return draw.union(body, head)


def lean(front_up, facing=-1):
    """A bike tipped back (front up) or forward, with an arrow showing the turn."""
    tilt = 24 if front_up else -24
    # screen rotation: front up when facing left means turning clockwise
    angle = tilt * (-facing)
    bike = draw.rotated(bike_shape(C, C + 58, 0.86, facing), angle, C, C + 48)
    clockwise = (front_up and facing < 0) or (not front_up and facing > 0)
    arrow = rotate_arrow(C, C + 40, 108, 208, 332, 15, clockwise)
    return draw.union(bike, arrow)


def pause():
    return draw.union(draw.rrect(C - 36, C, 42, 140, 12), draw.rrect(C + 36, C, 42, 140, 12))


def flag_shape(x, y, h):
    pole = draw.rrect(x, y + h / 2, 12, h, 6)
    cloth = draw.polygon([(x + 4, y), (x + h * 0.62, y + h * 0.2), (x + 4, y + h * 0.42)])
    return draw.union(pole, cloth)


def back_to_checkpoint():
    flag = flag_shape(C - 20, C - 50, 118)
    arrow = rotate_arrow(C, C + 10, 92, 150, 390, 16, False)
    return draw.union(flag, arrow)


def arrow(direction):
    pts = [(C + 58, C), (C - 34, C - 66), (C - 34, C + 66)]
    return draw.grow(draw.polygon([(x if direction > 0 else 2 * C - x, y) for x, y in pts]), 12)


def speaker(on):
    box = draw.rrect(C - 66, C, 40, 64, 8)
    cone = draw.polygon([(C - 56, C - 30), (C - 8, C - 74), (C - 8, C + 74), (C - 56, C + 30)])
    shape = draw.union(box, draw.grow(cone, 4))
    if on:
        shape = draw.union(shape, draw.arc(C - 8, C, 44, 16, -50, 50), draw.arc(C - 8, C, 82, 16, -50, 50))
    else:
        shape = draw.union(shape, draw.segment((C + 26, C - 36), (C + 90, C + 36), 20),
                           draw.segment((C + 26, C + 36), (C + 90, C - 36), 20))
    return shape


def scheme_arrows():
    left = draw.difference(draw.rrect(C - 56, C, 96, 96, 22), draw.grow(draw.polygon(
        [(C - 82, C), (C - 40, C - 26), (C - 40, C + 26)]), 4))
    right = draw.difference(draw.rrect(C + 56, C, 96, 96, 22), draw.grow(draw.polygon(
        [(C + 82, C), (C + 40, C - 26), (C + 40, C + 26)]), 4))
    return draw.union(left, right)


def scheme_tilt():
    phone = draw.difference(draw.rrect(C, C + 28, 150, 86, 18), draw.rrect(C, C + 28, 118, 58, 8))
    phone = draw.union(phone, draw.circle(C + 66, C + 28, 5))
    phone = draw.rotated(phone, -16, C, C + 28)
    arc_l = rotate_arrow(C, C + 40, 104, 205, 250, 14, False)
    arc_r = rotate_arrow(C, C + 40, 104, 290, 335, 14, True)
    return draw.union(phone, arc_l, arc_r)


def scheme_progressive():
    track = draw.rrect(C, C + 30, 200, 34, 17)
    knob = draw.circle(C + 26, C + 30, 34)
    ticks = draw.union(*[draw.rrect(C - 80 + i * 40, C - 38, 8, 28 if i % 2 == 0 else 18, 4) for i in range(5)])
    return draw.union(draw.difference(track, draw.grow(knob, 8)), knob, ticks)


def restart():
    return rotate_arrow(C, C + 4, 74, -70, 220, 30, True)


def home():
    roof = draw.grow(draw.polygon([(C, C - 82), (C + 92, C + 2), (C - 92, C + 2)]), 6)
    body = draw.rrect(C, C + 38, 128, 92, 10)
    door = draw.rrect(C, C + 54, 34, 60, 6)
    return draw.difference(draw.union(roof, body), door)


def play():
    return draw.grow(draw.polygon([(C + 66, C), (C - 46, C - 70), (C - 46, C + 70)]), 12)


def next_level():
    return draw.union(draw.grow(draw.polygon([(C + 30, C), (C - 66, C - 64), (C - 66, C + 64)]), 10),
                      draw.rrect(C + 56, C, 28, 136, 8))


def close():
    return draw.union(draw.segment((C - 62, C - 62), (C + 62, C + 62), 34),
                      draw.segment((C - 62, C + 62), (C + 62, C - 62), 34))


def gear():
    teeth = [draw.rotated(draw.rrect(C, C - 84, 40, 40, 8), a, C, C) for a in range(0, 360, 45)]
    body = draw.union(draw.circle(C, C, 74), *teeth)
    return draw.difference(body, draw.circle(C, C, 30))


def music_note():
    head1 = draw.rotated(draw.ellipse(C - 52, C + 62, 30, 22), -20, C - 52, C + 62)
    head2 = draw.rotated(draw.ellipse(C + 52, C + 40, 30, 22), -20, C + 52, C + 40)
    stem1 = draw.rrect(C - 26, C - 4, 14, 130, 5)
    stem2 = draw.rrect(C + 78, C - 26, 14, 130, 5)
    beam = draw.polygon([(C - 33, C - 70), (C + 85, C - 92), (C + 85, C - 58), (C - 33, C - 36)])
    return draw.union(head1, head2, stem1, stem2, beam)


def star_shape(cx, cy, r, inner=0.45, points=5):
    pts = []
    for i in range(points * 2):
        a = math.pi * i / points - math.pi / 2
        rr = r if i % 2 == 0 else r * inner
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return draw.polygon(pts)


# ---------- coloured art ----------

METALS = {
    "gold": ((1.0, 0.93, 0.55, 1), (0.93, 0.66, 0.10, 1), (0.62, 0.40, 0.04, 1)),
    "silver": ((0.98, 0.99, 1.0, 1), (0.74, 0.77, 0.82, 1), (0.44, 0.47, 0.53, 1)),
    "bronze": ((1.0, 0.80, 0.58, 1), (0.80, 0.48, 0.24, 1), (0.48, 0.26, 0.10, 1)),
}


def medal(metal):
    light, mid, dark = METALS[metal]

    def make(path):
        c = draw.Canvas(S, S)
        cx, cy, r = C, C + 30, 84
        # ribbon tails behind the disc
        for sx, col in ((-1, (0.12, 0.40, 0.88, 1)), (1, (0.90, 0.20, 0.14, 1))):
            tail = draw.polygon([(C + sx * 12, 8), (C + sx * 66, 8), (C + sx * 30, cy - 30), (C - sx * 16, cy - 40)])
            c.fill(draw.moved(tail, 0, 4), SHADOW, soft=8)
            c.fill(tail, col)
            c.shade(tail, lambda x, y, sx=sx: 0.8 + 0.2 * ((x - C) * sx > 30))
        c.fill(draw.moved(draw.circle(cx, cy, r), 0, 8), SHADOW, soft=14)
        c.fill(draw.circle(cx, cy, r), dark)
        c.fill(draw.circle(cx, cy - 2, r - 8), draw.radial_gradient(light, mid, cx - 30, cy - 40, r * 1.6))
        c.fill(draw.ring(cx, cy, r - 22, 4), dark, opacity=0.45)
        star = star_shape(cx, cy + 2, 46)
        c.fill(draw.moved(star, 2, 5), dark, soft=4, opacity=0.9)
        c.fill(star, draw.linear_gradient(light, mid, cy - 46, cy + 40))
        c.fill(draw.grow(star, -10), light, soft=8, opacity=0.5)
        # shine
        c.fill(draw.rotated(draw.ellipse(cx - 36, cy - 44, 26, 10), -40, cx - 36, cy - 44), (1, 1, 1, 0.45), soft=6)
        return _save(path, c)
    return make


def medal_slot(path):
    """An empty medal place: a faint ring, for medals not won yet."""
    c = draw.Canvas(S, S)
    c.fill(draw.circle(C, C + 30, 84), (0.0, 0.05, 0.12, 0.28))
    c.fill(draw.ring(C, C + 30, 80, 8), (1, 1, 1, 0.6))
    c.fill(star_shape(C, C + 32, 44), (1, 1, 1, 0.35))
    return _save(path, c)


def lock(path):
    c = draw.Canvas(S, S)
    shackle = draw.arc(C, C - 22, 50, 26, 180, 360)
    legs = draw.union(draw.rrect(C - 50, C - 2, 26, 44, 0), draw.rrect(C + 50, C - 2, 26, 44, 0))
    body = draw.rrect(C, C + 50, 170, 128, 26)
    keyhole = draw.union(draw.circle(C, C + 38, 16), draw.polygon([(C - 9, C + 44), (C + 9, C + 44), (C + 14, C + 86),
                                                                    (C - 14, C + 86)]))
    c.fill(draw.moved(draw.union(shackle, legs, body), 0, 8), SHADOW, soft=12)
    c.fill(draw.union(shackle, legs), draw.linear_gradient((0.86, 0.88, 0.92, 1), (0.52, 0.55, 0.62, 1), 30, 110))
    c.fill(body, draw.linear_gradient((1.0, 0.84, 0.30, 1), (0.86, 0.56, 0.08, 1), C - 14, C + 114))
    c.fill(draw.difference(body, draw.grow(body, -8)), (0.62, 0.38, 0.04, 1), opacity=0.6)
    c.fill(keyhole, (0.30, 0.18, 0.04, 1))
    return _save(path, c)


def tick(path):
    c = draw.Canvas(S, S)
    disc = draw.circle(C, C, 104)
    c.fill(draw.moved(disc, 0, 8), SHADOW, soft=12)
    c.fill(disc, draw.linear_gradient((0.36, 0.86, 0.40, 1), (0.10, 0.58, 0.22, 1), C - 104, C + 104))
    mark = draw.polyline([(C - 54, C + 4), (C - 14, C + 44), (C + 58, C - 42)], 32)
    c.fill(draw.moved(mark, 0, 5), (0, 0.2, 0, 0.35), soft=6)
    c.fill(mark, WHITE)
    return _save(path, c)


def star_icon(path):
    c = draw.Canvas(S, S)
    star = draw.grow(star_shape(C, C + 8, 104, 0.48), 6)
    c.fill(draw.moved(star, 0, 8), SHADOW, soft=12)
    c.fill(star, draw.linear_gradient((1.0, 0.92, 0.4, 1), (0.95, 0.6, 0.08, 1), 20, 230))
    return _save(path, c)


def trophy(path):
    c = draw.Canvas(S, S)
    cup = draw.union(draw.polygon([(C - 70, 40), (C + 70, 40), (C + 56, 120), (C + 20, 150), (C - 20, 150),
                                   (C - 56, 120)]),
                     draw.arc(C - 70, 80, 30, 14, 90, 270), draw.arc(C + 70, 80, 30, 14, -90, 90),
                     draw.rrect(C, 172, 26, 50, 4), draw.rrect(C, 210, 110, 30, 8))
    c.fill(draw.moved(cup, 0, 8), SHADOW, soft=12)
    c.fill(cup, draw.linear_gradient((1.0, 0.9, 0.45, 1), (0.85, 0.55, 0.06, 1), 40, 230))
    c.fill(star_shape(C, 88, 26), (1, 1, 1, 0.7))
    return _save(path, c)


def button_round(path):
    """A domed round button face, light grey so the Image colour tints it."""
    c = draw.Canvas(S, S)
    disc = draw.circle(C, C, 118)
    c.fill(draw.moved(disc, 0, 6), (0, 0, 0, 0.35), soft=10)
    c.fill(disc, (0.62, 0.64, 0.68, 1))
    c.fill(draw.circle(C, C - 4, 110), draw.linear_gradient((1, 1, 1, 1), (0.80, 0.82, 0.86, 1), 20, 236))
    c.fill(draw.ellipse(C, C - 62, 78, 36), (1, 1, 1, 0.35), soft=18)
    return _save(path, c)


def button_square(path):
    c = draw.Canvas(S, S)
    face = draw.rrect(C, C, 236, 236, 52)
    c.fill(draw.moved(face, 0, 6), (0, 0, 0, 0.35), soft=10)
    c.fill(face, (0.62, 0.64, 0.68, 1))
    c.fill(draw.rrect(C, C - 4, 224, 222, 46), draw.linear_gradient((1, 1, 1, 1), (0.80, 0.82, 0.86, 1), 16, 236))
    c.fill(draw.rrect(C, C - 66, 180, 60, 30), (1, 1, 1, 0.3), soft=18)
    return _save(path, c)


def button_wide(path):
    """A pill for text buttons, 512 x 128."""
    w, h = 512, 128
    c = draw.Canvas(w, h)
    face = draw.rrect(w / 2, h / 2, w - 12, h - 16, (h - 16) / 2)
    c.fill(draw.moved(face, 0, 5), (0, 0, 0, 0.35), soft=8)
    c.fill(face, (0.62, 0.64, 0.68, 1))
    c.fill(draw.rrect(w / 2, h / 2 - 3, w - 22, h - 26, (h - 26) / 2), draw.linear_gradient((1, 1, 1, 1),
                                                                                            (0.8, 0.82, 0.86, 1), 8, h - 8))
    c.fill(draw.rrect(w / 2, h / 2 - 26, w - 80, 22, 11), (1, 1, 1, 0.3), soft=10)
    return _save(path, c, w, h)


def panel(path):
    """Panel background: deep sea blue with a lighter top and a fine wave pattern at the
    bottom; meant to be stretched and rounded by the Image."""
    c = draw.Canvas(S, S)
    c.fill(draw.rrect(C, C, S, S, 0), draw.linear_gradient((0.12, 0.30, 0.50, 0.92), (0.04, 0.12, 0.24, 0.92), 0, S))
    for i, y in enumerate((196, 214, 232)):
        wave = draw.union(*[draw.arc(x, y, 16, 4, 200, 340) for x in range(-8, S + 16, 32)])
        c.fill(wave, (1, 1, 1, 0.06 + 0.03 * i))
    c.fill(draw.rrect(C, 2, S, 4, 0), (1, 1, 1, 0.25))
    return _save(path, c)


def logo(path):
    """The title: TIDELINE TRIALS on a wave, 512 x 256."""
    w, h = 512, 256
    c = draw.Canvas(w, h)
    wave = draw.union(*[draw.circle(x, 206 + 10 * math.sin(x / 40), 40) for x in range(20, w - 10, 24)])
    wave = draw.intersection(wave, draw.rrect(w / 2, 210, w - 20, 80, 30))
    c.fill(draw.moved(wave, 0, 6), SHADOW, soft=10)
    c.fill(wave, draw.linear_gradient((0.25, 0.75, 0.95, 1), (0.05, 0.35, 0.70, 1), 170, 250))
    for x in range(40, w - 30, 48):
        c.fill(draw.arc(x, 190, 14, 5, 200, 340), (1, 1, 1, 0.8))
    top_h = min(84.0, (w - 70) / lettering.text_width("TIDELINE", 1.0))
    top = lettering.centred_text("TIDELINE", w / 2, 72, top_h, weight=1.5, slant=0.14)
    bottom = lettering.centred_text("TRIALS", w / 2, 158, 60, weight=1.5, slant=0.14, spacing=2.2)
    for word, fill in ((top, ((1.0, 0.86, 0.3, 1), (0.96, 0.5, 0.08, 1))), (bottom, ((1, 1, 1, 1), (0.82, 0.88, 0.95, 1)))):
        c.fill(draw.moved(word, 0, 7), SHADOW, soft=10)
        c.fill(draw.grow(word, 7), (0.06, 0.10, 0.22, 1))
        c.fill(word, draw.linear_gradient(fill[0], fill[1], word.box[1], word.box[3]))
    return _save(path, c, w, h)


def hold_button(glyph, top, bottom):
    """A finished round button: coloured dome, rim, shine and the white glyph, for an Image
    with a white colour (the Button's pressed tint darkens it)."""
    def make(path):
        c = draw.Canvas(S, S)
        disc = draw.circle(C, C, 120)
        c.fill(draw.moved(disc, 0, 6), (0, 0, 0, 0.35), soft=10)
        c.fill(disc, tuple(k * 0.62 for k in bottom[:3]) + (1,))
        c.fill(draw.circle(C, C - 4, 112), draw.linear_gradient(top, bottom, 20, 236))
        c.fill(draw.ellipse(C, C - 64, 76, 34), (1, 1, 1, 0.22), soft=18)
        shape = draw.scaled(glyph, 0.62, C, C)
        c.fill(draw.moved(shape, 0, 5), (0, 0, 0, 0.3), soft=8)
        c.fill(shape, draw.linear_gradient(GLYPH_TOP, GLYPH_BOTTOM, shape.box[1], shape.box[3]))
        return _save(path, c)
    return make


GREEN = ((0.40, 0.86, 0.42, 1), (0.10, 0.56, 0.22, 1))
RED = ((1.0, 0.45, 0.36, 1), (0.78, 0.14, 0.10, 1))
BLUE = ((0.36, 0.64, 1.0, 1), (0.10, 0.34, 0.78, 1))
NAVY = ((0.26, 0.36, 0.52, 1), (0.10, 0.16, 0.28, 1))

MAKERS = {
    "icon_accelerate": glyph_icon(chevrons_up()),
    "icon_brake": glyph_icon(brake_disc()),
    "icon_lean_back": glyph_icon(lean(True, 1)),
    "icon_lean_forward": glyph_icon(lean(False, 1)),
    "icon_lean_back_l": glyph_icon(lean(True, -1)),
    "icon_lean_forward_l": glyph_icon(lean(False, -1)),
    "icon_pause": glyph_icon(pause()),
    "icon_checkpoint": glyph_icon(back_to_checkpoint()),
    "icon_arrow_left": glyph_icon(arrow(-1)),
    "icon_arrow_right": glyph_icon(arrow(1)),
    "icon_speaker_on": glyph_icon(speaker(True)),
    "icon_speaker_off": glyph_icon(speaker(False)),
    "icon_scheme_arrows": glyph_icon(scheme_arrows()),
    "icon_scheme_tilt": glyph_icon(scheme_tilt()),
    "icon_scheme_progressive": glyph_icon(scheme_progressive()),
    "icon_restart": glyph_icon(restart()),
    "icon_home": glyph_icon(home()),
    "icon_play": glyph_icon(play()),
    "icon_next": glyph_icon(next_level()),
    "icon_close": glyph_icon(close()),
    "icon_settings": glyph_icon(gear()),
    "icon_music": glyph_icon(music_note()),
    "icon_star": star_icon,
    "icon_trophy": trophy,
    "icon_lock": lock,
    "icon_tick": tick,
    "medal_gold": medal("gold"),
    "medal_silver": medal("silver"),
    "medal_bronze": medal("bronze"),
    "medal_slot": medal_slot,
    "btn_accelerate": hold_button(chevrons_up(), *GREEN),
    "btn_brake": hold_button(brake_disc(), *RED),
    "btn_lean_back": hold_button(lean(True, 1), *BLUE),
    "btn_lean_forward": hold_button(lean(False, 1), *BLUE),
    "btn_pause": hold_button(pause(), *NAVY),
    "btn_checkpoint": hold_button(back_to_checkpoint(), *NAVY),
    "ui_button_round": button_round,
    "ui_button_square": button_square,
    "ui_button_wide": button_wide,
    "ui_panel": panel,
    "logo": logo,
}
