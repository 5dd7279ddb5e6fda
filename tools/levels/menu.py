#!/usr/bin/env python3
"""Writes the menu scene (assets/scenes/Menu.json)."""
import json

CANVAS = "Menu Canvas"
MENU = "menuGUI"

# Palette
SAND = [0.97, 0.87, 0.64, 1]
SAND_TEXT = [1.0, 0.96, 0.86, 1]
ORANGE = [1.0, 0.55, 0.16, 1]
TEAL = [0.04, 0.55, 0.62, 1]
NAVY = [0.06, 0.17, 0.28, 0.92]
NAVY_PANEL = [0.04, 0.13, 0.22, 0.86]
NAVY_LIGHT = [0.12, 0.30, 0.45, 1]
WHITE = [1, 1, 1, 1]
INK = [0.06, 0.15, 0.24, 1]
OUTLINE = [0.03, 0.10, 0.17, 0.9]
GREEN = [0.18, 0.68, 0.36, 1]
RED = [0.84, 0.24, 0.20, 1]
GOLD = [1.0, 0.80, 0.18, 1]
SILVER = [0.78, 0.80, 0.85, 1]
BRONZE = [0.80, 0.50, 0.24, 1]
SHADE = [0.0, 0.0, 0.0, 0.42]

def rect(pos, size, anchor=(0.5, 0.5), pivot=None):
    pivot = anchor if pivot is None else pivot
    return {"type": "CanvasRect", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "position": list(pos), "size": list(size)}

