"""The surroundings of the chapter places past the beach, built round a course from z0 to z1
behind the track (-x, seen from the ride camera at +x). Like the beach, nothing here comes
near the track (|x| < 2.5), and nothing has a collider."""
import math
import random

import art
from art import BEHIND, mesh_node, shape_node


def _box(name, material, centre, size, rotation=(0, 0, 0), shadows=False):
    return shape_node(name, "box", material, centre, rotation, size=[round(s, 3) for s in size], shadows=shadows)


def _cylinder(name, material, centre, radius, height, axis=1, segments=16, shadows=False):
    return shape_node(name, "cylinder", material, centre, radius=radius, height=height, axis=axis,
                      segments=segments, shadows=shadows)


def _strips(z0, z1, length):
    """Centres of `length`-long pieces that cover z0 - 40 .. z1 + 40."""
    count = int(math.ceil((z1 - z0 + 80) / length))
    return [z0 - 40 + length * (i + 0.5) for i in range(count)]


def _apron(name, material, z0, z1, top, near=2.2, far=40.0, front=14.0, length=40.0):
    """Level ground either side of the track, in pieces short enough to keep the texture's size."""
    nodes = []
    for i, z in enumerate(_strips(z0, z1, length)):
        nodes.append(_box("%s Back %d" % (name, i), material, (BEHIND * (near + far) / 2, top - 0.5, z),
                          (far - near, 1.0, length)))
        nodes.append(_box("%s Front %d" % (name, i), material, (-BEHIND * (near + front) / 2, top - 0.5, z),
                          (front - near, 1.0, length)))
    return nodes


