"""Rounded edges where the ground steps up or drops: a timber round along the top corner of each
ledge, so that a frame or a wheel that meets the corner slides over it instead of hooking on a
right angle, and a bike caught there can be rocked off."""
import art
import course as c
from faults import ground_blocks

ROUND = 0.2       # radius of the round on a ledge's top corner
LEDGE = 0.15      # a smaller change of height is ridden over as it is


def edge_nodes(t):
    nodes = []
    blocks = ground_blocks(t)
    for (a0, a1, top_a), (b0, b1, top_b) in zip(blocks, blocks[1:]):
        if abs(a1 - b0) > 1e-6 or abs(top_a - top_b) < LEDGE:
            continue
        top = max(top_a, top_b)
        nodes.append({"name": "Ledge Round %d" % (len(nodes) + 1), "position": [0, top - ROUND, a1],
                      "components": [dict({"type": "CapsuleCollider", "radius": ROUND, "height": 4.0,
                                           "direction": 0}, **c.GROUND)],
                      "children": [art.log("Look", (0, 0, 0), 4.0, ROUND)]})
    return nodes
