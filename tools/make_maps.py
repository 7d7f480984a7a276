#!/usr/bin/env python3
"""Writes the battle's stage map templates under assets/templates/new/map/.

Every map is a field of whole placement cells (one local unit, ten world units, each),
centred on the origin: spawn points (tombs) along the top, the base near the bottom, and
walls ("notWalkable") that leave a gap at alternating ends, so the enemies walk a winding
road from the tombs down to the base. One "cell" collider covers the whole field; the walls
and the "notInstall" pads around the tombs and the base take their cells out of placement.

Run from the repository root: python3 tools/make_maps.py
"""

import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "templates", "new", "map")

# Field sizes in cells (odd, so cell centres fall on whole numbers): the general maps (and
# boss, infinite, the tower challenges) and the smaller tiny maps.
SIZES = {"general": (31, 47), "tiny": (21, 37)}


def node(name, position=(0, 0), components=None, children=None, active=True, layer=None, scale=None):
    n = {"name": name}
    if not active:
        n["active"] = False
    if layer:
        n["layer"] = layer
    if position != (0, 0):
        n["position"] = [position[0], position[1], 0]
    if scale:
        n["scale"] = scale
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def sprite(name, size, order, color=None, mode="Sliced"):
    c = {"type": "SpriteRenderer", "sprite": name, "drawMode": mode, "size": list(size), "sortingOrder": order}
    if color:
        c["color"] = color
    return c


def box(size):
    return {"type": "BoxCollider2D", "size": list(size), "isTrigger": True}


def cells_box(x0, x1, y0, y1):
    """The centre and size of the block of cells x0..x1, y0..y1 (inclusive)."""
    return ((x0 + x1) / 2, (y0 + y1) / 2), (x1 - x0 + 1, y1 - y0 + 1)


def layout(kind, variant):
    """Tombs, base and walls of one map, in cell coordinates."""
    w, h = SIZES[kind]
    hx, hy = w // 2, h // 2
    tomb_y = hy - 2
    # The base stands 13 cells above the field's bottom edge: the camera's glide to it keeps
    # the field's lower edge out of view only when the base is at least half a view above it.
    base = (0, -hy + 13)
    pattern = variant % 3
    if pattern == 0:
        tombs = [(-(hx // 2), tomb_y), (hx // 2, tomb_y)]
    elif pattern == 1:
        tombs = [(0, tomb_y)]
    else:
        tombs = [(-(hx - 3), tomb_y), (0, tomb_y), (hx - 3, tomb_y)]
    bars = 3 + (variant % 3) if kind == "general" else 2 + (variant % 2)
    gap = 5 + (variant // 3) % 2 if kind == "general" else 4
    top, bottom = tomb_y - 3, base[1] + 4
    step = (top - bottom) / max(1, bars - 1)
    walls = []
    for i in range(bars):
        y = round(top - i * step)
        gap_right = (i + variant) % 2 == 0
        if gap_right:
            walls.append((-hx, hx - gap, y, y))
        else:
            walls.append((-hx + gap, hx, y, y))
    return (w, h), tombs, base, walls


def make_map(kind, map_id, variant):
    (w, h), tombs, base, walls = layout(kind, variant)
    col_nav = [node("cell", components=[box((w, h))], layer="nav")]
    decoration = []
    for (x0, x1, y0, y1) in walls:
        centre, size = cells_box(x0, x1, y0, y1)
        col_nav.append(node("notWalkable", centre, layer="nav", components=[
            {"type": "NavArea", "walkable": False, "size": list(size)}, box(size),
            sprite("ui/white", size, 1)]))
        decoration.append(node("wall", centre, components=[sprite("new/map/wall", size, -40)]))
    for (tx, ty) in tombs:
        centre, size = cells_box(tx - 1, tx + 1, ty - 1, ty + 1)
        col_nav.append(node("notInstall", centre, layer="nav", components=[box(size), sprite("ui/white", size, 1)]))
    centre, size = cells_box(base[0] - 2, base[0] + 2, base[1] - 2, base[1] + 2)
    col_nav.append(node("notInstall", centre, layer="nav", components=[box(size), sprite("ui/white", size, 1)]))
    decoration.append(node("base_pad", centre, components=[sprite("new/map/base_pad", size, -45)]))
    tomb_nodes = [node(str(i), (tx, ty), components=[sprite("new/map/tomb", (2, 2), -30)])
                  for i, (tx, ty) in enumerate(tombs)]
    field = node("field", components=[{"type": "NavArea", "walkable": True, "size": [w, h]},
                                      sprite("new/map/ground", (w, h), -100)])
    nav = node("nav", components=[{"type": "NavSurface", "cellSize": 0.5, "agentRadius": 1, "tileSize": 64}],
               children=[field, node("col_nav", children=col_nav)])
    limit = node("limit", active=False, components=[sprite("new/map/grid", (w, h), -50, mode="Tiled")])
    outside = node("outside", components=[sprite("new/map/outside", (w + 40, h + 40), -110)])
    return node(str(map_id), scale=[10, 10, 10], children=[
        node("tombs", children=tomb_nodes), nav, limit, outside, node("pos_base", base),
        node("decoration", children=decoration)])


def write(kind_folder, map_id, tree):
    folder = os.path.join(ROOT, "mobile_" + kind_folder)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "%d.json" % map_id), "w") as f:
        json.dump(tree, f, separators=(",", ":"))
        f.write("\n")


def main():
    # General maps 0..39: the stage maps use ids 0..9; the tower and artifact challenges load
    # the general map of their stage id, up to the last general stage.
    for i in range(40):
        write("general", i, make_map("general", i, i))
    for i in range(10):
        write("tiny", i, make_map("tiny", i, i))
        write("boss", i, make_map("general", i, i + 1))
    write("infinite", 0, make_map("general", 0, 4))


if __name__ == "__main__":
    main()
