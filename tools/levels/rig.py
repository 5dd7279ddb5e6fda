#!/usr/bin/env python3
"""Writes the bike-and-rider rig template and the ragdoll template (assets/templates/), and the
rider's lean clip (assets/animations/backToFront.json)."""
import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import art  # noqa: E402  the looks; this file is the physics

ASSETS = pathlib.Path(__file__).resolve().parents[2] / "assets"

WHEEL_RADIUS = 0.35
AXLE_Z = 0.66            # half the wheelbase
PLANE_LOCK = 2 | 32 | 64  # freeze position x, rotation y and z: the bike rides in the y-z plane

# The motor records are fixed (21.45 N m at this tyre is about 60 N of drive), so the rig is light:
# 13 kg in all, which still reaches boost speed in about 1.2 s.
FRAME_MASS = 9.0         # frame, engine and rider together: the rider rides as part of the frame body
WHEEL_MASS = 2.0         # each; lighter wheels quicken wheelies and narrow the timing of a step-up
# Rolling resistance: a coasting bike slows by about 0.25 m/s every second.
WHEEL_ANGULAR_DRAG = 0.5
# Damps the frame's pitch: wheelies rise and fall at a pace a tap can follow, and a bike that rolls
# off a ledge with the lean neutral noses down about 30 degrees instead of flipping. It acts on the
# frame body alone, hence the frame's own mass out at the axles (FRAME_BOXES).
FRAME_ANGULAR_DRAG = 8.0
# The frame body's centre of mass before the lean moves it (-0.87..+0.74 m along z). With the
# wheels counted the bike's weight then sits 42 cm ahead of the rear axle at neutral: the throttle
# alone does not lift the front, braking leaves weight on the grippy rear tyre, and the nose drops
# slowly off a ledge. A full back lean takes it 18 cm behind the axle, so the bike can loop out.
CENTRE_OF_MASS = [0, 0.5, -0.45]
# The rear tyre's grip (1.2 sliding on a 0.8 ground) is what stops the bike inside 6 m from 10 m/s
# and lets it claw up a step's face. The front tyre starts as a brake released by the throttle
# leaves it: it barely grips, so the ground does not turn the front wheel and a brake at speed finds
# it sliding. It then grips with the brake's dynamic 0.8; a rolling wheel would get its static 75,
# stop dead and throw the rider over the bars.
REAR_TYRE = {"staticFriction": 1.6, "dynamicFriction": 1.6, "frictionCombine": 0}
FRONT_TYRE = {"staticFriction": 0.0001, "dynamicFriction": 0.0001, "frictionCombine": 1}
# The frame's solid shapes: a skid plate that slides over step edges, the tank, and two hub blocks
# inside the wheels (they never reach the ground) that put frame mass at the axles, so the frame's
# angular drag acts on most of the bike's pitch inertia.
FRAME_BOXES = [([0, 0.02, 0], [0.16, 0.16, 0.9]), ([0, 0.42, -0.05], [0.1, 0.22, 0.6]),
               ([0, 0, -AXLE_Z], [0.1, 0.4, 0.4]), ([0, 0, AXLE_Z], [0.1, 0.4, 0.4])]
FRAME_MATERIAL = {"staticFriction": 0.2, "dynamicFriction": 0.15}

# Bone chain of the rider, (name, local position, children); the same names in the ragdoll.
SPINE = "m11Bip Spine"
BONES = ("m11Bip", [0, 0, 0], [
    ("m11Bip Pelvis", [0, 0.80, -0.14], [
        (SPINE, [0, 0.08, 0], [
            ("m11Bip Spine1", [0, 0.10, 0], [
                ("m11Bip Spine2", [0, 0.10, 0], [
                    ("m11Bip Spine3", [0, 0.10, 0], [
                        ("m11Bip Neck", [0, 0.10, 0], [
                            ("m11Bip Head", [0, 0.10, 0.02], []),
                            ("m11Bip L Clavicle", [-0.17, -0.03, 0], [
                                ("m11Bip L UpperArm", [0, 0, 0], [
                                    ("m11Bip L Forearm", [0, -0.27, 0], [])])]),
                            ("m11Bip R Clavicle", [0.17, -0.03, 0], [
                                ("m11Bip R UpperArm", [0, 0, 0], [
                                    ("m11Bip R Forearm", [0, -0.27, 0], [])])]),
                        ])])])])]),
        ("m11Bip L Thigh", [-0.1, -0.04, 0], [("m11Bip L Calf", [0, -0.4, 0.12], [("m11Bip L Foot", [0, -0.38, -0.1], [])])]),
        ("m11Bip R Thigh", [0.1, -0.04, 0], [("m11Bip R Calf", [0, -0.4, 0.12], [("m11Bip R Foot", [0, -0.38, -0.1], [])])]),
    ])])

