#!/usr/bin/env python3
"""Writes the battle HUD layout assets/scene/canvas/ui_new/window/05_hud_ingame.json, the
lobby background window 00_bg.json, the hidden-template holder of the interface root, the
camera rig assets/scene/cam_root.json and the off-screen marker templates.

The deck, upgrade and experience panels of the HUD come from their own files under
window/hud_ingame/top/ and window/hud_ingame/bottom/, so "top" and "bottom" stay plain holders.
Canvas units: the reference resolution is 1080 × 1920. Run from the repository root.
"""

import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max or anchor_min),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch():
    return rect((0, 0), (1, 1), size=(0, 0))


def image(color="#FFFFFF", sprite="ui/white", raycast=True):
    c = {"type": "Image", "sprite": sprite, "color": color}
    if not raycast:
        c["raycastTarget"] = False
    return c


def text(value, size=40, align="MiddleCenter", color="#FFFFFF"):
    return {"type": "Text", "text": value, "fontSize": size, "alignment": align, "color": color,
            "raycastTarget": False, "horizontalOverflow": "Overflow"}


def node(name, components, children=None, active=True):
    n = {"name": name}
    if not active:
        n["active"] = False
    n["components"] = components
    if children:
        n["children"] = children
    return n


def button(name, r, label, color="#3A7BD5", children=None):
    kids = [node("t", [stretch(), text(label, 36)])] if label else []
    return node(name, [r, image(color, "ui/button"), {"type": "Button"}], kids + (children or []))


def label_pair(name, r, title, value):
    return node(name, [r, image("#000000A0", raycast=False)], [
        node("t_title", [rect((0, 0), (0.5, 1), size=(0, 0)), text(title, 34, "MiddleRight", "#D8D8D8")]),
        node("t_" + name, [rect((0.5, 0), (1, 1), pos=(16, 0), size=(0, 0)), text(value, 44, "MiddleLeft")]),
    ])


def top():
    minimap = node("minimap", [rect((0, 1), pivot=(0.5, 0.5), pos=(130, -190), size=(240, 360)),
                               image("#10161CCC"), {"type": "Mask", "showMaskGraphic": True}], [
        node("imgScreen", [rect(size=(60, 60)), image("#FFFFFFFF", "new/ui/minimap_frame", False)]),
        node("base", [rect(size=(22, 22)), image("#3A9BFF", "new/ui/minimap_dot", False)]),
        node("enemy", [rect(size=(12, 12)), image("#FF4040", "new/ui/minimap_dot", False)]),
        node("tomb", [rect(size=(18, 18)), image("#C07BE0", "new/ui/minimap_dot", False)]),
    ])
    enemy_count = node("enemy_count", [rect((0, 1), pivot=(0, 1), pos=(10, -390), size=(240, 56))], [
        node("icon", [rect((0, 0.5), pivot=(0, 0.5), size=(48, 48)), image("#C0392B", "new/icon/enemy/0", False)]),
        node("t_enemy_count", [rect((0, 0), (1, 1), pos=(34, 0), size=(-68, 0)), text("", 40, "MiddleLeft")]),
    ])
    record = node("record", [rect((0, 1), pivot=(0, 1), pos=(10, -456), size=(420, 100))], [
        node("t_record", [rect((0, 1), (1, 1), pivot=(0, 1), size=(0, 50)), text("RECORD", 34, "MiddleLeft")]),
        node("t_myRecord", [rect((0, 1), (1, 1), pivot=(0, 1), pos=(0, -50), size=(0, 50)),
                            text("MY RECORD", 30, "MiddleLeft")]),
    ])
    left_top = node("leftTop", [rect((0, 1), pivot=(0, 1), pos=(20, -20), size=(440, 560))],
                    [minimap, enemy_count, record])
    speed = node("btns_timespeed", [rect((1, 1), pivot=(1, 1), pos=(-20, -150), size=(120, 120))], [
        button("btn_speed", stretch(), "", "#2C8C5A", [
            node("icon", [rect(size=(96, 96)), image("#FFFFFF", "new/icon/ui/icon_speed_x1", False)])]),
    ])
    return node("top", [stretch()], [
        label_pair("stage", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -24), size=(360, 70)), "Stage", "1"),
        label_pair("wave", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -100), size=(360, 70)), "Wave", "1"),
        node("leftTime", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -176), size=(360, 56))], [
            node("t_leftTime", [stretch(), text("", 38, "MiddleCenter", "#FFD54A")])]),
        left_top,
        button("btn_setting", rect((1, 1), pivot=(1, 1), pos=(-20, -20), size=(120, 120)), "SET", "#566573"),
        speed,
    ])


