#!/usr/bin/env python3
"""Writes assets/scenes/render_test.json: a beach course showing what the renderer draws
(lit meshes and shadows, sky and fog, textures, vertex colours, water, canvas HUD, screen elements)."""
import json
import os
import sys


def mesh(name, pos, material, rot=(0, 0, 0), scale=None, shadows=True, **recipe):
    filt = {"type": "MeshFilter"}
    if "mesh" in recipe:
        filt["mesh"] = recipe.pop("mesh")
    else:
        filt["recipe"] = recipe.pop("shape")
    filt.update(recipe)
    node = {"name": name, "position": list(pos), "rotation": list(rot),
            "components": [filt, {"type": "MeshRenderer", "materials": [material], "castShadows": shadows}]}
    if scale:
        node["scale"] = list(scale)
    return node


def rect(amin, amax, pivot, pos, size):
    return {"type": "CanvasRect", "anchorMin": amin, "anchorMax": amax, "pivot": pivot, "position": pos, "size": size}


def text(t, size, colour, align=4, bold=False, outline=None):
    c = {"type": "Text", "text": t, "fontSize": size, "colour": colour, "align": align, "bold": bold}
    if outline:
        c["outlineColour"] = outline
    return c


def image(colour, radius):
    return {"type": "Image", "colour": colour, "cornerRadius": radius}


def button(name, r, colour, radius, label, label_size, label_colour, **btn):
    b = {"type": "Button"}
    b.update(btn)
    return {"name": name, "components": [r, image(colour, radius), b],
            "children": [{"name": "Label", "components": [rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]),
                                                           text(label, label_size, label_colour, bold=True)]}]}


def world():
    nodes = [
        {"name": "Main Camera", "position": [13.5, 3.0, 16.5], "rotation": [7, -90, 0],
         "components": [{"type": "Camera", "fieldOfView": 55, "farClip": 900,
                         "skyTop": [0.16, 0.42, 0.80, 1], "skyHorizon": [0.80, 0.89, 0.96, 1],
                         "groundColour": [0.62, 0.56, 0.46, 1], "fogStart": 30, "fogEnd": 650}]},
        {"name": "Sun", "rotation": [37, -14, 0],
         "components": [{"type": "Light", "intensity": 1.2, "shadowStrength": 0.9, "shadowDistance": 40}]},
        mesh("Beach", (7, -0.75, 50), "beach_sand", shape="box", size=[26, 1, 400]),
        mesh("Shore", (-25.9, -2.16, 50), "beach_sand", rot=(0, 0, 4), shape="box", size=[40, 1, 400]),
        mesh("Sea", (-250, -0.45, 50), "water", shape="plane", size=[500, 1, 900], shadows=False),
        mesh("Islands", (-250, -9, 60), "hills", shape="heightfield", size=[160, 42, 700],
             segments=96, rings=160, frequency=0.012, seed=3),
        mesh("Boardwalk", (0, -0.2, 50), "boardwalk", shape="box", size=[4, 0.4, 120]),
        mesh("Crate A", (0, 0.5, 8.6), "crate", shape="box"),
        mesh("Crate B", (0, 0.5, 9.7), "crate", shape="box"),
        mesh("Crate C", (0, 1.5, 9.15), "crate", rot=(0, 14, 0), shape="box"),
        mesh("Log", (0, 0.35, 13.5), "wood_post", shape="cylinder", radius=0.35, height=3.6, axis=0),
        mesh("Ramp", (0, 0.42, 17.8), "crate", rot=(-17, 0, 0), shape="box", size=[3.4, 0.25, 3.2]),
        mesh("Tyre A", (0, 0.58, 21.6), "rubber", shape="torus", radius=0.42, tubeRadius=0.16, axis=0, rings=16, segments=32),
        mesh("Tyre B", (0, 0.58, 22.5), "rubber", shape="torus", radius=0.42, tubeRadius=0.16, axis=0, rings=16, segments=32),
        mesh("Tyre C", (1.1, 0.16, 24.8), "rubber", shape="torus", radius=0.42, tubeRadius=0.16, rings=16, segments=32),
        mesh("Bollard", (2.6, 0.25, 20), "painted_white", shape="capsule", radius=0.22, height=1.1),
        mesh("Rock", (-4.5, -0.2, 11.5), "rock", scale=(1.5, 0.75, 1.1), shape="sphere", radius=1.2, segments=20, rings=12),
        mesh("Gate Left", (2.2, 1.4, 27), "painted_red", shape="cylinder", radius=0.12, height=3.2, segments=16),
        mesh("Gate Right", (-2.2, 1.4, 27), "painted_red", shape="cylinder", radius=0.12, height=3.2, segments=16),
        mesh("Gate Bar", (0, 2.95, 27), "painted_white", shape="box", size=[4.7, 0.32, 0.32]),
    ]
    for i, z in enumerate(range(3, 31, 4)):
        nodes.append(mesh("Post %d" % i, (2.15, 0.45, z), "wood_post", shape="cylinder", radius=0.09, height=1.3, segments=12))
    for i, (x, z) in enumerate([(-13, 12), (-19, 23), (-30, 7), (-42, 30)]):
        nodes.append(mesh("Buoy %d" % i, (x, -0.72, z), "vertex_painted", mesh="buoy", shadows=True))
    return nodes


