"""The rider's standing trials stance for the lean clip "backToFront", solved from where the
pelvis goes and how the trunk tilts: boots on the pegs and gloves on the grips at every pose."""
import math

_BONES = [None]  # the bone chain being posed (rig.BONES), set by lean_keys


# The lean clip "backToFront": the standing trials stance at poses from full back (0) through
# neutral (0.5) to full forward (1). Boot soles stay on the pegs and gloves on the grips at every
# pose; the hips go back over the seat or forward over the tank, the knees and elbows bend to
# suit. Each pose is solved here from the pelvis place and the trunk's tilt; the contact triggers
# ride on these bones, so the rider's reach towards the ground follows the lean.
PILOTE_AXIS = (-0.02, -0.18)   # (y, z) of piloteAxis in the frame
PEG = (-0.005, -0.405)         # (y, z) in the frame: where the ankle stands over the peg
GRIP = (0.775, 0.425)          # (y, z) in the frame: the middle of the glove on the bar
HAND = 0.27                    # wrist to the middle of the glove, along the forearm
# Per pose: time in the clip, pelvis height in piloteAxis space, trunk tilt forward (degrees, of
# the pelvis then the spine), head tilt against the trunk, and how straight the arms are (the
# shoulder-to-glove distance as a share of the arm's length). The pelvis goes as far back or
# forward as those arms allow: with this rider's reach the hips go back over the seat, short of the
# rear axle, and forward over the tank, short of the bars.
STANCE = [
    (0.0, 0.53, (10.0, 40.0), -34.0, 0.98),
    (0.25, 0.62, (8.0, 34.0), -30.0, 0.95),
    (0.5, 0.70, (6.0, 26.0), -26.0, 0.90),
    (0.75, 0.69, (8.0, 24.0), -26.0, 0.75),
    (1.0, 0.64, (12.0, 24.0), -32.0, 0.55),
]
ARM = 0.27 + HAND              # shoulder to the middle of the glove, straight


def _turn(v, deg):
    a = math.radians(deg)
    return (v[0] * math.cos(a) - v[1] * math.sin(a), v[0] * math.sin(a) + v[1] * math.cos(a))


def _heading(v):
    """Degrees of (y, z) from +y towards +z: a turn by d adds d."""
    return math.degrees(math.atan2(v[1], v[0]))


def _wrapped(deg):
    return (deg + 180.0) % 360.0 - 180.0


def _offset(bone):
    """(y, z) of a bone's rest place in its parent, from the bone chain."""
    def find(node):
        name, pos, children = node
        if name == bone:
            return (pos[1], pos[2])
        for child in children:
            found = find(child)
            if found:
                return found
        return None
    return find(_BONES[0])


def _two_bones(root, target, first, second, bend_forward):
    """Directions of two segments (their rest vectors `first`, `second` in their own bones) that
    reach from `root` to `target`: the world headings of the two bones."""
    a, b = math.hypot(*first), math.hypot(*second)
    d = (target[0] - root[0], target[1] - root[1])
    dist = min(math.hypot(*d), a + b - 1e-4)
    cos_root = (a * a + dist * dist - b * b) / (2 * a * dist)
    bend = math.degrees(math.acos(max(-1.0, min(1.0, cos_root))))
    line = _heading(d)
    best = None
    for sign in (1, -1):
        upper = line + sign * bend
        joint = _turn((a, 0.0), upper)
        # the knee goes forward (+z), the elbow down (-y)
        score = joint[1] if bend_forward else -joint[0]
        if best is None or score > best[0]:
            best = (score, upper, joint)
    _, upper, joint = best
    joint = (root[0] + joint[0], root[1] + joint[1])
    lower = _heading((target[0] - joint[0], target[1] - joint[1]))
    # world heading of a bone = heading of the segment it draws - heading of that segment at rest
    return upper - _heading(first), lower - _heading(second)


def _shoulder(pelvis, trunk):
    """(y, z) of the left upper arm's place, and the trunk's world turn there."""
    at, turned = pelvis, trunk[0]
    for bone in ("m11Bip Spine", "m11Bip Spine1", "m11Bip Spine2", "m11Bip Spine3", "m11Bip Neck",
                 "m11Bip L Clavicle"):
        step = _turn(_offset(bone), turned)
        at = (at[0] + step[0], at[1] + step[1])
        if bone == "m11Bip Spine1":
            turned += trunk[1]
    return at, turned


def pelvis_place(height, trunk, straight):
    """The pelvis (y, z) at `height` whose shoulder is `straight` x ARM from the grip, behind it."""
    grip = (GRIP[0] - PILOTE_AXIS[0], GRIP[1] - PILOTE_AXIS[1])
    lo, hi = -1.0, grip[1]
    for _ in range(60):
        mid = (lo + hi) / 2
        shoulder, _ = _shoulder((height, mid), trunk)
        if math.dist(shoulder, grip) > straight * ARM:
            lo = mid
        else:
            hi = mid
    return (height, round((lo + hi) / 2, 4))


def stance(pelvis, trunk, head):
    """Local Euler x angles (degrees) of every posed bone, and the pelvis place, for one pose."""
    peg = (PEG[0] - PILOTE_AXIS[0], PEG[1] - PILOTE_AXIS[1])
    grip = (GRIP[0] - PILOTE_AXIS[0], GRIP[1] - PILOTE_AXIS[1])
    pelvis_turn, spine_turn = trunk
    pose = {"m11Bip Pelvis": pelvis_turn, "m11Bip Spine1": spine_turn, "m11Bip Head": head}
    # legs: hip (the thigh bone's place) to the ankle (the foot bone's place)
    hip = _turn(_offset("m11Bip L Thigh"), pelvis_turn)
    hip = (pelvis[0] + hip[0], pelvis[1] + hip[1])
    thigh, calf = _two_bones(hip, peg, _offset("m11Bip L Calf"), _offset("m11Bip L Foot"), True)
    pose["m11Bip L Thigh"] = thigh - pelvis_turn
    pose["m11Bip L Calf"] = calf - thigh
    pose["m11Bip L Foot"] = -calf  # the boot stays level on the peg
    # arms: shoulder (the upper arm's place) to the middle of the glove
    at, turned = _shoulder(pelvis, trunk)
    upper, fore = _two_bones(at, grip, _offset("m11Bip L Forearm"), (-HAND, 0.0), False)
    pose["m11Bip L UpperArm"] = upper - turned
    pose["m11Bip L Forearm"] = fore - upper
    for bone in list(pose):
        pose[bone] = _wrapped(pose[bone])
        if " L " in bone:
            pose[bone.replace(" L ", " R ")] = pose[bone]
    return pose


# The ride plays the lean at this weight over the bones' rest pose (zero turns, the places in
# BONES); the keys are stretched so that what shows is the solved pose.
LEAN_WEIGHT = 0.95


def lean_keys(bones):
    """{bone: [(time, local position or None, Euler degrees)]} for the clip, for the bone chain
    `bones` (rig.BONES)."""
    _BONES[0] = bones
    keys = {}
    rest = _offset("m11Bip Pelvis")
    for t, height, trunk, head, straight in STANCE:
        pelvis = pelvis_place(height, trunk, straight)
        for bone, deg in stance(pelvis, trunk, head).items():
            position = None
            if bone == "m11Bip Pelvis":
                position = [0] + [round(r + (v - r) / LEAN_WEIGHT, 4) for v, r in zip(pelvis, rest)]
            keys.setdefault(bone, []).append((t, position, [round(deg / LEAN_WEIGHT, 2), 0, 0]))
    return keys
