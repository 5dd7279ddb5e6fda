"""Every material of the look, as assets/materials/NAME.json. Colours are sRGB as painted.
Names that other parts of the game already use (sand, rock, wood, tyre, rim, ...) keep their
names and get a better look here."""

# Team colours: flame red frame, white plastics with ocean-blue trim, gold fork.
RED = [0.93, 0.20, 0.10]
BLUE = [0.10, 0.38, 0.90]
WHITE = [0.96, 0.96, 0.95]
GOLD = [0.95, 0.70, 0.22]


def m(colour, roughness=0.6, specular=0.3, **extra):
    out = {"colour": colour, "roughness": roughness, "specular": specular}
    out.update(extra)
    return out


MATERIALS = {
    # bike
    "bike_frame": m(RED, 0.28, 0.9),
    "bike_plastic": m([1, 1, 1], 0.3, 0.7, texture="bike_decals"),
    "bike_trim": m(BLUE, 0.35, 0.7),
    "bike_seat": m([0.09, 0.10, 0.13], 0.8, 0.15, texture="seat_grip", tiling=[3, 6]),
    "bike_alloy": m([0.78, 0.79, 0.82], 0.3, 1.1, texture="brushed_metal"),
    "bike_chrome": m([0.86, 0.87, 0.9], 0.12, 1.8),
    "bike_black": m([0.07, 0.07, 0.08], 0.55, 0.35),
    "bike_engine": m([0.26, 0.27, 0.30], 0.45, 0.6, texture="brushed_metal"),
    "bike_gold": m(GOLD, 0.2, 1.4),
    "bike_spring": m([0.98, 0.78, 0.10], 0.3, 0.9),
    "bike_exhaust": m([0.20, 0.21, 0.23], 0.35, 0.9, texture="brushed_metal"),
    "bike_plate": m([1, 1, 1], 0.4, 0.4, texture="number_plate"),
    "bike_hub": m(RED, 0.3, 0.9),
    "bike_disc": m([0.66, 0.67, 0.70], 0.25, 1.2, texture="brake_disc"),
    "bike_sprocket": m(GOLD, 0.3, 1.0),
    "tyre": m([0.11, 0.11, 0.12], 0.85, 0.12, texture="rubber_grain", tiling=[8, 2]),
    "rim": m([0.74, 0.76, 0.80], 0.28, 1.2, texture="brushed_metal"),
    # rider: ocean-blue jersey with a white band, red yoke, sleeves and knees, white pants
    "rider_jersey": m(BLUE, 0.75, 0.25, texture="jersey_fabric", tiling=[2, 2]),
    "rider_jersey_band": m(WHITE, 0.75, 0.25, texture="jersey_fabric", tiling=[2, 1]),
    "rider_trim": m(RED, 0.7, 0.3, texture="jersey_fabric", tiling=[2, 2]),
    "rider_pants": m([0.92, 0.92, 0.9], 0.8, 0.2, texture="pants_fabric", tiling=[1, 1]),
    "rider_neck": m([0.12, 0.13, 0.16], 0.8, 0.2),
    "rider_helmet": m([1, 1, 1], 0.2, 1.2, texture="helmet_paint"),
    "rider_visor": m([0.10, 0.14, 0.22], 0.05, 2.2),
    "rider_peak": m(BLUE, 0.25, 1.0),
    "rider_gloves": m(RED, 0.6, 0.3),
    "rider_glove_cuff": m([0.1, 0.1, 0.12], 0.7, 0.2),
    "rider_boots": m([0.13, 0.13, 0.15], 0.45, 0.6),
    "rider_boot_sole": m([0.30, 0.22, 0.14], 0.9, 0.1),
    "rider_boot_buckle": m([0.8, 0.8, 0.82], 0.3, 1.0),
    # ground: the names the course builder already uses, now textured
    "sand": m([1.0, 1.0, 1.0], 0.95, 0.06, texture="sand_dry", tiling=[1, 1]),
    "sand_side": m([1.0, 0.92, 0.78], 0.95, 0.04, texture="sand_wet", tiling=[1, 1]),
    "sand_wet": m([1.0, 1.0, 1.0], 0.45, 0.5, texture="sand_wet", tiling=[1, 1]),
    "rock": m([1.0, 1.0, 1.0], 0.85, 0.15, texture="rock_face", tiling=[1, 1]),
    "rock_side": m([0.8, 0.78, 0.76], 0.9, 0.1, texture="rock_face", tiling=[1, 1]),
    # wood and props
    "wood": m([1.0, 0.96, 0.9], 0.8, 0.15, texture="wood_boards", tiling=[1, 1]),
    "wood_post": m([0.72, 0.6, 0.5], 0.85, 0.1, texture="wood_boards", tiling=[1, 1]),
    "plank": m([1.0, 0.95, 0.88], 0.8, 0.15, texture="wood_boards", tiling=[0.25, 4]),
    "crate": m([1.0, 1.0, 1.0], 0.8, 0.15, texture="crate_face"),
    "log_bark": m([1.0, 1.0, 1.0], 0.9, 0.1, texture="log_bark", tiling=[2, 1]),
    "log_end": m([1.0, 1.0, 1.0], 0.85, 0.1, texture="log_rings"),
    "barrel_blue": m([0.16, 0.40, 0.85], 0.4, 0.6, texture="barrel_drum"),
    "barrel_red": m([0.88, 0.22, 0.14], 0.4, 0.6, texture="barrel_drum"),
    "barrel_yellow": m([0.98, 0.78, 0.15], 0.4, 0.6, texture="barrel_drum"),
    "barrel_lid": m([0.55, 0.56, 0.6], 0.4, 0.7, texture="brushed_metal"),
    "container_red": m([0.72, 0.18, 0.12], 0.6, 0.35, texture="container_ribs"),
    "container_blue": m([0.12, 0.32, 0.62], 0.6, 0.35, texture="container_ribs"),
    "container_green": m([0.16, 0.48, 0.30], 0.6, 0.35, texture="container_ribs"),
    "container_orange": m([0.95, 0.52, 0.12], 0.6, 0.35, texture="container_ribs"),
    "container_frame": m([0.30, 0.30, 0.32], 0.6, 0.3, texture="brushed_metal"),
    "container_metal": m([0.62, 0.62, 0.64], 0.35, 0.8),
    "frame_metal": m([0.55, 0.57, 0.6], 0.35, 0.8, texture="brushed_metal"),
    "rubber": m([0.13, 0.13, 0.14], 0.8, 0.15, texture="rubber_grain", tiling=[4, 4]),
    # beach
    "water": {"colour": [0.10, 0.46, 0.58, 0.62], "transparent": True, "ripple": 0.75, "roughness": 0.06,
              "specular": 1.5},
    "sea": {"colour": [0.06, 0.34, 0.52, 0.9], "transparent": True, "ripple": 0.55, "roughness": 0.1,
            "specular": 1.2},
    "palm_trunk": m([1.0, 1.0, 1.0], 0.9, 0.1, texture="palm_trunk", tiling=[2, 1]),
    "palm_frond": m([1.0, 1.0, 1.0], 0.7, 0.25, texture="palm_frond", doubleSided=True),
    "palm_nut": m([0.45, 0.32, 0.16], 0.7, 0.2),
    "hut_blue": m([0.45, 0.72, 0.92], 0.75, 0.2, texture="hut_boards"),
    "hut_yellow": m([0.98, 0.85, 0.42], 0.75, 0.2, texture="hut_boards"),
    "hut_pink": m([0.96, 0.62, 0.66], 0.75, 0.2, texture="hut_boards"),
    "hut_trim": m([0.97, 0.97, 0.95], 0.6, 0.3),
    "hut_door": m([0.14, 0.26, 0.46], 0.6, 0.3),
    "thatch": m([1.0, 1.0, 1.0], 0.95, 0.05, texture="thatch", tiling=[2, 2]),
    "hills": m([1.0, 1.0, 1.0], 0.95, 0.04, texture="hill_grass"),
    "painted_red": m([0.86, 0.22, 0.16], 0.35, 0.7),
    "painted_white": m([0.96, 0.96, 0.94], 0.4, 0.5),
    "lamp_glass": m([1.0, 0.95, 0.7], 0.1, 1.5, emissive=[0.5, 0.45, 0.25]),
    "cloud": {"colour": [1.0, 1.0, 1.0, 0.92], "unlit": True, "transparent": True},
    # course markers
    "arch_green": m([0.12, 0.68, 0.30], 0.35, 0.6),
    "arch_red": m([0.90, 0.18, 0.12], 0.35, 0.6),
    "banner_start": m([1, 1, 1], 0.6, 0.2, texture="banner_start"),
    "banner_finish": m([1, 1, 1], 0.6, 0.2, texture="banner_finish"),
    "banner_checkpoint": m([1, 1, 1], 0.6, 0.2, texture="banner_checkpoint"),
    "flag_pole": m([0.92, 0.92, 0.9], 0.4, 0.5),
    "flag_checkpoint": m([1.0, 1.0, 1.0], 0.7, 0.2, texture="pennant", doubleSided=True),
    "flag_checker": m([1, 1, 1], 0.7, 0.2, texture="checker", doubleSided=True),
}
