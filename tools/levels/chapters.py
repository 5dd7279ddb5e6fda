"""The game's five chapters: 4 training and 8 competition courses each, written to
assets/scenes/level{c}Training{i}.json and level{c}Competition{i}.json.

Training courses teach one thing each; competition courses combine them, and every chapter asks
more than the one before. Timed courses take their limits and medal targets from the time of a
measured ride (MEASURED, seconds from the start line to the finish, from the levels test's
autopilot: `tideline_tests --gtest_filter='*TheAutopilot*'` prints them)."""
import json
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import course as c  # noqa: E402
import edges  # noqa: E402
import faults  # noqa: E402
import places  # noqa: E402
from track import Track  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
SCENES = ROOT / "assets" / "scenes"

# As the level-selection panels show them.
TITLES = ["Chapter I : Welcome on the beach", "Chapter II : Going further ...",
          "Chapter III : Release the brakes", "Chapter IV : Mastering the Art",
          "Chapter V : Introducing Physics"]
GROUND = ["sand", "sand", "rock", "rock", "wet_sand"]

MEASURED = {
    "level0Competition0": 13.8, "level0Competition1": 13.7, "level0Competition2": 12.6, "level0Competition3": 12.4,
    "level0Competition4": 12.8, "level0Competition5": 12.6, "level0Competition6": 15.6, "level0Competition7": 21.5,
    "level1Competition0": 15.8, "level1Competition1": 18.4, "level1Competition2": 21.2, "level1Competition3": 17.0,
    "level1Competition4": 18.3, "level1Competition5": 23.2, "level1Competition6": 19.1, "level1Competition7": 27.5,
    "level2Competition0": 15.8, "level2Competition1": 17.6, "level2Competition2": 14.0, "level2Competition3": 16.5,
    "level2Competition4": 18.2, "level2Competition5": 21.2, "level2Competition6": 19.9, "level2Competition7": 27.0,
    "level3Competition0": 14.6, "level3Competition1": 19.5, "level3Competition2": 19.3, "level3Competition3": 24.6,
    "level3Competition4": 21.3, "level3Competition5": 19.1, "level3Competition6": 22.0, "level3Competition7": 26.1,
    "level4Competition0": 14.9, "level4Competition1": 17.9, "level4Competition2": 20.5, "level4Competition3": 17.0,
    "level4Competition4": 21.7, "level4Competition5": 19.8, "level4Competition6": 25.4, "level4Competition7": 33.2,
}


def course(name, chapter, index):
    """A track up to its start line: the rig stands at z 0, the start line is 3 m ahead."""
    t = Track(name, GROUND[chapter], seed=chapter * 100 + index)
    return t.flat(11).line("start")


def finish(t):
    return t.line("finish").flat(16)


# ---------- Chapter I: on the beach ----------

def ch0_training(t, i):
    if i == 0:    # throttle: open sand and two gentle humps
        t.flat(25).bump(0.15, 5).flat(20).check().flat(22).bump(0.2, 5).flat(16)
    elif i == 1:  # brake: ride off the end of a boardwalk and a ledge without rushing
        t.flat(16).boardwalk(14, 0.5).flat(12).check().flat(10).slope(12, 10, "sand").flat(6) \
            .step(-1.0, 12).check().flat(8).drop_to(0, 14)
    elif i == 2:  # lean over a bump: logs and humps
        t.flat(14).log(5).flat(10).bump(0.35, 4).flat(8).check().flat(8).log(4, 0.25).flat(8) \
            .step(0.3, 10).bump(0.4, 4).flat(8)
    else:         # lean into a drop
        t.flat(12).boardwalk(12, 0.6).flat(10).check().flat(6).slope(14, 10, "sand").flat(8).step(-1.2, 12) \
            .check().flat(8).step(0.3, 8).drop_to(0, 14)
    return t


