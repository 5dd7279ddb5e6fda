#!/usr/bin/env python3
"""Writes the shared level templates and the proving-ground and test-course scenes."""
import json
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import art  # noqa: E402
import course as c  # noqa: E402
import faults  # noqa: E402
import hud  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
ASSETS = ROOT / "assets"


def write(path, document):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(document, indent=1, ensure_ascii=False) + "\n")


def shared_templates():
    sounds = {"bipSimpleAC": "bip_simple", "bipDoubleAC": "bip_double", "bipEndAC": "bip_end",
              "motorFxAC": "engine_loop", "pilotGruntAC": "pilot_grunt", "crossingFinishLineAc": "finish_cheer",
              "medalFailedAc": "medal_failed"}
    write(ASSETS / "templates/level_rig.json", {"root": {
        "name": "bikeAndPilotePrefab",
        "components": [dict({"type": "bikeController", "bikeAndPilotPrefab": "bike_rig"}, **sounds)],
        "children": [{"template": "bike_rig"}]}})
    write(ASSETS / "templates/main_camera.json", {"root": {
        "name": "Main Camera", "tag": "MainCamera", "position": [5.25, 1.3, 0], "rotation": [0, -90, 0],
        "components": [{"type": "Camera", "fieldOfView": 55, "nearClip": 0.1, "farClip": 400},
                       {"type": "SmoothFollowP"}]}})
    write(ASSETS / "templates/sun.json", {"root": {
        "name": "Sun", "rotation": [50, -35, 0],
        "components": [{"type": "Light", "intensity": 1.1, "shadows": True}]}})
    for name, template in hud.hud_templates().items():
        write(ASSETS / f"templates/{name}.json", template)


def proving(name, pieces, start_z=0.0, ground_top=0.0):
    write(ASSETS / f"scenes/{name}.json", {"nodes": c.level_frame(start_z, ground_top) + pieces})


def proving_grounds():
    # Each fact has its own short course so that a test can start right at it.
    proving("proving_flat", [c.slab("Flat", -10, 160, 0)])
    proving("proving_step", [c.slab("Approach", -10, 30, 0), c.slab("Step", 30, 70, 0.5, "rock")])
    proving("proving_drop", [c.slab("Ledge", -10, 10, 2.5, "rock"), c.slab("Below", 10, 60, 0)], ground_top=2.5)
    proving("proving_slope", [c.slab("Foot", -20, 0, 0), c.ramp("Slope", 0, 0, 30, 20)], start_z=-6)
    riding_fact_grounds()
    # Everything in one run, for looking at.
    proving("proving_ground", [
        c.slab("Flat", -10, 60, 0),
        c.slab("Step", 60, 80, 0.5, "rock"),
        c.slab("Landing", 80, 120, -2.0),
        c.ramp("Slope", 120, -2.0, 20, 20),
        c.slab("Top", 120 + 18.79, 300, -2.0 + 6.84),
        c.line("StartLine", "start", 3, 0),
    ])


# The riding-fact table's grounds: a series of steps and ledges, a kicker and a drop from rest.
FACT_STEPS_CM = range(40, 130, 10)
FACT_LEDGES_CM = (150, 250, 350, 500, 700)
KICKER_LIP_Z = 30.0
KICKER_DEGREES = 20.0
FALL_HEIGHT = 1.5  # wheels' underside above the ground at the start


def riding_fact_grounds():
    for cm in FACT_STEPS_CM:
        proving(f"proving_step_{cm:03d}", [c.slab("Approach", -10, 30, 0), c.slab("Step", 30, 70, cm / 100, "rock")])
    for cm in FACT_LEDGES_CM:
        top = cm / 100
        proving(f"proving_ledge_{cm:03d}", [c.slab("Ledge", -10, 10, top, "rock"), c.slab("Below", 10, 60, 0)],
                ground_top=top)
    # A 1 m kicker on open ground: the flight ends on the flat beyond its lip.
    rise = math.radians(KICKER_DEGREES)
    run = 1.0 / math.tan(rise)
    proving("proving_kicker", [c.slab("Approach", -10, KICKER_LIP_Z, 0),
                               c.ramp("Kicker", KICKER_LIP_Z - run, 0, 1.0 / math.sin(rise), KICKER_DEGREES),
                               c.slab("Beyond", KICKER_LIP_Z, 120, 0)])
    proving("proving_fall", [c.slab("Flat", -10, 30, 0)], ground_top=FALL_HEIGHT)


def marked_line(name, kind, z, ground_top=0.0):
    """A line volume marked the way the chapters mark theirs: an arch or a pair of flags."""
    node = c.line(name, kind, z, ground_top)
    node.pop("children")
    if kind == "start":
        return [node, art.start_arch(name + " Arch", z, ground_top)]
    if kind == "finish":
        return [node, art.finish_arch(name + " Arch", z, ground_top)]
    return [node] + art.checkpoint_flags(name + " Flags", z, ground_top)


def test_course():
    """A short course with everything a run can meet: it is named like a real level so that the
    level-name rules apply."""
    # Between the top of the rider's head riding at neutral lean (1.745) and at full forward lean (1.69).
    beam_bottom = 1.715
    pieces = [
        c.slab("Ground", -10, 90, 0),
        *marked_line("StartLine", "start", 3),
        *marked_line("Checkpoint1", "checkpoint", 20),
        # Off the bike's centre line, so the front wheel knocks it aside instead of pushing it along.
        c.knockable("Crate", (0.45, 0.3, 26), (0.6, 0.6, 0.6)),
        # A low beam across the track: an upright rider's head hits it, a full forward lean ducks under.
        c.box("LowBeam", (0, beam_bottom + 0.125, 34), (4, 0.25, 0.25), "wood"),
        c.box("BeamPostL", (-1.8, beam_bottom / 2, 34), (0.2, beam_bottom, 0.2), "wood"),
        *marked_line("Checkpoint2", "checkpoint", 45),
        *marked_line("FinishLine", "finish", 70),
        *faults.frame_nodes(-10, 90, 0, 0),
    ]
    scene = {"nodes": c.level_frame(0, 0, timer=0) + pieces}
    write(ROOT / "tests/assets/scenes/level0Training0.json", scene)
    timed = {"nodes": c.level_frame(0, 0, timer=60, gold=12, silver=16, bronze=20) + pieces}
    write(ROOT / "tests/assets/scenes/level0Competition0.json", timed)


def main():
    shared_templates()
    proving_grounds()
    test_course()
    __import__("chapters").write_all()


if __name__ == "__main__":
    main()
