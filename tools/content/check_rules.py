#!/usr/bin/env python3
"""Checks the built sheets against the game's content rules.

Reads assets/sheets/*.json and assets/_json/language_system.json as the game does (every
cell a text) and reports what the game would trip over or what would make content
unreachable: arrays out of order, repeated ids, stage ids with gaps, pair cells without "_",
upgrade rows, enemies, resources and texts that rows name but that do not exist, fixed-spawn
lists of unequal length, a boss stage whose first fixed spawn is not a boss, enemy skill
keys the battle does not know, reward codes of unknown kinds, shop cards whose box has no
contents, quests the mission chests cannot reach, tutorial chains that do not end, and
missing system messages or notices. It complements the game's content check, which loads
the sheets through the game's own loaders.

Run:  python3 tools/content/check_rules.py [ASSETS_DIR]    (exit status 1 on any problem)
"""
import collections
import json
import os
import re
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.normpath(
    os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets"))
problems = []
def P(msg): problems.append(msg)

lang = json.load(open(f"{ROOT}/sheets/5630_language.json", encoding="utf-8"))
data_text = open(f"{ROOT}/sheets/5630_data.json", encoding="utf-8").read()
data = json.loads(data_text, object_pairs_hook=collections.OrderedDict)
notice = json.load(open(f"{ROOT}/sheets/notice.json", encoding="utf-8"))
system = json.load(open(f"{ROOT}/_json/language_system.json", encoding="utf-8"))

ORDER = ["artifact", "artifact_set", "totem", "part", "unit", "upgrade", "wave_general",
         "wave_infinite", "wave_tiny", "wave_boss", "zombie", "quest", "enhance", "shop", "stat",
         "tutorial", "resource", "magicstone"]
if list(data.keys()) != ORDER:
    P(f"array order {list(data.keys())}")
for name, rows in data.items():
    for r in rows:
        for k, v in r.items():
            if not isinstance(v, str):
                P(f"{name} row {r.get('id')} cell {k} not text")

LANG_COLS = ["korean", "english", "japanese", "chinese_traditional", "chinese_simplified", "thai",
             "vietnamese", "indonesian", "spanish", "portuguese", "russian", "german", "french"]
texts = {}
for r in lang["ui"]:
    k = int(r["key"])
    if k in texts: P(f"language key {k} repeated")
    texts[k] = r
    for c in LANG_COLS:
        if not r.get(c, "").strip(): P(f"text {k} empty {c}")
def need_text(tid, where):
    t = int(tid)
    if t not in texts: P(f"{where}: text {t} missing")

def rows_by_id(name, need_use=True):
    out = {}
    for r in data[name]:
        if need_use and not r.get("use"): continue
        if not r.get("id"): P(f"{name}: row without id"); continue
        i = int(r["id"])
        if i in out: P(f"{name}: repeated id {i}")
        out[i] = r
    return out

def isnum(s):
    try:
        float(s.replace("%", ""))
        return True
    except ValueError:
        return False

units = rows_by_id("unit"); ups = rows_by_id("upgrade"); zomb = rows_by_id("zombie")
arts = rows_by_id("artifact"); sets = rows_by_id("artifact_set"); parts = rows_by_id("part")
stones = rows_by_id("magicstone"); totems = rows_by_id("totem"); quests = rows_by_id("quest")
enh = rows_by_id("enhance"); shop = rows_by_id("shop"); res = rows_by_id("resource")
tut = {r["id"]: r for r in data["tutorial"]}

def pair_id(cell, where):
    if "_" not in cell: P(f"{where}: pair cell {cell!r} without _"); return None
    return int(cell.split("_")[1])

# upgrades
for i, r in ups.items():
    if not isnum(r["buff_amount"]): P(f"upgrade {i} amount {r['buff_amount']}")
    need_text(r["label_name_id"], f"upgrade {i}"); need_text(r["label_desc_id"], f"upgrade {i}")
    name_en = texts[int(r["label_name_id"])]["english"]
    if "##" not in name_en: P(f"upgrade {i} name without ##")
UPKEYS = {"hp","atk","range","cool_atk","move_speed","critical_rate","bullet_speed","enemy_slow_chance","enemy_slow_amount","stun","produce_life","produce_gem","bullet_count","splash_radius","bounce_chance","atk_double_chance"}
for i, r in ups.items():
    if r["buff_key"] not in UPKEYS: P(f"upgrade {i} key {r['buff_key']}")

def need_up(cell, where):
    rid = pair_id(cell, where)
    if rid is not None and rid not in ups: P(f"{where}: upgrade row {rid} missing")
    return rid

# units
REQ_UNITS = [0,1,2,3,5,6,7,8,9,10,11,16,22,23,24,26,28,29,30,100,101,102,103]
for u in REQ_UNITS:
    if u not in units: P(f"unit {u} missing")
FLOATCOLS = ["hp","atk","atk_cool","range","splash_radius","move_speed","crit_chance","bullet_speed","atk_double_chance","produce_life","produce_gem","enemy_slow","bounce_chance","stun"]
INTCOLS = ["dir","part_slot","level_id_max","price_spawn","place_width","price_upgrade_0","price_upgrade_1","price_upgrade_2","upgrade_max"]
for i, r in units.items():
    w = f"unit {i}"
    for c in FLOATCOLS + INTCOLS:
        if c not in r: P(f"{w} lacks {c}")
        elif r[c] and not isnum(r[c]): P(f"{w} {c}={r[c]}")
    for c in INTCOLS:
        if r[c] and "." in r[c]: P(f"{w} {c} not whole")
    for g in range(7): need_up(r[f"grade_{g}"], f"{w} grade_{g}")
    need_up(r["upgrade_level"], f"{w} upgrade_level")
    keys_cards = []
    for s in range(3):
        c = r[f"upgrade_{s}"]
        if c:
            rid = need_up(c, f"{w} upgrade_{s}")
            if c.split("_")[0] != "upgrade": P(f"{w} card type {c}")
            keys_cards.append(ups[rid]["buff_key"] if rid in ups else None)
            if not r[f"price_upgrade_{s}"]: P(f"{w} card price missing")
        else: P(f"{w} card {s} empty")
    if r["type"] not in ("tower", "soldier", "lifetower"): P(f"{w} type {r['type']}")
    if r["type"] != "lifetower" and not (1 <= int(r["price_spawn"]) <= 10): P(f"{w} price_spawn")
    if r["range_type"] not in ("circle", "line", "box"): P(f"{w} range_type")
    if r["target_type"] not in ("", "both", "ground", "fly"): P(f"{w} target {r['target_type']}")
    need_text(r["label_name_id"], w); need_text(r["label_desc_id"], w)
    # the per-level row should be a rate: the detail panel shows it as a percentage
    lr = ups[pair_id(r["upgrade_level"], w)]
    if "%" not in lr["buff_amount"]: P(f"{w} level row not a rate")
    # rate cards on one stat add up, but an amount card or a second attack-speed card sets
    # the stat from its base again and drops what the other cards on it gave
    card_rows = [ups[pair_id(r[f"upgrade_{s}"], w)] for s in range(3) if r[f"upgrade_{s}"]]
    for key in set(keys_cards):
        same = [x for x in card_rows if x["buff_key"] == key]
        if len(same) > 1 and (key == "cool_atk" or any("%" not in x["buff_amount"] for x in same)):
            P(f"{w} cards on {key} undo each other")
    # a card's stat must have a base value in the unit's record, else the card does nothing
    rec = {"hp": r["hp"], "atk": r["atk"], "cool_atk": r["atk_cool"], "range": r["range"],
           "splash_radius": r["splash_radius"], "move_speed": r["move_speed"],
           "critical_rate": r["crit_chance"], "bullet_speed": r["bullet_speed"],
           "atk_double_chance": r["atk_double_chance"], "produce_life": r["produce_life"],
           "produce_gem": r["produce_gem"], "enemy_slow_amount": r["enemy_slow"],
           "bounce_chance": r["bounce_chance"], "stun": r["stun"], "bullet_count": "1"}
    for k in keys_cards:
        if k not in rec: P(f"{w} card key {k} not in record")
        elif rec[k] == "": P(f"{w} card key {k} has no base value")

# enemies
SKILLS_EXACT = {"fly","shift","cloaking","egg","group","resistance_bow","resistance_bumerang","resistance_fire","resistance_portal","resistance_punch"}
covered = set()
for i, r in zomb.items():
    w = f"zombie {i}"
    for c in ("range","move_speed","atk_weight","hp_weight","cool_attack"):
        if not isnum(r[c]): P(f"{w} {c}")
    for k in ("label_name_id","label_desc_id","label_desc_speed_id","label_desc_hp_id"):
        need_text(r[k], w)
    for s in [x for x in r["skill"].split(",") if x]:
        if s in SKILLS_EXACT: covered.add(s)
        elif "spawn" in s:
            m = re.fullmatch(r"spawn_(\d+)(_x(\d+))?", s)
            if not m: P(f"{w} spawn key {s}")
            elif int(m.group(1)) not in zomb: P(f"{w} spawns missing {m.group(1)}")
            covered.add("spawn")
        elif "heal" in s:
            if not re.fullmatch(r"heal_\d+%", s): P(f"{w} heal key {s}")
            covered.add("heal")
        else: P(f"{w} unknown skill {s}")
    if r["boss"]: covered.add("boss")
for s in SKILLS_EXACT | {"spawn", "heal", "boss"}:
    if s not in covered: P(f"skill {s} not covered")

# waves
def waves(name, general):
    rows = {}
    for r in data[name]:
        if not r.get("id"): continue
        i = int(r["id"])
        if i in rows: P(f"{name} repeated stage {i}")
        rows[i] = r
    if sorted(rows) != list(range(len(rows))): P(f"{name} ids have gaps")
    for i, r in rows.items():
        w = f"{name} {i}"
        for c in ("wave_max","wave_duration","enemy_min","enemy_max","map_id","start_hp"):
            if not r[c].isdigit(): P(f"{w} {c}={r[c]}")
        lists = [r["fixed_wave"].split(","), r["fixed_enemy"].split(","), r["fixed_count"].split(",")]
        if len({len(l) for l in lists}) != 1: P(f"{w} fixed lists unequal")
        fw = [int(x) for x in lists[0]]
        if len(set(fw)) != len(fw): P(f"{w} repeated fixed wave")
        if any(x < 1 or x > int(r["wave_max"]) for x in fw): P(f"{w} fixed wave out of range")
        for e in lists[1] + r["default_enemy"].split(",") + (r["default_enemy_first"].split(",") if general else []):
            if int(e) not in zomb: P(f"{w} enemy {e} missing")
        if int(r["enemy_min"]) > int(r["enemy_max"]): P(f"{w} min > max")
        if not r["default_enemy"]: P(f"{w} no default enemies")
    return rows
wg = waves("wave_general", True); wi = waves("wave_infinite", False)
wt = waves("wave_tiny", False); wb = waves("wave_boss", False)
if len(wg) < 30: P("general < 30 stages")
if len(wt) < 20: P("tiny < 20 stages")
if len(wi) < 1: P("no infinite")
if len(wi[0]["default_enemy"].split(",")) < 2: P("infinite needs 2+ defaults")
for i, r in wb.items():
    first = int(r["fixed_enemy"].split(",")[0])
    if not zomb[first]["boss"]: P(f"boss stage {i} first fixed not a boss")
    if r["fixed_wave"].split(",")[0] != "1": P(f"boss stage {i} boss not in wave 1")
for name, rows in (("general", wg), ("tiny", wt), ("boss", wb)):
    prev = 0
    for i in sorted(rows):
        hp = int(rows[i]["start_hp"])
        if hp < prev: P(f"{name} {i} start_hp falls")
        prev = hp

# gear
for i, r in arts.items():
    for g in range(1, 7): need_up(r[f"grade_{g}"], f"artifact {i} grade_{g}")
    need_up(r["upgrade_level"], f"artifact {i} level")
    if int(r["set_code"]) not in sets: P(f"artifact {i} set missing")
    need_text(r["label_name_id"], f"artifact {i}")
    t = r["stat_target"]
    if t != "all" and any(len(x) > 1 for x in t.split(",")): P(f"artifact {i} target {t} ambiguous")
for i, r in sets.items(): need_text(r["label_name_id"], f"set {i}")
if 0 in parts: P("part id 0 used")
buckets = collections.defaultdict(list)
for i, r in parts.items():
    for g in range(1, 7): need_up(r[f"grade_{g}"], f"part {i} grade_{g}")
    need_up(r["upgrade_level"], f"part {i} level")
    if r["reward_weight"]: buckets[int(r["reward_weight"])].append(i)
    need_text(r["label_name_id"], f"part {i}")
if 0 not in buckets: P("part bucket 0 empty")
attrs = collections.defaultdict(list); gl = collections.defaultdict(list)
for i, r in stones.items():
    if "attribute" not in r: P(f"stone {i} lacks attribute")
    attrs[r["attribute"]].append(i); gl[int(r["gacha_level"] or -1)].append(i)
    for g in range(1, 7): need_up(r[f"grade_{g}"], f"stone {i} grade_{g}")
    need_text(r["label_name_id"], f"stone {i}"); need_text(r["attribute_name_id"], f"stone {i}")
for a in ("fire","ice","air","nature","light","spirit"):
    if a not in attrs: P(f"no stone of {a}")
if 0 not in gl: P("stone gacha 0 empty")
for i, r in totems.items():
    if "_" not in r["stat"]: P(f"totem {i} stat")
    if "%" in r["stat"]: P(f"totem {i} stat rate")
    for g in range(1, 7): need_up(r[f"grade_{g}"], f"totem {i} grade_{g}")
    need_text(r["label_name_id"], f"totem {i}")

# resources
keys = {}
for i, r in res.items():
    if "key" not in r or not r["key"]: P(f"resource {i} no key")
    if r["key"] in keys: P(f"resource key {r['key']} repeated")
    keys[r["key"]] = i
    need_text(r["label_name_id"], f"resource {i}"); need_text(r["label_desc_id"], f"resource {i}")
    if r["fusion_result"]:
        if r["fusion_result"] not in [x["key"] for x in res.values()]: P(f"resource {i} fusion result missing")
        if int(r["fusion_price"]) < 1: P(f"resource {i} fusion price")
        if r["type"] != "material": P(f"resource {i} fusable but not material")
        d = texts[int(r["label_desc_id"])]["english"]
        if "{count_before}" not in d: P(f"resource {i} fusion desc")
    if r["type"] == "box" and r["key"] not in ("box_unit","box_magicstone","box_magicstone_special","box_lifetower","box_part_special","box_artifact","box_gem","box_totem","box_part","box_powder"):
        P(f"box {r['key']} has no contents")
for i, k in ((0, "diamond"), (1, "gem"), (2, "stone_energy")):
    if res.get(i, {}).get("key") != k: P(f"resource {i} must be {k}")
for i in (30, 32, 35, 36, 39, 100):
    if i not in res: P(f"resource {i} missing")
    elif res[i]["type"] != "box": P(f"resource {i} not a box")
CUR = ["gem","diamond","stone_death","sweep","CHARGELEFT_DSTONE_DAILY_GEM","CHARGELEFT_DSTONE_DAILY_AD","CHARGELEFT_SWEEP_DAILY_GEM","CHARGELEFT_SWEEP_DAILY_AD","box_unit","box_lifetower","box_part","box_part_special","box_magicstone","box_magicstone_special","box_artifact","box_totem","box_item","box_material","box_gem","box_stone","box_powder","stone_energy","stone_rare","stone_unique","stone_epic","stone_legend","stone_spirit","powder_stone_rare","powder_stone_unique","powder_stone_epic","powder_stone_legend","powder_stone_spirit","powder_stone_energy","powder_wood","powder_metal","powder_bone","wood","metal","bone","ELEMENT_FIRE","ELEMENT_SPIRIT","ELEMENT_AIR","ELEMENT_LIGHT","ELEMENT_NATURE","ELEMENT_ICE","MAGIC_SCROLL","xx"]
if len(CUR) != 47: P("currency list")
for k in CUR + [f"totem_{g}" for g in ("common","rare","unique","epic","legend","mythic","supreme")]:
    if k not in keys: P(f"resource key {k} missing")
gembox = keys["box_gem"]
if int(res[gembox]["result_amount"]) < 2: P("gem box amount")
if gembox != 32: P("gem_random_s reads row 32, which is not the gem box")

# reward codes
def code_kind(code):
    if "_" not in code or code in ("part_special", "magicstone_special", "gem_random_s"): return code
    f = code.split("_")
    if "stone" in code: return f[0] + "_" + f[1]
    return f[0]
def check_code(code, where):
    k = code_kind(code); f = code.split("_")
    if k in ("unit",):
        if len(f) > 1 and f[1] not in ("rare","unique","epic","legend"): P(f"{where}: {code}")
    elif k in ("lifetower","part","part_special","magicstone","magicstone_special","artifact","totem","powder","gem_random_s","SURVEY"): pass
    elif k in ("gem","diamond"):
        if len(f) < 2 or not f[1].isdigit(): P(f"{where}: {code}")
    elif k == "stone_energy":
        if len(f) < 3 or not f[2].isdigit(): P(f"{where}: {code}")
    elif k == "resource":
        if int(f[1]) not in res: P(f"{where}: {code} resource missing")
        if len(f) > 2 and not f[2].isdigit(): P(f"{where}: {code}")
    else: P(f"{where}: unknown reward kind {code}")

NINE = ["cooltime","price_type","price_amount","price_amount_discount","limit_count","limit_day","reward","reward_1","reward_2"]
for i in (0,1,2,4,5,51,52,53,54,61,62,64,65,66):
    if i not in shop: P(f"shop {i} missing")
for i, r in shop.items():
    w = f"shop {i}"
    for c in NINE:
        if c not in r: P(f"{w} lacks {c}")
    if r["category"] not in ("package","diamond","box"): P(f"{w} category")
    if r["price_type"] not in ("free","ad","diamond","gem"): P(f"{w} price type")
    codes = [r[c] for c in ("reward","reward_1","reward_2") if r[c]]
    for c in codes: check_code(c, w)
    need_text(r["label_name_id"], w); need_text(r["label_desc_id"], w)
    if r["category"] == "box":
        k = "box_" + codes[0]
        if k not in keys: P(f"{w} info box key {k} missing")
for i, g in zip((51,52,53,54), ("rare","unique","epic","legend")):
    if shop[i]["reward"] != f"unit_{g}": P(f"shop {i} code")
    if "{grade}" not in texts[int(shop[i]["label_name_id"])]["english"]: P(f"shop {i} name lacks grade")
l4 = [shop[4][c] for c in ("reward","reward_1","reward_2")]
for c in l4:
    if not ("gem" in c or "resource" in c): P(f"shop 4 code {c}")
r5 = [shop[5]["reward"], shop[5]["reward_1"]]
if not r5[0].startswith("gem_") or not r5[1].startswith("resource_100_"): P("shop 5 codes")
for i, ph in ((1, ["{count}"]), (5, ["{count_reward_0}", "{count_reward_1}"]), (61, ["{name}"]),
              (62, ["{grade}", "{name}"]), (64, ["{grade}", "{name}"]),
              (65, ["{grade}", "{name}", "{count}"]), (66, ["{grade}", "{name}", "{count}"])):
    d = texts[int(shop[i]["label_desc_id"])]["english"]
    for p in ph:
        if p not in d: P(f"shop {i} desc lacks {p}")

# quests
PT = ["kill","nickname","run","upgrade_tower_level","upgrade_tower_grade","clear_general","clear_tiny","clear_boss","adwatch","purchase","clear_stage","openbox_unit","openbox_magicstone","openbox_part"]
seen_pt = set(); seen_type = collections.Counter()
for i, r in quests.items():
    w = f"quest {i}"
    seen_pt.add(r["progress_type"]); seen_type[r["type"]] += 1
    if r["progress_type"] not in PT: P(f"{w} progress type")
    if not r["reward"].startswith("resource_") or int(r["reward"].split("_")[1]) not in res: P(f"{w} reward")
    if int(r["progress_max"]) < 1: P(f"{w} goal")
    need_text(r["label_name_id"], w)
    name = texts[int(r["label_name_id"])]["english"]
    if i in (3,14,15,16,17,18) and ("{name}" not in name or "{count}" not in name): P(f"{w} needs name/count")
    if i not in (3,14,15,16,17,18) and ("{name}" in name): P(f"{w} has {{name}} it cannot fill")
    if "{stage}" in name and not r["target_value"]: P(f"{w} {{stage}} without target")
for p in PT:
    if p not in seen_pt: P(f"no quest of {p}")
for t in ("daily","weekly","repeat","special"):
    if not seen_type[t]: P(f"no {t} quest")
if seen_type["daily"] < 9 or seen_type["weekly"] < 8: P("mission chests unreachable")
for i in (3,14,15,16,17,18,36,37,38,39):
    if i not in quests: P(f"quest {i} missing")
name_of = {3: "openbox_magicstone", 16: "openbox_magicstone", 14: "openbox_unit", 15: "openbox_unit", 17: "openbox_part", 18: "openbox_part"}
for i, p in name_of.items():
    if quests[i]["progress_type"] != p: P(f"quest {i} should count {p}")

# enhance
ek = {r["key"] for r in enh.values()}
for k in ("hp","atk","critical_rate","produce_life","enemy_hp_reduce","enemy_speed_reduce"):
    if k not in ek: P(f"research {k} missing")
for i, r in enh.items():
    if not r["max"]: P(f"research {i} no max")
    if r["key"] in ("enemy_hp_reduce","enemy_speed_reduce") and int(r["max"]) >= 100: P(f"research {i} max too high")
    need_text(r["label_name_id"], f"enhance {i}"); need_text(r["label_desc_id"], f"enhance {i}")

# stat
for r in data["stat"]:
    if r.get("use") and not r.get("id"): P("stat row without id")

# tutorial
for topic in (100, 10, 20, 40, 110, 50, 60, 70, 80):
    s = str(topic); steps = 0
    while True:
        if s not in tut: P(f"tutorial step {s} missing"); break
        need_text(tut[s]["label_desc_id"], f"tutorial {s}")
        nxt = tut[s]["next"]; steps += 1
        if nxt in ("", "end"): break
        s = nxt
        if steps > 10: P(f"tutorial {topic} loops"); break
for s, r in tut.items():
    if r["tale"] not in ("", "none"): P(f"tutorial {s} tale")

# system messages, notices
sysids = {int(e["id"]): e for e in system["system"]}
for i in (0, 1, 2, 3, 172):
    if i not in sysids: P(f"system entry {i} missing")
for i, e in sysids.items():
    if int(e["btn_id"]) not in sysids: P(f"system {i} btn missing")
    for c in ["english","korean","japanese","chinese_traditional","chinese_simplified","french","spanish","portuguese","german","russian","indonesian","vietnamese","thai"]:
        if not e.get(c): P(f"system {i} {c} empty")
ns = notice["notice"]
if len(ns) < 2 or not any(n["type"] == "update" for n in ns): P("notices")
for n in ns:
    if not re.fullmatch(r"\d{4}\.\d{1,2}\.\d{1,2}", n["date"]): P(f"notice {n['id']} date")
    if not isnum(n["version"]): P(f"notice {n['id']} version")
    for c in LANG_COLS:
        if not n.get(c): P(f"notice {n['id']} {c}")

for p in problems:
    print(p)
print(f"{len(problems)} problems; {len(texts)} texts, {len(units)} units, {len(zomb)} enemies, "
      f"stages: normal {len(wg)}, tiny {len(wt)}, boss {len(wb)}, endless {len(wi)}; "
      f"{len(quests)} quests, {len(shop)} shop cards, {len(res)} resources")
sys.exit(1 if problems else 0)