def ch0_competition(t, i):
    if i == 0:
        t.flat(12).bump(0.2, 4).flat(6).log(3).flat(8).crate(4).check().flat(10).boardwalk(12, 0.4).flat(10) \
            .bump(0.3, 4).flat(14)
    elif i == 1:
        t.flat(10).boardwalk(16, 0.5).flat(8).log(4).check().flat(6).slope(8, 10, "sand").flat(6).drop_to(0, 10) \
            .flat(4).log(4, 0.25).flat(10)
    elif i == 2:
        t.flat(10).step(0.3, 8).crate(4).flat(6).bump(0.3, 4).flat(4).check().flat(8).step(0.3, 6).step(-0.6, 8) \
            .crate(3, 0.4, 0.3).crate(3, 0.4, -0.3).flat(12)
    elif i == 3:
        t.flat(10).slope(10, 10, "sand").flat(6).slope(10, -10, "sand").flat(8).check().flat(6) \
            .log(3).flat(6).bump(0.35, 4).flat(6).boardwalk(10, 0.6).flat(12)
    elif i == 4:
        t.flat(8).boardwalk(10, 0.4).flat(8).crate_pile(4).flat(6).check().flat(6).step(0.3, 8) \
            .boardwalk(12, 0.5).flat(6).log(3).flat(12)
    elif i == 5:
        t.flat(8).bump(0.2, 3).bump(0.25, 3).bump(0.3, 3).flat(6).check().flat(6).log(3, 0.25).flat(6) \
            .slope(8, 11, "sand").flat(6).step(-1.5, 10).check().flat(6).bump(0.3, 4).flat(12)
    elif i == 6:
        t.flat(10).step(0.3, 6).step(0.4, 8).barrel(4, 0.3).flat(6).step(-0.7, 8).check().flat(8) \
            .boardwalk(14, 0.6).flat(8).barrel(4, -0.2, "red").log(1).flat(8).bump(0.3, 4).flat(10)
    else:
        t.flat(10).log(4).flat(6).bump(0.3, 4).boardwalk(12, 0.5).flat(6).check().flat(8).step(0.4, 8) \
            .crate_pile(4).flat(6).step(-0.4, 6).slope(9, 10, "sand").flat(6).drop_to(0, 10).check().flat(6) \
            .log(3, 0.25).flat(8).bump(0.35, 4).flat(12)
    return t


# ---------- Chapter II: going further ----------

def ch1_training(t, i):
    if i == 0:    # a half-metre step: run up, front up, weight forward
        t.flat(12).step(0.3, 10).check().flat(6).step(0.5, 10).check().flat(6).step(0.5, 10).step(-1.3, 14)
    elif i == 1:  # the first jump over water
        t.flat(24).kicker(3, 0.7).gap(3.0, 0.0, 10).step(-0.7, 10).check().flat(22).kicker(3.5, 0.9) \
            .gap(3.5, -0.3, 12).step(-0.6, 12)
    elif i == 2:  # up a long ramp and off the end
        t.flat(10).slope(12, 12).flat(8).step(-2.0, 12).check().flat(6).slope(14, 14).flat(8) \
            .step(-2.0, 10).step(-1.4, 12)
    else:         # a stair of steps
        t.flat(10).step(0.4, 7).step(0.4, 7).step(0.4, 8).check().flat(4).step(0.5, 7).step(0.5, 8) \
            .step(-1.0, 8).step(-1.2, 12)
    return t


