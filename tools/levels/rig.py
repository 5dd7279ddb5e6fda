#!/usr/bin/env python3
"""Writes the bike-and-rider rig template and the ragdoll template (assets/templates/), and the
rider's lean clip (assets/animations/backToFront.json)."""
import json
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import art  # noqa: E402  the looks; this file is the physics
import stance  # noqa: E402  the rider's poses

ASSETS = pathlib.Path(__file__).resolve().parents[2] / "assets"

WHEEL_RADIUS = 0.35
AXLE_Z = 0.66            # half the wheelbase
PLANE_LOCK = 2 | 32 | 64  # freeze position x, rotation y and z: the bike rides in the y-z plane

# The motor records are fixed (21.45 N m at this tyre is about 60 N of drive), so the rig is light:
# 13 kg in all, which still reaches boost speed in about 1.2 s.
FRAME_MASS = 9.0         # frame, engine and rider together: the rider rides as part of the frame body
WHEEL_MASS = 1.5         # each; lighter wheels quicken wheelies and narrow the timing of a step-up
FORK_MASS = 0.5          # the fork's sliding legs, kg
SWINGARM_MASS = 0.5      # kg
# Rolling resistance: a coasting bike slows by about 0.25 m/s every second.
WHEEL_ANGULAR_DRAG = 0.5
# Damps the frame's pitch, 1/s. Light, as for a body in the air: the pitch a bike leaves a lip with
# carries through the flight, so the lean at the lip chooses the landing.
FRAME_ANGULAR_DRAG = 5.0
# The frame body's centre of mass before the lean moves it (-0.87..+0.74 m along z). With the
# wheels counted the bike's weight then sits 42 cm ahead of the rear axle at neutral: the throttle
# alone does not lift the front, braking leaves weight on the grippy rear tyre, and the nose drops
# slowly off a ledge. A full back lean takes it 18 cm behind the axle, so the bike can loop out.
CENTRE_OF_MASS = [0, 0.5, -0.46]
# The rear tyre's grip (1.2 sliding on a 0.8 ground) is what stops the bike inside 6 m from 10 m/s
# and lets it claw up a step's face. The front tyre starts as a brake released by the throttle
# leaves it: it barely grips, so the ground does not turn the front wheel and a brake at speed finds
# it sliding. It then grips with the brake's dynamic 0.8; a rolling wheel would get its static 75,
# stop dead and throw the rider over the bars.
REAR_TYRE = {"staticFriction": 1.6, "dynamicFriction": 1.6, "frictionCombine": 0}
FRONT_TYRE = {"staticFriction": 0.0001, "dynamicFriction": 0.0001, "frictionCombine": 1}
# The frame's solid shapes: a skid plate that slides over step edges, the tank, and two hub blocks
# inside the wheels (they stay inside the tyres at full travel) that put frame mass at the axles.
FRAME_BOXES = [([0, 0.02, 0], [0.16, 0.16, 0.9]), ([0, 0.42, -0.05], [0.1, 0.22, 0.6]),
               ([0, 0, -AXLE_Z], [0.2, 0.2, 0.4]), ([0, 0, AXLE_Z], [0.2, 0.2, 0.4])]
FRAME_MATERIAL = {"staticFriction": 0.2, "dynamicFriction": 0.15}
# Every part of the bike shares one collision group: they overlap where they are jointed.
BIKE_PARTS = 1

# Suspension. The fork's legs slide up its raked tubes; the swingarm pivots on the frame behind the
# engine (where the bike's art draws them). Both are sprung so that the rig stands at the same
# height as a rigid bike would at neutral lean: the springs' relaxed points lie below by the sag.
RAKE_DEGREES = 21.0
FORK_AXIS = [0, math.cos(math.radians(RAKE_DEGREES)), -math.sin(math.radians(RAKE_DEGREES))]
PIVOT = [0, 0.06, -0.22]
ARM_LEVER = AXLE_Z + PIVOT[2]  # m along z from the pivot to the rear axle
FRONT_SAG = 0.035        # m the fork sinks under the bike standing at neutral lean
REAR_SAG = 0.035         # m the rear axle rises under it
FORK_TRAVEL = (-0.05, 0.16)      # m, from standing: fully out .. bottomed
REAR_TRAVEL = (-0.05, 0.16)      # m at the rear axle
FRONT_DAMPING_RATIO = 0.7        # of critical, for the bike's weight on each end: no bounce back
REAR_DAMPING_RATIO = 0.7
GRAVITY = 9.81


def static_loads():
    """Newtons the springs carry with the bike standing at neutral lean: (fork along its tubes,
    rear axle upwards), and the sprung mass each end holds."""
    lean_shift = 0.1  # the lean's neutral pose moves the frame's centre this far forward
    frame_z = CENTRE_OF_MASS[2] + lean_shift
    parts = [(FRAME_MASS, frame_z), (FORK_MASS, AXLE_Z), (SWINGARM_MASS, (PIVOT[2] - AXLE_Z) / 2),
             (WHEEL_MASS, AXLE_Z), (WHEEL_MASS, -AXLE_Z)]
    total = sum(m for m, _ in parts)
    centre = sum(m * z for m, z in parts) / total
    front_share = (centre + AXLE_Z) / (2 * AXLE_Z)
    front = total * GRAVITY * front_share - (WHEEL_MASS + FORK_MASS) * GRAVITY
    rear = total * GRAVITY * (1 - front_share) - (WHEEL_MASS + SWINGARM_MASS / 2) * GRAVITY
    return front * FORK_AXIS[1], rear, front / GRAVITY, rear / GRAVITY


