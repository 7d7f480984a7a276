"""Design tables of the game's data sheet.

Every table here becomes one array of the data sheet (build_sheets.py writes them in the
sheet's fixed array order). Values are plain Python numbers or texts; build_sheets.py turns
every cell into its text form, and an empty text stands for an empty cell (read as -1 by the
game's sheet-number readers). Rates are written with a trailing "%".

Text ids of names and descriptions follow fixed ranges (see TEXT_RANGES) so that a new row
gets its texts by adding entries with the matching ids to the text tables in texts/.
"""

# --- text id ranges ---------------------------------------------------------------------

TEXT_RANGES = {
    "unit_name": 10000,        # + unit id
    "unit_desc": 10500,        # + unit id
    "upgrade_name": 11000,     # + name group (UPGRADE_NAME_GROUPS)
    "upgrade_desc": 11100,     # + name group
    "enemy_name": 12000,       # + enemy id
    "enemy_desc": 12300,       # + enemy id
    "enemy_speed": 12900,      # + speed class 0..4
    "enemy_hp": 12950,         # + toughness class 0..5
    "resource_name": 13000,    # + resource id
    "resource_desc": 13500,    # + resource id
    "shop_name": 14000,        # + shop id
    "shop_desc": 14100,        # + shop id
    "enhance_name": 15000,     # + research id
    "enhance_desc": 15100,     # + research id
    "tutorial": 16000,         # + tutorial step id
    "artifact_name": 17000,    # + artifact id
    "artifact_set_name": 17100,  # + set code
    "part_name": 17200,        # + part id
    "magicstone_name": 17300,  # + stone id
    "totem_name": 17400,       # + totem id
    "quest_name": 18000,       # + quest name group (QUEST_NAME_GROUPS)
}


def tid(kind, n):
    return TEXT_RANGES[kind] + n


# --- interface texts -------------------------------------------------------------------
# Text ids that the game's code looks up by number (titles, labels, toasts, grade names...).
# The language sheet must hold each of them in all thirteen languages.
UI_TEXT_IDS = [0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 13, 16, 17, 18, 21, 23, 24, 30, 31, 33, 34,
    41, 42, 43, 45, 50, 59, 60, 65, 66, 67, 68, 79, 86, 89, 90, 91, 92, 93, 98, 100, 103,
    110, 123, 124, 125, 126, 164, 194, 195, 201, 202, 203, 204, 212, 217, 218, 220, 222,
    223, 224, 225, 227, 228, 229, 237, 239, 240, 241, 242, 243, 244, 245, 252, 253, 259,
    260, 261, 263, 264, 265, 266, 272, 273, 274, 275, 276, 277, 278, 279, 280, 281, 282,
    283, 284, 285, 286, 287, 291, 292, 293, 295, 297, 298, 299, 300, 301, 307, 308, 394,
    395, 396, 397, 398, 399, 400, 401, 450, 452, 453, 455, 456, 457, 458, 459, 460, 463,
    464, 465, 466, 1000, 1108, 1112, 1122, 2004, 2007, 2009, 3000, 4002, 4008, 4013, 4020,
    4023, 4034, 4035, 4036, 4041, 4043, 4044, 4302, 4303, 4304, 4305, 4306, 4307, 4313,
    4509, 4511, 4515, 4516, 4517, 4519, 4520, 4600, 4603, 4604, 4613, 4614, 4619, 4631,
    5036, 5039, 5042, 5047, 5049, 6000, 6002, 6003, 6004, 6005, 6006, 6007, 6012, 6019,
    6020, 6025, 6027, 6032, 7000, 7001, 7002, 7003, 7004, 7005, 7006, 7007, 7008, 7009,
    7010, 7011, 7012, 7013, 7014, 7015, 7016, 7017, 7018, 7020, 7021, 7023, 7024, 7025,
    7026, 7031, 7032, 7033, 7034, 7035, 7038, 7039, 7050, 7051, 7052, 7053, 7054, 7055,
    7056, 7057, 7058, 7059, 7060, 7061, 7062, 7063, 7066, 7069, 7070, 7071, 7072, 7073,
    7074, 7075, 7076, 7078, 7079, 7080, 7081, 7085, 7086, 7087, 7088, 7089, 7090, 7092,
    8000, 8001, 8002, 8003, 8004, 8005, 8006, 8007, 8008, 8009, 8010, 9000, 9001, 9002,
    9003, 9004, 9005, 9006, 9007, 9008, 9009, 9010, 9011, 9012, 9013, 9014, 9015, 9016,
    9017, 9026, 9027, 9028, 9029, 9030, 9031, 9032, 9200, 9201, 9202]



# --- upgrade rows (array "upgrade") -----------------------------------------------------
# Name groups: one name text and one description text per stat and increase kind, shared
# by every row of that kind. A name holds "##" for the amount; descriptions of rate rows
# hold "##" for the percentage, descriptions of amount rows hold no "##" (the game would
# show the amount times 100 there).
UPGRADE_NAME_GROUPS = {
    ("atk", "rate"): 0,
    ("cool_atk", "rate"): 1,
    ("range", "rate"): 2,
    ("hp", "rate"): 3,
    ("critical_rate", "rate"): 4,
    ("splash_radius", "rate"): 5,
    ("bullet_count", "amount"): 6,
    ("stun", "rate"): 7,
    ("enemy_slow_amount", "rate"): 8,
    ("produce_life", "rate"): 9,
    ("produce_gem", "amount"): 10,
    ("bounce_chance", "rate"): 11,
    ("atk_double_chance", "rate"): 12,
    ("bullet_speed", "rate"): 13,
    ("move_speed", "rate"): 15,
    ("production", "rate"): 16,   # cool_atk of the producers, shown as production speed
}

