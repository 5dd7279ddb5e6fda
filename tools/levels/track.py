"""Lays a course along +z piece by piece: ground, obstacles and lines, each piece starting where
the last one ended. Colliders come from course.py, looks from art.py; chapters.py writes the
levels with it. Every method returns the track, so a course reads as one chain."""
import math
import random

import art
import course as c

RIG = "bikeAndPilotePrefab"
FLOOR = -3.0            # bottom of every ground block, and of the pits under the gaps
WATER_BELOW = 0.9       # water lies this far below the ground at a gap's edge
JUMP_SPEED = 9.0        # m/s off a kicker, a little under the bike's top speed
RUN_UP = 20.0           # metres from the last line (where a respawn starts from rest) to a kicker
RESPAWN_ROOM = 3.0      # flat ground a line needs behind it: the rig is rebuilt 1.4 m before it


def collider_only(node):
    """A course.py piece without its plain box look, for pieces that get an art.py look."""
    node["components"] = [k for k in node["components"] if k["type"] not in ("MeshFilter", "MeshRenderer")]
    return node


def jump_range(degrees, land_height, speed=JUMP_SPEED):
    """How far a wheel flies off a lip at `degrees` to ground `land_height` above the lip."""
    a = math.radians(degrees)
    vz, vy = speed * math.cos(a), speed * math.sin(a)
    t = (vy + math.sqrt(vy * vy - 2 * 9.81 * land_height)) / 9.81
    return vz * t


