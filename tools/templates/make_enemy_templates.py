#!/usr/bin/env python3
"""Writes the enemy templates (assets/templates/new/enemy/<id>.json, one per row of the
data sheet's "zombie" array), the enemy projectile, the enemy bars and effects, and the
placeholder sprites they draw (assets/sprites/enemies.json). Run from the repository root
after adding an enemy row; the output is committed."""

import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def node(name, components=None, children=None, position=None, scale=None, layer=None, active=True):
    n = {"name": name}
    if not active:
        n["active"] = False
    if layer:
        n["layer"] = layer
    if position is not None:
        n["position"] = position
    if scale is not None:
        n["scale"] = scale
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=2)
        f.write("\n")


def enemy(row):
    eid = row["id"]
    skills = [s for s in row.get("skill", "").split(",") if s]
    boss = bool(row.get("boss"))
    fly = "fly" in skills
    egg = "egg" in skills
    size = 0.9 if boss else 0.5  # local units; the battle shows enemies at scale 10
    sprite = "new/enemy/" + eid
    renderer = {"type": "SpriteRenderer", "sprite": sprite, "sortingOrder": 30 if fly else 20}
    sprite_children = [node("pos_shoot", position=[0, size * 0.3, 0])]
    sprite_components = [renderer]
    if egg:
        # An egg shows its shell until it hatches, then its body.
        sprite_components = []
        sprite_children.append(node("root", children=[
            node("body", [renderer], active=False),
            node("egg", [{"type": "SpriteRenderer", "sprite": "new/enemy/egg", "sortingOrder": 20}]),
        ]))
    if fly:
        # A shadow below flying enemies sets them apart from walkers.
        sprite_children.insert(0, node("shadow", [{"type": "SpriteRenderer", "sprite": "new/enemy/shadow",
                                                   "sortingOrder": 10}], position=[0, -size * 0.6, 0]))
    radius = size * 0.5
    return node(eid, [
        {"type": "Rigidbody2D", "bodyType": "dynamic", "freezeRotation": True, "linearDrag": 8},
        {"type": "Animator", "states": ["run", "cloaking"], "defaultState": "run"},
        {"type": "NavMeshAgent", "speed": 1, "acceleration": 1000, "angularSpeed": 0.1, "radius": 0.1,
         "avoidancePriority": 50, "obstacleAvoidanceType": "low", "autoBraking": False,
         "updatePosition": False, "updateRotation": False},
    ], [
        node("sprite", sprite_components, sprite_children, position=[0, 0.3 if fly else 0, 0]),
        node("hitbox", [{"type": "CircleCollider2D", "radius": radius, "isTrigger": True}],
             position=[0, 0.3 if fly else 0, 0], layer="enemy_hitbox"),
        node("col", [{"type": "CircleCollider2D", "radius": radius, "isTrigger": True}], layer="enemy"),
        node("pos_hp", position=[0, size * 0.75 + (0.3 if fly else 0), 0]),
        node("pos_coolAtk", position=[0, size * 0.75 + (0.3 if fly else 0) + 0.12, 0]),
    ])


def enemy_sprite(row):
    skills = [s for s in row.get("skill", "").split(",") if s]
    if row.get("boss"):
        return {"shape": "diamond", "color": "#7D3C98", "size": [90, 90], "label": "B" + row["id"]}
    if "fly" in skills:
        return {"shape": "triangle", "color": "#5DADE2", "size": [50, 50], "label": row["id"]}
    if "cloaking" in skills:
        return {"shape": "circle", "color": "#85929E", "size": [50, 50], "label": row["id"]}
    if row["id"] in ("110", "111", "112", "113"):
        return {"shape": "roundrect", "color": "#A04000", "size": [60, 60], "label": "E" + row["id"]}
    if any(s.startswith("resistance") for s in skills):
        return {"shape": "roundrect", "color": "#B7950B", "size": [50, 50], "label": row["id"]}
    return {"shape": "circle", "color": "#C0392B", "size": [50, 50], "label": row["id"]}


def number(name, color, size):
    return node(name, [{"type": "RectTransform", "sizeDelta": [120, 40]}], [
        node("t", [{"type": "Text", "text": "0", "fontSize": size, "fontStyle": "Bold", "color": color,
                    "alignment": "MiddleCenter", "horizontalOverflow": "Overflow", "raycastTarget": False},
                   {"type": "RectTransform", "sizeDelta": [120, 40]}]),
    ])


def bar_image(name, color, size, fill):
    img = {"type": "Image", "color": color, "raycastTarget": False}
    if fill:
        img.update({"imageType": "Filled", "fillMethod": "Horizontal", "fillOrigin": "Left", "fillAmount": 1})
    return node(name, [img, {"type": "RectTransform", "sizeDelta": size}])