# id: (buff_key, buff_amount, name group key)
UPGRADES = {
    # in-battle upgrade cards
    1: ("atk", "20%", ("atk", "rate")),
    2: ("atk", "30%", ("atk", "rate")),
    3: ("cool_atk", "15%", ("cool_atk", "rate")),
    4: ("cool_atk", "25%", ("cool_atk", "rate")),
    5: ("range", "10%", ("range", "rate")),
    6: ("range", "20%", ("range", "rate")),
    7: ("hp", "30%", ("hp", "rate")),
    8: ("hp", "60%", ("hp", "rate")),
    9: ("critical_rate", "50%", ("critical_rate", "rate")),
    10: ("splash_radius", "20%", ("splash_radius", "rate")),
    11: ("bullet_count", "1", ("bullet_count", "amount")),
    12: ("stun", "30%", ("stun", "rate")),
    13: ("enemy_slow_amount", "25%", ("enemy_slow_amount", "rate")),
    14: ("produce_life", "25%", ("produce_life", "rate")),
    15: ("produce_gem", "1", ("produce_gem", "amount")),
    16: ("bounce_chance", "50%", ("bounce_chance", "rate")),
    17: ("atk_double_chance", "50%", ("atk_double_chance", "rate")),
    18: ("bullet_speed", "30%", ("bullet_speed", "rate")),
    20: ("move_speed", "25%", ("move_speed", "rate")),
    21: ("cool_atk", "20%", ("production", "rate")),
    22: ("range", "15%", ("range", "rate")),
    23: ("enemy_slow_amount", "40%", ("enemy_slow_amount", "rate")),
    24: ("hp", "100%", ("hp", "rate")),
    # bonus per unit level (always shown as a percentage)
    30: ("atk", "6%", ("atk", "rate")),
    31: ("hp", "8%", ("hp", "rate")),
    32: ("cool_atk", "4%", ("production", "rate")),
    33: ("range", "3%", ("range", "rate")),
    34: ("enemy_slow_amount", "4%", ("enemy_slow_amount", "rate")),
    35: ("cool_atk", "3%", ("cool_atk", "rate")),
    # grade bonuses (units, artifacts, parts, magic stones, totems)
    40: ("atk", "5%", ("atk", "rate")),
    41: ("atk", "10%", ("atk", "rate")),
    42: ("hp", "10%", ("hp", "rate")),
    43: ("cool_atk", "5%", ("cool_atk", "rate")),
    44: ("range", "5%", ("range", "rate")),
    45: ("hp", "20%", ("hp", "rate")),
    46: ("critical_rate", "20%", ("critical_rate", "rate")),
    47: ("produce_life", "10%", ("produce_life", "rate")),
    48: ("enemy_slow_amount", "10%", ("enemy_slow_amount", "rate")),
    49: ("cool_atk", "10%", ("production", "rate")),
    # gear level rows: each level adds 10 % of the item's own stat
    50: ("atk", "10%", ("atk", "rate")),
    51: ("hp", "10%", ("hp", "rate")),
    52: ("cool_atk", "10%", ("cool_atk", "rate")),
    53: ("range", "10%", ("range", "rate")),
    54: ("critical_rate", "10%", ("critical_rate", "rate")),
    55: ("produce_life", "10%", ("produce_life", "rate")),
    56: ("enemy_slow_amount", "10%", ("enemy_slow_amount", "rate")),
}

GEAR_LEVEL_ROW = {"atk": 50, "hp": 51, "cool_atk": 52, "range": 53,
                  "critical_rate": 54, "produce_life": 55, "enemy_slow_amount": 56}

# --- units (array "unit") ---------------------------------------------------------------
# grade_0 .. grade_6 rows by unit class; only grades 1 to 4 add a bonus in battle.
GRADES = {
    "damage": [40, 40, 42, 41, 43, 41, 41],
    "producer": [47, 47, 42, 49, 47, 49, 49],
    "wall": [42, 42, 45, 45, 42, 45, 45],
    "swamp": [48, 48, 42, 48, 42, 48, 48],
    "seeker": [44, 44, 42, 44, 42, 44, 44],
    "portal": [49, 49, 42, 44, 49, 44, 44],
    "lifetower": [40, 40, 42, 41, 43, 41, 41],
}

# Columns of a unit definition; missing values are empty cells.
UNIT_FIELDS = ("type", "hp", "atk", "atk_cool", "range", "splash_radius", "move_speed",
               "crit_chance", "bullet_speed", "atk_double_chance", "produce_life",
               "produce_gem", "enemy_slow", "bounce_chance", "stun", "dir", "part_slot",
               "level_id_max", "price_spawn", "place_width", "grades", "cards",
               "card_prices", "upgrade_max", "range_type", "target_type", "upgrade_level")


def unit(**kw):
    unknown = set(kw) - set(UNIT_FIELDS)
    assert not unknown, unknown
    return kw