def hud():
    dark = [0.07, 0.13, 0.22, 0.92]
    return {"name": "HUD", "components": [{"type": "Canvas", "referenceResolution": [1280, 720], "match": 0.5}],
            "children": [
                {"name": "ClockPanel", "components": [rect([0, 1], [0, 1], [0, 1], [24, -24], [300, 96]), image(dark, 20)],
                 "children": [
                     {"name": "LevelName", "components": [rect([0, 1], [1, 1], [0.5, 1], [0, -14], [-44, 24]),
                                                           text("LEVEL 1 \u00b7 TRAINING", 16, [0.62, 0.78, 0.95, 1], 0, True)]},
                     {"name": "Clock", "components": [rect([0, 0], [1, 0], [0.5, 0], [0, 8], [-44, 54]),
                                                       text("00:42.17", 44, [1, 1, 1, 1], 6, True)]}]},
                {"name": "MedalPanel", "components": [rect([0.5, 1], [0.5, 1], [0.5, 1], [0, -24], [230, 56]),
                                                      image([1.0, 0.80, 0.24, 1.0], 28)],
                 "children": [{"name": "Medal", "components": [rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]),
                                                               text("GOLD  0:45.00", 22, [0.28, 0.17, 0.02, 1], 4, True)]}]},
                button("PauseBtn", rect([1, 1], [1, 1], [1, 1], [-24, -24], [80, 80]), [1, 1, 1, 1], 40, "II", 30,
                       [0.16, 0.11, 0.03, 1], normalColour=[1.0, 0.80, 0.24, 1]),
                button("LeanBackBtn", rect([0, 0], [0, 0], [0, 0], [28, 28], [124, 124]), [0.07, 0.13, 0.22, 0.72], 62,
                       "\u25c0", 52, [1, 1, 1, 0.95]),
                button("LeanForwardBtn", rect([0, 0], [0, 0], [0, 0], [172, 28], [124, 124]), [0.07, 0.13, 0.22, 0.72], 62,
                       "\u25b6", 52, [1, 1, 1, 0.95]),
                button("BrakeBtn", rect([1, 0], [1, 0], [1, 0], [-172, 28], [124, 124]), [1, 1, 1, 1], 62,
                       "\u25bc", 52, [1, 1, 1, 1], normalColour=[0.86, 0.28, 0.22, 1], pressedColour=[0.55, 0.16, 0.12, 1]),
                button("AccelerateBtn", rect([1, 0], [1, 0], [1, 0], [-28, 28], [124, 124]), [1, 1, 1, 1], 62,
                       "\u25b2", 52, [1, 1, 1, 1], normalColour=[0.20, 0.70, 0.42, 1], pressedColour=[0.11, 0.42, 0.24, 1]),
                button("CheckpointBtn", rect([1, 0], [1, 0], [1, 0], [-28, 170], [268, 54]), [1, 1, 1, 1], 27,
                       "BACK TO CHECKPOINT", 17, [1, 1, 1, 1], interactable=False,
                       normalColour=[0.13, 0.55, 0.74, 1], disabledColour=[0.13, 0.55, 0.74, 0.45]),
                {"name": "Banner", "components": [rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 150], [900, 90]),
                                                  text("CHECKPOINT!", 60, [1.0, 0.86, 0.30, 1], 4, True, [0.10, 0.05, 0.0, 0.85])]},
            ]}


def classic():
    return {"name": "Classic GUI", "children": [
        {"name": "FPS", "components": [{"type": "ScreenLabel", "pixelOffset": [28, 574], "text": "59.94 FPS",
                                         "fontSize": 18, "colour": [1, 1, 1, 0.92]}]},
        {"name": "Restart", "components": [{"type": "ScreenTexture", "pixelRect": [1060, 520, 196, 54],
                                             "colour": [0.97, 0.97, 0.95, 1], "caption": "RESTART"}]},
    ]}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets", "scenes",
                                                              "render_test.json")
    with open(out, "w") as f:
        json.dump({"nodes": world() + [hud(), classic()]}, f, indent=1, ensure_ascii=False)
        f.write("\n")
    print("wrote", out)


if __name__ == "__main__":
    main()
