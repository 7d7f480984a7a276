#!/usr/bin/env python3
"""Builds the game's sheets from the design tables.

Writes, under assets/:
  sheets/5630_language.json   the language sheet (array "ui")
  sheets/5630_data.json       the data sheet (18 arrays in the game's load order)
  sheets/notice.json          the notice sheet (array "notice")
  _json/language_system.json  the packaged system-message table (array "system")

The design tables are sheet_data.py (numbers and ids) and texts/*.txt (every visible text
in thirteen languages). Run from anywhere:  python3 tools/content/build_sheets.py
Every cell is written as a JSON string; an empty string is an empty cell.
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)

import sheet_data as D  # noqa: E402

SHEET_VERSION = 5630

# Language order of the text files, and the sheet column of each.
LANGS = ["en", "ko", "ja", "zh_tw", "zh_cn", "th", "vi", "id", "es", "pt", "ru", "de", "fr"]
SHEET_COLUMNS = {  # language sheet and notice sheet, in the sheet's column order
    "korean": "ko", "english": "en", "japanese": "ja", "chinese_traditional": "zh_tw",
    "chinese_simplified": "zh_cn", "thai": "th", "vietnamese": "vi", "indonesian": "id",
    "spanish": "es", "portuguese": "pt", "russian": "ru", "german": "de", "french": "fr",
}
SYSTEM_COLUMNS = ["english", "korean", "japanese", "chinese_traditional",
                  "chinese_simplified", "french", "spanish", "portuguese", "german",
                  "russian", "indonesian", "vietnamese", "thai"]

DATA_ARRAYS = ["artifact", "artifact_set", "totem", "part", "unit", "upgrade",
               "wave_general", "wave_infinite", "wave_tiny", "wave_boss", "zombie", "quest",
               "enhance", "shop", "stat", "tutorial", "resource", "magicstone"]


def cell(v):
    """Text form of a cell: numbers in plain invariant text, None as the empty cell."""
    if v is None or v == "":
        return ""
    if isinstance(v, bool):
        raise TypeError("no booleans in sheets")
    if isinstance(v, float):
        text = repr(v)
        return text[:-2] if text.endswith(".0") else text
    return str(v)


def row(columns, values):
    missing = [c for c in columns if c not in values]
    assert not missing, missing
    return {c: cell(values[c]) for c in columns}


def ids_text(values):
    return ",".join(str(v) for v in values)


# --- text files -------------------------------------------------------------------------

def read_table(path, lead_fields):
    """Reads a "|"-separated text table: lead fields, then the thirteen languages."""
    rows = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            parts = [p.strip() for p in line.split("|")]
            want = lead_fields + len(LANGS)
            if len(parts) != want:
                raise SystemExit(f"{path}:{number}: {len(parts)} fields, expected {want}")
            texts = [p.replace("\\n", "\n") for p in parts[lead_fields:]]
            rows.append((number, parts[:lead_fields], dict(zip(LANGS, texts))))
    return rows


def load_texts():
    texts = {}
    folder = os.path.join(HERE, "texts")
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".txt") or name in ("notices.txt", "system.txt"):
            continue
        path = os.path.join(folder, name)
        for number, lead, langs in read_table(path, 1):
            key = int(lead[0])
            if key in texts:
                raise SystemExit(f"{path}:{number}: text id {key} defined twice")
            texts[key] = langs
    return texts


# --- data sheet -------------------------------------------------------------------------

def upgrade_pair(row_id):
    return f"upgrade_{row_id}"


def build_units():
    rows = []
    for uid, u in D.UNITS.items():
        v = {"id": uid, "use": 1}
        for col in ("type", "hp", "atk", "atk_cool", "range", "splash_radius", "move_speed",
                    "crit_chance", "bullet_speed", "atk_double_chance", "produce_life",
                    "produce_gem", "enemy_slow", "bounce_chance", "stun", "dir",
                    "part_slot", "level_id_max", "price_spawn", "place_width", "upgrade_max",
                    "range_type", "target_type"):
            v[col] = u.get(col, "")
        for g, r in enumerate(D.GRADES[u["grades"]]):
            v[f"grade_{g}"] = upgrade_pair(r)
        for i in range(3):
            v[f"upgrade_{i}"] = upgrade_pair(u["cards"][i])
            v[f"price_upgrade_{i}"] = u["card_prices"][i]
        v["upgrade_level"] = upgrade_pair(u["upgrade_level"])
        v["label_name_id"] = D.tid("unit_name", uid)
        v["label_desc_id"] = D.tid("unit_desc", uid)
        cols = ["id", "use", "type", "hp", "atk", "atk_cool", "range", "splash_radius",
                "move_speed", "crit_chance", "bullet_speed", "atk_double_chance",
                "produce_life", "produce_gem", "enemy_slow", "bounce_chance", "stun", "dir",
                "part_slot", "level_id_max", "price_spawn", "place_width"]
        cols += [f"grade_{g}" for g in range(7)]
        cols += ["upgrade_0", "upgrade_1", "upgrade_2", "price_upgrade_0", "price_upgrade_1",
                 "price_upgrade_2", "upgrade_max", "range_type", "target_type",
                 "upgrade_level", "label_name_id", "label_desc_id"]
        rows.append(row(cols, v))
    return rows


def upgrade_texts(row_id):
    key, amount, group = D.UPGRADES[row_id]
    n = D.UPGRADE_NAME_GROUPS[group]
    return D.tid("upgrade_name", n), D.tid("upgrade_desc", n)


def build_upgrades():
    rows = []
    for rid, (key, amount, _group) in D.UPGRADES.items():
        name_id, desc_id = upgrade_texts(rid)
        rows.append(row(["id", "use", "buff_key", "buff_amount", "label_name_id",
                         "label_desc_id"],
                        {"id": rid, "use": 1, "buff_key": key, "buff_amount": amount,
                         "label_name_id": name_id, "label_desc_id": desc_id}))
    return rows


def wave_row(stage_id, st, general):
    v = {"id": stage_id, "wave_max": st["wave_max"], "wave_duration": st["wave_duration"],
         "enemy_min": st["enemy_min"], "enemy_max": st["enemy_max"], "map_id": st["map_id"],
         "start_hp": st["start_hp"],
         "fixed_wave": ids_text(f[0] for f in st["fixed"]),
         "fixed_enemy": ids_text(f[1] for f in st["fixed"]),
         "fixed_count": ids_text(f[2] for f in st["fixed"]),
         "default_enemy": ids_text(st["default_enemy"])}
    cols = ["id", "wave_max", "wave_duration", "enemy_min", "enemy_max", "map_id", "start_hp",
            "fixed_wave", "fixed_enemy", "fixed_count", "default_enemy"]
    if general:
        v["default_enemy_first"] = ids_text(st["default_enemy_first"])
        cols.append("default_enemy_first")
    return row(cols, v)


def build_enemies():
    rows = []
    for eid, (hpw, atkw, speed, rng, cool, boss, skills, res) in D.ENEMIES.items():
        rows.append(row(
            ["id", "use", "range", "move_speed", "atk_weight", "hp_weight", "cool_attack",
             "boss", "label_name_id", "label_desc_id", "label_desc_speed_id",
             "label_desc_hp_id", "desc_resistance", "skill"],
            {"id": eid, "use": 1, "range": rng, "move_speed": speed, "atk_weight": atkw,
             "hp_weight": hpw, "cool_attack": cool, "boss": boss,
             "label_name_id": D.tid("enemy_name", eid),
             "label_desc_id": D.tid("enemy_desc", eid),
             "label_desc_speed_id": D.tid("enemy_speed", D.speed_class(speed)),
             "label_desc_hp_id": D.tid("enemy_hp", D.toughness_class(hpw, boss)),
             "desc_resistance": res, "skill": skills}))
    return rows


def grade_cells(prefix, rows_1_to_6):
    return {f"grade_{g}": f"{prefix}_{r}" for g, r in enumerate(rows_1_to_6, 1)}


def build_artifacts():
    rows = []
    for aid, (stat, amount, target, set_code, grades) in D.ARTIFACTS.items():
        v = {"id": aid, "use": 1, "stat_type": stat, "stat_amount": amount,
             "stat_target": target, "set_code": set_code,
             "level_id_max": D.ARTIFACT_LEVEL_MAX,
             "upgrade_level": upgrade_pair(D.GEAR_LEVEL_ROW[stat]),
             "label_name_id": D.tid("artifact_name", aid)}
        v.update(grade_cells("upgrade", grades))
        rows.append(row(["id", "use", "stat_type", "stat_amount", "stat_target", "set_code",
                         "level_id_max", "upgrade_level"] +
                        [f"grade_{g}" for g in range(1, 7)] + ["label_name_id"], v))
    return rows


def build_artifact_sets():
    return [row(["id", "use", "stat_type", "stat_amount", "label_name_id"],
                {"id": sid, "use": 1, "stat_type": stat, "stat_amount": amount,
                 "label_name_id": D.tid("artifact_set_name", sid)})
            for sid, (stat, amount) in D.ARTIFACT_SETS.items()]


def build_totems():
    rows = []
    for tid_, (stat, level_max, grades) in D.TOTEMS.items():
        v = {"id": tid_, "use": 1, "stat": stat, "levelid_max": level_max,
             "label_name_id": D.tid("totem_name", tid_)}
        v.update(grade_cells("buff", grades))
        rows.append(row(["id", "use", "stat", "levelid_max"] +
                        [f"grade_{g}" for g in range(1, 7)] + ["label_name_id"], v))
    return rows


def build_parts():
    rows = []
    for pid, (stat, amount, target, weight, grades) in D.PARTS.items():
        v = {"id": pid, "use": 1, "stat_type": stat, "stat_amount": amount,
             "stat_target": target, "level_id_max": D.PART_LEVEL_MAX,
             "upgrade_level": upgrade_pair(D.GEAR_LEVEL_ROW[stat]), "reward_weight": weight,
             "label_name_id": D.tid("part_name", pid)}
        v.update(grade_cells("upgrade", grades))
        rows.append(row(["id", "use", "stat_type", "stat_amount", "stat_target",
                         "level_id_max", "upgrade_level", "reward_weight"] +
                        [f"grade_{g}" for g in range(1, 7)] + ["label_name_id"], v))
    return rows


def build_magicstones():
    rows = []
    for sid, (attr, stat, amount, gacha, grades) in D.MAGICSTONES.items():
        v = {"id": sid, "use": 1, "gacha_level": gacha, "stat_target": "all",
             "attribute": attr, "attribute_name_id": D.ATTRIBUTE_TEXT[attr],
             "stat_type": stat, "stat_amount": amount,
             "label_name_id": D.tid("magicstone_name", sid)}
        v.update(grade_cells("upgrade", grades))
        rows.append(row(["id", "use", "gacha_level", "stat_target", "attribute",
                         "attribute_name_id", "stat_type", "stat_amount"] +
                        [f"grade_{g}" for g in range(1, 7)] + ["label_name_id"], v))
    return rows


def build_quests():
    rows = []
    for qid, (qtype, ptype, pmax, target, reward_id, amount, group) in D.QUESTS.items():
        rows.append(row(["id", "use", "type", "progress_type", "progress_max",
                         "target_value", "reward", "reward_amount", "label_name_id"],
                        {"id": qid, "use": 1, "type": qtype, "progress_type": ptype,
                         "progress_max": pmax, "target_value": target,
                         "reward": f"resource_{reward_id}", "reward_amount": amount,
                         "label_name_id": D.tid("quest_name",
                                                D.QUEST_NAME_GROUPS[group])}))
    return rows


def build_enhance():
    return [row(["id", "use", "key", "amount", "max", "level_limit", "label_name_id",
                 "label_desc_id"],
                {"id": eid, "use": 1, "key": key, "amount": amount, "max": mx,
                 "level_limit": limit, "label_name_id": D.tid("enhance_name", eid),
                 "label_desc_id": D.tid("enhance_desc", eid)})
            for eid, (key, amount, mx, limit) in D.ENHANCE.items()]


def build_shop():
    rows = []
    for sid, (category, ptype, price, cool, limit, rewards) in D.SHOP.items():
        r = list(rewards) + [""] * (3 - len(rewards))
        rows.append(row(["id", "use", "category", "cooltime", "price_type", "price_amount",
                         "price_amount_discount", "limit_count", "limit_day", "reward",
                         "reward_1", "reward_2", "label_name_id", "label_desc_id"],
                        {"id": sid, "use": 1, "category": category, "cooltime": cool,
                         "price_type": ptype, "price_amount": price,
                         "price_amount_discount": "", "limit_count": limit, "limit_day": "",
                         "reward": r[0], "reward_1": r[1], "reward_2": r[2],
                         "label_name_id": D.tid("shop_name", sid),
                         "label_desc_id": D.tid("shop_desc", sid)}))
    return rows


def build_stats():
    return [row(["id", "use", "max_level", "cost_default", "increase", "type", "upgrade"],
                {"id": sid, "use": 1, "max_level": a, "cost_default": b, "increase": c,
                 "type": t, "upgrade": u})
            for sid, (a, b, c, t, u) in D.STATS.items()]


def build_tutorial():
    return [row(["id", "next", "tale", "label_desc_id"],
                {"id": sid, "next": nxt, "tale": None if pointer else "none",
                 "label_desc_id": D.tid("tutorial", sid)})
            for sid, (nxt, pointer) in D.TUTORIAL.items()]


def build_resources():
    rows = []
    for rid, (key, rtype, price, result, fusion, reward_type) in D.RESOURCES.items():
        rows.append(row(["id", "use", "key", "type", "fusion_price", "result_amount",
                         "fusion_result", "reward_item_id", "reward_type", "label_name_id",
                         "label_desc_id"],
                        {"id": rid, "use": 1, "key": key, "type": rtype,
                         "fusion_price": price, "result_amount": result,
                         "fusion_result": fusion, "reward_item_id": "",
                         "reward_type": reward_type,
                         "label_name_id": D.tid("resource_name", rid),
                         "label_desc_id": D.resource_desc_id(rid)}))
    return rows


def build_data():
    return {
        "artifact": build_artifacts(),
        "artifact_set": build_artifact_sets(),
        "totem": build_totems(),
        "part": build_parts(),
        "unit": build_units(),
        "upgrade": build_upgrades(),
        "wave_general": [wave_row(s, D.general_stage(s), True)
                         for s in range(D.GENERAL_STAGES)],
        "wave_infinite": [wave_row(0, D.infinite_stage(), False)],
        "wave_tiny": [wave_row(s, D.tiny_stage(s), False) for s in range(D.TINY_STAGES)],
        "wave_boss": [wave_row(s, D.boss_stage(s), False) for s in range(D.BOSS_STAGES)],
        "zombie": build_enemies(),
        "quest": build_quests(),
        "enhance": build_enhance(),
        "shop": build_shop(),
        "stat": build_stats(),
        "tutorial": build_tutorial(),
        "resource": build_resources(),
        "magicstone": build_magicstones(),
    }


# --- writing ----------------------------------------------------------------------------

def dump_sheet(arrays, path):
    """One row a line, arrays in the given order, UTF-8 without escapes."""
    parts = []
    for name, rows in arrays.items():
        body = ",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in rows)
        parts.append(f'"{name}": [\n{body}\n]' if rows else f'"{name}": []')
    text = "{\n" + ",\n".join(parts) + "\n}\n"
    json.loads(text)  # the sheet must stay valid JSON
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def language_rows(texts):
    rows = []
    for key in sorted(texts):
        v = {"key": key}
        for column, lang in SHEET_COLUMNS.items():
            v[column] = texts[key][lang]
        rows.append(row(["key"] + list(SHEET_COLUMNS), v))
    return rows


def notice_rows():
    rows = []
    for number, lead, langs in read_table(os.path.join(HERE, "texts", "notices.txt"), 4):
        nid, date, ntype, version = lead
        v = {"id": nid, "date": date, "type": ntype, "version": version}
        for column, lang in SHEET_COLUMNS.items():
            v[column] = langs[lang]
        rows.append(row(["id", "date", "type", "version"] + list(SHEET_COLUMNS), v))
    return rows


def system_rows():
    rows = []
    for number, lead, langs in read_table(os.path.join(HERE, "texts", "system.txt"), 2):
        sid, btn = lead
        v = {"id": int(sid), "btn_id": int(btn)}
        for column in SYSTEM_COLUMNS:
            v[column] = langs[SHEET_COLUMNS[column]]
        rows.append({"id": v["id"], **{c: v[c] for c in SYSTEM_COLUMNS},
                     "btn_id": v["btn_id"]})
    return rows


def main():
    texts = load_texts()
    sheets = os.path.join(ROOT, "assets", "sheets")
    dump_sheet({"ui": language_rows(texts)},
               os.path.join(sheets, f"{SHEET_VERSION}_language.json"))
    dump_sheet(build_data(), os.path.join(sheets, f"{SHEET_VERSION}_data.json"))
    dump_sheet({"notice": notice_rows()}, os.path.join(sheets, "notice.json"))
    dump_sheet({"system": system_rows()},
               os.path.join(ROOT, "assets", "_json", "language_system.json"))
    print(f"{len(texts)} texts, {sum(len(r) for r in build_data().values())} data rows")


if __name__ == "__main__":
    main()
