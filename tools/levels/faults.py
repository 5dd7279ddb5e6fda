"""Where a course stops being rideable. Fault zones are trigger volumes with a `faultZone`
behaviour: whatever part of the rig gets into one has fallen, with the ragdoll, penalty and
respawn of any other fall. They fill the pits and water of the gaps, the space under the course
and the space beyond its two ends. A catch floor under all of it stops anything that falls, so
nothing leaves the world."""
from track import FLOOR, RIG

import course as c

REACH = 40.0         # how far the zones and the catch floor reach beyond the ends and to the sides
SINK = 0.5           # a zone's top lies this far below the lowest rideable edge around it
ZONE_BOTTOM = FLOOR - 1.0  # the bottom of the pit floors
CATCH_TOP = FLOOR - 6.0


def zone(name, z0, z1, bottom, top, width=2 * REACH):
    return {"name": name, "position": [0, (bottom + top) / 2, (z0 + z1) / 2],
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": [width, top - bottom, z1 - z0]},
                           {"type": "faultZone", "bikeControllerScriptObject": RIG}]}


def catch_floor(z0, z1):
    """Invisible, well below anything a player looks at."""
    return {"name": "Catch Floor", "position": [0, CATCH_TOP - 1.0, (z0 + z1) / 2],
            "components": [dict({"type": "BoxCollider", "size": [2 * REACH, 2.0, z1 - z0]}, **c.GROUND)]}


def frame_nodes(start, end, start_top, end_top, pits=()):
    """Zones under and beyond a course laid from `start` to `end` (ground tops at its two ends),
    one per pit (z0, z1, top), and the catch floor."""
    z0, z1 = start - REACH, end + REACH
    nodes = [
        zone("Fault Under", z0, z1, CATCH_TOP, ZONE_BOTTOM),
        zone("Fault Before Start", z0, start, ZONE_BOTTOM, start_top - SINK),
        zone("Fault Past End", end, z1, ZONE_BOTTOM, end_top - SINK),
    ]
    for i, (p0, p1, top) in enumerate(pits):
        nodes.append(zone("Fault Pit %d" % (i + 1), p0, p1, ZONE_BOTTOM, top - SINK, width=8.0))
    return nodes + [catch_floor(z0, z1)]


def ground_blocks(t):
    """(z0, z1, top) of the track's ground blocks, in course order."""
    blocks = []
    for node in t.nodes:
        words = node["name"].split(" ")
        if len(words) != 2 or words[0] != "Ground":
            continue
        box = node["components"][0]
        y, z = node["position"][1], node["position"][2]
        h, length = box["size"][1], box["size"][2]
        blocks.append((z - length / 2, z + length / 2, y + h / 2))
    return blocks


def fault_nodes(t):
    """The fault zones and the catch floor of a laid track."""
    blocks = ground_blocks(t)
    def top_from(z):
        return min((b for b in blocks if abs(b[0] - z) < 1e-6), key=lambda b: b[0])[2]
    # Over a gap, below both the lip and the landing beyond it.
    pits = [(z0, z1, min(edge, top_from(z1))) for z0, z1, edge in t.gaps]
    return frame_nodes(blocks[0][0], t.z, blocks[0][2], blocks[-1][2], pits)
