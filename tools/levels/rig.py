#!/usr/bin/env python3
"""Writes the bike-and-rider rig template and the ragdoll template (assets/templates/)."""
import json
import pathlib

ASSETS = pathlib.Path(__file__).resolve().parents[2] / "assets"

WHEEL_RADIUS = 0.35
AXLE_Z = 0.66            # half the wheelbase
FRAME_MASS = 10.0        # frame, engine and rider together: the rider rides as part of the frame body
WHEEL_MASS = 1.5
PLANE_LOCK = 2 | 32 | 64  # freeze position x, rotation y and z: the bike rides in the y-z plane
REAR_TYRE = {"staticFriction": 1.3, "dynamicFriction": 1.1, "frictionCombine": 0}
FRONT_TYRE = {"staticFriction": 1.0, "dynamicFriction": 0.9, "frictionCombine": 0}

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
    if children:
        node["children"] = [bone_tree(c, make_components, here) for c in children]
    return node


def visual(name, recipe, material, position=(0, 0, 0), rotation=(0, 0, 0), **shape):
    mesh = {"type": "MeshFilter", "recipe": recipe}
    mesh.update(shape)
    return {"name": name, "position": list(position), "rotation": list(rotation),
            "components": [mesh, {"type": "MeshRenderer", "materials": [material]}]}


def wheel(name, z, tyre, contacts_type):
    return {
        "name": name, "tag": "wheel", "position": [0, 0, z],
        # The wheel's own z axis is the axle.
        "rotation": [0, 90, 0],
        "components": [
            {"type": "RigidBody", "mass": WHEEL_MASS, "angularDrag": 0.05, "constraints": PLANE_LOCK,
             "collisionDetection": 1},
            dict({"type": "SphereCollider", "radius": WHEEL_RADIUS}, **tyre),
            {"type": "HingeJoint", "connectedBody": "", "anchor": [0, 0, 0], "axis": [0, 0, 1], "useMotor": True},
            {"type": contacts_type},
            # The collision hull the wheel falls back to after a crash comes from this mesh.
            {"type": "MeshFilter", "recipe": "cylinder", "radius": WHEEL_RADIUS, "height": 0.12, "axis": 2,
             "segments": 20},
        ],
        "children": [
            visual("Tyre", "torus", "tyre", radius=0.29, tubeRadius=0.065, axis=2, segments=28),
            visual("Rim", "cylinder", "rim", radius=0.24, height=0.05, axis=2, segments=24),
            visual("Hub", "cylinder", "frame_metal", radius=0.06, height=0.14, axis=2, segments=12),
        ],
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
            # The camera looks at the rider from the +x side, so the ride goes left to right.
            {"name": "CameraAxis", "position": [0, 0.75, 0.3], "rotation": [0, 90, 0]},
            pilot,
        ],
    }
    frame = {
        "name": "qz_Frame", "tag": "bikeCollider",
        "components": [
            {"type": "BoxCollider", "center": [0, 0.12, -0.04], "size": [0.22, 0.26, 0.95],
             "staticFriction": 0.5, "dynamicFriction": 0.4},
            {"type": "BoxCollider", "center": [0, 0.36, -0.1], "size": [0.24, 0.16, 0.55],
             "staticFriction": 0.5, "dynamicFriction": 0.4},
        ],
        "children": [pilote_axis],
    }
    container = {
        "name": "BikeAndPiloteContainerPrefab2017",
        "components": [
            {"type": "RigidBody", "mass": FRAME_MASS, "drag": 0.0, "angularDrag": 0.6, "constraints": PLANE_LOCK,
             "collisionDetection": 1, "customCenterOfMass": True, "centerOfMass": [0, 0.6, -0.15]},
            {"type": "fallHandler", "freezedBikeElements": ["", "qz_BackWheel", "qz_FrontWheel"],
             "ragdollPrefab": "ragdoll", "pilot": "qz_Frame/piloteAxis/Pilot"},
            {"type": "centerOfMass", "objectWithRigidBody": ""},
        ],
        "children": [
            frame,
            wheel("qz_BackWheel", -AXLE_Z, REAR_TYRE, "rearWheelCollisions"),
            wheel("qz_FrontWheel", AXLE_Z, FRONT_TYRE, "frontWheelCollisions"),
        ],
    }
    return {"root": container}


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


if __name__ == "__main__":
    main()