def ch1_competition(t, i):
    if i == 0:
        t.flat(10).step(0.4, 8).boardwalk(12, 0.5).flat(6).check().flat(22).kicker(3, 0.7).gap(3.0, 0.0, 8) \
            .step(-1.1, 10).log(4).flat(8).bump(0.35, 4).flat(12)
    elif i == 1:
        t.flat(24).kicker(3, 0.8).gap(3.2, 0.0, 8).step(-0.8, 8).check().flat(8).step(0.5, 8).crate_pile(4) \
            .flat(6).step(-0.5, 6).slope(12, 12).flat(6).step(-2.0, 14)
    elif i == 2:
        t.flat(10).slope(10, 12).flat(6).step(0.4, 8).step(-2.0, 10).check().flat(8).log(4, 0.25).flat(6) \
            .step(0.5, 8).step(0.4, 8).barrel(4).flat(6).step(-0.9, 8).drop_to(0, 12)
    elif i == 3:
        t.flat(10).boardwalk(14, 0.6).flat(8).check().flat(22).kicker(3.5, 0.9).gap(3.5, 0.0, 8) \
            .step(-0.9, 8).bump(0.4, 4).flat(6).step(0.5, 8).step(-0.5, 6).log(3).flat(12)
    elif i == 4:
        t.flat(8).step(0.4, 7).step(0.5, 8).step(0.4, 8).check().flat(6).slope(12, 14).flat(6).step(-1.5, 8) \
            .step(-1.6, 10).check().flat(22).kicker(3, 0.8).gap(3.2, -0.2, 8).step(-0.6, 12)
    elif i == 5:
        t.flat(10).crate(4).flat(6).bump(0.4, 4).flat(6).log(3, 0.25).flat(6).check().flat(8).step(0.5, 8) \
            .boardwalk(12, 0.5).flat(6).step(-0.5, 6).slope(12, 12).flat(8).step(-2.1, 10).check().flat(8) \
            .step(0.4, 8).barrel(4, -0.2, "yellow").flat(10)
    elif i == 6:
        t.flat(24).kicker(3.5, 0.9).gap(3.6, 0.0, 8).step(-0.9, 8).check().flat(8).step(0.5, 8).step(0.5, 8) \
            .step(-1.0, 8).check().flat(22).kicker(3, 0.8).gap(3.4, -0.3, 10).step(-0.5, 12)
    else:
        t.flat(10).bump(0.3, 4).step(0.4, 8).step(0.5, 8).crate_pile(4).flat(6).step(-0.9, 8).check().flat(8) \
            .slope(12, 13).flat(6).step(-2.2, 10).check().flat(22).kicker(3.5, 0.9).gap(3.5, 0.0, 8) \
            .step(-0.9, 8).log(3).flat(8).boardwalk(12, 0.6).flat(12)
    return t


# ---------- Chapter III: release the brakes ----------

def ch2_training(t, i):
    if i == 0:    # down a steep slope on the brake
        t.flat(8).slope(12, 16).flat(8).check().flat(4).slope_to(0, 20).flat(10).check().flat(6).slope(10, 18) \
            .flat(6).slope_to(0, 24).flat(14)
    elif i == 1:  # a big drop, slow at the edge
        t.flat(8).slope(10, 15).flat(6).step(-2.5, 10).check().flat(6).slope(10, 14).flat(6) \
            .step(-2.4, 12)
    elif i == 2:  # a long jump, full speed
        t.flat(26).kicker(4, 1.1).gap(4.0, 0.0, 8).step(-1.1, 10).check().flat(24).kicker(4, 1.2) \
            .gap(5.5, -1.0, 12)
    else:         # over a crest and straight down
        t.flat(8).slope(10, 20).flat(5).slope_to(0, 22).flat(10).check().flat(6).slope(12, 18).flat(4) \
            .step(-1.5, 6).slope_to(0, 20).flat(12)
    return t


