"""The game's look: visual child nodes (no colliders, no physics) for the bike, its wheels, the
rider's bones and the course pieces. The meshes, materials and textures they name are made by
tools/artgen/artgen.py; the builders of rigs and courses add these nodes and their own colliders."""
import math

# Material slots of each generated mesh file, in sub-mesh order.
MESH_MATERIALS = {
    "bike_frame": ["bike_frame", "bike_alloy", "bike_black"],
    "bike_swingarm": ["bike_alloy", "bike_black"],
    "bike_shock": ["bike_black", "bike_spring", "bike_chrome"],
    "bike_engine": ["bike_engine", "bike_alloy", "bike_black"],
    "bike_fork": ["bike_gold", "bike_alloy"],
    "bike_fork_legs": ["bike_alloy", "bike_black", "bike_gold", "bike_plastic"],
    "bike_cockpit": ["bike_alloy", "bike_black", "bike_trim", "bike_plate"],
    "bike_plastics": ["bike_plastic", "bike_seat", "bike_trim"],
    "bike_exhaust": ["bike_chrome", "bike_exhaust", "bike_alloy"],
    "wheel_front": ["tyre", "rim", "bike_chrome", "bike_hub", "bike_disc"],
    "wheel_rear": ["tyre", "rim", "bike_chrome", "bike_hub", "bike_disc", "bike_sprocket"],
    "rider_hips": ["rider_pants", "rider_trim"],
    "rider_belly": ["rider_jersey"],
    "rider_waist": ["rider_jersey"],
    "rider_chest": ["rider_jersey", "rider_jersey_band"],
    "rider_shoulders": ["rider_jersey", "rider_trim"],
    "rider_neck": ["rider_trim", "rider_neck"],
    "rider_helmet": ["rider_helmet", "rider_visor", "rider_peak"],
    "rider_glove": ["rider_gloves", "rider_glove_cuff"],
    "rider_boot": ["rider_boots", "rider_boot_sole", "rider_boot_buckle"],
    "rider_boot_shaft": ["rider_boots", "rider_boot_buckle"],
    "ground_sand": ["sand", "sand_side"],
    "ground_rock": ["rock", "rock_side"],
    "ground_wet_sand": ["sand_wet", "sand_side"],
    "beach_flat": ["sand"],
    "log": ["log_bark", "log_end"],
    "rock_a": ["rock"],
    "rock_b": ["rock"],
    "rock_c": ["rock"],
    "ramp_wood": ["wood", "wood_post"],
    "barrel": ["barrel_blue", "barrel_lid"],
    "container": ["container_red", "container_frame", "container_metal"],
    "palm_tree": ["palm_trunk", "palm_frond", "palm_nut"],
    "beach_hut": ["hut_blue", "hut_trim", "hut_door", "wood_post", "thatch"],
    "arch_start": ["arch_green", "banner_start"],
    "arch_finish": ["arch_red", "banner_finish"],
    "flag_checkpoint": ["flag_pole", "flag_checkpoint"],
    "headland": ["hills"],
    "lighthouse": ["painted_white", "painted_red", "lamp_glass"],
    "cloud_a": ["cloud"],
    "cloud_b": ["cloud"],
}

GROUND_TILE = (4.0, 2.0, 8.0)  # width, depth and length of a ground tile mesh
BEHIND = -1.0                  # the ride camera looks from +x, so scenery stands out at -x


def mesh_node(name, mesh, position=(0, 0, 0), rotation=(0, 0, 0), scale=None, shadows=True, materials=None):
    """A node drawing a generated mesh file with its material slots."""
    node = {"name": name, "position": list(position), "rotation": list(rotation),
            "components": [{"type": "MeshFilter", "mesh": mesh},
                           {"type": "MeshRenderer", "materials": list(materials or MESH_MATERIALS[mesh]),
                            "castShadows": shadows}]}
    if scale is not None:
        node["scale"] = list(scale)
    return node


def shape_node(name, recipe, material, position=(0, 0, 0), rotation=(0, 0, 0), scale=None, shadows=True, **numbers):
    """A node drawing one recipe shape ("box", "capsule", ...) with one material."""
    mesh = {"type": "MeshFilter", "recipe": recipe}
    mesh.update(numbers)
    node = {"name": name, "position": [round(c, 4) for c in position], "rotation": [round(c, 3) for c in rotation],
            "components": [mesh, {"type": "MeshRenderer", "materials": [material], "castShadows": shadows}]}
    if scale is not None:
        node["scale"] = list(scale)
    return node