def icon(name, sprite, x):
    return node(name, [{"type": "Image", "sprite": sprite, "raycastTarget": False},
                       {"type": "RectTransform", "sizeDelta": [14, 14], "anchoredPosition": [x, 12]}],
                active=False)


def main():
    with open(os.path.join(ROOT, "assets/sheets/5630_data.json")) as f:
        rows = [r for r in json.load(f)["zombie"] if r.get("id") and r.get("use")]
    sprites = {"new/enemy/egg": {"shape": "circle", "color": "#F5EEF8", "size": [46, 56], "label": "egg"},
               "new/enemy/shadow": {"shape": "circle", "color": "#00000055", "size": [40, 16], "label": "",
                                    "outline": False},
               "new/bullet/enemy_bullet": {"shape": "circle", "color": "#E74C3C", "size": [16, 16], "label": ""},
               "new/fx/fx_enemy_die": {"shape": "frame", "color": "#E67E22", "size": [60, 60], "label": ""},
               "new/fx/fx_egg_shell": {"shape": "triangle", "color": "#F5EEF8", "size": [40, 40], "label": ""},
               "new/ui/icon_slow": {"shape": "circle", "color": "#5DADE2", "size": [16, 16], "label": ""},
               "new/ui/icon_stun": {"shape": "diamond", "color": "#F4D03F", "size": [16, 16], "label": ""},
               "new/ui/icon_cloaking": {"shape": "circle", "color": "#85929E", "size": [16, 16], "label": ""},
               "new/ui/icon_resist_cloaking": {"shape": "triangle", "color": "#AF7AC5", "size": [16, 16],
                                               "label": ""}}
    for row in rows:
        write("assets/templates/new/enemy/%s.json" % row["id"], enemy(row))
        sprites["new/enemy/" + row["id"]] = enemy_sprite(row)
    write("assets/templates/new/bullet/enemy_bullet.json",
          node("enemy_bullet", [{"type": "SpriteRenderer", "sprite": "new/bullet/enemy_bullet", "sortingOrder": 40}]))
    write("assets/templates/new/fx/progress_hp.json", node("progress_hp", [
        {"type": "RectTransform", "sizeDelta": [40, 6]}], [
        node("effect", [{"type": "RectTransform", "sizeDelta": [40, 6]}], [
            node("progress", [{"type": "RectTransform", "sizeDelta": [40, 6]}], [
                bar_image("bg", "#000000B0", [42, 8], False),
                bar_image("bar", "#E74C3C", [40, 6], True),
            ]),
            icon("slow", "new/ui/icon_slow", -21),
            icon("stun", "new/ui/icon_stun", -7),
            icon("cloaking", "new/ui/icon_cloaking", 7),
            icon("resist_cloaking", "new/ui/icon_resist_cloaking", 21),
        ]),
    ]))
    write("assets/templates/new/fx/progress_coolAtk.json", node("progress_coolAtk", [
        {"type": "RectTransform", "sizeDelta": [40, 4]}], [
        bar_image("bg", "#000000B0", [42, 6], False),
        bar_image("bar", "#F5B041", [40, 4], True),
    ]))
    write("assets/templates/new/fx/tDamage.json", number("tDamage", "#FFFFFF", 18))
    write("assets/templates/new/fx/tDamage_critical.json", number("tDamage_critical", "#FF5151", 24))
    write("assets/templates/new/fx/tDamage_resistance.json", number("tDamage_resistance", "#9E9E9E", 16))
    write("assets/templates/new/fx/fx_enemy_die.json", node("fx_enemy_die", [
        {"type": "SpriteRenderer", "sprite": "new/fx/fx_enemy_die", "sortingOrder": 50},
        {"type": "Animator", "states": [{"name": "play", "length": 0.5, "loop": False,
                                         "scale": [[0.6, 0.6], [1.2, 1.2]]}], "defaultState": "play"}]))
    write("assets/templates/new/fx/fx_egg_shell.json", node("fx_egg_shell", [
        {"type": "ParticleEmitter", "loop": False, "duration": 0.3, "rate": 0, "burst": 8, "lifetime": [0.4, 0.7],
         "speed": [0.5, 1.5], "startSize": 0.12, "endSize": 0.05, "startColor": "#F5EEF8",
         "endColor": "#F5EEF800", "sprite": "new/fx/fx_egg_shell", "sortingOrder": 50}]))
    write("assets/sprites/enemies.json", {"sprites": sprites})


if __name__ == "__main__":
    main()