def ch2_competition(t, i):
    if i == 0:
        t.flat(8).slope(12, 18).flat(6).slope_to(0, 20).flat(8).check().flat(24).kicker(4, 1.1) \
            .gap(4.0, 0.0, 8).step(-1.1, 10).step(0.5, 8).step(-0.5, 12)
    elif i == 1:
        t.flat(8).slope(10, 16).flat(6).step(-2.4, 10).check().flat(8).step(0.5, 8).step(0.5, 8) \
            .slope(8, 15).flat(6).step(-2.5, 10).check().flat(6).slope_to(0, 14).flat(12)
    elif i == 2:
        t.flat(26).kicker(4, 1.2).gap(4.3, 0.0, 8).slope_to(0, 16).flat(8).check().flat(6).slope(14, 20) \
            .flat(6).slope_to(0, 22).flat(8).log(3, 0.25).flat(10)
    elif i == 3:
        t.flat(8).step(0.5, 8).slope(10, 16).flat(6).step(-2.5, 10).check().flat(24) \
            .kicker(4, 1.1).gap(5.0, -0.8, 10).step(-0.3, 8).barrel(4).flat(6).slope_to(0, 12).flat(10)
    elif i == 4:
        t.flat(8).slope(12, 22).flat(6).slope_to(0, 24).flat(8).check().flat(6).slope(10, 14).flat(6) \
            .step(-2.4, 10).check().flat(24).kicker(4, 1.2).gap(4.3, 0.0, 8).drop_to(0, 12)
    elif i == 5:
        t.flat(26).kicker(4, 1.1).gap(4.0, 0.0, 8).step(-1.1, 8).check().flat(8).step(0.5, 8).slope(12, 18) \
            .flat(6).step(-2.4, 6).slope_to(0, 18).flat(10).check().flat(6).bump(0.4, 4).flat(6).crate_pile(3).flat(12)
    elif i == 6:
        t.flat(8).slope(12, 20).flat(4).step(-1.0, 6).slope_to(0, 22).flat(8).check().flat(24).kicker(4, 1.2) \
            .gap(5.4, -1.0, 8).step(0.5, 8).step(-0.5, 6).check().flat(6).slope(10, 16).flat(6) \
            .step(-2.5, 12)
    else:
        t.flat(8).slope(10, 18).flat(6).slope_to(0, 20).flat(8).check().flat(24).kicker(4, 1.1) \
            .gap(4.0, 0.0, 8).step(-1.1, 8).check().flat(8).step(0.5, 8).step(0.5, 8).slope(10, 14).flat(6) \
            .step(-2.5, 10).check().flat(6).slope_to(0, 16).flat(8).log(3).flat(12)
    return t


# ---------- Chapter IV: mastering the art ----------

def ch3_training(t, i):
    if i == 0:    # up a ramp onto containers and down off the end
        t.flat(10).containers(["red"]).flat(10).check().flat(8).containers(["blue", "green"], 7).flat(14)
    elif i == 1:  # half-metre steps one after the other
        t.flat(8).step(0.5, 7).step(0.5, 7).step(0.5, 7).check().flat(4).step(0.5, 7).step(0.5, 7) \
            .step(-2.5, 14)
    elif i == 2:  # a long jump to a lower landing
        t.flat(26).kicker(4, 1.2).gap(5.8, -1.0, 10).check().flat(24).kicker(4, 1.3) \
            .gap(6.0, -1.2, 14)
    else:         # everything of the chapter once
        t.flat(10).containers(["orange"]).flat(8).check().flat(6).step(0.5, 7).step(0.5, 8).step(-1.0, 10) \
            .check().flat(24).kicker(4, 1.2).gap(5.6, -0.9, 14)
    return t