class Track:
    """One course. `z` and `top` are where the next piece starts and the ground height there."""

    def __init__(self, name, ground="sand", seed=0):
        self.name = name
        self.kind = ground          # "sand", "rock" or "wet_sand": the look of the ground blocks
        self.z = -8.0
        self.top = 0.0
        self.nodes = []
        self.count = 0
        self.lines = []             # (kind, z)
        self.gaps = []              # (z0, z1, edge height): water fills them
        self.obstacles = []         # short words for the level table
        self.rng = random.Random(seed)
        self.flat_run = 0.0         # length of level ground just laid
        self.last_line = 0.0        # z of the last line, where a respawn starts from rest
        self.lip = None             # angle of the kicker just laid

    def label(self, what):
        self.count += 1
        return "%s %d" % (what, self.count)

    def note(self, word):
        self.obstacles.append(word)

    # ---------- ground ----------

    def flat(self, length, kind=None):
        """Level ground from here on, as one block down to the floor."""
        z0, z1 = self.z, self.z + length
        assert self.top >= -0.01, "%s: ground below the sea at %.1f" % (self.name, self.z)
        depth = self.top - FLOOR
        name = self.label("Ground")
        self.nodes.append(collider_only(c.box(name, (0, self.top - depth / 2, (z0 + z1) / 2), (4.0, depth, length))))
        self.nodes += art.ground_visuals(name + " Look", z0, z1, self.top, kind or self.kind, depth=depth)
        self.z = z1
        self.flat_run += length
        self.lip = None
        return self

    def _moved(self):
        self.flat_run = 0.0
        self.lip = None

    def step(self, height, length=6.0, kind=None):
        """A ledge up (height > 0) or down (height < 0), then `length` of flat ground on it."""
        self.top += height
        self._moved()
        self.note("step %.1f" % height if height > 0 else "drop %.1f" % -height)
        return self.flat(length, kind)

    def slope(self, length, degrees, material="rock"):
        """A straight slope up (degrees > 0) or down (< 0) of `length` metres along its surface."""
        self.nodes.append(c.ramp(self.label("Slope"), self.z, self.top, length, degrees, material,
                                 thickness=self.top - FLOOR + 2))
        a = math.radians(degrees)
        self.z += math.cos(a) * length
        self.top += math.sin(a) * length
        self._moved()
        self.note("slope %+d" % degrees)
        return self

    def slope_to(self, top, degrees, material="rock"):
        """A slope at `degrees` (its sign is taken from the way it goes) that ends at height `top`."""
        rise = top - self.top
        degrees = math.copysign(abs(degrees), rise)
        return self.slope(abs(rise / math.sin(math.radians(degrees))), degrees, material)

    def drop_to(self, top, length=10.0, kind=None):
        """A ledge down to height `top`, then `length` of flat ground."""
        return self.step(top - self.top, length, kind)

    def bump(self, height, length, material="sand"):
        """A rounded hump: up and down again over `length`, then `length` of flat."""
        half = length / 2
        degrees = math.degrees(math.atan2(height, half))
        slant = math.hypot(half, height)
        z0 = self.z
        self.nodes.append(c.ramp(self.label("Bump Up"), z0, self.top, slant, degrees, material, thickness=0.6))
        self.nodes.append(c.ramp(self.label("Bump Down"), z0 + half, self.top + height, slant, -degrees, material,
                                 thickness=0.6))
        self.note("bump %.2f" % height)
        self.flat(length)
        self.flat_run = 0.0
        return self

    def _ramp_piece(self, z, base, length, height, look="wood"):
        degrees = math.degrees(math.atan2(height, length))
        name = self.label("Kicker")
        piece = c.ramp(name, z, base, math.hypot(length, height), degrees, "boardwalk", thickness=0.3)
        if look == "wood":
            self.nodes.append(collider_only(piece))
            self.nodes.append(art.ramp(name + " Look", (0, base, z), length, height))
        else:
            self.nodes.append(piece)
        return degrees

    def kicker(self, length, height):
        """A wooden ramp on the ground; the course goes on from its lip."""
        assert self.z - self.last_line >= RUN_UP, "%s: no run-up to the kicker at %.1f" % (self.name, self.z)
        degrees = self._ramp_piece(self.z, self.top, length, height)
        self.z += length
        self.top += height
        self._moved()
        self.lip = degrees
        return self

    def gap(self, length, land_height=0.0, landing=8.0):
        """Open water of `length` after a kicker; the far side is `land_height` above the lip and
        has `landing` metres of flat ground."""
        assert self.lip is not None, "%s: a gap needs a kicker before it" % self.name
        reach = jump_range(self.lip, land_height)
        assert length <= reach - 0.2, "%s: a %.1f m gap, but the jump reaches %.1f m" % (self.name, length, reach)
        self.gaps.append((self.z, self.z + length, self.top))
        self.z += length
        self.top += land_height
        self._moved()
        self.note("gap %.1f m" % length)
        return self.flat(landing)

    def boardwalk(self, length, height=0.4, ramp=2.5):
        """A raised wooden walk with a ramp up at the near end and a drop off the far end."""
        self._ramp_piece(self.z, self.top, ramp, height, look="plain")
        name = self.label("Boardwalk")
        z0 = self.z + ramp
        self.nodes.append(c.box(name, (0, self.top + height / 2 - 0.05, z0 + length / 2), (3.0, height + 0.1, length),
                                "boardwalk"))
        for side in (-1.4, 1.4):
            for k in range(int(length // 3) + 1):
                self.nodes.append(c.box(self.label("Post"), (side, self.top + height / 2 + 0.25, z0 + k * 3.0),
                                        (0.12, height + 0.5, 0.12), "wood_post"))
        self.note("boardwalk %.1f" % height)
        self.flat(ramp + length)
        self.flat_run = 0.0
        return self

    # ---------- obstacles on the ground just laid (z counts back from the track's end) ----------

    def log(self, back, radius=0.2):
        """A log lying across the track `back` metres behind the end, resting on the ground."""
        name = self.label("Log")
        self.nodes.append({"name": name, "position": [0, self.top + radius * 0.8, self.z - back],
                           "components": [dict({"type": "CapsuleCollider", "radius": radius, "height": 4.0,
                                                "direction": 0}, **c.GROUND)],
                           "children": [art.log("Look", (0, 0, 0), 4.0, radius)]})
        self.note("log")
        return self

    def crate(self, back, size=0.5, x=0.0, lift=0.0, mass=4.0, note=True):
        """A loose crate the bike can knock away."""
        if note:
            self.note("crate")
        centre = (x, self.top + lift + size / 2, self.z - back)
        node = collider_only(c.knockable(self.label("Crate"), centre, (size, size, size), mass))
        node["children"] = [art.crate("Look", (0, 0, 0), (size, size, size))]
        self.nodes.append(node)
        return self

    def crate_pile(self, back, size=0.4):
        """Three loose crates, two side by side and one on top."""
        for x, lift in ((-size / 2 - 0.02, 0.0), (size / 2 + 0.02, 0.0), (0.0, size)):
            self.crate(back, size, x, lift, note=False)
        self.note("crate pile")
        return self

    def barrel(self, back, x=0.0, colour="blue", mass=6.0):
        """A loose standing drum."""
        node = collider_only(c.knockable(self.label("Barrel"), (x, self.top + 0.44, self.z - back),
                                         (0.58, 0.88, 0.58), mass))
        node["children"] = [art.barrel("Look", (0, -0.44, 0), colour)]
        self.nodes.append(node)
        self.note("barrel")
        return self

    def seesaw(self, length=6.0, pivot_height=0.7, mass=30.0, thickness=0.16):
        """A plank on a hinge over a trestle: it rests on its near end, tips when the bike passes
        the middle and puts its far end down on the ground beyond. A wedge leads onto its end."""
        half = length / 2
        tilt = math.asin(pivot_height / half)
        for _ in range(20):  # the underside of the near end on the ground
            tilt = math.asin((pivot_height - thickness / 2 / math.cos(tilt)) / half)
        lip = thickness / math.cos(tilt)
        wedge = 0.8
        near = self.z + wedge
        pivot_z = near + math.cos(tilt) * half + math.sin(tilt) * thickness / 2
        self._ramp_piece(self.z, self.top, wedge, lip, look="plain")
        name = self.label("Seesaw")
        degrees = math.degrees(tilt)
        plank = collider_only(c.box(name, (0, self.top + pivot_height, pivot_z), (2.2, thickness, length),
                                    rotation=(-degrees, 0, 0)))
        plank["components"].insert(0, {"type": "RigidBody", "mass": mass, "angularDrag": 1.0,
                                       "constraints": 2 | 32 | 64})
        plank["components"].append({"type": "HingeJoint", "anchor": [0, 0, 0], "axis": [1, 0, 0],
                                    "useLimits": True, "limitMin": -degrees - 1, "limitMax": degrees + 1})
        plank["components"].append({"type": "physicalObjectBe", "m_bikeController": RIG})
        plank["children"] = [art.plank("Board %d" % i, (x, 0, 0), length, 0.4, thickness) for i, x in
                             enumerate((-0.84, -0.42, 0.0, 0.42, 0.84))]
        self.nodes.append(plank)
        self.nodes.append(c.box(self.label("Trestle"), (0, self.top + (pivot_height - 0.12) / 2, pivot_z),
                                (2.6, pivot_height - 0.12, 0.3), "wood_post"))
        self.note("see-saw")
        self.flat(2 * (pivot_z - self.z))
        self.flat_run = 0.0
        return self

    def containers(self, colours, ramp=6.0, sunk=0.2):
        """Shipping containers end to end along the track, climbed by a wooden ramp and left by a
        drop of their height at the far end."""
        height = 2.59 - sunk
        z0 = self.z
        self._ramp_piece(z0, self.top, ramp, height)
        for i, colour in enumerate(colours):
            z = z0 + ramp + 6.06 * i
            name = self.label("Container")
            self.nodes.append(collider_only(c.box(name, (0, self.top + height - 1.295, z + 3.03), (2.44, 2.59, 6.06))))
            self.nodes.append(art.container(name + " Look", (0, self.top - sunk, z), colour))
        self.note("%d container%s" % (len(colours), "s" if len(colours) > 1 else ""))
        self.flat(ramp + 6.06 * len(colours))
        self.flat_run = 0.0
        return self

    # ---------- lines ----------

    def line(self, kind, chekpoint=False):
        """A start, checkpoint or finish line here, on level ground with room behind it for a
        respawn. A chekpoint volume turns solid once crossed, so it is laid flat in the ground,
        where the solid block cannot stop the bike."""
        assert self.flat_run >= RESPAWN_ROOM, "%s: no level ground before the %s at %.1f" % (self.name, kind, self.z)
        node = c.line(self.label(kind.capitalize()), kind, self.z, self.top, use_chekpoint=chekpoint)
        node.pop("children")  # the arch or the flags mark it
        if chekpoint:
            node["components"][0].update({"size": [3.0, 0.4, 0.5], "center": [0, -c.AXLE_HEIGHT - 0.18, 0]})
        self.nodes.append(node)
        if kind == "start":
            self.nodes.append(art.start_arch(self.label("Start Arch"), self.z, self.top))
        elif kind == "finish":
            self.nodes.append(art.finish_arch(self.label("Finish Arch"), self.z, self.top))
        else:
            self.nodes += art.checkpoint_flags(self.label("Checkpoint Flags"), self.z, self.top)
        self.lines.append((kind, self.z))
        self.last_line = self.z
        return self

    def check(self, chekpoint=False):
        return self.line("checkpoint", chekpoint)

    # ---------- water ----------

    def water_nodes(self):
        """Water in the gaps, with a floor beneath so that a short jump ends in a crash, not a fall."""
        nodes = []
        for z0, z1, edge in self.gaps:
            name = self.label("Pit")
            nodes.append(collider_only(c.box(name, (0, FLOOR - 0.5, (z0 + z1) / 2), (4.0, 1.0, z1 - z0 + 0.2))))
            nodes.append(water(name + " Water", (0, edge - WATER_BELOW, (z0 + z1) / 2), 6.0, z1 - z0 + 1.0))
        return nodes


def water(name, centre, size_x, size_z):
    """A lapping water surface."""
    node = art.water_surface(name, centre, size_x, size_z)
    node["components"].append({"type": "waterBehavior"})
    return node