# ---------- bike ----------

def bike_frame_visuals():
    """Children of the rig node "qz_Frame": everything of the bike that moves with the frame."""
    return [mesh_node("Frame Visual", "bike_frame"),
            mesh_node("Shock Visual", "bike_shock"),
            mesh_node("Engine Visual", "bike_engine"),
            mesh_node("Fork Visual", "bike_fork"),
            mesh_node("Cockpit Visual", "bike_cockpit"),
            mesh_node("Plastics Visual", "bike_plastics"),
            mesh_node("Exhaust Visual", "bike_exhaust")]


def fork_leg_visuals(to_frame):
    """Children of the sliding fork legs; `to_frame` is the frame's origin in their space."""
    return [mesh_node("Fork Legs Visual", "bike_fork_legs", position=to_frame)]


def swingarm_visuals(to_frame):
    """Children of the swingarm, whose origin is its pivot; `to_frame` as above."""
    return [mesh_node("Swingarm Visual", "bike_swingarm", position=to_frame)]


def wheel_visuals(front):
    """Children of a wheel node whose local z is the axle: tyre with knobs, rim, spokes, hub,
    brake disc (and the sprocket at the back)."""
    mesh = "wheel_front" if front else "wheel_rear"
    return [mesh_node("Wheel Visual", mesh)]


# ---------- rider ----------

# Gear worn on the trunk and head: the mesh drawn at each bone's origin.
_TRUNK = {"Pelvis": "rider_hips", "Spine": "rider_belly", "Spine1": "rider_waist", "Spine2": "rider_chest",
          "Spine3": "rider_shoulders", "Neck": "rider_neck", "Head": "rider_helmet", "Foot": "rider_boot"}


def _bone_offsets():
    """Rest offset of each bone's first child, by bone name, from the rig's bone chain."""
    import rig
    offsets = {}

    def walk(bone):
        name, _, children = bone
        if children:
            offsets[name] = children[0][1]
        for child in children:
            walk(child)
    walk(rig.BONES)
    return offsets


def _scaled(v, s):
    return [c * s for c in v]


def _limb(name, start, end, radius, material):
    """A capsule from `start` to `end` (bone space), round ends included."""
    d = [end[i] - start[i] for i in range(3)]
    length = math.sqrt(sum(c * c for c in d))
    mid = [(start[i] + end[i]) / 2 for i in range(3)]
    return shape_node(name, "capsule", material, mid, _turn_y_onto(d), radius=radius, height=length + 2 * radius,
                      segments=12, rings=6)


def _turn_y_onto(d):
    """Euler degrees (y, then x, then z applied last-to-first as the engine does) turning +y onto d."""
    flat = math.hypot(d[0], d[2])
    pitch = math.degrees(math.atan2(flat, d[1]))
    yaw = math.degrees(math.atan2(d[0], d[2])) if flat > 1e-9 else 0.0
    return (pitch, yaw, 0.0)


def bone_visuals(bone_name):
    """Children of one bone node of the rider (riding or ragdoll): helmet with visor, jersey,
    gloves, pants and boots. Bones not named here wear nothing of their own."""
    part = bone_name.replace("m11Bip", "").strip()
    side = part.split(" ")[0] if part[:2] in ("L ", "R ") else ""
    part = part[len(side):].strip()
    if part in _TRUNK:
        return [mesh_node(part + " Gear", _TRUNK[part])]
    offsets = _bone_offsets()
    if part == "Clavicle":
        return [shape_node("Shoulder", "sphere", "rider_trim", (0, -0.01, 0), radius=0.062, segments=12, rings=6)]
    if part == "UpperArm":
        elbow = offsets[bone_name]
        return [_limb("Sleeve", [0, 0.0, 0], _scaled(elbow, 0.96), 0.052, "rider_jersey"),
                shape_node("Elbow", "sphere", "rider_trim", _scaled(elbow, 0.98), radius=0.058, segments=12, rings=6)]
    if part == "Forearm":
        upper = offsets[bone_name.replace("Forearm", "UpperArm")]
        wrist = _scaled(upper, 0.82)
        return [_limb("Cuff", [0, 0, 0], wrist, 0.044, "rider_jersey"),
                mesh_node("Glove", "rider_glove", wrist, _turn_y_onto(_scaled(upper, -1)))]
    if part == "Thigh":
        knee = offsets[bone_name]
        return [_limb("Pants Leg", [0, 0.02, 0], knee, 0.074, "rider_pants"),
                shape_node("Knee", "sphere", "rider_trim", _scaled(knee, 0.97), radius=0.068, segments=12, rings=6)]
    if part == "Calf":
        ankle = offsets[bone_name]
        return [_limb("Shin", [0, 0, 0], _scaled(ankle, 0.4), 0.066, "rider_pants"),
                mesh_node("Boot Shaft", "rider_boot_shaft", ankle, _turn_y_onto(_scaled(ankle, -1)))]
    return []


