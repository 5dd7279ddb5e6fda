"""Course pieces and the shared level frame (rig, HUD, pause menu, camera, sun) for scene files."""
import math

GROUND = {"staticFriction": 0.9, "dynamicFriction": 0.8, "frictionCombine": 0}
AXLE_HEIGHT = 0.35  # the rig's origin stands this high above the ground it rests on
LINE_REACH = 12.0   # height of a line volume, from just above the ground


def box(name, centre, size, material="sand", rotation=(0, 0, 0), tag=None, friction=GROUND):
    node = {"name": name, "position": list(centre), "rotation": list(rotation),
            "components": [dict({"type": "BoxCollider", "size": list(size)}, **friction),
                           {"type": "MeshFilter", "recipe": "box", "size": list(size)},
                           {"type": "MeshRenderer", "materials": [material]}]}
    if tag:
        node["tag"] = tag
    return node


def slab(name, z0, z1, top, material="sand", depth=2.0, width=4.0):
    """Ground from z0 to z1 whose top is at height `top`."""
    return box(name, (0, top - depth / 2, (z0 + z1) / 2), (width, depth, z1 - z0), material)


def ramp(name, z0, top0, length, degrees, material="rock", thickness=1.0, width=4.0):
    """A slope that starts at (z0, top0) and rises by `degrees` over `length` along z."""
    a = math.radians(degrees)
    cz = z0 + math.cos(a) * length / 2 + math.sin(a) * thickness / 2
    cy = top0 + math.sin(a) * length / 2 - math.cos(a) * thickness / 2
    return box(name, (0, cy, cz), (width, thickness, length), material, rotation=(-degrees, 0, 0))


def line(name, kind, z, ground_top, use_chekpoint=False):
    """A start, checkpoint or finish volume. Its node stands at axle height, which is where a respawn
    puts the rig."""
    tag = {"start": "startLine", "checkpoint": "checkpoint", "finish": "finishLine"}[kind]
    material = {"start": "line_start", "checkpoint": "line_checkpoint", "finish": "line_finish"}[kind]
    # Tall, so that a front wheel crossing in the air still counts.
    components = [{"type": "BoxCollider", "isTrigger": True, "size": [3.0, LINE_REACH, 0.3],
                   "center": [0, LINE_REACH / 2 - 0.3, 0]}]
    node = {"name": name, "tag": tag, "position": [0, ground_top + AXLE_HEIGHT, z], "components": components,
            "children": [{"name": "Banner", "position": [0, 1.2, 0],
                          "components": [{"type": "MeshFilter", "recipe": "box", "size": [3.0, 2.6, 0.06]},
                                         {"type": "MeshRenderer", "materials": [material], "castShadows": False}]}]}
    if use_chekpoint:
        node["components"].append({"type": "chekpoint", "checkpointType": {"start": 0, "finish": 1, "checkpoint": 2}[kind],
                                   "bikeControllerScriptObject": "bikeAndPilotePrefab"})
    return node


def knockable(name, centre, size, mass=4.0, material="crate"):
    node = box(name, centre, size, material)
    node["components"][0].update({"staticFriction": 0.6, "dynamicFriction": 0.5})
    node["components"].insert(0, {"type": "RigidBody", "mass": mass})
    node["components"].append({"type": "physicalObjectBe", "m_bikeController": "bikeAndPilotePrefab"})
    return node


def level_frame(start_z=0.0, ground_top=0.0, timer=0, gold=50, silver=55, bronze=60):
    """The shared part of every level: rig, HUD, pause menu, camera and sun."""
    rig = {"template": "level_rig", "name": "bikeAndPilotePrefab",
           "position": [0, ground_top + AXLE_HEIGHT, start_z],
           "overrides": [{"type": "bikeController", "fields": {
               "timerStartTime": timer, "goldTime": gold, "silverTime": silver, "bronzeTime": bronze}}]}
    return [
        {"template": "main_camera"},
        {"template": "sun"},
        rig,
        {"template": "hud2017"},
        {"template": "pause_menu"},
    ]