def fill():
    return {"type": "CanvasRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}

def image(colour, radius=0):
    c = {"type": "Image", "colour": colour}
    if radius:
        c["cornerRadius"] = radius
    return c

def text(t, size, colour=WHITE, bold=False, outline=None):
    c = {"type": "Text", "text": t, "fontSize": size, "colour": colour}
    if bold:
        c["bold"] = True
    if outline:
        c["outlineColour"] = outline
    return c

def label(name, t, size, colour=WHITE, bold=True, outline=None):
    return {"name": name, "components": [fill(), text(t, size, colour, bold, outline)]}

def node(name, components, children=None, active=None):
    n = {"name": name}
    if active is not None:
        n["active"] = active
    n["components"] = components
    if children:
        n["children"] = children
    return n

def call(component, method, target=None):
    a = {"component": component, "method": method}
    if target is not None:
        a = {"target": target, **a}
    return a

def switch(target, on):
    return {"target": target, "setActive": on}

def button(name, pos, size, colour, caption, font, on_click, anchor=(0.5, 0.5), pivot=None, radius=24,
           extra=None, children=None, caption_colour=WHITE, cancel=False):
    """`cancel`: Escape and pad B press it, the screen's way back."""
    press = {"type": "Button", "onClick": on_click}
    if cancel:
        press["cancel"] = True
    comps = [rect(pos, size, anchor, pivot), image(colour, radius), press]
    comps += extra or []
    kids = [label("Label", caption, font, caption_colour, True, OUTLINE if caption_colour == WHITE else None)] \
        if caption else []
    kids += children or []
    return node(name, comps, kids)

def badge(name, colour, caption, active=False, width=112):
    return node(name, [rect((0, 8), (width, 30), (0.5, 0), (0.5, 0)), image(colour, 14)],
                [label("Label", caption, 20, INK if colour != GREEN else WHITE)], active=active)

P = CANVAS + "/"

# ---------- canvas start menu ----------
start_menu = node("StartMenu", [fill(), {"type": "StartMenu2017", "menuGUIold": MENU}], [
    node("Title", [rect((0, -64), (1100, 140), (0.5, 1)), text("TIDELINE TRIALS", 104, SAND_TEXT, True, OUTLINE)]),
    node("Tagline", [rect((0, -200), (900, 48), (0.5, 1)),
                     text("Motorbike trials on the edge of the tide", 32, SAND_TEXT, False, OUTLINE)]),
    button("PlayBtn", (0, 0), (420, 110), ORANGE, "PLAY", 58, [
        call("StartMenu2017", "setMenu2017", P + "StartMenu"),
        switch(P + "ModeSelection", True),
        switch(P + "StartMenu", False),
    ], radius=30),
    button("SettingsBtn", (0, -130), (400, 88), TEAL, "SETTINGS", 38, [
        switch(P + "StartMenu", False),
        call("menuGUI", "DisplaySettingsMenu", MENU),
    ]),
    # QUIT asks first; it is the start screen's way back, so Escape asks too.
    button("QuitBtn", (0, -240), (400, 88), NAVY, "QUIT", 38,
           [switch(P + "StartMenu", False), switch(P + "QuitQuestion", True)], cancel=True),
])

quit_question = node("QuitQuestion", [rect((0, -20), (640, 320)), image(NAVY_PANEL, 36)], [
    node("Question", [rect((0, -40), (560, 90), (0.5, 1)), text("Quit?", 68, SAND_TEXT, True, OUTLINE)]),
    node("Hint", [rect((0, -128), (560, 40), (0.5, 1)), text("Your progress is saved.", 28, SAND_TEXT)]),
    # STAY comes first in reading order, so Return alone never quits.
    button("YesBtn", (130, 40), (220, 84), RED, "QUIT", 36, [call("StartMenu2017", "Quit", P + "StartMenu")],
           anchor=(0.5, 0), pivot=(0.5, 0)),
    button("NoBtn", (-130, 40), (220, 84), GREEN, "STAY", 36,
           [switch(P + "QuitQuestion", False), switch(P + "StartMenu", True)], anchor=(0.5, 0), pivot=(0.5, 0),
           cancel=True),
], active=False)

# ---------- game-mode choice ----------
def mode_card(name, x, colour, heading, line, component):
    return button(name, (x, -20), (480, 300), colour, "", 10, [
        call(component, "Click"),
        call("LevelSelectionBtn", "LoadLevelSelectionPanel", P + "ModeSelection"),
        switch(P + "ModeSelection", False),
    ], radius=36, extra=[{"type": component}], children=[
        node("Heading", [rect((0, -48), (440, 84), (0.5, 1)), text(heading, 56, WHITE, True, OUTLINE)]),
        node("Description", [rect((0, -20), (440, 68), (0.5, 0.5)), text(line, 26, WHITE, False, OUTLINE)]),
        node("Go", [rect((0, 26), (190, 60), (0.5, 0), (0.5, 0)), image(WHITE, 30)],
             [label("Label", "RIDE", 32, INK)]),
    ])

def back_button(panel, back_to, anchor=(0, 0), pos=(32, 28)):
    return button("BackBtn", pos, (210, 72), NAVY_LIGHT, "BACK", 32, back_to, anchor=anchor, radius=22, cancel=True)

mode_selection = node("ModeSelection", [fill(), {"type": "LevelSelectionBtn",
                                                  "competitionSelectionPanel": P + "CareerPanel",
                                                  "timeAttackSelectionPanel": P + "TimeAttackPanel"}], [
    node("Title", [rect((0, -56), (1000, 100), (0.5, 1)), text("CHOOSE YOUR RIDE", 68, SAND_TEXT, True, OUTLINE)]),
    mode_card("CareerBtn", -270, ORANGE, "CAREER", "Train, compete, open new chapters", "CareerBtn"),
    mode_card("TimeAttackBtn", 270, TEAL, "TIME ATTACK", "Race the clock for gold, silver, bronze",
              "TimeAttackBtn"),
    back_button("ModeSelection", [switch(P + "ModeSelection", False), call("menuGUI", "DislayStartMenu", MENU)]),
], active=False)

# ---------- level panels ----------
def medals(base, active=False):
    return [badge("Gold", GOLD, "GOLD", active), badge("Silver", SILVER, "SILVER", active),
            badge("Bronze", BRONZE, "BRONZE", active)]

def level_button(panel, name, x, y, size, colour, number, level_nb, level_type, font, with_success):
    path = P + panel + "/" + name
    btn = {"type": "LevelBtn", "levelNb": level_nb, "levelType": level_type,
           "successImage": (path + "/Done") if with_success else None,
           "goldImage": path + "/Gold", "silverImage": path + "/Silver", "bronzeImage": path + "/Bronze",
           "bestTimeText": path + "/BestTime"}
    kids = [node("Number", [rect((0, 12), (size[0], size[1] - 30)), text(str(number), font, INK if colour == SAND else WHITE, True)])]
    if with_success:
        kids.append(badge("Done", GREEN, "DONE"))
    kids += medals(path)
    # The best time of the level, just under the button.
    kids.append(node("BestTime", [rect((0, -11), (size[0] + 40, 20), (0.5, 0), (0.5, 0.5)),
                                  text("", 18, SAND_TEXT, True, OUTLINE)]))
    return node(name, [rect((x, y), size, (0.5, 1), (0.5, 0.5)), image(colour, 24),
                       {"type": "Button", "onClick": [call("LevelBtn", "LoadLevel")]}, btn], kids)

def arrow(panel, name, x, glyph, component, manager):
    return button(name, (x, -18), (104, 74), ORANGE, glyph, 52, [call(component, "Clicked")],
                  anchor=(0.5, 1), radius=22, extra=[{"type": component, "levManagerUI": P + panel}])

def notice(name, pos, size, heading, hint, active=True):
    return node(name, [rect(pos, size, (0.5, 1), (0.5, 0.5)), image(SHADE, 24)], [
        node("Heading", [rect((0, -18), (size[0] - 40, 50), (0.5, 1)), text(heading, 36, GOLD, True)]),
        node("Hint", [rect((0, 22), (size[0] - 40, 40), (0.5, 0), (0.5, 0)), text(hint, 26, SAND_TEXT)]),
    ], active=active)

def chapter_title():
    return node("ChapterTitle", [rect((0, -22), (860, 64), (0.5, 1)), text("", 36, SAND_TEXT, True, OUTLINE)])

career_kids = [
    chapter_title(),
    arrow("CareerPanel", "PreviousChapterBtnComp", -470, "<", "PreviousChapterBtnComp", "CareerPanel"),
    arrow("CareerPanel", "NextChapterBtnComp", 470, ">", "NextChapterBtnComp", "CareerPanel"),
    node("Separator", [fill()], [
        node("TrainingHeading", [rect((0, -102), (600, 40), (0.5, 1)), text("TRAINING", 30, [0.55, 0.88, 0.96, 1], True)]),
        node("Line", [rect((0, -300), (980, 4), (0.5, 1)), image([1.0, 0.85, 0.6, 0.55])]),
        node("CompetitionHeading", [rect((0, -312), (600, 40), (0.5, 1)), text("COMPETITION", 30, [1.0, 0.72, 0.45, 1], True)]),
    ]),
]
for i, x in enumerate([-270, -90, 90, 270]):
    career_kids.append(level_button("CareerPanel", "Training%d" % i, x, -215, (150, 130), SAND, i + 1, i, 0, 58, True))
for i in range(8):
    career_kids.append(level_button("CareerPanel", "Competition%d" % i, -420 + 120 * i, -415, (110, 110), ORANGE,
                                    i + 1, i, 1, 46, True))
career_kids += [
    notice("LockedCompetitionText", (0, -415), (980, 116), "COMPETITION LOCKED",
           "Finish 3 training levels of this chapter to open it"),
    notice("LockedChapterText", (0, -300), (900, 200), "CHAPTER LOCKED",
           "Finish 6 competition levels of the previous chapter to open it", active=False),
    back_button("CareerPanel", [switch(P + "CareerPanel", False), switch(P + "ModeSelection", True)],
                anchor=(0.5, 0), pos=(0, 24)),
]
career_btns = [P + "CareerPanel/Training%d" % i for i in range(4)] + \
              [P + "CareerPanel/Competition%d" % i for i in range(8)]
career_panel = node("CareerPanel", [rect((0, 0), (1080, 630)), image(NAVY_PANEL, 36), {
    "type": "LevelsManagerUICompetition", "levelBtns": career_btns,
    "chapterTitle": P + "CareerPanel/ChapterTitle",
    "trainingCompetitionSeparator": P + "CareerPanel/Separator",
    "lockedChapterText": P + "CareerPanel/LockedChapterText",
    "lockedCompetitionText": P + "CareerPanel/LockedCompetitionText",
    "nextChapterBtn": P + "CareerPanel/NextChapterBtnComp",
    "previousChapterBtn": P + "CareerPanel/PreviousChapterBtnComp"}], career_kids, active=False)

ta_kids = [
    chapter_title(),
    arrow("TimeAttackPanel", "PreviousChapterBtn", -470, "<", "PreviousChapterBtn", "TimeAttackPanel"),
    arrow("TimeAttackPanel", "NextChapterBtn", 470, ">", "NextChapterBtn", "TimeAttackPanel"),
    node("Subtitle", [rect((0, -100), (880, 38), (0.5, 1)),
                      text("Beat the target times for gold, silver and bronze", 28, [0.55, 0.88, 0.96, 1])]),
]
for i in range(8):
    x = [-330, -110, 110, 330][i % 4]
    y = -225 if i < 4 else -390
    ta_kids.append(level_button("TimeAttackPanel", "Level%d" % i, x, y, (190, 140), TEAL, i + 1, i, 1, 58, False))
ta_kids += [
    notice("LockedChapterText", (0, -308), (900, 200), "TIME ATTACK LOCKED",
           "Finish 6 competition levels of this chapter in career mode", active=False),
    back_button("TimeAttackPanel", [switch(P + "TimeAttackPanel", False), switch(P + "ModeSelection", True)],
                anchor=(0.5, 0), pos=(0, 24)),
]
ta_panel = node("TimeAttackPanel", [rect((0, 0), (1080, 630)), image(NAVY_PANEL, 36), {
    "type": "LevelsManagerUITimeAttack", "levelBtns": [P + "TimeAttackPanel/Level%d" % i for i in range(8)],
    "chapterTitle": P + "TimeAttackPanel/ChapterTitle",
    "lockedChapterText": P + "TimeAttackPanel/LockedChapterText",
    "nextChapterBtn": P + "TimeAttackPanel/NextChapterBtn",
    "previousChapterBtn": P + "TimeAttackPanel/PreviousChapterBtn"}], ta_kids, active=False)

# ---------- settings, second page ----------
MORE = P + "MorePage"

def more_row(name, y, heading, value_x, buttons):
    """A heading on the left, the value at value_x (its centre, from the row's left edge), then buttons."""
    return node(name, [rect((0, y), (820, 76))], [
        node("Heading", [rect((0, 0), (360, 76), (0, 0.5), (0, 0.5)),
                         text(heading, 32, SAND_TEXT, True, OUTLINE)]),
        node("Value", [rect((value_x, 0), (180 if buttons[0]["name"] == "Down" else 220, 76), (0, 0.5), (0.5, 0.5)),
                       text("", 32, WHITE, True, OUTLINE)]),
    ] + buttons)

def stepper(name, x, glyph, method):
    return button(name, (x, 0), (84, 68), ORANGE, glyph, 44, [call("SettingsMorePage", method, MORE)],
                  anchor=(0, 0.5), radius=20)

def toggle(method):
    return button("Toggle", (0, 0), (160, 64), TEAL, "CHANGE", 26, [call("SettingsMorePage", method, MORE)],
                  anchor=(1, 0.5), radius=20)

more_page = node("MorePage", [rect((0, 0), (1000, 660)), image(NAVY_PANEL, 36), {
    "type": "SettingsMorePage", "menu": MENU,
    "musicValue": MORE + "/Music/Value", "effectsValue": MORE + "/Effects/Value",
    "fullscreenValue": MORE + "/Fullscreen/Value", "vsyncValue": MORE + "/Vsync/Value",
    "touchValue": MORE + "/Touch/Value"}], [
    node("Title", [rect((0, -24), (900, 70), (0.5, 1)), text("MORE SETTINGS", 48, SAND_TEXT, True, OUTLINE)]),
    more_row("Music", 190, "MUSIC VOLUME", 602,
             [stepper("Down", 420, "-", "MusicDown"), stepper("Up", 700, "+", "MusicUp")]),
    more_row("Effects", 100, "EFFECTS VOLUME", 602,
             [stepper("Down", 420, "-", "EffectsDown"), stepper("Up", 700, "+", "EffectsUp")]),
    more_row("Fullscreen", 10, "FULLSCREEN", 540, [toggle("Fullscreen")]),
    more_row("Vsync", -80, "VSYNC", 540, [toggle("Vsync")]),
    more_row("Touch", -170, "TOUCH BUTTONS", 540, [toggle("TouchButtons")]),
    back_button("MorePage", [switch(MORE, False), call("menuGUI", "DisplaySettingsMenu", MENU)],
                anchor=(0.5, 0), pos=(0, 24)),
], active=False)

more_button = button("SettingsMoreBtn", (-32, 28), (210, 72), TEAL, "MORE", 32,
                     [call("menuGUI", "DisplayMorePage", MENU)], anchor=(1, 0), radius=22)
more_button["active"] = False

canvas = node(CANVAS, [{"type": "Canvas", "referenceResolution": [1280, 720], "match": 0.5}],
              [start_menu, quit_question, mode_selection, career_panel, ta_panel, more_page, more_button])

# ---------- classic menu ----------
def element(name, caption, colour):
    return {"name": name, "components": [{"type": "ScreenTexture", "colour": colour, "caption": caption}]}

groups = {
    "Start": [("StartBtn", "START", ORANGE), ("SettingsBtn", "SETTINGS", TEAL), ("QuitBtn", "QUIT", NAVY)],
    "Settings": [
        ("MusicTxt", "MUSIC", NAVY), ("MusicSp", "ON", GREEN), ("MusicSpSi", "OFF", RED),
        ("EffectsTxt", "SOUND EFFECTS", NAVY), ("EffectsSp", "ON", GREEN), ("EffectsSpSi", "OFF", RED),
        ("ControlsTxt", "CONTROLS", NAVY),
        ("ControlProgresive", "PROGRESSIVE", ORANGE), ("ControlArrows", "ARROWS", ORANGE), ("ControlTilt", "TILT", ORANGE),
        ("SensitivityTxt", "TILT SENSITIVITY", NAVY),
        ("SimulationPhysicsBtn", "SIMULATION", NAVY_LIGHT), ("ArcadePhysicsBtn", "ARCADE", NAVY_LIGHT),
        ("PrivacyPolicyTxt", "PRIVACY POLICY", TEAL),
        ("DeleteProgressionBtn", "DELETE PROGRESS", [0.62, 0.16, 0.14, 0.95]),
        ("BackBtn", "BACK", NAVY_LIGHT),
    ],
    "Confirmation": [
        ("AreYouSureTxt", "DELETE ALL PROGRESS? THIS CANNOT BE UNDONE.", NAVY),
        ("YesBtn", "YES, DELETE", RED), ("NoBtn", "NO, KEEP IT", GREEN),
    ],
    "Selection": [
        ("RightArrow", ">", ORANGE), ("LeftArrow", "<", ORANGE),
        ("TrainingBtn", "TRAINING", SAND), ("CompetitionBtn", "COMPETITION", ORANGE),
        ("CompetitionLock", "LOCKED", SHADE), ("TrainingLock", "LOCKED", SHADE),
        ("UnlockTrainingTxt", "FINISH 6 COMPETITION LEVELS TO OPEN", NAVY),
        ("UnlockCompetitionTxt", "FINISH 3 TRAINING LEVELS TO OPEN", NAVY),
        ("TimeAttackLocked", "TIME ATTACK IS LOCKED", NAVY),
        ("CareerTxt", "CAREER", ORANGE), ("TimeAttackTxt", "TIME ATTACK", TEAL),
    ],
}
titles = ["Chapter I : Welcome on the beach", "Chapter II : Going further ...", "Chapter III : Release the brakes",
          "Chapter IV : Mastering the Art", "Chapter V : Introducing Physics"]
groups["Selection"] += [("ChapterTitle%d" % i, t, NAVY) for i, t in enumerate(titles)]
for i in range(8):
    groups["Selection"] += [("Level%d" % i, str(i + 1), SAND), ("OkLevel%d" % i, "OK", GREEN),
                            ("GoldMedal%d" % i, "GOLD", GOLD), ("SilverMedal%d" % i, "SILVER", SILVER),
                            ("BronzeMedal%d" % i, "BRONZE", BRONZE)]

where = {}
menu_children = []
for group, items in groups.items():
    menu_children.append({"name": group, "children": [element(n, c, col) for n, c, col in items]})
    for n, _, _ in items:
        where[n] = MENU + "/" + group + "/" + n

def ref(n):
    return where[n]

def lower_first(s):
    return s[0].lower() + s[1:]

menu_fields = {"type": "menuGUI",
               "guiSkin": {"thumbColour": ORANGE, "trackColour": [0.06, 0.17, 0.28, 0.85], "rounding": 10}}
for n in ["StartBtn", "SettingsBtn", "QuitBtn", "MusicTxt", "MusicSp", "MusicSpSi", "EffectsTxt", "EffectsSp",
          "EffectsSpSi", "DeleteProgressionBtn", "ControlsTxt", "ControlTilt", "ControlProgresive", "ControlArrows",
          "SimulationPhysicsBtn", "ArcadePhysicsBtn", "SensitivityTxt", "PrivacyPolicyTxt", "AreYouSureTxt",
          "YesBtn", "NoBtn", "BackBtn", "RightArrow", "LeftArrow"]:
    menu_fields[lower_first(n)] = ref(n)
menu_fields["chapterTitles"] = [ref("ChapterTitle%d" % i) for i in range(5)]
for n in ["TrainingBtn", "CompetitionBtn", "CompetitionLock", "TrainingLock", "UnlockTrainingTxt",
          "UnlockCompetitionTxt", "TimeAttackLocked", "CareerTxt", "TimeAttackTxt"]:
    menu_fields[lower_first(n)] = ref(n)
menu_fields["levels"] = [ref("Level%d" % i) for i in range(8)]
menu_fields["okLevels"] = [ref("OkLevel%d" % i) for i in range(8)]
menu_fields["goldMedals"] = [ref("GoldMedal%d" % i) for i in range(8)]
menu_fields["silverMedals"] = [ref("SilverMedal%d" % i) for i in range(8)]
menu_fields["bronzeMedals"] = [ref("BronzeMedal%d" % i) for i in range(8)]
menu_fields["musicClip"] = "menu_music"
menu_fields["nextChapterClip"] = "menu_click"
menu_fields["startMenu2017"] = P + "StartMenu"
menu_fields["moreBtn"] = P + "SettingsMoreBtn"
menu_fields["morePage"] = MORE
menu = {"name": MENU, "components": [menu_fields], "children": menu_children}

# ---------- world ----------
def prop(name, pos, recipe, colour, rotation=None, scale=None, **numbers):
    n = {"name": name, "position": list(pos)}
    if rotation:
        n["rotation"] = list(rotation)
    if scale:
        n["scale"] = list(scale)
    mf = {"type": "MeshFilter", "recipe": recipe, "colour": colour}
    mf.update(numbers)
    n["components"] = [mf, {"type": "MeshRenderer", "castShadows": recipe not in ("plane", "heightfield")}]
    return n

world = [
    {"name": "AdsMan", "components": [{"type": "AdsMan"}]},
    {"name": "Main Camera", "position": [0, 1.8, -9], "rotation": [7, 0, 0],
     "components": [{"type": "Camera", "fieldOfView": 55, "skyTop": [0.22, 0.50, 0.84, 1],
                     "skyHorizon": [0.99, 0.82, 0.62, 1], "groundColour": [0.80, 0.70, 0.52, 1],
                     "fogStart": 40, "fogEnd": 260}]},
    {"name": "Sun", "rotation": [28, -35, 0],
     "components": [{"type": "Light", "colour": [1.0, 0.90, 0.76, 1], "intensity": 1.2, "shadowDistance": 40}]},
    {"name": "Beach", "children": [
        prop("Sand", (0, 0, 14), "heightfield", [0.93, 0.82, 0.60, 1], size=[90, 0.6, 50], segments=48, rings=32,
             seed=7, frequency=0.08),
        prop("Sea", (0, 0.05, 70), "plane", [0.05, 0.45, 0.58, 1], size=[260, 1, 70]),
        prop("Surf", (0, 0.08, 38.5), "plane", [0.90, 0.96, 0.97, 1], size=[260, 1, 1.6]),
        prop("Rock", (-6.5, 0.35, 6), "sphere", [0.45, 0.40, 0.36, 1], scale=[1.6, 0.9, 1.3], radius=0.6),
        prop("Rock Small", (7.5, 0.2, 9), "sphere", [0.50, 0.45, 0.40, 1], scale=[1.2, 0.7, 1.0], radius=0.5),
        prop("Ramp", (3.0, 0.35, 11), "box", [0.55, 0.38, 0.22, 1], rotation=[-12, 18, 0], size=[2.4, 0.2, 5]),
        prop("Palm Trunk", (-10, 2.6, 16), "cylinder", [0.50, 0.36, 0.22, 1], rotation=[0, 0, 8], radius=0.22,
             height=5.2),
        prop("Palm Leaves", (-10.4, 5.3, 16), "sphere", [0.20, 0.55, 0.25, 1], scale=[3.4, 0.7, 3.0], radius=0.5),
        prop("Buoy", (5.5, 0.3, 46), "sphere", [0.95, 0.35, 0.15, 1], radius=0.5),
    ]},
]

scene = {"nodes": world + [menu, canvas]}

# Compact printing: short lists and flat objects stay on one line.
def dump(v, indent=0):
    pad = "  " * indent
    flat = json.dumps(v)
    if len(flat) + len(pad) <= 118 and not (isinstance(v, dict) and ("children" in v)):
        return flat
    if isinstance(v, dict):
        items = [pad + "  " + json.dumps(k) + ": " + dump(x, indent + 1) for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(v, list):
        items = [pad + "  " + dump(x, indent + 1) for x in v]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return flat

import pathlib
(pathlib.Path(__file__).resolve().parents[2] / "assets/scenes/Menu.json").write_text(dump(scene) + "\n")
