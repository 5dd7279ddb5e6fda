"""Materials of the chapter places past the beach, by place. Colours are sRGB as painted; most
reuse a beach texture under a new tint (dune sand, sandstone, driftwood, tarred timber)."""
from materials import m

DUNES = {
    "dune_sand": m([1.0, 0.84, 0.62], 0.95, 0.05, texture="sand_dry", tiling=[1, 1]),
    "dune_side": m([0.98, 0.80, 0.60], 0.95, 0.04, texture="sand_wet", tiling=[1, 1]),
    "dune_far": m([1.0, 0.80, 0.56], 0.95, 0.03, texture="sand_dry", tiling=[6, 3]),
    "sandstone": m([1.0, 0.74, 0.50], 0.85, 0.12, texture="rock_face", tiling=[1, 1]),
    "sandstone_side": m([0.86, 0.58, 0.38], 0.9, 0.1, texture="rock_face", tiling=[1, 1]),
    "sandstone_cliff": m([0.96, 0.66, 0.44], 0.9, 0.08, texture="rock_face", tiling=[8, 3]),
    "driftwood": m([0.80, 0.78, 0.74], 0.85, 0.1, texture="wood_boards", tiling=[1, 1]),
    "driftwood_post": m([0.60, 0.56, 0.52], 0.9, 0.08, texture="wood_boards", tiling=[1, 1]),
    "driftwood_plank": m([0.82, 0.80, 0.76], 0.85, 0.1, texture="wood_boards", tiling=[0.25, 4]),
    "scrub": m([0.62, 0.60, 0.34], 0.95, 0.05, texture="thatch", tiling=[2, 2]),
}

QUARRY = {
    "quarry_gravel": m([0.96, 0.95, 0.93], 0.95, 0.06, texture="gravel", tiling=[1, 1]),
    "quarry_floor": m([0.92, 0.91, 0.89], 0.95, 0.05, texture="gravel", tiling=[8, 8]),
    "quarry_stone": m([0.90, 0.92, 0.95], 0.85, 0.14, texture="rock_face", tiling=[1, 1]),
    "quarry_side": m([0.72, 0.73, 0.76], 0.9, 0.1, texture="rock_face", tiling=[1, 1]),
    "quarry_wall": m([0.84, 0.85, 0.88], 0.9, 0.08, texture="rock_face", tiling=[6, 2]),
    "cut_stone": m([0.96, 0.94, 0.90], 0.8, 0.12, texture="concrete_slabs", tiling=[1, 1]),
    "cut_stone_dark": m([0.70, 0.68, 0.66], 0.85, 0.1, texture="concrete_slabs", tiling=[1, 1]),
    "machine_yellow": m([0.98, 0.74, 0.10], 0.45, 0.5),
    "machine_black": m([0.10, 0.10, 0.11], 0.7, 0.2),
}

HARBOUR = {
    "quay_concrete": m([0.90, 0.88, 0.84], 0.85, 0.12, texture="concrete_slabs", tiling=[1, 1]),
    "quay_side": m([0.62, 0.60, 0.58], 0.9, 0.1, texture="concrete_slabs", tiling=[1, 1]),
    "quay_apron": m([0.84, 0.82, 0.78], 0.85, 0.1, texture="concrete_slabs", tiling=[6, 10]),
    "tarred_wood": m([0.62, 0.50, 0.40], 0.8, 0.15, texture="wood_boards", tiling=[1, 1]),
    "tarred_post": m([0.34, 0.28, 0.24], 0.85, 0.1, texture="wood_boards", tiling=[1, 1]),
    "tarred_plank": m([0.64, 0.52, 0.42], 0.8, 0.15, texture="wood_boards", tiling=[0.25, 4]),
    "crane_orange": m([0.96, 0.42, 0.10], 0.4, 0.6),
    "ship_hull": m([0.10, 0.15, 0.28], 0.5, 0.4),
    "ship_red": m([0.62, 0.12, 0.10], 0.6, 0.3),
    "ship_white": m([0.92, 0.92, 0.90], 0.5, 0.4),
    "bollard": m([0.14, 0.14, 0.15], 0.4, 0.6),
    "cloud_dusk": {"colour": [1.0, 0.70, 0.58, 0.9], "unlit": True, "transparent": True},
    "hills_dusk": m([0.42, 0.30, 0.34], 0.95, 0.03, texture="hill_grass"),
}

YARD = {
    "yard_concrete": m([0.62, 0.62, 0.64], 0.8, 0.15, texture="concrete_slabs", tiling=[1, 1]),
    "yard_side": m([0.44, 0.44, 0.46], 0.85, 0.1, texture="concrete_slabs", tiling=[1, 1]),
    "yard_apron": m([0.50, 0.50, 0.52], 0.8, 0.12, texture="concrete_slabs", tiling=[8, 8]),
    "tread_steel": m([0.90, 0.92, 0.96], 0.35, 1.0, texture="tread_plate", tiling=[2, 2]),
    "steel_beam": m([0.36, 0.38, 0.42], 0.45, 0.7, texture="brushed_metal", tiling=[1, 1]),
    "steel_plank": m([0.98, 0.76, 0.20], 0.4, 0.8, texture="tread_plate", tiling=[0.5, 6]),  # painted: moving parts show at night
    "hazard": m([1.0, 1.0, 1.0], 0.5, 0.4, texture="hazard_stripes", tiling=[1, 1]),
    "shed_wall": m([0.56, 0.60, 0.64], 0.55, 0.5, texture="container_ribs", tiling=[6, 1]),
    "shed_roof": m([0.26, 0.27, 0.30], 0.6, 0.4, texture="container_ribs", tiling=[8, 1]),
    "window_lit": m([1.0, 0.82, 0.5], 0.3, 0.5, emissive=[1.0, 0.72, 0.36]),
    "lamp_head": m([1.0, 0.95, 0.8], 0.2, 0.8, emissive=[1.6, 1.35, 0.9]),
    "lamp_pool": {"colour": [1.0, 0.80, 0.46, 0.20], "unlit": True, "transparent": True},
    "red_beacon": m([1.0, 0.2, 0.1], 0.3, 0.5, emissive=[1.4, 0.18, 0.08]),
    "tank_steel": m([0.66, 0.68, 0.72], 0.4, 0.8, texture="brushed_metal", tiling=[4, 1]),
    "skyline": m([0.16, 0.17, 0.22], 0.9, 0.05),
    "moon": {"colour": [0.92, 0.94, 1.0, 1.0], "unlit": True},
}

MATERIALS = {}
for _place in (DUNES, QUARRY, HARBOUR, YARD):
    MATERIALS.update(_place)