UNITS = {
    # starting units (the default deck holds 10, 0, 6, 7, 8)
    0: unit(type="tower", hp=200, atk=12, atk_cool=0.8, range=60, crit_chance=0.05,
            bullet_speed=300, part_slot=3, level_id_max=19, price_spawn=2, place_width=2,
            grades="damage", cards=(1, 3, 5), card_prices=(1, 1, 2), upgrade_max=5,
            range_type="circle", target_type="both", upgrade_level=30),
    6: unit(type="tower", hp=300, atk=18, atk_cool=1.5, range=0, crit_chance=0.05,
            part_slot=3, level_id_max=19, price_spawn=2, place_width=2, grades="damage",
            cards=(1, 3, 7), card_prices=(1, 2, 1), upgrade_max=5, range_type="circle",
            target_type="ground", upgrade_level=30),
    7: unit(type="tower", hp=250, atk=25, atk_cool=2.2, range=55, splash_radius=20,
            crit_chance=0.05, bullet_speed=110, part_slot=3, level_id_max=19,
            price_spawn=3, place_width=2, grades="damage", cards=(1, 10, 3),
            card_prices=(2, 1, 2), upgrade_max=5, range_type="circle",
            target_type="ground", upgrade_level=30),
    8: unit(type="tower", hp=200, atk=5, atk_cool=3.0, range=50, crit_chance=0.05,
            bullet_speed=90, part_slot=3, level_id_max=19, price_spawn=3, place_width=2,
            grades="damage", cards=(11, 1, 5), card_prices=(3, 1, 1), upgrade_max=5,
            range_type="circle", target_type="ground", upgrade_level=30),
    10: unit(type="tower", hp=500, part_slot=1, level_id_max=19, price_spawn=1,
             place_width=2, grades="wall", cards=(7, 8, 24), card_prices=(1, 2, 3),
             upgrade_max=3, range_type="circle", upgrade_level=31),
    # units won from boxes and the shop
    1: unit(type="tower", hp=180, atk=35, atk_cool=2.5, range=55, crit_chance=0.1,
            part_slot=3, level_id_max=19, price_spawn=4, place_width=2, grades="damage",
            cards=(1, 3, 9), card_prices=(1, 2, 1), upgrade_max=5, range_type="circle",
            target_type="both", upgrade_level=30),
    2: unit(type="tower", hp=150, atk_cool=15, range=0, produce_life=30, part_slot=2,
            level_id_max=19, price_spawn=2, place_width=2, grades="producer",
            cards=(14, 21, 7), card_prices=(1, 2, 1), upgrade_max=3, range_type="circle",
            upgrade_level=32),
    3: unit(type="tower", hp=200, atk=8, atk_cool=1.2, range=55, crit_chance=0.05,
            bullet_speed=260, stun=0.5, part_slot=3, level_id_max=19, price_spawn=3,
            place_width=2, grades="damage", cards=(1, 12, 5), card_prices=(1, 2, 2),
            upgrade_max=5, range_type="circle", target_type="both", upgrade_level=30),
    5: unit(type="tower", hp=150, range=70, part_slot=2, level_id_max=19, price_spawn=2,
            place_width=2, grades="seeker", cards=(22, 7, 6), card_prices=(1, 1, 2),
            upgrade_max=3, range_type="circle", target_type="both", upgrade_level=33),
    9: unit(type="tower", hp=200, atk=14, atk_cool=1.2, range=60, crit_chance=0.05,
            bullet_speed=200, bounce_chance=0.3, part_slot=3, level_id_max=19,
            price_spawn=3, place_width=2, grades="damage", cards=(1, 16, 3),
            card_prices=(1, 1, 2), upgrade_max=5, range_type="circle", target_type="both",
            upgrade_level=30),
    11: unit(type="tower", hp=200, atk=30, atk_cool=3.0, range=65, splash_radius=25,
             crit_chance=0.05, bullet_speed=60, atk_double_chance=0.2, part_slot=3,
             level_id_max=19, price_spawn=4, place_width=2, grades="damage",
             cards=(1, 10, 17), card_prices=(2, 1, 1), upgrade_max=5, range_type="circle",
             target_type="ground", upgrade_level=30),
    16: unit(type="tower", hp=250, atk=0, atk_cool=10, range=30, dir=4, part_slot=2,
             level_id_max=19, price_spawn=4, place_width=2, grades="portal",
             cards=(4, 11, 6), card_prices=(2, 3, 1), upgrade_max=3, range_type="box",
             target_type="ground", upgrade_level=35),
    22: unit(type="tower", hp=150, atk_cool=25, range=0, produce_gem=2, part_slot=2,
             level_id_max=19, price_spawn=3, place_width=2, grades="producer",
             cards=(15, 21, 7), card_prices=(3, 2, 1), upgrade_max=3, range_type="circle",
             upgrade_level=32),
    23: unit(type="tower", hp=300, atk=0, range=0, enemy_slow=0.4, part_slot=2,
             level_id_max=19, price_spawn=3, place_width=3, grades="swamp",
             cards=(13, 23, 7), card_prices=(1, 2, 1), upgrade_max=3, range_type="circle",
             target_type="ground", upgrade_level=34),
    24: unit(type="tower", hp=200, atk=0, range=0, enemy_slow=0.25, part_slot=2,
             level_id_max=19, price_spawn=2, place_width=2, grades="swamp",
             cards=(13, 23, 7), card_prices=(1, 2, 1), upgrade_max=3, range_type="circle",
             target_type="ground", upgrade_level=34),
    26: unit(type="soldier", hp=300, atk=15, atk_cool=1.6, range=50, move_speed=150,
             crit_chance=0.05, bullet_speed=100, part_slot=2, level_id_max=19,
             price_spawn=3, place_width=2, grades="damage", cards=(1, 3, 20),
             card_prices=(1, 2, 1), upgrade_max=5, range_type="circle", target_type="both",
             upgrade_level=30),
    28: unit(type="tower", hp=350, atk=20, atk_cool=2.0, range=30, crit_chance=0.05,
             dir=4, part_slot=3, level_id_max=19, price_spawn=3, place_width=2,
             grades="damage", cards=(1, 3, 7), card_prices=(1, 2, 1), upgrade_max=5,
             range_type="box", target_type="ground", upgrade_level=30),
    29: unit(type="tower", hp=220, atk=22, atk_cool=1.8, range=90, crit_chance=0.1,
             bullet_speed=350, dir=4, part_slot=3, level_id_max=19, price_spawn=3,
             place_width=2, grades="damage", cards=(1, 3, 18), card_prices=(1, 2, 1),
             upgrade_max=5, range_type="line", target_type="both", upgrade_level=30),
    30: unit(type="tower", hp=300, atk=16, atk_cool=2.5, range=55, splash_radius=15,
             crit_chance=0.05, bullet_speed=110, part_slot=4, level_id_max=19,
             price_spawn=4, place_width=3, grades="damage", cards=(11, 1, 10),
             card_prices=(3, 1, 1), upgrade_max=4, range_type="circle",
             target_type="ground", upgrade_level=30),
    # life towers (the base); 100 is every new player's tower
    100: unit(type="lifetower", hp=1000, atk=15, atk_cool=1.0, range=65, crit_chance=0.05,
              bullet_speed=200, part_slot=0, level_id_max=0, place_width=3,
              grades="lifetower", cards=(1, 3, 5), card_prices=(2, 2, 1), upgrade_max=5,
              range_type="circle", target_type="both", upgrade_level=30),
    101: unit(type="lifetower", hp=1000, atk=12, atk_cool=1.6, range=55, crit_chance=0.05,
              bullet_speed=180, part_slot=0, level_id_max=0, place_width=3,
              grades="lifetower", cards=(1, 3, 5), card_prices=(2, 2, 1), upgrade_max=5,
              range_type="circle", target_type="ground", upgrade_level=30),
    102: unit(type="lifetower", hp=1000, atk=8, atk_cool=1.5, range=55, crit_chance=0.05,
              bullet_speed=180, part_slot=0, level_id_max=0, place_width=3,
              grades="lifetower", cards=(1, 3, 5), card_prices=(2, 2, 1), upgrade_max=5,
              range_type="circle", target_type="both", upgrade_level=30),
    103: unit(type="lifetower", hp=1200, range=0, part_slot=0, level_id_max=0,
              place_width=3, grades="lifetower", cards=(7, 8, 24), card_prices=(1, 2, 3),
              upgrade_max=3, range_type="circle", upgrade_level=31),
}