# The lean clip "backToFront": rider poses at full back (0), neutral (0.5) and full forward (1), as
# (local position or None, Euler degrees) per bone. The contact triggers ride on these bones, so the
# rider's reach towards the ground follows the lean.
LEAN = {
    "m11Bip Pelvis": [([0, 0.66, -0.42], [-12, 0, 0]), ([0, 0.80, -0.14], [8, 0, 0]), ([0, 0.84, 0.10], [30, 0, 0])],
    "m11Bip Spine1": [(None, [-6, 0, 0]), (None, [6, 0, 0]), (None, [14, 0, 0])],
    "m11Bip Head": [(None, [18, 0, 0]), (None, [-10, 0, 0]), (None, [-40, 0, 0])],
    "m11Bip L UpperArm": [(None, [-20, 0, 0]), (None, [-55, 0, 0]), (None, [-95, 0, 0])],
    "m11Bip R UpperArm": [(None, [-20, 0, 0]), (None, [-55, 0, 0]), (None, [-95, 0, 0])],
}

# Contact colliders of the riding rider: triggers that end the ride when they touch the course.
RIDER_TRIGGERS = {
    "m11Bip Head": {"type": "SphereCollider", "radius": 0.13, "center": [0, 0.1, 0]},
    "m11Bip Spine2": {"type": "CapsuleCollider", "radius": 0.14, "height": 0.5, "direction": 1, "center": [0, 0.06, 0]},
    "m11Bip L Forearm": {"type": "CapsuleCollider", "radius": 0.05, "height": 0.3, "direction": 1, "center": [0, -0.13, 0]},
    "m11Bip R Forearm": {"type": "CapsuleCollider", "radius": 0.05, "height": 0.3, "direction": 1, "center": [0, -0.13, 0]},
    "m11Bip Pelvis": {"type": "SphereCollider", "radius": 0.14, "center": [0, 0, 0]},
}

# Ragdoll bodies: mass, collider, and the joint to the parent body (swing and twist limits, degrees).
RAGDOLL = {
    "m11Bip Pelvis": (2.2, {"type": "BoxCollider", "size": [0.32, 0.2, 0.2]}, None),
    "m11Bip Spine1": (1.6, {"type": "CapsuleCollider", "radius": 0.13, "height": 0.34, "direction": 1, "center": [0, 0.08, 0]}, (25, 20, -15, 15)),
    "m11Bip Spine3": (1.8, {"type": "CapsuleCollider", "radius": 0.15, "height": 0.36, "direction": 1, "center": [0, 0.1, 0]}, (25, 20, -15, 15)),
    "m11Bip Head": (0.8, {"type": "SphereCollider", "radius": 0.13, "center": [0, 0.1, 0]}, (40, 30, -40, 40)),
    "m11Bip L UpperArm": (0.45, {"type": "CapsuleCollider", "radius": 0.055, "height": 0.3, "direction": 1, "center": [0, -0.13, 0]}, (80, 60, -30, 30)),
    "m11Bip R UpperArm": (0.45, {"type": "CapsuleCollider", "radius": 0.055, "height": 0.3, "direction": 1, "center": [0, -0.13, 0]}, (80, 60, -30, 30)),
    "m11Bip L Forearm": (0.35, {"type": "CapsuleCollider", "radius": 0.05, "height": 0.3, "direction": 1, "center": [0, -0.13, 0]}, (70, 10, -5, 5)),
    "m11Bip R Forearm": (0.35, {"type": "CapsuleCollider", "radius": 0.05, "height": 0.3, "direction": 1, "center": [0, -0.13, 0]}, (70, 10, -5, 5)),
    "m11Bip L Thigh": (0.9, {"type": "CapsuleCollider", "radius": 0.07, "height": 0.42, "direction": 1, "center": [0, -0.2, 0]}, (60, 25, -20, 20)),
    "m11Bip R Thigh": (0.9, {"type": "CapsuleCollider", "radius": 0.07, "height": 0.42, "direction": 1, "center": [0, -0.2, 0]}, (60, 25, -20, 20)),
    "m11Bip L Calf": (0.6, {"type": "CapsuleCollider", "radius": 0.06, "height": 0.42, "direction": 1, "center": [0, -0.2, 0]}, (70, 10, -5, 5)),
    "m11Bip R Calf": (0.6, {"type": "CapsuleCollider", "radius": 0.06, "height": 0.42, "direction": 1, "center": [0, -0.2, 0]}, (70, 10, -5, 5)),
}


def bone_tree(bone, make_components, path=""):
    name, position, children = bone
    here = f"{path}/{name}" if path else name
    node = {"name": name, "position": position}
    components = make_components(name, here)
    if components:
        node["components"] = components
    dressed = [bone_tree(c, make_components, here) for c in children] + art.bone_visuals(name)
    if dressed:
        node["children"] = dressed
    return node


