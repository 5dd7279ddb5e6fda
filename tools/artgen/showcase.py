"""The look-book scene assets/scenes/art_showcase.json: the bike and rider on a stand, one of
each course piece and every HUD and menu icon, for screenshots."""
import json
import pathlib

import art

ROOT = pathlib.Path(__file__).resolve().parents[2]


def neutral_pose():
    """Bone poses of the lean clip at its middle (the neutral lean), by bone name."""
    clip = json.loads((ROOT / "assets" / "animations" / "backToFront.json").read_text())
    poses = {}
    for track in clip["tracks"]:
        keys = track["keys"]
        mid = min(keys, key=lambda k: abs(k["t"] - 0.5))
        poses[track["path"].split("/")[-1]] = mid
    return poses


def rider_tree():
    import rig
    poses = neutral_pose()

    def build(bone):
        name, position, children = bone
        pose = poses.get(name, {})
        node = {"name": name, "position": list(pose.get("position", position)),
                "rotation": list(pose.get("rotation", [0, 0, 0])),
                "children": art.bone_visuals(name) + [build(c) for c in children]}
        return node
    return build(rig.BONES)


def bike(name, position, rotation=(0, 0, 0), rider=True):
    import rig
    frame_children = art.bike_frame_visuals()
    if rider:
        frame_children.append({"name": "piloteAxis", "position": [0, -0.02, -0.18],
                               "children": [{"name": "Pilot", "children": [rider_tree()]}]})
    return {"name": name, "position": list(position), "rotation": list(rotation), "children": [
        {"name": "qz_Frame", "children": frame_children},
        {"name": "qz_Fork", "position": [0, 0, 0.66], "children": art.fork_leg_visuals([0, 0, -0.66])},
        {"name": "qz_Swingarm", "position": list(rig.PIVOT), "children": art.swingarm_visuals([-c for c in rig.PIVOT])},
        {"name": "qz_BackWheel", "position": [0, 0, -0.66], "rotation": [0, 90, 0], "children": art.wheel_visuals(False)},
        {"name": "qz_FrontWheel", "position": [0, 0, 0.66], "rotation": [0, 90, 0], "children": art.wheel_visuals(True)},
    ]}


def camera(position, rotation, fov=55):
    return {"name": "Main Camera", "tag": "MainCamera", "position": list(position), "rotation": list(rotation),
            "components": [{"type": "Camera", "fieldOfView": fov, "nearClip": 0.05, "farClip": 900,
                            "skyTop": [0.16, 0.42, 0.80, 1], "skyHorizon": [0.80, 0.89, 0.96, 1]}]}


def course():
    """One of each piece along a short track either side of the bike; the ride runs along +z,
left to right in the picture."""
    n = []
    n += art.ground_visuals("Sand Track", -4, 12, 0.0, "sand")
    n += art.ground_visuals("Rock Track", -16, -4, 0.0, "rock")
    n.append(art.finish_arch("Finish Arch", 7.0))
    n += [art.crate("Crate A", (0.5, 0.4, 5.0), (0.8, 0.8, 0.8)),
          art.crate("Crate B", (-0.5, 0.4, 4.7), (0.8, 0.8, 0.8), (0, 12, 0)),
          art.crate("Crate C", (0.0, 1.2, 4.85), (0.8, 0.8, 0.8), (0, -8, 0))]
    n.append(art.log("Log", (0, 0.22, 2.9), 2.6, 0.22, (0, 8, 0)))
    n += art.checkpoint_flags("Checkpoint", 1.6)
    n.append(art.ramp("Ramp", (0, 0, -4.4), 1.8, 0.7, 3.0))
    n.append(art.plank("Plank", (0, 0.70, -1.85), 1.5, 0.45, 0.08))
    n += [art.crate("Plank Block", (0, 0.33, -1.7), (0.5, 0.66, 0.5))]
    n.append(art.rock("Rock A", (0.6, 0.0, -5.6), 1.2, "a"))
    n.append(art.rock("Rock B", (-0.7, 0.0, -6.5), 1.5, "b", (0, 40, 0)))
    n.append(art.rock("Rock C", (1.0, 0.0, -7.2), 0.9, "c", (0, 100, 0)))
    n += [art.barrel("Barrel Blue", (-0.6, 0, -8.4)), art.barrel("Barrel Red", (0.2, 0, -8.7), "red", (0, 30, 0)),
          art.barrel("Barrel Yellow", (-0.2, 0.29, -9.6), "yellow", (0, 0, 90))]
    n.append(art.water_surface("Pool", (0, -0.12, -11.5), 3.9, 2.4))
    n.append(art.start_arch("Start Arch", -13.5))
    n.append(art.container("Container", (-6.5, 0, -5.0), "blue", (0, 4, 0)))
    n.append(art.container("Container Green", (-7.5, 0, 4.5), "green", (0, -6, 0)))
    n += art.beach_scenery("Beach", -16, 16, 0.0, seed=3)
    return n


