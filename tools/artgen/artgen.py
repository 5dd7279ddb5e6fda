#!/usr/bin/env python3
"""Writes the game's art: meshes, textures, HUD and menu icons, materials and the look-book scene.

    python3 tools/artgen/artgen.py            everything
    python3 tools/artgen/artgen.py meshes     only some parts: meshes textures icons materials scene check
"""
import json
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[1]
ASSETS = ROOT / "assets"
sys.path.insert(0, str(HERE))
sys.path.insert(0, str(ROOT / "tools" / "levels"))

import art  # noqa: E402
import bike_meshes  # noqa: E402
import course_meshes  # noqa: E402
import icons  # noqa: E402
import materials  # noqa: E402
import meshkit  # noqa: E402
import rider_meshes  # noqa: E402
import showcase  # noqa: E402
import textures  # noqa: E402


def mesh_makers():
    makers = {
        "bike_frame": bike_meshes.frame,
        "bike_swingarm": bike_meshes.swingarm,
        "bike_engine": bike_meshes.engine,
        "bike_fork": bike_meshes.fork,
        "bike_cockpit": bike_meshes.cockpit,
        "bike_plastics": bike_meshes.plastics,
        "bike_exhaust": bike_meshes.exhaust,
        "wheel_front": lambda: bike_meshes.wheel(True),
        "wheel_rear": lambda: bike_meshes.wheel(False),
    }
    makers.update(rider_meshes.MAKERS)
    makers.update(course_meshes.MAKERS)
    return makers


def write_meshes(only=None):
    out = ASSETS / "meshes"
    out.mkdir(parents=True, exist_ok=True)
    for name, make in mesh_makers().items():
        if only and name not in only:
            continue
        if name not in art.MESH_MATERIALS:
            raise SystemExit("artgen: mesh %s has no material list in tools/levels/art.py" % name)
        size = make().write(out / (name + ".mesh"), art.MESH_MATERIALS[name])
        (out / (name + ".json")).unlink(missing_ok=True)  # the arrays' old spelling
        print("mesh %-22s %7d bytes" % (name, size))


def write_textures(only=None):
    out = ASSETS / "textures"
    out.mkdir(parents=True, exist_ok=True)
    for name, make in list(textures.MAKERS.items()) + list(icons.MAKERS.items()):
        if only and name not in only:
            continue
        size = make(out / (name + ".png"))
        print("texture %-22s %7d bytes" % (name, size))


def write_materials():
    out = ASSETS / "materials"
    out.mkdir(parents=True, exist_ok=True)
    for name, doc in materials.MATERIALS.items():
        if "texture" in doc and not (ASSETS / "textures" / (doc["texture"] + ".png")).exists():
            raise SystemExit("artgen: material %s needs texture %s, which is not written yet" % (name, doc["texture"]))
        (out / (name + ".json")).write_text(json.dumps(doc) + "\n")
    print("materials: %d" % len(materials.MATERIALS))


def write_scene():
    path = ASSETS / "scenes" / "art_showcase.json"
    path.write_text(json.dumps(showcase.scene(), indent=1) + "\n")
    print("scene", path.relative_to(ROOT))


def check():
    """Every mesh, material and texture that the art nodes name exists and fits."""
    problems = []
    for name, slots in art.MESH_MATERIALS.items():
        f = ASSETS / "meshes" / (name + ".mesh")
        if not f.exists():
            problems.append("missing mesh " + name)
            continue
        doc = meshkit.read_mesh(f)
        subs = len(doc["subMeshes"])
        if subs != len(slots):
            problems.append("mesh %s has %d sub-meshes for %d materials" % (name, subs, len(slots)))
        problems += ["mesh %s: %s" % (name, p) for p in mesh_faults(doc)]
    for node in showcase.all_art_nodes():
        for comp in node_components(node):
            if comp["type"] == "MeshRenderer":
                for mat in comp["materials"]:
                    if not (ASSETS / "materials" / (mat + ".json")).exists():
                        problems.append("missing material " + mat)
            if comp["type"] == "MeshFilter" and "mesh" in comp:
                if not any((ASSETS / "meshes" / (comp["mesh"] + ext)).exists() for ext in (".mesh", ".json")):
                    problems.append("missing mesh " + comp["mesh"])
    total = sum(p.stat().st_size for d in ("meshes", "textures") for p in (ASSETS / d).glob("*")
                if p.stem in art.MESH_MATERIALS or p.stem in textures.MAKERS or p.stem in icons.MAKERS)
    print("art size: %.2f MB" % (total / 1e6))
    for p in sorted(set(problems)):
        print("problem:", p)
    return not problems


def mesh_faults(doc):
    """What the engine's mesh loader would refuse: attribute lengths and index ranges."""
    faults = []
    count = len(doc["positions"]) // 3
    for key, per in (("normals", 3), ("uv0", 2)):
        if len(doc.get(key, [])) not in (0, count * per):
            faults.append("%s has %d numbers for %d vertices" % (key, len(doc[key]), count))
    for s, indices in enumerate(doc["subMeshes"]):
        if len(indices) % 3 or not indices:
            faults.append("sub-mesh %d has %d indices" % (s, len(indices)))
        if indices and (min(indices) < 0 or max(indices) >= count):
            faults.append("sub-mesh %d indexes past the %d vertices" % (s, count))
    return faults


def node_components(node):
    for comp in node.get("components", []):
        yield comp
    for child in node.get("children", []):
        yield from node_components(child)


def main(argv):
    parts = argv or ["meshes", "textures", "materials", "scene", "check"]
    for part in parts:
        if part == "meshes":
            write_meshes()
        elif part == "textures":
            write_textures()
        elif part == "icons":
            write_textures(set(icons.MAKERS))
        elif part == "materials":
            write_materials()
        elif part == "scene":
            write_scene()
        elif part == "check":
            if not check():
                return 1
        elif part in mesh_makers():
            write_meshes({part})
        elif part in textures.MAKERS or part in icons.MAKERS:
            write_textures({part})
        else:
            print("artgen: unknown part '%s' (meshes, textures, icons, materials, scene, check, or a mesh or "
                  "texture name)" % part, file=sys.stderr)
            return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
