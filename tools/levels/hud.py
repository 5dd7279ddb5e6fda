"""The in-level canvas HUD ("Controls And GUI Canvas 2017") and pause menu ("Canvas menu") templates.

The game finds these by node name and path (the rig, the button bindings, input files and tests), so
names and paths stay as they are; only looks and layout are free."""

WHITE = [1, 1, 1, 1]
OUTLINE = [0, 0, 0, 0.6]
NO_OUTLINE = [0, 0, 0, 0]
GOLD, SILVER, BRONZE = [1.0, 0.8, 0.22, 1], [0.8, 0.84, 0.9, 1], [0.82, 0.52, 0.28, 1]
HOLD_TINTS = {"normalColour": [1, 1, 1, 0.92], "pressedColour": [0.75, 0.75, 0.75, 1],
              "disabledColour": [0.6, 0.6, 0.6, 0.5]}
FILL = ([0, 0], [1, 1])  # anchors that stretch a widget over its parent


def node(name, components, children=(), active=True):
    n = {"name": name}
    if not active:
        n["active"] = False
    n["components"] = components
    if children:
        n["children"] = list(children)
    return n


def rect(anchor, position, size, anchor_max=None):
    return {"type": "CanvasRect", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": [0.5, 0.5], "position": list(position), "size": list(size)}


def fill(inset=(0, 0)):
    return rect(FILL[0], (0, 0), inset, FILL[1])


def image(colour, corner):
    return {"type": "Image", "colour": colour, "cornerRadius": corner}


def text(words, size, colour=WHITE, outline=OUTLINE):
    return {"type": "Text", "text": words, "fontSize": size, "colour": colour, "bold": True, "align": 4,
            "outlineColour": outline}


def caption(words, size, name="Caption"):
    return node(name, [fill(), text(words, size)])


def click(target, component, method):
    return {"type": "Button", "onClick": [{"target": target, "component": component, "method": method}]}


HUD = "Controls And GUI Canvas 2017"


def hold_button(name, position, size, colour, label, label_size=40):
    return node(name, [rect((0, 0) if position[0] > 0 else (1, 0), position, size), image(colour, 42),
                       dict({"type": "Button", "focusable": False}, **HOLD_TINTS), {"type": "BtnPressedState"}],
                [caption(label, label_size)])


def corner_button(name, x, label, label_size, component):
    # Keys have their own way to these (Escape pauses), and the arrows ride the bike.
    press = dict(click(f"{HUD}/{name}", component, "Click"), focusable=False)
    return node(name, [rect((0, 1), (x, -56), (88, 80)), image([0.05, 0.12, 0.2, 0.65], 22),
                       press, {"type": component, "guiInGame2017": ""}],
                [caption(label, label_size)])


def hud_medal(name, x, colour, rank):
    # Laid out inside the medal panel, from its centre.
    mark = node(f"{name}OK", [rect((1, 0), (-4, 4), (28, 28)), image([0.2, 0.75, 0.3, 1], 14)],
                [node("Tick", [fill(), text("\u2713", 22)])])
    return node(name, [rect((0.5, 0.5), (x, 0), (64, 64)), image(colour, 32)],
                [node("Rank", [fill(), text(rank, 30, [0.25, 0.18, 0.05, 1], NO_OUTLINE)]), mark])


def hud2017():
    medals = node("MedalsPanel", [
        rect((1, 1), (-130, -56), (240, 84)),
        {"type": "MedalsPanel", "goldMedal": "MedalsPanel/GoldMedal", "silverMedal": "MedalsPanel/SilverMedal",
         "bronzeMedal": "MedalsPanel/BronzeMedal", "goldMedalOK": "MedalsPanel/GoldMedal/GoldMedalOK",
         "silverMedalOK": "MedalsPanel/SilverMedal/SilverMedalOK",
         "bronzeMedalOK": "MedalsPanel/BronzeMedal/BronzeMedalOK"},
    ], [hud_medal("GoldMedal", -80, GOLD, "1"), hud_medal("SilverMedal", 0, SILVER, "2"),
        hud_medal("BronzeMedal", 80, BRONZE, "3")], active=False)
    return {"root": node(HUD, [
        {"type": "Canvas", "referenceResolution": [1280, 720], "match": 0.5, "sortOrder": 0},
        {"type": "GUIInGame2017", "accelerateBtn": "AccelerateBtn", "brakeBtn": "BrakeBtn",
         "leanLeftBtn": "LeanBackBtn", "leanRightBtn": "LeanForwardBtn", "pauseBtn": "PauseBtn",
         "backToPreviousCkptBtn": "BackToCheckpointBtn", "timerText": "ClockPanel/Clock",
         "medalsPanel": "MedalsPanel", "progressiveLeanPad": "LeanPad", "splitText": "SplitWord"},
    ], [
        node("ClockPanel", [rect((0.5, 1), (0, -66), (440, 108)), image([0.05, 0.12, 0.2, 0.55], 24),
                            {"type": "ClockPanel", "label": "ClockPanel/Clock"}],
             [node("Clock", [fill((-20, 0)), text("", 40)])]),
        # Checkpoint splits and the watching notice, under the clock.
        node("SplitWord", [rect((0.5, 1), (0, -160), (640, 60)), text("", 36, [1, 0.93, 0.75, 1])]),
        hold_button("LeanBackBtn", (110, 110), (150, 150), [0.15, 0.45, 0.85, 0.85], "\u25c0"),
        hold_button("LeanForwardBtn", (290, 110), (150, 150), [0.15, 0.45, 0.85, 0.85], "\u25b6"),
        hold_button("BrakeBtn", (-300, 100), (150, 130), [0.85, 0.25, 0.2, 0.88], "BRAKE", 30),
        hold_button("AccelerateBtn", (-110, 120), (170, 170), [0.2, 0.72, 0.3, 0.9], "GAS"),
        node("LeanPad", [rect((0, 0), (200, 110), (340, 140)), image([0.1, 0.3, 0.6, 0.55], 70),
                         {"type": "Button", "focusable": False},
                         {"type": "LeanPad"}],
             [caption("\u25c0  LEAN  \u25b6", 28, "Hint")], active=False),
        corner_button("PauseBtn", 64, "II", 36, "PauseBtn"),
        corner_button("BackToCheckpointBtn", 164, "\u21ba", 40, "BackToCheckpointBtn"),
        medals,
    ])}


MENU = "Canvas menu"


def menu_medal(name, colour, rank_colour, rank):
    return node(name, [rect((0.5, 1), (0, -200), (96, 96)), image(colour, 48)],
                [node("Rank", [fill(), text(rank, 44, rank_colour, NO_OUTLINE)])], active=False)


def menu_button(name, y, colour, component, method, label, extra=None, active=True, first=False):
    press = click(f"{MENU}/Panel/{name}", component, method)
    if first:
        press["focusFirst"] = True
    return node(name, [rect((0.5, 0.5), (0, y), (360, 74)), image(colour, 26),
                       press, dict({"type": component}, **(extra or {}))],
                [caption(label, 32)], active)


def pause_menu():
    panel = node("Panel", [rect((0.5, 0.5), (0, 0), (560, 640)), image([0.07, 0.16, 0.27, 0.94], 36)], [
        node("Notification", [rect((0.5, 1), (0, -90), (520, 120)),
                              text("PAUSE", 44, [1, 0.93, 0.75, 1])]),
        menu_medal("GoldMedal", GOLD, [0.25, 0.18, 0.05, 1], "1"),
        menu_medal("SilverMedal", SILVER, [0.2, 0.2, 0.25, 1], "2"),
        menu_medal("BronzeMedal", BRONZE, [0.25, 0.12, 0.05, 1], "3"),
        # Return goes on: RESUME when paused, NEXT LEVEL after a win (WATCH sits above it there).
        menu_button("CloseBtn", -10, [0.2, 0.72, 0.3, 1], "CloseInGameMenuBtn", "Close", "RESUME", {"pauseMenu": ""},
                    first=True),
        node("RunResult", [rect((0.5, 0.5), (0, 50), (552, 34)), text("", 20, [1, 0.93, 0.75, 1])]),
        # On the success screen only, where RESUME is not.
        menu_button("WatchBtn", -10, [0.55, 0.35, 0.8, 1], "WatchBestRunBtn", "Watch", "WATCH", active=False),
        menu_button("NextLevelBtn", -100, [0.15, 0.5, 0.9, 1], "NextLevelBtn", "LoadNextLevel", "NEXT LEVEL",
                    first=True),
        node("LastLevelText", [rect((0.5, 0.5), (0, -100), (460, 74)),
                               text("Last level of the chapter!", 28, [1, 0.85, 0.4, 1])]),
        menu_button("RestartBtn", -190, [0.95, 0.6, 0.15, 1], "RestartLevelBtn", "RestartLoadedLevel", "RESTART"),
        menu_button("MainMenuBtn", -280, [0.45, 0.5, 0.6, 1], "LoadMainMenu", "LoadMainMenuYeah", "MAIN MENU"),
    ])
    return {"root": node(MENU, [
        {"type": "Canvas", "referenceResolution": [1280, 720], "match": 0.5, "sortOrder": 10},
        {"type": "PauseMenu", "lastLevelText": "Panel/LastLevelText", "nextLevelBtn": "Panel/NextLevelBtn",
         "notificationArea": "Panel/Notification", "closeMenuBtn": "Panel/CloseBtn", "goldMedal": "Panel/GoldMedal",
         "silverMedal": "Panel/SilverMedal", "bronzeMedal": "Panel/BronzeMedal", "runResult": "Panel/RunResult",
         "watchBtn": "Panel/WatchBtn"},
    ], [node("Dim", [fill(), image([0.02, 0.05, 0.1, 0.55], 0)]), panel])}


def hud_templates():
    """The two canvas templates, by file name."""
    return {"hud2017": hud2017(), "pause_menu": pause_menu()}