# --- enemies (array "zombie") -----------------------------------------------------------
# move_speed is written as ten times the game speed (the loader multiplies by 0.1).
# speed class: 0 very slow .. 4 very fast; toughness class: 0 fragile .. 5 colossal.
# id: (hp_weight, atk_weight, move_speed, range, cool_attack, boss, skills, resistance text)
ENEMIES = {
    0: (1.0, 1.0, 110, 20, 1.5, "", "", ""),
    1: (0.6, 0.8, 190, 15, 1.0, "", "", ""),
    2: (2.4, 2.0, 75, 22, 2.0, "", "", ""),
    3: (0.7, 0.8, 150, 20, 1.2, "", "fly", ""),
    4: (1.0, 1.0, 100, 20, 1.5, "", "shift", ""),
    5: (1.2, 1.0, 115, 20, 1.5, "", "cloaking", ""),
    6: (0.8, 1.0, 80, 18, 1.5, "", "egg", ""),
    7: (0.35, 0.5, 150, 15, 1.0, "", "group", ""),
    8: (1.8, 1.5, 85, 20, 1.8, "", "spawn_9_x3", ""),
    9: (0.3, 0.5, 170, 15, 1.0, "", "", ""),
    10: (1.5, 1.2, 95, 60, 2.0, "", "heal_40%", ""),
    11: (1.6, 1.2, 95, 20, 1.6, "", "resistance_bow", "bow 50%"),
    12: (3.0, 2.5, 65, 22, 2.2, "", "resistance_punch,resistance_portal",
         "punch 20% / portal 0%"),
    13: (1.3, 1.2, 115, 20, 1.4, "", "resistance_fire", "fire 50%"),
    14: (1.5, 1.3, 100, 20, 1.6, "", "resistance_bumerang", "boomerang 50%"),
    15: (1.0, 1.0, 135, 20, 1.4, "", "fly,cloaking", ""),
    16: (1.8, 1.6, 110, 22, 1.8, "", "fly,resistance_bow", "bow 50%"),
    17: (1.1, 1.2, 85, 20, 1.8, "", "egg,spawn_9_x2", ""),
    18: (4.5, 3.0, 60, 25, 2.4, "",
         "resistance_punch,resistance_portal,resistance_bow",
         "bow 50% / punch 20% / portal 0%"),
    19: (0.9, 1.4, 105, 70, 1.6, "", "", ""),
    # bosses: on the boss map their hit points are multiplied by 500 and their speed by 0.3
    100: (0.25, 3.0, 100, 25, 2.0, "boss", "", ""),
    101: (0.25, 3.0, 110, 25, 2.0, "boss", "fly", ""),
    102: (0.22, 3.0, 100, 25, 2.0, "boss", "cloaking,heal_30%", ""),
    103: (0.3, 4.0, 90, 25, 2.5, "boss",
          "resistance_punch,resistance_portal,resistance_bumerang",
          "boomerang 50% / punch 20% / portal 0%"),
    104: (0.28, 3.5, 95, 25, 2.0, "boss", "resistance_fire,spawn_2_x3", "fire 50%"),
    105: (0.3, 3.5, 90, 25, 2.2, "boss", "spawn_8_x2,resistance_bow", "bow 50%"),
    # elites: fixed spawns of the last waves (ids from 100 up sound the boss alarm)
    110: (6.0, 4.0, 70, 25, 2.2, "", "", ""),
    111: (4.5, 3.0, 120, 22, 1.8, "", "fly,cloaking,shift", ""),
    112: (5.5, 3.5, 70, 22, 2.0, "", "spawn_8_x2", ""),
    113: (8.0, 5.0, 55, 28, 2.6, "",
          "resistance_punch,resistance_portal,resistance_bow,resistance_fire",
          "bow 50% / fire 50% / punch 20% / portal 0%"),
}


def speed_class(move_speed):
    for limit, cls in ((70, 0), (95, 1), (125, 2), (165, 3)):
        if move_speed < limit:
            return cls
    return 4


def toughness_class(hp_weight, boss):
    if boss:
        return 5
    for limit, cls in ((0.5, 0), (0.95, 1), (1.5, 2), (3.0, 3), (8.0, 4)):
        if hp_weight < limit:
            return cls
    return 5


