#!/usr/bin/env python3
"""Suggests rider poses for the lean clip in which the boots stay on the footpegs and the gloves
on the handlebar: starts from the clip's pelvis keys, lets the pelvis drift as little as it must,
and solves the torso, arm and leg rotations. Prints a LEAN table in the form tools/levels/rig.py
uses; nothing is written.

    python3 tools/artgen/pose.py
"""
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "levels"))

import rig  # noqa: E402

PILOTE_AXIS = (-0.02, -0.18)          # (y, z) of piloteAxis in the frame
ANKLE = (-0.005, -0.405)              # (y, z) in the frame: boot soles on the pegs
GRIP = (0.775, 0.425)                 # (y, z) in the frame: the bar where the gloves hold it
HAND = 0.27                           # wrist to the middle of the glove, along the forearm


def rotate(y, z, deg):
    a = math.radians(deg)
    return y * math.cos(a) - z * math.sin(a), y * math.sin(a) + z * math.cos(a)


def offsets():
    out = {}

    def walk(bone, parent):
        name, pos, children = bone
        out[name] = (parent, pos[1], pos[2])
        for c in children:
            walk(c, name)
    walk(rig.BONES, None)
    return out


OFFSETS = offsets()


def chain(pose, bone):
    """World (y, z) and world rotation of `bone` for a pose {bone: (local y, z or None, degrees)}."""
    parent, y, z = OFFSETS[bone]
    local = pose.get(bone)
    if local and local[0] is not None:
        y, z = local[0], local[1]
    deg = local[2] if local else 0.0
    if parent is None:
        return (PILOTE_AXIS[0] + y, PILOTE_AXIS[1] + z), deg
    (py, pz), pdeg = chain(pose, parent)
    ry, rz = rotate(y, z, pdeg)
    return (py + ry, pz + rz), pdeg + deg


def hand_of(pose, side):
    (fy, fz), deg = chain(pose, "m11Bip %s Forearm" % side)
    hy, hz = rotate(-HAND, 0.0, deg)
    return fy + hy, fz + hz


def cost(pose, head_world, home=None, torso=None):
    (ay, az), foot_deg = chain(pose, "m11Bip L Foot")
    hy, hz = hand_of(pose, "L")
    _, head_deg = chain(pose, "m11Bip Head")
    c = 40 * ((ay - ANKLE[0]) ** 2 + (az - ANKLE[1]) ** 2) + 40 * ((hy - GRIP[0]) ** 2 + (hz - GRIP[1]) ** 2)
    c += 1e-4 * (foot_deg ** 2) + 1e-4 * (head_deg - head_world) ** 2
    # elbows and knees bend the natural way only
    fore = pose["m11Bip L Forearm"][2]
    calf = pose["m11Bip L Calf"][2]
    c += 0.01 * max(0.0, fore) ** 2 + 0.01 * max(0.0, -calf) ** 2
    if torso is not None:
        c += 2e-4 * (pose["m11Bip Pelvis"][2] + pose["m11Bip Spine1"][2] - torso) ** 2
    if home:
        py, pz, _ = pose["m11Bip Pelvis"]
        c += 25.0 * ((py - home[0]) ** 2 + (pz - home[1]) ** 2)
    return c


def solve(pelvis, head_world, torso):
    names = ["m11Bip Spine1", "m11Bip Head", "m11Bip L UpperArm", "m11Bip L Forearm", "m11Bip L Thigh",
             "m11Bip L Calf", "m11Bip L Foot"]
    pose = {"m11Bip Pelvis": pelvis}
    for n in names:
        pose[n] = (None, None, 0.0)
    pose["m11Bip L UpperArm"] = (None, None, -50.0)
    home = pelvis[:2]
    step = 8.0
    best = cost(pose, head_world, home, torso)
    while step > 0.01:
        improved = False
        for n in names + ["pelvis y", "pelvis z"]:
            for d in (step, -step):
                trial = dict(pose)
                if n.startswith("pelvis"):
                    py, pz, pr = pose["m11Bip Pelvis"]
                    k = d * 0.01
                    trial["m11Bip Pelvis"] = (py + k, pz, pr) if n.endswith("y") else (py, pz + k, pr)
                else:
                    trial[n] = (None, None, pose[n][2] + d)
                    if n == "m11Bip Spine1" and not -15 <= trial[n][2] <= 40:
                        continue
                c = cost(trial, head_world, home, torso)
                if c < best - 1e-12:
                    pose, best, improved = trial, c, True
        if not improved:
            step /= 2
    return pose


def main():
    keys = {name: frames for name, frames in rig.LEAN.items()} if hasattr(rig, "LEAN") else {}
    pelvis_keys = keys.get("m11Bip Pelvis") or [([0, 0.66, -0.42], [-12, 0, 0]), ([0, 0.80, -0.14], [8, 0, 0]),
                                                  ([0, 0.84, 0.10], [30, 0, 0])]
    table = {}
    # head held level-ish; the trunk leans further over the bars as the lean goes forward
    for t, ((pos, rot), head, torso) in enumerate(zip(pelvis_keys, (-4.0, -12.0, -24.0), (10.0, 35.0, 55.0))):
        pose = solve((pos[1], pos[2], rot[0]), head, torso)
        for name, (py, pz, deg) in pose.items():
            if name == "m11Bip Pelvis":
                table.setdefault(name, []).append(([0, round(py, 3), round(pz, 3)], rot))
                continue
            for side in ("L", "R") if " L " in name else ("",):
                bone = name.replace(" L ", " %s " % side) if side else name
                table.setdefault(bone, []).append((None, [round(deg, 1), 0, 0]))
        (ay, az), _ = chain(pose, "m11Bip L Foot")
        hy, hz = hand_of(pose, "L")
        print("# t=%.1f ankle (%.3f, %.3f) wants %s, glove (%.3f, %.3f) wants %s" % (
            t / 2, ay, az, ANKLE, hy, hz, GRIP), file=sys.stderr)
    print("LEAN = {")
    for name, frames in table.items():
        print("    %r: %r," % (name, frames))
    print("}")


if __name__ == "__main__":
    main()