def label_start():
    icon = node("btn_enemy", [rect(size=(110, 110)), image("#00000060"), {"type": "Button"}], [
        node("icon", [rect(size=(96, 96)), image("#FFFFFF", "new/icon/enemy/0", False)])])
    enemies = node("enemies", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, 24), size=(900, 120)),
                               {"type": "HorizontalLayoutGroup", "spacing": 12, "childAlignment": "MiddleCenter",
                                "childControlWidth": False, "childControlHeight": False,
                                "childForceExpandWidth": False, "childForceExpandHeight": False}], [icon])
    return node("label_start", [rect((0.5, 0.5), pos=(0, 180), size=(960, 330)), image("#000000B0", raycast=False)], [
        node("t_msg", [rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -20), size=(-40, 160)), text("", 44)]),
        enemies,
    ])


def bottom():
    return node("bottom", [stretch()], [
        button("btn_focus_base", rect((1, 0), pivot=(1, 0), pos=(-20, 560), size=(150, 100)), "BASE", "#A0522D"),
        button("btn_grid", rect((1, 0), pivot=(1, 0), pos=(-20, 680), size=(150, 100)), "GRID", "#5D6D7E"),
    ])


def hud():
    # Stored as tool::HideLayout leaves a panel, but active: the scene registry finds it by an
    # active-only lookup at start-up, and off screen it takes no presses before a battle.
    r = stretch()
    r["offsetMin"] = [-216000, 0]
    r["offsetMax"] = [-216000, 0]
    return node("hud_ingame", [r], [top(), label_start(), bottom()])


def camera():
    cam = {"name": "cam", "tag": "MainCamera", "position": [0, -1, -120],
           "components": [{"type": "Camera", "orthographicSize": 130, "backgroundColor": "#18202A"}]}
    pivot = {"name": "pivot", "components": [
        {"type": "Animator", "states": ["idle", {"name": "shake", "length": 0.7, "loop": False, "next": "idle",
                                                 "shake": 3}], "defaultState": "idle"}], "children": [cam]}
    return {"name": "cam_root", "children": [pivot]}


def marker(name, sprite, color):
    return {"name": name, "components": [rect(size=(72, 72)), image(color, sprite, False)]}


def write(path, tree):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(tree, f, indent=1)
        f.write("\n")


def main():
    write("scene/canvas/ui_new/window/05_hud_ingame.json", hud())
    # The lobby background hides the battle world behind the lobby. Window files load after the
    # lobby's own HUD, so it would draw over it: it is stored switched off, and the battle's
    # set-up puts it first among the windows before the first battle switches it on.
    bg = image("#1B2631", raycast=False)
    bg["enabled"] = False
    write("scene/canvas/ui_new/window/00_bg.json", node("bg", [stretch(), bg]))
    write("scene/canvas/ui_new/trInstanceUI_full.json", node("trInstanceUI_full", [stretch()]))
    write("scene/cam_root.json", camera())
    write("templates/new/ui/indicator_tomb.json", marker("indicator_tomb", "new/ui/indicator_tomb", "#E74C3C"))
    write("templates/new/ui/indicator_lifetower.json",
          marker("indicator_lifetower", "new/ui/indicator_lifetower", "#3A9BFF"))


if __name__ == "__main__":
    main()