# ---------- course pieces (visual parts only; the course builder adds the colliders) ----------

def ground_visuals(name, z0, z1, top, kind="sand", width=4.0, depth=2.0):
    """Ground from z0 to z1 with its top at `top`, like the course's ground slabs, in tiles so
    that the texture keeps its size. kind: "sand", "rock" or "wet_sand"."""
    w0, d0, l0 = GROUND_TILE
    count = max(1, int(math.ceil((z1 - z0) / l0 - 0.25)))
    step = (z1 - z0) / count
    return [mesh_node("%s %d" % (name, i), "ground_" + kind, (0, top - depth / 2, z0 + step * (i + 0.5)),
                      scale=(width / w0, depth / d0, step / l0)) for i in range(count)]


def slope_visuals(name, z0, top0, length, degrees, kind="rock", thickness=1.0, width=4.0):
    """The look of the course's sloped slab (the same placement as course.ramp), tiled."""
    a = math.radians(degrees)
    w0, d0, l0 = GROUND_TILE
    count = max(1, int(math.ceil(length / l0 - 0.25)))
    step = length / count
    nodes = []
    for i in range(count):
        along = step * (i + 0.5)
        cz = z0 + math.cos(a) * along + math.sin(a) * thickness / 2
        cy = top0 + math.sin(a) * along - math.cos(a) * thickness / 2
        nodes.append(mesh_node("%s %d" % (name, i), "ground_" + kind, (0, cy, cz), (-degrees, 0, 0),
                               scale=(width / w0, thickness / d0, step / l0)))
    return nodes


def crate(name, centre, size=(1.0, 1.0, 1.0), rotation=(0, 0, 0)):
    """A wooden crate of the given size, centred on `centre`."""
    return shape_node(name, "box", "crate", centre, rotation, size=list(size))


def log(name, centre, length=2.0, radius=0.2, rotation=(0, 0, 0)):
    """A log lying across the track (along x), centred on `centre`."""
    return mesh_node(name, "log", centre, rotation, scale=(length / 2.0, radius / 0.2, radius / 0.2))


def rock(name, base, size=1.0, variant="a", rotation=(0, 0, 0)):
    """A boulder about `size` metres across, sitting on `base`. Variants "a", "b" (flat) and "c" (tall)."""
    return mesh_node(name, "rock_" + variant, base, rotation, scale=(size, size, size))


def ramp(name, start, length, height, width=4.0):
    """A wooden kicker rising along +z from `start` (its low front edge on the ground)."""
    return mesh_node(name, "ramp_wood", start, scale=(width, height, length))


def plank(name, centre, length, width=0.3, thickness=0.06, rotation=(0, 0, 0)):
    """A board of `length` along z (rotate it for see-saws and bridges)."""
    return shape_node(name, "box", "plank", centre, rotation, size=[width, thickness, length])


def barrel(name, base, colour="blue", rotation=(0, 0, 0)):
    """A steel drum standing on `base` (lie it down with rotation (0, 0, 90)). colour: blue, red, yellow."""
    return mesh_node(name, "barrel", base, rotation, materials=["barrel_" + colour, "barrel_lid"])


def container(name, base, colour="red", rotation=(0, 0, 0)):
    """A 20 ft shipping container (6.06 x 2.44 x 2.59) on `base`, long side along z.
    colour: red, blue, green, orange."""
    return mesh_node(name, "container", base, rotation,
                     materials=["container_" + colour, "container_frame", "container_metal"])


def water_surface(name, centre, size_x, size_z):
    """A rippling, see-through water surface at the height of `centre`."""
    return shape_node(name, "plane", "water", centre, size=[size_x, 0, size_z], segments=4, rings=4,
                      shadows=False)


def palm_tree(name, base, height=6.0, heading=0.0):
    return mesh_node(name, "palm_tree", base, (0, heading, 0), scale=(height / 6.0,) * 3)