def ch3_competition(t, i):
    if i == 0:
        t.flat(10).containers(["red", "blue"]).flat(8).check().flat(6).step(0.5, 7).step(0.5, 7).step(0.5, 8) \
            .step(-1.5, 12)
    elif i == 1:
        t.flat(26).kicker(4, 1.2).gap(5.8, -1.0, 8).check().flat(6).step(0.5, 7).crate_pile(3).flat(7) \
            .step(0.5, 8).step(-1.0, 8).containers(["green"]).flat(12)
    elif i == 2:
        t.flat(8).step(0.5, 7).step(0.5, 7).slope(10, 18).flat(6).step(-2.5, 8).check().flat(8) \
            .containers(["orange", "red"], 7).flat(8).check().flat(24).kicker(4, 1.2).gap(5.0, -0.5, 12)
    elif i == 3:
        t.flat(10).containers(["blue"]).flat(8).check().flat(24).kicker(4, 1.3).gap(6.0, -1.2, 8) \
            .step(0.5, 7).step(0.5, 7).step(-1.0, 8).barrel(4).flat(6).slope(12, 20).flat(6).step(-2.5, 12)
    elif i == 4:
        t.flat(8).step(0.5, 7).step(0.5, 7).step(0.5, 7).step(0.5, 8).step(-2.0, 10).check().flat(8) \
            .containers(["red", "green", "blue"], 7).flat(8).check().flat(6).slope(10, 14).flat(6).drop_to(0, 12)
    elif i == 5:
        t.flat(26).kicker(4, 1.2).gap(5.6, -0.8, 8).step(-0.4, 8).check().flat(8).containers(["orange"]) \
            .flat(8).crate_pile(4).flat(6).check().flat(6).step(0.5, 7).step(0.5, 7).slope_to(0, 16).flat(14)
    elif i == 6:
        t.flat(10).containers(["green", "red"]).flat(6).check().flat(6).slope(12, 20).flat(5).slope_to(0, 22) \
            .flat(8).check().flat(24).kicker(4, 1.3).gap(6.0, -1.2, 8).step(0.5, 7).step(0.5, 8).step(-1.0, 12)
    else:
        t.flat(8).step(0.5, 7).step(0.5, 7).step(0.5, 8).step(-1.5, 8).check().flat(8).containers(["blue", "red"]) \
            .flat(8).check().flat(24).kicker(4, 1.2).gap(5.6, -0.8, 8).step(-0.4, 8).check().flat(6) \
            .slope(12, 18).flat(6).step(-2.5, 8).crate_pile(3).flat(12)
    return t


# ---------- Chapter V: introducing physics ----------

def ch4_training(t, i):
    if i == 0:    # a see-saw: ride up, let it tip, ride down
        t.flat(12).seesaw().flat(10).check().flat(8).seesaw(7, 0.9).flat(10).seesaw(6, 0.8).flat(14)
    elif i == 1:  # loose crates and barrels: knock them aside
        t.flat(12).crate(4).flat(8).crate_pile(4).flat(8).check().flat(8).barrel(4).flat(8) \
            .barrel(4, 0.3, "red").crate(2, 0.4, -0.4).flat(8).crate_pile(4, 0.45).flat(14)
    elif i == 2:  # a see-saw up onto a ledge
        t.flat(12).seesaw(6, 0.7).flat(8).check().flat(8).step(0.5, 8).seesaw(7, 0.9).flat(8) \
            .step(-0.5, 14)
    else:         # everything loose at once
        t.flat(12).seesaw().flat(8).crate_pile(4).flat(6).check().flat(8).barrel(4).flat(6).seesaw(7, 0.9) \
            .flat(6).barrel(3, -0.3, "yellow").flat(14)
    return t


def ch4_competition(t, i):
    if i == 0:
        t.flat(12).seesaw().flat(8).crate_pile(4).flat(6).check().flat(8).step(0.5, 8).step(-0.5, 8) \
            .seesaw(7, 0.9).flat(14)
    elif i == 1:
        t.flat(10).containers(["red"]).flat(8).check().flat(8).seesaw().flat(6).barrel(3).flat(8) \
            .check().flat(24).kicker(4, 1.2).gap(5.0, -0.5, 14)
    elif i == 2:
        t.flat(12).seesaw(7, 0.9).flat(8).check().flat(6).step(0.5, 7).step(0.5, 7).crate_pile(3).flat(5) \
            .step(-1.0, 8).seesaw().flat(8).slope(10, 16).flat(6).step(-2.4, 14)
    elif i == 3:
        t.flat(26).kicker(4, 1.2).gap(5.4, -0.8, 8).step(-0.4, 8).check().flat(8).seesaw() \
            .flat(8).barrel(4, 0.2).flat(6).containers(["blue"]).flat(8).crate_pile(4).flat(14)
    elif i == 4:
        t.flat(12).seesaw().flat(6).seesaw(7, 0.9).flat(8).check().flat(6).slope(12, 20).flat(5) \
            .slope_to(0, 22).flat(8).check().flat(8).step(0.5, 7).step(0.5, 7).barrel(3, -0.2, "red").flat(5) \
            .step(-1.0, 14)
    elif i == 5:
        t.flat(10).containers(["green", "orange"], 7).flat(8).check().flat(8).seesaw(7, 0.9).flat(6) \
            .crate_pile(3).flat(6).check().flat(24).kicker(4, 1.3).gap(6.0, -1.2, 8).seesaw().flat(14)
    elif i == 6:
        t.flat(12).crate_pile(4).flat(6).seesaw().flat(8).check().flat(6).step(0.5, 7).step(0.5, 7) \
            .step(0.5, 8).step(-1.5, 10).check().flat(24).kicker(4, 1.2).gap(5.4, -0.8, 8).step(-0.4, 8) \
            .barrel(4).flat(6).seesaw(7, 0.9).flat(14)
    else:
        t.flat(12).seesaw().flat(8).containers(["red", "blue"]).flat(8).check().flat(8).crate_pile(4) \
            .flat(6).step(0.5, 7).step(0.5, 8).step(-1.0, 8).check().flat(24).kicker(4, 1.3) \
            .gap(6.0, -1.2, 8).seesaw(7, 0.9).flat(6).check().flat(6).slope(12, 18).flat(6).step(-2.5, 8) \
            .barrel(4, 0.2, "yellow").flat(14)
    return t