# --- waves ------------------------------------------------------------------------------
# General stages bring new enemy kinds every few stages; TIERS lists the pool of ordinary
# enemies by stage range.
GENERAL_POOLS = [
    (0, [0]), (3, [0, 1]), (6, [0, 1, 3]), (9, [0, 1, 3, 4]), (12, [0, 1, 2, 4, 5]),
    (15, [0, 2, 5, 6, 11]), (18, [1, 2, 6, 8, 11, 13]), (21, [2, 5, 8, 10, 13, 14, 19]),
    (24, [3, 5, 6, 10, 14, 15, 19]), (27, [2, 8, 11, 15, 16, 17, 19]),
    (30, [5, 10, 12, 13, 15, 16, 17]), (33, [2, 11, 12, 16, 17, 18, 19]),
    (36, [8, 10, 12, 15, 16, 17, 18, 19]),
]

GENERAL_STAGES = 40
TINY_STAGES = 30
BOSS_STAGES = 10
MAPS_PER_TYPE = 10


def pool(pools, s):
    current = pools[0][1]
    for start, ids in pools:
        if s >= start:
            current = ids
    return current


def general_stage(s):
    wave_max = min(5 + s // 3, 15)
    duration = 25 if s < 10 else (28 if s < 25 else 30)
    enemy_min = 3 + s // 6
    enemy_max = 6 + s // 3
    start_hp = round(20 * 1.055 ** s)
    defaults = pool(GENERAL_POOLS, s)
    first = [0] if s < 6 else [0, 1]
    # fixed spawns: (wave number from 1, enemy id, count); one entry per wave number
    if s < 4:
        fixed = [(wave_max, 0, 2 + s)]
    else:
        fixed = [(wave_max // 2 + 1, 7, 1 + s // 8)]
        if s >= 9:
            elite = 110 if s < 20 else (111 if s < 30 else (112 if s < 36 else 113))
            fixed.append((wave_max, elite, 1 if s < 30 else 2))
        elif s >= 6:
            fixed.append((wave_max, 2, 1 + s // 4))
        else:
            fixed.append((wave_max, 0, 3))
    return dict(wave_max=wave_max, wave_duration=duration, enemy_min=enemy_min,
                enemy_max=enemy_max, map_id=s % MAPS_PER_TYPE, start_hp=start_hp,
                fixed=fixed, default_enemy=defaults, default_enemy_first=first)


TINY_POOLS = [
    (0, [0]), (2, [0, 1]), (5, [0, 1, 3, 7]), (8, [1, 4, 5, 7]), (11, [2, 5, 6, 11]),
    (14, [1, 8, 13, 14]), (17, [3, 10, 15, 19]), (20, [2, 11, 13, 16]),
    (24, [6, 10, 17, 19]), (27, [12, 15, 16, 17, 19]),
]


def tiny_stage(s):
    wave_max = 3 + s // 6
    enemy_min = 2 + s // 10
    enemy_max = 4 + s // 5
    start_hp = round(15 * 1.07 ** s)
    defaults = pool(TINY_POOLS, s)
    last_kind = defaults[-1]
    fixed = [(wave_max, last_kind if last_kind != 7 else 0, 1 + s // 6)]
    if s >= 10:
        fixed.append(((wave_max + 1) // 2, 7, 1 + s // 10))
    return dict(wave_max=wave_max, wave_duration=20, enemy_min=enemy_min,
                enemy_max=enemy_max, map_id=s % MAPS_PER_TYPE, start_hp=start_hp,
                fixed=fixed, default_enemy=defaults)


BOSS_ORDER = [100, 101, 102, 103, 104, 105, 100, 101, 102, 103]
BOSS_MINIONS = [[0, 1], [1, 3], [4, 5], [2, 11], [13, 19], [6, 8], [2, 14, 19],
                [3, 15, 16], [5, 10, 15], [12, 17, 18]]


def boss_stage(s):
    wave_max = 3 + s // 3
    start_hp = round(40 * 1.22 ** s)
    # the boss comes with the first wave and must be the first fixed spawn
    fixed = [(1, BOSS_ORDER[s], 1), (wave_max, 7, 1 + s // 3)]
    return dict(wave_max=wave_max, wave_duration=30, enemy_min=2, enemy_max=6 + s // 2,
                map_id=s % MAPS_PER_TYPE, start_hp=start_hp, fixed=fixed,
                default_enemy=BOSS_MINIONS[s])


INFINITE_ORDER = [0, 1, 3, 4, 7, 2, 5, 11, 13, 19, 6, 14, 15, 8, 10, 16, 12, 17, 18]


def infinite_stage():
    fixed = [(10 * k, [110, 111, 112, 113][(k - 1) % 4], 1 + (k - 1) // 4)
             for k in range(1, 11)]
    return dict(wave_max=999, wave_duration=20, enemy_min=3, enemy_max=60, map_id=0,
                start_hp=8, fixed=fixed, default_enemy=INFINITE_ORDER)


# --- gear -------------------------------------------------------------------------------
# Unit targets are matched by containment of the unit id's decimal text, so target lists
# name single-digit ids only ("0,3" cannot match 30 or 10).

ARTIFACT_SETS = {1: ("atk", 5), 2: ("hp", 10), 3: ("cool_atk", 5)}

# id: (stat_type, stat_amount, stat_target, set_code, grade rows 1..6)
ARTIFACTS = {
    1: ("atk", "12%", "0,3", 1, [40, 42, 41, 43, 41, 41]),
    2: ("atk", "12%", "7,8", 1, [40, 42, 41, 43, 41, 41]),
    3: ("atk", "6%", "all", 3, [40, 42, 41, 43, 41, 41]),
    4: ("hp", "15%", "all", 2, [42, 45, 42, 45, 45, 45]),
    5: ("cool_atk", "6%", "all", 3, [43, 40, 43, 41, 43, 43]),
    6: ("range", "5%", "all", 2, [44, 42, 44, 40, 44, 44]),
    7: ("critical_rate", "0.1", "all", 1, [46, 40, 46, 41, 46, 46]),
    8: ("produce_life", "15%", "all", 2, [47, 42, 47, 49, 47, 47]),
}
ARTIFACT_LEVEL_MAX = 19

# id: (stat_type, stat_amount, stat_target, reward_weight, grade rows 1..6)
PARTS = {
    1: ("atk", "8%", "all", 0, [40, 42, 41, 43, 41, 41]),
    2: ("hp", "12%", "all", 0, [42, 45, 42, 45, 45, 45]),
    3: ("cool_atk", "5%", "all", 0, [43, 40, 43, 41, 43, 43]),
    4: ("range", "5%", "all", 1, [44, 42, 44, 40, 44, 44]),
    5: ("atk", "12%", "all", 1, [40, 42, 41, 43, 41, 41]),
    6: ("produce_life", "10%", "all", 1, [47, 42, 47, 49, 47, 47]),
    7: ("hp", "20%", "all", 2, [42, 45, 42, 45, 45, 45]),
    8: ("cool_atk", "8%", "all", 2, [43, 40, 43, 41, 43, 43]),
    9: ("critical_rate", "0.1", "all", 2, [46, 40, 46, 41, 46, 46]),
    10: ("range", "8%", "all", 3, [44, 42, 44, 40, 44, 44]),
    11: ("atk", "18%", "all", 3, [40, 42, 41, 43, 41, 41]),
    12: ("enemy_slow_amount", "10%", "all", 3, [48, 42, 48, 42, 48, 48]),
}
PART_LEVEL_MAX = 0  # parts do not level up; they grow by merging into higher grades

ATTRIBUTE_TEXT = {"fire": 9026, "ice": 9027, "air": 9028, "nature": 9029, "light": 9030,
                  "spirit": 9031}

# id: (attribute, stat_type, stat_amount, gacha_level, grade rows 1..6)
MAGICSTONES = {
    1: ("fire", "atk", "2%", 0, [40, 40, 41, 41, 41, 41]),
    2: ("fire", "atk", "4%", 2, [40, 41, 41, 41, 41, 41]),
    3: ("ice", "cool_atk", "2%", 0, [43, 43, 49, 49, 49, 49]),
    4: ("ice", "cool_atk", "4%", 2, [43, 49, 49, 49, 49, 49]),
    5: ("air", "range", "2%", 0, [44, 44, 44, 44, 44, 44]),
    6: ("air", "range", "3%", 1, [44, 44, 44, 44, 44, 44]),
    7: ("nature", "hp", "4%", 0, [42, 42, 45, 45, 45, 45]),
    8: ("nature", "hp", "8%", 1, [42, 45, 45, 45, 45, 45]),
    9: ("light", "critical_rate", "20%", 1, [46, 46, 46, 46, 46, 46]),
    10: ("light", "atk", "3%", 1, [40, 40, 41, 41, 41, 41]),
    11: ("spirit", "produce_life", "5%", 0, [47, 47, 47, 47, 47, 47]),
    12: ("spirit", "hp", "40", 2, [42, 42, 45, 45, 45, 45]),
}

# id: (stat pair, level_id_max, grade rows 1..6)
TOTEMS = {
    1: ("hp_50", 9, [42, 42, 45, 45, 45, 45]),
    2: ("atk_2", 9, [40, 40, 41, 41, 41, 41]),
    3: ("range_3", 9, [44, 44, 44, 44, 44, 44]),
}

# --- resources (array "resource") -------------------------------------------------------
# Every key of the backend's currency codes has a row, plus the clear boxes the rewards
# name by id (30, 32, 35, 36, 39), the ladder prize resource 100 and the totem resources.
# id: (key, type, fusion_price, result_amount, fusion_result, reward_type)
RESOURCES = {
    0: ("diamond", "resource", "", 1, "", ""),
    1: ("gem", "resource", "", 1, "", ""),
    2: ("stone_energy", "material", "", 1, "", ""),
    3: ("stone_death", "resource", "", 1, "", ""),
    4: ("sweep", "resource", "", 1, "", ""),
    5: ("stone_spirit", "material", "", 1, "", ""),
    6: ("stone_unique", "material", "", 1, "", ""),
    7: ("stone_rare", "material", 1, 1, "stone_unique", ""),
    8: ("stone_epic", "material", 1, 1, "stone_unique", ""),
    9: ("stone_legend", "material", 1, 1, "stone_unique", ""),
    10: ("powder_bone", "material", 5, 1, "bone", ""),
    11: ("powder_wood", "material", 5, 1, "wood", ""),
    12: ("powder_metal", "material", 5, 1, "metal", ""),
    13: ("bone", "material", 2, 1, "stone_spirit", ""),
    14: ("wood", "material", 2, 1, "stone_spirit", ""),
    15: ("metal", "material", 4, 1, "stone_energy", ""),
    16: ("powder_stone_spirit", "material", 10, 1, "stone_spirit", ""),
    17: ("powder_stone_rare", "material", 20, 1, "stone_unique", ""),
    18: ("powder_stone_unique", "material", 10, 1, "stone_unique", ""),
    19: ("powder_stone_epic", "material", 5, 1, "stone_unique", ""),
    20: ("powder_stone_legend", "material", 2, 1, "stone_unique", ""),
    21: ("powder_stone_energy", "material", 10, 1, "stone_energy", ""),
    22: ("ELEMENT_FIRE", "material", "", 1, "", ""),
    23: ("ELEMENT_ICE", "material", "", 1, "", ""),
    24: ("ELEMENT_AIR", "material", "", 1, "", ""),
    25: ("ELEMENT_NATURE", "material", "", 1, "", ""),
    26: ("ELEMENT_LIGHT", "material", "", 1, "", ""),
    27: ("ELEMENT_SPIRIT", "material", "", 1, "", ""),
    28: ("MAGIC_SCROLL", "material", "", 1, "", ""),
    29: ("xx", "flag", "", 1, "", ""),
    30: ("box_powder", "box", "", 1, "", "powder"),
    32: ("box_gem", "box", "", 100, "", "gem"),
    33: ("box_lifetower", "box", "", 1, "", "lifetower"),
    34: ("box_totem", "box", "", 1, "", "totem"),
    35: ("box_unit", "box", "", 1, "", "unit"),
    36: ("box_artifact", "box", "", 1, "", "artifact"),
    37: ("box_magicstone", "box", "", 1, "", "magicstone"),
    38: ("box_magicstone_special", "box", "", 1, "", "magicstone_special"),
    39: ("box_part", "box", "", 1, "", "part"),
    41: ("box_item", "legacy", "", 1, "", ""),
    42: ("box_material", "legacy", "", 1, "", ""),
    43: ("box_stone", "legacy", "", 1, "", ""),
    44: ("CHARGELEFT_DSTONE_DAILY_GEM", "counter", "", 1, "", ""),
    45: ("CHARGELEFT_DSTONE_DAILY_AD", "counter", "", 1, "", ""),
    46: ("CHARGELEFT_SWEEP_DAILY_GEM", "counter", "", 1, "", ""),
    47: ("CHARGELEFT_SWEEP_DAILY_AD", "counter", "", 1, "", ""),
    50: ("totem_common", "totem", "", 1, "", ""),
    51: ("totem_rare", "totem", "", 1, "", ""),
    52: ("totem_unique", "totem", "", 1, "", ""),
    53: ("totem_epic", "totem", "", 1, "", ""),
    54: ("totem_legend", "totem", "", 1, "", ""),
    55: ("totem_mythic", "totem", "", 1, "", ""),
    56: ("totem_supreme", "totem", "", 1, "", ""),
    100: ("box_part_special", "box", "", 1, "", "part_special"),
}

# Description texts shared by several resources; every other resource has its own
# (resource_desc + id).
SHARED_RESOURCE_DESC = {"fusion": 13590, "box": 13591, "element": 13592, "counter": 13593,
                        "totem": 13594, "legacy": 13595}
RESOURCE_DESC = {}
for _rid, (_key, _type, _price, _result, _fusion, _reward) in RESOURCES.items():
    if _fusion:
        RESOURCE_DESC[_rid] = SHARED_RESOURCE_DESC["fusion"]
    elif _type == "box" and _key not in ("box_gem", "box_magicstone_special",
                                          "box_part_special"):
        RESOURCE_DESC[_rid] = SHARED_RESOURCE_DESC["box"]
    elif _key.startswith("ELEMENT_"):
        RESOURCE_DESC[_rid] = SHARED_RESOURCE_DESC["element"]
    elif _type in ("counter", "totem", "legacy"):
        RESOURCE_DESC[_rid] = SHARED_RESOURCE_DESC[_type]


def resource_desc_id(rid):
    return RESOURCE_DESC.get(rid, tid("resource_desc", rid))


# Keys the backend stores under two-letter codes; every one needs a resource row.
CURRENCY_KEYS = [
    "gem", "diamond", "stone_death", "sweep", "CHARGELEFT_DSTONE_DAILY_GEM",
    "CHARGELEFT_DSTONE_DAILY_AD", "CHARGELEFT_SWEEP_DAILY_GEM", "CHARGELEFT_SWEEP_DAILY_AD",
    "box_unit", "box_lifetower", "box_part", "box_part_special", "box_magicstone",
    "box_magicstone_special", "box_artifact", "box_totem", "box_item", "box_material",
    "box_gem", "box_stone", "box_powder", "stone_energy", "stone_rare", "stone_unique",
    "stone_epic", "stone_legend", "stone_spirit", "powder_stone_rare", "powder_stone_unique",
    "powder_stone_epic", "powder_stone_legend", "powder_stone_spirit", "powder_stone_energy",
    "powder_wood", "powder_metal", "powder_bone", "wood", "metal", "bone", "ELEMENT_FIRE",
    "ELEMENT_SPIRIT", "ELEMENT_AIR", "ELEMENT_LIGHT", "ELEMENT_NATURE", "ELEMENT_ICE",
    "MAGIC_SCROLL", "xx",
]

# --- shop (array "shop") ----------------------------------------------------------------
# id: (category, price_type, price_amount, cooltime, limit_count, rewards)
SHOP = {
    0: ("diamond", "diamond", 10, "", "", ["gem_1000"]),
    1: ("diamond", "gem", 500, "", "", ["resource_4_10"]),
    2: ("diamond", "gem", 300, "", "", ["resource_3_50"]),
    3: ("diamond", "diamond", 50, "", "", ["gem_6000"]),
    6: ("diamond", "gem", 800, "", "", ["resource_5_100"]),
    7: ("diamond", "gem", 1500, "", "", ["resource_2_10"]),
    4: ("package", "ad", 0, "", "", ["gem_100", "resource_39", "gem_300"]),
    5: ("package", "free", 0, "", "", ["gem_500", "resource_100_3"]),
    10: ("package", "gem", 2000, "", "", ["resource_35_3", "resource_37_3", "resource_39_3"]),
    11: ("package", "diamond", 30, "", "", ["resource_6_200", "resource_5_300"]),
    51: ("package", "gem", 600, "", "", ["unit_rare"]),
    52: ("package", "gem", 1800, "", "", ["unit_unique"]),
    53: ("package", "gem", 5000, "", "", ["unit_epic"]),
    54: ("package", "gem", 12000, "", "", ["unit_legend"]),
    61: ("box", "gem", 300, 43200, "", ["unit"]),
    63: ("box", "gem", 2500, 86400, "", ["lifetower"]),
    62: ("box", "gem", 200, 43200, "", ["magicstone"]),
    65: ("box", "gem", 900, 86400, "", ["magicstone_special"]),
    64: ("box", "gem", 200, 43200, "", ["part"]),
    66: ("box", "gem", 900, 86400, "", ["part_special"]),
    67: ("box", "gem", 1500, 86400, "", ["artifact"]),
}

# --- research (array "enhance") ---------------------------------------------------------
# id: (key, amount, max, level_limit). The battle adds one point of the stat per level for
# "hp", "atk", "critical_rate" and "produce_life"; one point of critical rate is a sure
# critical hit, so that line has a single level and opens late.
ENHANCE = {
    1: ("hp", 1, 100, 1),
    2: ("atk", 1, 50, 3),
    3: ("produce_life", 1, 20, 5),
    4: ("enemy_hp_reduce", 1, 30, 8),
    5: ("enemy_speed_reduce", 1, 20, 12),
    6: ("critical_rate", 1, 1, 30),
}

# --- quests (array "quest") -------------------------------------------------------------
# Name groups: quests of one pattern share one name text; its placeholders are filled from
# the row (progress_max, target_value, map kind, upgrade kind).
QUEST_NAME_GROUPS = {
    "run": 0, "kill": 1, "adwatch": 2, "upgrade": 3, "clear_count": 4, "clear_target": 5,
    "openbox": 6, "nickname": 7, "purchase": 8, "clear_stage": 9,
}

# id: (type, progress_type, progress_max, target_value, reward resource id, amount, group)
QUESTS = {
    # daily (more than nine, so the daily chests stay reachable)
    1: ("daily", "run", 1, "", 1, 50, "run"),
    2: ("daily", "kill", 50, "", 1, 80, "kill"),
    3: ("daily", "openbox_magicstone", 1, "", 5, 20, "openbox"),
    4: ("daily", "clear_general", 3, "", 5, 30, "clear_count"),
    5: ("daily", "clear_tiny", 3, "", 10, 20, "clear_count"),
    6: ("daily", "adwatch", 2, "", 3, 20, "adwatch"),
    7: ("daily", "upgrade_tower_level", 1, "", 1, 100, "upgrade"),
    8: ("daily", "kill", 200, "", 1, 150, "kill"),
    9: ("daily", "clear_boss", 1, "", 6, 10, "clear_count"),
    14: ("daily", "openbox_unit", 1, "", 5, 20, "openbox"),
    17: ("daily", "openbox_part", 1, "", 11, 20, "openbox"),
    # weekly (more than eight, so the weekly chests stay reachable)
    20: ("weekly", "run", 5, "", 1, 500, "run"),
    21: ("weekly", "kill", 1000, "", 1, 600, "kill"),
    22: ("weekly", "clear_general", 15, "", 6, 50, "clear_count"),
    23: ("weekly", "clear_tiny", 15, "", 5, 150, "clear_count"),
    24: ("weekly", "adwatch", 10, "", 3, 60, "adwatch"),
    25: ("weekly", "upgrade_tower_level", 5, "", 2, 3, "upgrade"),
    26: ("weekly", "upgrade_tower_grade", 1, "", 0, 5, "upgrade"),
    27: ("weekly", "clear_boss", 3, "", 6, 60, "clear_count"),
    15: ("weekly", "openbox_unit", 5, "", 35, 1, "openbox"),
    16: ("weekly", "openbox_magicstone", 5, "", 37, 2, "openbox"),
    18: ("weekly", "openbox_part", 5, "", 39, 2, "openbox"),
    # repeatable
    30: ("repeat", "kill", 500, "", 1, 200, "kill"),
    31: ("repeat", "clear_general", 10, "", 32, 1, "clear_count"),
    32: ("repeat", "adwatch", 5, "", 3, 30, "adwatch"),
    33: ("repeat", "clear_stage", 20, "", 30, 1, "clear_stage"),
    # special (once per account)
    36: ("special", "kill", 100, "", 1, 300, "kill"),
    37: ("special", "kill", 1000, "", 1, 800, "kill"),
    38: ("special", "kill", 5000, "", 0, 10, "kill"),
    39: ("special", "kill", 20000, "", 0, 30, "kill"),
    40: ("special", "nickname", 1, "", 1, 200, "nickname"),
    41: ("special", "clear_general", 1, 1, 35, 1, "clear_target"),
    42: ("special", "clear_general", 1, 10, 36, 1, "clear_target"),
    43: ("special", "clear_general", 1, 20, 100, 1, "clear_target"),
    44: ("special", "clear_general", 1, 30, 0, 20, "clear_target"),
    45: ("special", "clear_tiny", 1, 1, 1, 100, "clear_target"),
    46: ("special", "clear_tiny", 1, 3, 30, 1, "clear_target"),
    47: ("special", "clear_tiny", 1, 5, 39, 1, "clear_target"),
    48: ("special", "clear_tiny", 1, 10, 37, 2, "clear_target"),
    49: ("special", "clear_tiny", 1, 20, 38, 1, "clear_target"),
    50: ("special", "clear_boss", 1, 1, 36, 1, "clear_target"),
    51: ("special", "purchase", 1, "", 0, 5, "purchase"),
    52: ("special", "upgrade_tower_grade", 3, "", 6, 200, "upgrade"),
}

# --- tutorial (array "tutorial") --------------------------------------------------------
# step id: (next step or "end", pointer shown). The first step of a topic has the topic's id.
TUTORIAL = {
    100: (30, False), 30: (31, True), 31: ("end", True),
    10: (11, True), 11: ("end", True),
    20: (21, False), 21: ("end", True),
    40: (41, False), 41: ("end", False),
    110: (111, False), 111: ("end", False),
    50: (51, True), 51: ("end", True),
    60: (61, False), 61: ("end", False),
    70: (71, False), 71: ("end", False),
    80: (81, False), 81: ("end", False),
}

# --- stat table (array "stat") ----------------------------------------------------------
# Loaded but not read by the game: the growth curve of the account level and the level-up
# prices, kept in the sheet for the designers' reference.
STATS = {
    "account_level": (50, 10, 10, "exp", "level"),
    "unit_level": (19, 10, 5, "stone_spirit", "level"),
    "unit_grade": (6, 200, 2, "stone_unique", "grade"),
    "research": (100, 1, 1, "stone_energy", "enhance"),
}