def wheel(name, z, tyre, contacts_type, front):
    return {
        "name": name, "tag": "wheel", "position": [0, 0, z],
        # The wheel's own z axis is the axle.
        "rotation": [0, 90, 0],
        "components": [
            {"type": "RigidBody", "mass": WHEEL_MASS, "angularDrag": WHEEL_ANGULAR_DRAG,
             "constraints": PLANE_LOCK, "collisionDetection": 1},
            dict({"type": "SphereCollider", "radius": WHEEL_RADIUS}, **tyre),
            {"type": "HingeJoint", "connectedBody": "", "anchor": [0, 0, 0], "axis": [0, 0, 1], "useMotor": True},
            {"type": contacts_type},
            {"type": "wheelSpinLook", "radius": WHEEL_RADIUS},
            # The collision hull the wheel falls back to after a crash comes from this mesh.
            {"type": "MeshFilter", "recipe": "cylinder", "radius": WHEEL_RADIUS, "height": 0.12, "axis": 2,
             "segments": 20},
        ],
        "children": art.wheel_visuals(front),
    }


def rider_components(name, path):
    components = []
    if name in RIDER_TRIGGERS:
        components.append(dict(RIDER_TRIGGERS[name], isTrigger=True))
        components.append({"type": "piloteCollisions", "killPilotScriptObject": ""})
    return components


def rig():
    pilot = {"name": "Pilot", "children": [bone_tree(BONES, rider_components)]}
    pilote_axis = {
        "name": "piloteAxis", "position": [0, -0.02, -0.18],
        "components": [{"type": "Animation", "clips": ["backToFront"]}],
        "children": [
            # The camera looks at the rider from the +x side (its forward is -x), so the ride goes left to right.
            {"name": "CameraAxis", "position": [0, 0.75, 0.3], "rotation": [0, -90, 0]},
            pilot,
        ],
    }
    frame = {
        "name": "qz_Frame", "tag": "bikeCollider",
        "components": [dict({"type": "BoxCollider", "center": c, "size": size}, **FRAME_MATERIAL)
                       for c, size in FRAME_BOXES],
        "children": [pilote_axis] + art.bike_frame_visuals(),
    }
    container = {
        "name": "BikeAndPiloteContainerPrefab2017",
        "components": [
            {"type": "RigidBody", "mass": FRAME_MASS, "drag": 0.0, "angularDrag": FRAME_ANGULAR_DRAG,
             "constraints": PLANE_LOCK, "collisionDetection": 1, "customCenterOfMass": True,
             "centerOfMass": CENTRE_OF_MASS},
            {"type": "fallHandler", "freezedBikeElements": ["", "qz_BackWheel", "qz_FrontWheel"],
             "ragdollPrefab": "ragdoll", "pilot": "qz_Frame/piloteAxis/Pilot"},
            {"type": "centerOfMass", "objectWithRigidBody": ""},
        ],
        "children": [
            frame,
            wheel("qz_BackWheel", -AXLE_Z, REAR_TYRE, "rearWheelCollisions", False),
            wheel("qz_FrontWheel", AXLE_Z, FRONT_TYRE, "frontWheelCollisions", True),
        ],
    }
    return {"root": container}


def bone_paths(bone, path=""):
    name, _, children = bone
    here = f"{path}/{name}" if path else name
    yield name, here
    for child in children:
        yield from bone_paths(child, here)


def lean_clip():
    """Tracks are paths below piloteAxis, which carries the Animation."""
    tracks = []
    for name, path in bone_paths(BONES):
        if name not in LEAN:
            continue
        keys = []
        for t, (position, rotation) in zip((0.0, 0.5, 1.0), LEAN[name]):
            key = {"t": t}
            if position is not None:
                key["position"] = position
            key["rotation"] = rotation
            keys.append(key)
        tracks.append({"path": f"Pilot/{path}", "keys": keys})
    return {"length": 1.0, "tracks": tracks}


def ragdoll_components(name, path):
    if name not in RAGDOLL:
        return []
    mass, collider, joint = RAGDOLL[name]
    components = [{"type": "RigidBody", "mass": mass, "angularDrag": 0.3, "collisionDetection": 1}, dict(collider)]
    if joint:
        swing1, swing2, low, high = joint
        parent = parent_body(path)
        components.append({"type": "RagdollJoint", "connectedBody": parent, "anchor": [0, 0, 0], "axis": [0, 1, 0],
                           "swingAxis": [1, 0, 0], "swing1Limit": swing1, "swing2Limit": swing2,
                           "lowTwistLimit": low, "highTwistLimit": high})
    return components


def parent_body(path):
    parts = path.split("/")[:-1]
    while parts:
        if parts[-1] in RAGDOLL:
            return "/".join(parts)
        parts.pop()
    raise ValueError(path)


def ragdoll():
    return {"root": {"name": "Pilot", "children": [bone_tree(BONES, ragdoll_components)]}}


def main():
    out = ASSETS / "templates"
    out.mkdir(parents=True, exist_ok=True)
    (out / "bike_rig.json").write_text(json.dumps(rig(), indent=1) + "\n")
    (out / "ragdoll.json").write_text(json.dumps(ragdoll(), indent=1) + "\n")
    (ASSETS / "animations" / "backToFront.json").write_text(json.dumps(lean_clip(), indent=1) + "\n")


if __name__ == "__main__":
    main()