def beach_hut(name, base, colour="blue", heading=0.0):
    """A hut on stilts, its door facing +x (towards the camera) at heading 0. colour: blue, yellow, pink."""
    return mesh_node(name, "beach_hut", base, (0, heading, 0),
                     materials=["hut_" + colour, "hut_trim", "hut_door", "wood_post", "thatch"])


def sea(name, level=-0.6, centre_z=0.0, size=900.0):
    """The open sea out to the horizon."""
    return shape_node(name, "plane", "sea", (0, level, centre_z), size=[size, 0, size], segments=2, rings=2,
                      shadows=False)


def start_arch(name, z, ground_top=0.0):
    return mesh_node(name, "arch_start", (0, ground_top, z))


def finish_arch(name, z, ground_top=0.0):
    return mesh_node(name, "arch_finish", (0, ground_top, z))


def checkpoint_flags(name, z, ground_top=0.0, half_width=2.3):
    """A pair of pennants either side of the track."""
    return [mesh_node(name + " Left", "flag_checkpoint", (half_width, ground_top, z)),
            mesh_node(name + " Right", "flag_checkpoint", (-half_width, ground_top, z))]


def far_props(name, z0, z1, seed=1):
    """Skyline for a beach level: headlands and a lighthouse far behind the track, and clouds."""
    import random
    rng = random.Random(seed)
    nodes = []
    span = max(40.0, z1 - z0)
    for i in range(int(span // 120) + 2):
        z = z0 - 60 + i * 120 + rng.uniform(-20, 20)
        nodes.append(mesh_node("%s Headland %d" % (name, i), "headland", (BEHIND * rng.uniform(170, 230), -1.0, z),
                               (0, rng.uniform(-8, 8), 0), scale=(1.0, rng.uniform(0.7, 1.2), rng.uniform(0.8, 1.2)),
                               shadows=False))
    nodes.append(mesh_node(name + " Lighthouse", "lighthouse", (BEHIND * 150, 0.0, z0 + span * 0.7), shadows=False))
    for i in range(int(span // 40) + 3):
        nodes.append(mesh_node("%s Cloud %d" % (name, i), "cloud_" + "ab"[i % 2],
                               (BEHIND * rng.uniform(120, 260), rng.uniform(38, 60),
                                z0 - 40 + i * 40 + rng.uniform(-10, 10)),
                               (0, rng.uniform(-30, 30), 0), scale=(rng.uniform(0.8, 1.5),) * 3, shadows=False))
    return nodes


def beach_scenery(name, z0, z1, ground_top=0.0, seed=1):
    """The chapter I look round a course from z0 to z1: wet sand and the sea beyond the track,
    palms and huts along the back, the skyline far off. Nothing here touches the track (|x| < 2.5)."""
    import random
    rng = random.Random(seed)
    nodes = [sea(name + " Sea", ground_top - 1.2, (z0 + z1) / 2)]
    # open beach in front of and behind the track, the wet shore running into the sea
    for i in range(int(math.ceil((z1 - z0 + 80) / 40.0))):
        z = z0 - 40 + 40 * i
        nodes.append(mesh_node("%s Beach %d" % (name, i), "beach_flat", (BEHIND * 20.0, ground_top - 1.0, z),
                               shadows=False))
        nodes.append(mesh_node("%s Front %d" % (name, i), "beach_flat", (-BEHIND * 22.0, ground_top - 0.95, z),
                               shadows=False))
        nodes.append(mesh_node("%s Shore %d" % (name, i), "ground_wet_sand", (BEHIND * 42.0, ground_top - 2.25, z),
                               scale=(2.0, 1.0, 5.0), shadows=False))
    z = z0 - 10
    i = 0
    while z < z1 + 10:
        kind = rng.random()
        x = BEHIND * rng.uniform(6, 16)
        if kind < 0.55:
            nodes.append(palm_tree("%s Palm %d" % (name, i), (x, ground_top - 0.95, z), rng.uniform(5, 7.5),
                                   rng.uniform(0, 360)))
        elif kind < 0.8:
            nodes.append(beach_hut("%s Hut %d" % (name, i), (x + BEHIND * 4, ground_top - 0.95, z),
                                   rng.choice(["blue", "yellow", "pink"]), rng.uniform(-10, 10)))
        else:
            nodes.append(rock("%s Rock %d" % (name, i), (x, ground_top - 1.0, z), rng.uniform(0.8, 2.0),
                              rng.choice("abc"), (0, rng.uniform(0, 360), 0)))
        z += rng.uniform(7, 14)
        i += 1
    return nodes + far_props(name, z0, z1, seed)
