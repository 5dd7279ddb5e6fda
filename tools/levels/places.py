"""Where each chapter is ridden: the light and sky, the look its course pieces take and the
surroundings round a course. chapters.py hands every finished level scene to `dress`; the
course builder (track.py) keeps laying pieces in the beach's materials, and a place swaps them
for its own, so that a see-saw in the yard is steel and a kicker in the quarry is cut stone."""
import art
import place_scenery

# Light and sky. The sun's light travels along its node's +z: rotation x is its height above
# the horizon, y its heading (the ride camera looks along -x, so a heading near 90 puts the sun
# in the picture, low at sunset).
PLACES = [
    {"name": "beach", "time": "morning",
     "sky": {"skyTop": [0.20, 0.46, 0.82, 1], "skyHorizon": [0.76, 0.88, 0.97, 1],
             "groundColour": [0.55, 0.50, 0.40, 1], "fogStart": 40, "fogEnd": 330},
     "sun": {"rotation": [34, -40, 0], "colour": [1.0, 0.95, 0.84, 1], "intensity": 1.15, "ambientIntensity": 1.0},
     "looks": {}, "scenery": "beach", "ambience": "ambience_beach", "music": "music_ride_1"},
    {"name": "dunes", "time": "afternoon",
     "sky": {"skyTop": [0.28, 0.46, 0.72, 1], "skyHorizon": [0.96, 0.84, 0.66, 1],
             "groundColour": [0.62, 0.46, 0.30, 1], "fogColour": [0.93, 0.80, 0.62, 1], "fogStart": 30, "fogEnd": 260},
     "sun": {"rotation": [24, 35, 0], "colour": [1.0, 0.82, 0.58, 1], "intensity": 1.2, "ambientIntensity": 0.9},
     "looks": {"sand": "dune_sand", "sand_side": "dune_side", "sand_wet": "dune_sand", "rock": "sandstone",
               "rock_side": "sandstone_side", "wood": "driftwood", "wood_post": "driftwood_post",
               "plank": "driftwood_plank", "boardwalk": "driftwood_plank"},
     "scenery": "dunes", "ambience": "ambience_dunes", "music": "music_ride_2"},
    {"name": "quarry", "time": "overcast noon",
     "sky": {"skyTop": [0.46, 0.54, 0.62, 1], "skyHorizon": [0.80, 0.80, 0.78, 1],
             "groundColour": [0.46, 0.45, 0.43, 1], "fogColour": [0.76, 0.74, 0.70, 1], "fogStart": 25, "fogEnd": 210},
     "sun": {"rotation": [58, -20, 0], "colour": [0.94, 0.95, 0.96, 1], "intensity": 0.85, "ambientIntensity": 1.2,
             "shadowStrength": 0.6},
     "looks": {"sand": "quarry_gravel", "sand_side": "quarry_side", "sand_wet": "quarry_gravel",
               "rock": "quarry_stone", "rock_side": "quarry_side", "wood": "cut_stone", "wood_post": "cut_stone_dark",
               "plank": "cut_stone", "boardwalk": "cut_stone"},
     "scenery": "quarry", "ambience": "ambience_quarry", "music": "music_ride_3"},
    {"name": "harbour", "time": "sunset",
     "sky": {"skyTop": [0.16, 0.18, 0.40, 1], "skyHorizon": [0.98, 0.56, 0.34, 1],
             "groundColour": [0.30, 0.22, 0.22, 1], "fogColour": [0.86, 0.52, 0.40, 1], "fogStart": 30, "fogEnd": 300},
     "sun": {"rotation": [9, 62, 0], "colour": [1.0, 0.60, 0.32, 1], "intensity": 1.25, "ambientIntensity": 0.8},
     "looks": {"sand": "quay_concrete", "sand_side": "quay_side", "sand_wet": "quay_concrete",
               "rock": "quay_concrete", "rock_side": "quay_side", "wood": "tarred_wood", "wood_post": "tarred_post",
               "plank": "tarred_plank", "boardwalk": "tarred_plank"},
     "scenery": "harbour", "ambience": "ambience_harbour", "music": "music_ride_4"},
    {"name": "yard", "time": "night",
     "sky": {"skyTop": [0.01, 0.02, 0.06, 1], "skyHorizon": [0.10, 0.11, 0.20, 1],
             "groundColour": [0.05, 0.05, 0.06, 1], "fogColour": [0.08, 0.08, 0.13, 1], "fogStart": 20, "fogEnd": 190},
     "sun": {"rotation": [42, -55, 0], "colour": [0.62, 0.72, 1.0, 1], "intensity": 0.55, "ambientIntensity": 0.6,
             "shadowStrength": 0.7},
     "looks": {"sand": "yard_concrete", "sand_side": "yard_side", "sand_wet": "yard_concrete",
               "rock": "tread_steel", "rock_side": "steel_beam", "wood": "tread_steel", "wood_post": "hazard",
               "plank": "steel_plank", "boardwalk": "steel_plank"},
     "scenery": "yard", "ambience": "ambience_yard", "music": "music_ride_5"},
]


def place_of(chapter):
    return PLACES[chapter]


def _retint(node, looks):
    for comp in node.get("components", []):
        if comp["type"] == "MeshRenderer":
            comp["materials"] = [looks.get(m, m) for m in comp["materials"]]
    for child in node.get("children", []):
        _retint(child, looks)


def _light(nodes, place):
    """The camera carries the sky and fog, the sun its height, heading and colour."""
    sky = dict(place["sky"])
    sun = dict(place["sun"])
    rotation = sun.pop("rotation")
    for node in nodes:
        if node.get("template") == "main_camera":
            node["overrides"] = [{"type": "Camera", "fields": sky}]
        elif node.get("template") == "sun":
            node["rotation"] = rotation
            node["overrides"] = [{"type": "Light", "fields": sun}]


def sound_node(place):
    return {"name": "Place Sound", "components": [{
        "type": "placeSound", "ambienceClip": place["ambience"], "musicClip": place["music"],
        "bike": "bikeAndPilotePrefab"}]}


def dress(frame, course_nodes, name, chapter, z0, z1, seed):
    """A level scene's nodes: the frame (camera, sun, rig, HUD) lit for the chapter's place, the
    course in its looks, the surroundings and the place's sound."""
    place = place_of(chapter)
    _light(frame, place)
    for node in course_nodes:
        _retint(node, place["looks"])
    if place["scenery"] == "beach":
        surroundings = art.beach_scenery(name, z0, z1, 0.0, seed=seed)
    else:
        surroundings = place_scenery.BUILDERS[place["scenery"]](name, z0, z1, seed)
    terrain = {"name": "Terrain", "position": [0, 0, 0], "components": [{"type": "terrain"}],
               "children": surroundings}
    return frame + course_nodes + [terrain] + [sound_node(place)]