ICONS = ["icon_accelerate", "icon_brake", "icon_lean_back", "icon_lean_forward", "icon_pause", "icon_checkpoint",
         "icon_arrow_left", "icon_arrow_right", "icon_speaker_on", "icon_speaker_off", "icon_scheme_arrows",
         "icon_scheme_tilt", "icon_scheme_progressive", "icon_restart", "icon_home", "icon_play", "icon_next",
         "icon_close", "icon_settings", "icon_music", "icon_star", "icon_trophy", "icon_lock", "icon_tick",
         "medal_gold", "medal_silver", "medal_bronze", "medal_slot", "icon_lean_back_l", "icon_lean_forward_l",
         "ui_button_round", "ui_button_square", "btn_accelerate", "btn_brake", "btn_lean_back", "btn_lean_forward",
         "btn_pause", "btn_checkpoint"]
BUTTON_COLOURS = {"icon_accelerate": [0.16, 0.70, 0.32, 1], "icon_brake": [0.88, 0.24, 0.18, 1],
                  "icon_lean_back": [0.15, 0.45, 0.85, 1], "icon_lean_forward": [0.15, 0.45, 0.85, 1]}


def rect(anchor, position, size, pivot=(0.5, 0.5)):
    return {"type": "CanvasRect", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "position": list(position), "size": list(size)}


def canvas():
    """Every icon in two rows along the top; the four hold buttons made from a round face and a
    glyph; a panel with the logo and a wide button at the bottom left."""
    children = []
    per_row, cell = 19, 66
    for i, name in enumerate(ICONS):
        row, col = divmod(i, per_row)
        x = (col - (per_row - 1) / 2) * cell
        y = -40 - row * cell
        children.append({"name": name, "components": [rect((0.5, 1), (x, y), (60, 60)),
                                                      {"type": "Image", "texture": name, "colour": [1, 1, 1, 1]}]})
    for i, (name, colour) in enumerate(BUTTON_COLOURS.items()):
        x = 1280 - 80 - (3 - i) * 112
        children.append({"name": "Button " + name, "components": [rect((0, 0), (x, 92), (104, 104)),
                                                                   {"type": "Image", "texture": "ui_button_round",
                                                                    "colour": colour}],
                         "children": [{"name": "Glyph", "components": [rect((0.5, 0.5), (0, 2), (76, 76)),
                                                                       {"type": "Image", "texture": name,
                                                                        "colour": [1, 1, 1, 1]}]}]})
    children.append({"name": "Panel", "components": [rect((0, 0), (20, 20), (330, 190), (0, 0)),
                                                     {"type": "Image", "texture": "ui_panel", "colour": [1, 1, 1, 1],
                                                      "cornerRadius": 22}],
                     "children": [{"name": "Logo", "components": [rect((0.5, 1), (0, -62), (220, 110)),
                                                                  {"type": "Image", "texture": "logo",
                                                                   "colour": [1, 1, 1, 1]}]},
                                  {"name": "Wide Button", "components": [rect((0.5, 0), (0, 38), (220, 55)),
                                                                         {"type": "Image", "texture": "ui_button_wide",
                                                                          "colour": [1.0, 0.78, 0.2, 1]}],
                                   "children": [{"name": "Label", "components": [
                                       rect((0.5, 0.5), (0, 2), (220, 55)),
                                       {"type": "Text", "text": "PLAY", "fontSize": 30, "bold": True,
                                        "colour": [0.2, 0.12, 0.02, 1]}]}]}]})
    return {"name": "Look Book Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720],
                                                        "match": 0.5}], "children": children}


# Other views for screenshots: switch one on and the main camera off.
SPARE_CAMERAS = {"Camera Bike Close-up": ((2.7, 1.55, 1.3), (14, -114, 0), 50),
                 "Camera Ride View": ((5.25, 1.65, 0.0), (4, -90, 0), 55),
                 "Camera Course": ((11.0, 3.2, -3.0), (11, -92, 0), 60)}


def scene(cam=None, with_canvas=True):
    stand = art.shape_node("Stand", "box", "bike_black", (0, 0.12, -0.05), size=[0.22, 0.24, 0.28])
    nodes = [cam or camera((6.2, 1.7, -1.0), (8, -86, 0), 58),
             {"template": "sun"},
             stand,
             bike("Bike", (0, 0.41, 0))]
    for name, (pos, rot, fov) in SPARE_CAMERAS.items():
        spare = camera(pos, rot, fov)
        spare.update({"name": name, "active": False})
        del spare["tag"]
        nodes.append(spare)
    nodes += course()
    if with_canvas:
        nodes.append(canvas())
    return {"nodes": nodes}


def all_art_nodes():
    return scene()["nodes"]