def _clouds(name, z0, z1, rng, material, height=(38, 60)):
    nodes = []
    for i in range(int((z1 - z0) // 60) + 2):
        nodes.append(mesh_node("%s Cloud %d" % (name, i), "cloud_" + "ab"[i % 2],
                               (BEHIND * rng.uniform(140, 260), rng.uniform(*height), z0 - 40 + i * 60 + rng.uniform(-10, 10)),
                               (0, rng.uniform(-30, 30), 0), scale=(rng.uniform(0.8, 1.5),) * 3, shadows=False,
                               materials=[material]))
    return nodes


# ---------- Chapter II: dunes and sandstone cliffs in the afternoon ----------

def dunes(name, z0, z1, seed):
    rng = random.Random(seed)
    nodes = []
    for i, z in enumerate(_strips(z0, z1, 40)):
        for side, x in (("Back", BEHIND * 20.0), ("Front", -BEHIND * 22.0)):
            nodes.append(mesh_node("%s Sand %s %d" % (name, side, i), "beach_flat", (x, -0.95, z), shadows=False,
                                   materials=["dune_sand"]))
    for i, z in enumerate(_strips(z0, z1, 45)):   # rolling dunes behind, then a wall of cliffs
        nodes.append(mesh_node("%s Dune %d" % (name, i), "headland", (BEHIND * rng.uniform(48, 70), -1.5, z),
                               (0, rng.uniform(-10, 10), 0), scale=(0.35, rng.uniform(0.3, 0.5), 0.4), shadows=False,
                               materials=["dune_far"]))
    for i, z in enumerate(_strips(z0, z1, 110)):
        nodes.append(mesh_node("%s Cliff %d" % (name, i), "headland", (BEHIND * rng.uniform(120, 140), -2.0, z),
                               (0, rng.uniform(-6, 6), 0), scale=(0.7, rng.uniform(2.0, 2.8), 0.8), shadows=False,
                               materials=["sandstone_cliff"]))
    z, i = z0 - 10, 0
    while z < z1 + 10:
        x = BEHIND * rng.uniform(6, 18)
        if rng.random() < 0.6:
            s = rng.uniform(0.8, 1.8)
            nodes.append(shape_node("%s Scrub %d" % (name, i), "sphere", "scrub", (x, -0.9, z), scale=(s, s * 0.45, s),
                                    radius=0.7, segments=8, rings=4, shadows=False))
        else:
            nodes.append(art.rock("%s Rock %d" % (name, i), (x, -1.0, z), rng.uniform(1.0, 3.0), rng.choice("abc"),
                                  (0, rng.uniform(0, 360), 0)))
            nodes[-1]["components"][1]["materials"] = ["sandstone"]
        z += rng.uniform(6, 12)
        i += 1
    return nodes + _clouds(name, z0, z1, rng, "cloud", (50, 70))


# ---------- Chapter III: a rocky quarry ----------

BENCHES = ((14, 32, 6), (30, 48, 13), (46, 64, 21), (62, 120, 30))  # near x, far x, top


def quarry(name, z0, z1, seed):
    rng = random.Random(seed)
    nodes = _apron(name + " Floor", "quarry_floor", z0, z1, -0.05, far=16.0)
    # Terraces cut into the hillside. Each stands on the one below it, not on the floor: the ride
    # camera sees only their faces, and a face hidden behind the bench in front costs pixels.
    for b, (near, far, top) in enumerate(BENCHES):
        base = BENCHES[b - 1][2] - 1.0 if b else -1.0
        for i, z in enumerate(_strips(z0, z1, 40)):
            nodes.append(_box("%s Bench %d %d" % (name, b, i), "quarry_wall",
                              (BEHIND * (near + far) / 2, (top + base) / 2, z), (far - near, top - base, 40.2)))
    for i, z in enumerate(_strips(z0, z1, 9)):      # boulders along the foot of each face
        b = rng.randrange(len(BENCHES))
        near, _, top = BENCHES[b]
        base = (BEHIND * (near + rng.uniform(1.5, 4)), (BENCHES[b - 1][2] if b else 0.0) - 0.4, z + rng.uniform(-3, 3))
        nodes.append(art.rock("%s Boulder %d" % (name, i), base, rng.uniform(1.2, 3.2), rng.choice("abc"),
                              (0, rng.uniform(0, 360), 0)))
        nodes[-1]["components"][1]["materials"] = ["quarry_stone"]
    for i, z in enumerate(_strips(z0, z1, 50)):     # gravel heaps and a conveyor up to the first bench
        nodes.append(mesh_node("%s Heap %d" % (name, i), "rock_b", (BEHIND * rng.uniform(7, 11), -0.2, z - 12),
                               (0, rng.uniform(0, 360), 0), scale=(5.0, 3.4, 5.0), shadows=False,
                               materials=["quarry_gravel"]))
        if i % 2 == 0:
            nodes += conveyor("%s Conveyor %d" % (name, i), z + 8)
        else:
            nodes += dumper("%s Dumper %d" % (name, i), (BEHIND * 9.5, 0, z + 10))
    return nodes + _clouds(name, z0, z1, rng, "cloud", (45, 60))


def conveyor(name, z):
    """A belt on trestles from the quarry floor up to the first bench."""
    length, rise = 16.0, 6.5
    angle = math.degrees(math.atan2(rise, length))
    mid = (BEHIND * 8.0, rise / 2 + 1.0, z)
    nodes = [_box(name + " Belt", "machine_black", mid, (1.2, 0.3, math.hypot(length, rise)), (-angle, 90 * 0, 0))]
    nodes[0]["rotation"] = [round(-angle, 3), 0, 0]
    for k in range(3):
        t = (k + 0.5) / 3
        h = 1.0 + rise * t
        nodes.append(_box("%s Leg %d" % (name, k), "machine_yellow", (BEHIND * 8.0, h / 2, z - length / 2 + length * t),
                          (1.4, h, 0.25)))
    return nodes


def dumper(name, base):
    x, y, z = base
    nodes = [_box(name + " Body", "machine_yellow", (x, y + 2.0, z), (2.6, 1.6, 5.0), (8, 0, 0)),
             _box(name + " Cab", "machine_yellow", (x, y + 2.2, z + 3.4), (2.4, 1.8, 1.6)),
             _box(name + " Glass", "machine_black", (x - BEHIND * 1.21, y + 2.5, z + 3.4), (0.02, 0.8, 1.2))]
    for k, (dx, dz) in enumerate(((-1.0, -1.6), (1.0, -1.6), (-1.0, 3.0), (1.0, 3.0))):
        nodes.append(_cylinder("%s Wheel %d" % (name, k), "machine_black", (x + dx, y + 0.8, z + dz), 0.8, 0.7, axis=0))
    return nodes


# ---------- Chapter IV: a harbour of docks and containers at sunset ----------

def harbour(name, z0, z1, seed):
    rng = random.Random(seed)
    nodes = [art.sea(name + " Sea", -1.6, (z0 + z1) / 2)]
    nodes[0]["components"][1]["materials"] = ["sea"]
    nodes += _apron(name + " Quay", "quay_apron", z0, z1, -0.1, far=26.0, front=9.0)
    for i, z in enumerate(_strips(z0, z1, 8)):       # bollards along the quay edge
        nodes.append(_cylinder("%s Bollard %d" % (name, i), "bollard", (BEHIND * 25.2, 0.25, z), 0.25, 0.7, segments=10))
    colours = ["red", "blue", "green", "orange"]
    z, i = z0 - 30, 0
    while z < z1 + 30:    # one row of container stacks, the water showing between them
        for level in range(rng.choice((1, 2, 2, 3))):
            node = art.container("%s Box %d %d" % (name, i, level), (BEHIND * 9.0, -0.1 + 2.59 * level, z),
                                 rng.choice(colours))
            node["components"][1]["castShadows"] = False
            nodes.append(node)
        z += rng.uniform(8, 14)
        i += 1
    for i, z in enumerate(_strips(z0, z1, 70)):
        nodes += crane("%s Crane %d" % (name, i), z + rng.uniform(-10, 10))
    for i, z in enumerate(_strips(z0, z1, 160)):
        nodes += ship("%s Ship %d" % (name, i), (BEHIND * 44, -1.6, z))
    for i, z in enumerate(_strips(z0, z1, 130)):
        nodes.append(mesh_node("%s Headland %d" % (name, i), "headland", (BEHIND * rng.uniform(190, 230), -1.0, z),
                               (0, rng.uniform(-8, 8), 0), scale=(1.0, rng.uniform(0.6, 1.0), 1.0), shadows=False,
                               materials=["hills_dusk"]))
    nodes.append(mesh_node(name + " Lighthouse", "lighthouse", (BEHIND * 160, -1.0, z0 + (z1 - z0) * 0.6), shadows=False))
    return nodes + _clouds(name, z0, z1, rng, "cloud_dusk", (30, 50))


def crane(name, z):
    """A gantry crane: two legged frames astride the stacks, a boom out over the water."""
    nodes = []
    for k, x in enumerate((6.0, 24.0)):
        for dz in (-4.0, 4.0):
            nodes.append(_box("%s Leg %d %+d" % (name, k, dz), "crane_orange", (BEHIND * x, 10.0, z + dz), (0.8, 20.0, 0.8)))
    nodes.append(_box(name + " Boom", "crane_orange", (BEHIND * 24.0, 20.6, z), (44.0, 1.4, 2.0)))
    nodes.append(_box(name + " House", "ship_white", (BEHIND * 18.0, 19.0, z), (3.0, 2.2, 3.0)))
    for dz in (-4.0, 4.0):
        nodes.append(_box("%s Tie %+d" % (name, dz), "crane_orange", (BEHIND * 15.0, 16.0, z + dz), (18.0, 0.5, 0.5)))
    return nodes


def ship(name, base):
    x, y, z = base
    return [_box(name + " Hull", "ship_hull", (x, y + 3.0, z), (14.0, 8.0, 90.0)),
            _box(name + " Waterline", "ship_red", (x, y + 0.3, z), (14.2, 1.2, 90.2)),
            _box(name + " Bridge", "ship_white", (x, y + 10.0, z - 34.0), (12.0, 6.0, 10.0)),
            _box(name + " Funnel", "ship_red", (x, y + 15.0, z - 36.0), (3.0, 5.0, 3.0))]


# ---------- Chapter V: an industrial yard at night under lamps ----------

def yard(name, z0, z1, seed):
    rng = random.Random(seed)
    nodes = _apron(name + " Yard", "yard_apron", z0, z1, -0.05, far=60.0)
    for i, z in enumerate(_strips(z0, z1, 16)):      # lamps along the back of the track, pools of light
        nodes += lamp("%s Lamp %d" % (name, i), z)
    for i, z in enumerate(_strips(z0, z1, 44)):      # sheds with lit windows
        x = BEHIND * rng.uniform(20, 26)
        h = rng.uniform(8, 13)
        nodes.append(_box("%s Shed %d" % (name, i), "shed_wall", (x + BEHIND * 8, h / 2 - 0.1, z), (16.0, h, 34.0)))
        nodes.append(_box("%s Roof %d" % (name, i), "shed_roof", (x + BEHIND * 8, h + 0.2, z), (17.0, 0.6, 35.0)))
        for k in range(4):
            nodes.append(_box("%s Window %d %d" % (name, i, k), "window_lit", (x + 0.06 * -BEHIND, h * 0.62, z - 12 + 8 * k),
                              (0.05, 1.2, 4.0)))
    for i, z in enumerate(_strips(z0, z1, 26)):       # a pipe rack between the track and the sheds
        for k, y in enumerate((3.6, 4.3)):
            nodes.append(_cylinder("%s Pipe %d %d" % (name, i, k), "tank_steel", (BEHIND * 11.0, y, z), 0.3, 26.0, axis=2,
                                   segments=10))
        nodes.append(_box("%s Rack %d" % (name, i), "hazard", (BEHIND * 11.0, 2.2, z - 13.0), (1.6, 4.4, 0.3)))
    for i, z in enumerate(_strips(z0, z1, 60)):       # tanks and chimneys further off
        nodes.append(_cylinder("%s Tank %d" % (name, i), "tank_steel", (BEHIND * 52, 5.0, z), 6.0, 10.0, segments=20))
        if i % 2 == 0:
            nodes.append(_cylinder("%s Chimney %d" % (name, i), "steel_beam", (BEHIND * 80, 22.0, z + 20), 1.8, 44.0))
            nodes.append(shape_node("%s Beacon %d" % (name, i), "sphere", "red_beacon", (BEHIND * 80, 44.5, z + 20),
                                    radius=0.8, segments=8, rings=4, shadows=False))
    for i, z in enumerate(_strips(z0, z1, 30)):       # a skyline of dark blocks with a few lit floors
        h = rng.uniform(18, 50)
        x = BEHIND * rng.uniform(150, 190)
        nodes.append(_box("%s Block %d" % (name, i), "skyline", (x, h / 2, z), (20.0, h, 24.0)))
        nodes.append(_box("%s Lights %d" % (name, i), "window_lit", (x + 10.1 * -BEHIND, h * rng.uniform(0.4, 0.8), z),
                          (0.1, 1.0, 18.0)))
    nodes.append(shape_node(name + " Moon", "sphere", "moon", (BEHIND * 320, 150, z0 + (z1 - z0) * 0.4), radius=9.0,
                            segments=16, rings=8, shadows=False))
    return nodes


def lamp(name, z):
    x = BEHIND * 3.4
    return [_cylinder(name + " Pole", "steel_beam", (x, 3.5, z), 0.09, 7.0, segments=8, shadows=True),
            _box(name + " Arm", "steel_beam", (x - BEHIND * 0.8, 6.95, z), (1.7, 0.1, 0.12)),
            _box(name + " Head", "lamp_head", (x - BEHIND * 1.5, 6.85, z), (0.7, 0.14, 0.35)),
            shape_node(name + " Pool", "plane", "lamp_pool", (BEHIND * 5.0, 0.0, z), size=[7.0, 0, 9.0], segments=1,
                       rings=1, shadows=False)]


BUILDERS = {"dunes": dunes, "quarry": quarry, "harbour": harbour, "yard": yard}