def suspension():
    """Spring rates and dampers: the fork's in N/m and N s/m along its tubes, the swingarm's in
    N m/rad and N m s/rad about its pivot (a rate k at the axle is k L^2 at the pivot)."""
    fork_load, rear_load, fork_mass, rear_mass = static_loads()
    fork_k = fork_load / FRONT_SAG
    rear_k = rear_load / REAR_SAG
    fork_c = FRONT_DAMPING_RATIO * 2 * math.sqrt(fork_k * fork_mass)
    rear_c = REAR_DAMPING_RATIO * 2 * math.sqrt(rear_k * rear_mass)
    lever = ARM_LEVER ** 2
    degrees = math.degrees(1 / ARM_LEVER)  # per metre at the axle
    fork = {"type": "SpringJoint", "connectedBody": "", "anchor": [0, 0, 0], "axis": FORK_AXIS, "sliding": True,
            "stiffness": round(fork_k, 1), "damping": round(fork_c, 2), "rest": round(-FRONT_SAG, 4),
            "minTravel": FORK_TRAVEL[0], "maxTravel": FORK_TRAVEL[1]}
    # Turning the arm about +x lifts its rear end.
    arm = {"type": "SpringJoint", "connectedBody": "", "anchor": [0, 0, 0], "axis": [1, 0, 0], "sliding": False,
           "stiffness": round(rear_k * lever, 2), "damping": round(rear_c * lever, 3),
           "rest": round(-REAR_SAG * degrees, 3),
           "minTravel": round(REAR_TRAVEL[0] * degrees, 3), "maxTravel": round(REAR_TRAVEL[1] * degrees, 3)}
    return fork, arm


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
    dressed = [bone_tree(c, make_components, here) for c in children] + art.bone_visuals(name)
    if dressed:
        node["children"] = dressed
    return node


def wheel(name, z, tyre, contacts_type, front, carrier):
    return {
        "name": name, "tag": "wheel", "position": [0, 0, z],
        # The wheel's own z axis is the axle.
        "rotation": [0, 90, 0],
        "components": [
            {"type": "RigidBody", "mass": WHEEL_MASS, "angularDrag": WHEEL_ANGULAR_DRAG,
             "constraints": PLANE_LOCK, "collisionDetection": 1, "collisionGroup": BIKE_PARTS},
            dict({"type": "SphereCollider", "radius": WHEEL_RADIUS}, **tyre),
            {"type": "HingeJoint", "connectedBody": carrier, "anchor": [0, 0, 0], "axis": [0, 0, 1],
             "useMotor": True},
            {"type": contacts_type},
            {"type": "wheelSpinLook", "radius": WHEEL_RADIUS},
            # The collision hull the wheel falls back to after a crash comes from this mesh.
            {"type": "MeshFilter", "recipe": "cylinder", "radius": WHEEL_RADIUS, "height": 0.12, "axis": 2,
             "segments": 20},
        ],
        "children": art.wheel_visuals(front),
    }


def fork_and_swingarm():
    """The sprung carriers of the wheels: bodies without colliders, so the ground meets the tyres and
    the frame only. Their art is drawn in the frame's space, hence the offsets back to it."""
    fork_joint, arm_joint = suspension()
    fork_at = [0, 0, AXLE_Z]
    fork = {"name": "qz_Fork", "position": fork_at,
            "components": [{"type": "RigidBody", "mass": FORK_MASS, "constraints": PLANE_LOCK,
                            "collisionGroup": BIKE_PARTS}, fork_joint],
            "children": art.fork_leg_visuals([-c for c in fork_at])}
    arm = {"name": "qz_Swingarm", "position": PIVOT,
           "components": [{"type": "RigidBody", "mass": SWINGARM_MASS, "constraints": PLANE_LOCK,
                           "collisionGroup": BIKE_PARTS, "customCenterOfMass": True,
                           "centerOfMass": [0, -PIVOT[1] / 2, -ARM_LEVER / 2]}, arm_joint],
           "children": art.swingarm_visuals([-c for c in PIVOT])}
    return fork, arm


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
             "centerOfMass": CENTRE_OF_MASS, "collisionGroup": BIKE_PARTS},
            {"type": "fallHandler",
             "freezedBikeElements": ["", "qz_BackWheel", "qz_FrontWheel", "qz_Fork", "qz_Swingarm"],
             "ragdollPrefab": "ragdoll", "pilot": "qz_Frame/piloteAxis/Pilot"},
            {"type": "centerOfMass", "objectWithRigidBody": ""},
        ],
        "children": [
            frame,
            *fork_and_swingarm(),
            wheel("qz_BackWheel", -AXLE_Z, REAR_TYRE, "rearWheelCollisions", False, "qz_Swingarm"),
            wheel("qz_FrontWheel", AXLE_Z, FRONT_TYRE, "frontWheelCollisions", True, "qz_Fork"),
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
    keys = stance.lean_keys(BONES)
    tracks = []
    for name, path in bone_paths(BONES):
        if name not in keys:
            continue
        frames = []
        for t, position, rotation in keys[name]:
            key = {"t": t}
            if position is not None:
                key["position"] = position
            key["rotation"] = rotation
            frames.append(key)
        tracks.append({"path": f"Pilot/{path}", "keys": frames})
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