CHAPTERS = [(ch0_training, ch0_competition), (ch1_training, ch1_competition), (ch2_training, ch2_competition),
            (ch3_training, ch3_competition), (ch4_training, ch4_competition)]


def medal_times(measured):
    """Gold close to the measured ride, silver and bronze for slower rides, and a career limit
    that leaves room for a crash or two."""
    gold = math.ceil(measured * 1.1 + 0.5)
    silver = math.ceil(measured * 1.3) + 1
    bronze = math.ceil(measured * 1.6) + 2
    timer = 5 * math.ceil((bronze * 1.25 + 10) / 5)
    return timer, (gold, silver, bronze)


def levels():
    """Every level as (name, chapter, track, timer, (gold, silver, bronze))."""
    out = []
    for chapter, (training, competition) in enumerate(CHAPTERS):
        for kind, count, build in (("Training", 4, training), ("Competition", 8, competition)):
            for i in range(count):
                name = "level%d%s%d" % (chapter, kind, i)
                t = finish(build(course(name, chapter, i), i))
                if kind == "Training":
                    timer, medals = 0, (50, 55, 60)
                else:
                    # Until a level has been measured, a guess from its length at 5 m/s.
                    timer, medals = medal_times(MEASURED.get(name, (t.lines[-1][1] - 3.0) / 5.0))
                out.append((name, chapter, t, timer, medals))
    return out


def scene(t, chapter, timer, medals):
    gold, silver, bronze = medals
    frame = c.level_frame(0.0, 0.0, timer=timer, gold=gold, silver=silver, bronze=bronze)
    course = t.nodes + t.water_nodes() + faults.fault_nodes(t) + edges.edge_nodes(t)
    return {"nodes": places.dress(frame, course, t.name, chapter, -20.0, t.z + 20.0,
                                  seed=chapter * 31 + len(t.nodes))}


def write_all():
    for name, chapter, t, timer, medals in levels():
        path = SCENES / ("%s.json" % name)
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(json.dumps(scene(t, chapter, timer, medals), indent=1) + "\n")


def table():
    """The levels chapter by chapter: length from start to finish, timer and medal targets, obstacles."""
    rows = []
    for name, chapter, t, timer, medals in levels():
        if name.endswith("Training0"):
            rows.append(TITLES[chapter])
        length = t.lines[-1][1] - t.lines[0][1]
        timing = "untimed" if timer == 0 else "%d s, %d/%d/%d" % ((timer,) + medals)
        rows.append("  %-20s %4.0f m  %-17s %s" % (name, length, timing, ", ".join(t.obstacles)))
    return "\n".join(rows)


if __name__ == "__main__":
    if sys.argv[1:] == ["--table"]:
        print(table())
    else:
        write_all()
