#!/usr/bin/env python3
"""Fails on a back arrow in the include graph of src/.

Layers, lowest first: platform/ (the engine), the game rooms, runner/, main.cpp. A file includes
only its own layer or lower ones; no two game rooms reach each other through a cycle of includes;
outside a device/ folder the engine stays headless; game rooms never name a device library.
Run: python3 tools/check-includes.py [SRC_DIR]
"""
import pathlib
import re
import sys

GAME_ROOMS = {"ride", "progress", "frontend", "hud", "scenery", "ads", "game"}
LAYER = {"platform": 0, **{room: 1 for room in GAME_ROOMS}, "runner": 2, "main.cpp": 3}

# Room pairs that include each other today, each with the reason it is allowed for now.
KNOWN_CYCLES = {
    frozenset({"ride", "hud"}): "the HUD's controls and the bike controller read each other",
}

DEVICE_LIBRARIES = re.compile(r"^(SDL|AL/|epoxy/|GL/|imgui|bt|Bullet|LinearMath/|BulletCollision/|BulletDynamics/)")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)


def room_of(relative):
    return relative.parts[0]  # main.cpp is a room of its own


def strongly_connected(graph):
    """Tarjan's algorithm; returns the components with more than one room."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for nxt in graph.get(node, ()):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            component = set()
            while True:
                top = stack.pop()
                on_stack.discard(top)
                component.add(top)
                if top == node:
                    break
            if len(component) > 1:
                found.append(component)

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return found


def main():
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "src")
    faults = []
    room_graph = {}
    evidence = {}
    for path in sorted(src.rglob("*")):
        if path.suffix not in {".h", ".cpp"}:
            continue
        relative = path.relative_to(src)
        room = room_of(relative)
        if room not in LAYER:
            faults.append(f"{relative}: room {room}/ has no place in the layers of tools/check-includes.py")
            continue
        in_device = "device" in relative.parts[:-1]
        for bracket, target in INCLUDE.findall(path.read_text(encoding="utf-8")):
            if bracket == "<":
                if room in GAME_ROOMS and DEVICE_LIBRARIES.match(target):
                    faults.append(f"{relative}: a game room includes the device library header <{target}>")
                continue
            target_path = pathlib.PurePosixPath(target)
            target_room = target_path.parts[0]
            if target_room not in LAYER or len(target_path.parts) < 2:
                continue  # a header beside the file, or not ours
            if LAYER[target_room] > LAYER[room]:
                faults.append(f"{relative}: includes {target}, a room above it")
            if room == "platform" and not in_device and "device" in target_path.parts[:-1]:
                faults.append(f"{relative}: includes the device header {target} outside a device/ folder")
            if target_room != room and room in GAME_ROOMS and target_room in GAME_ROOMS:
                room_graph.setdefault(room, set()).add(target_room)
                evidence.setdefault((room, target_room), f"{relative} -> {target}")
    for component in strongly_connected(room_graph):
        pairs = {frozenset({a, b}) for a in component for b in room_graph.get(a, ()) if b in component}
        if len(component) == 2 and pairs <= set(KNOWN_CYCLES):
            continue
        arrows = "; ".join(evidence[(a, b)] for a in sorted(component) for b in sorted(room_graph.get(a, ()))
                           if b in component)
        faults.append(f"rooms {', '.join(sorted(component))} include each other: {arrows}")
    for fault in faults:
        print(f"check-includes: {fault}", file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
