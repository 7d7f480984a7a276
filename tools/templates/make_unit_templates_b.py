#!/usr/bin/env python3
"""Writes the templates of the second group's towers (assets/templates/new/unit/<id>.json and
the facing variants of the box towers), their projectiles and effects, and the placeholder
sprites they draw (assets/sprites/units_b.json). Unit lengths are local units with the origin
on the centre of the footprint's lower-left cell, so the footprint sensors sit on cell
centres. Run from anywhere; the output is committed."""

import json
import os

ROOT = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), 'assets')
T = ROOT + '/templates/new'
units = {
  # id: (label, colour, w, h, range, kind, facings)
  1:  ('Light watch', '#D4AC0D', 2, 2, 55, 'light', False),
  2:  ('Life crystal', '#D35D9B', 2, 2, 0, 'producer', False),
  5:  ("Seeker's eye", '#7D3C98', 2, 2, 70, 'seeker', False),
  6:  ('Ground spike', '#707B7C', 2, 2, 0, 'spike', False),
  8:  ('Fireball', '#D35400', 2, 2, 50, 'fireball', False),
  9:  ('Shuriken storm', '#138D75', 2, 2, 60, 'shuriken', False),
  16: ('Portal', '#5B2C6F', 2, 2, 30, 'box', True),
  22: ('Gem rock', '#1ABC9C', 2, 2, 0, 'producer', False),
  23: ('Swamp', '#4D5E2A', 3, 2, 0, 'swamp', False),
  24: ('Small swamp', '#6B8E23', 2, 2, 0, 'swamp', False),
  28: ('Punch', '#935116', 2, 2, 30, 'box', True),
  29: ('Crossbow', '#1F618D', 2, 2, 90, 'crossbow', True),
}
sprites = {}
def spr(name, **kw):
    sprites[name] = kw
def node(name, pos=None, comps=None, children=None, **kw):
    n = {'name': name}
    if pos is not None: n['position'] = pos
    n.update(kw)
    if comps: n['components'] = comps
    if children: n['children'] = children
    return n
def sr(sprite, order, **kw):
    d = {'type': 'SpriteRenderer', 'sprite': sprite, 'sortingOrder': order}
    d.update(kw); return d
def anim(states, default='idle'):
    return {'type': 'Animator', 'states': states, 'defaultState': default}
SHOOT = {'name': 'shoot', 'length': 0.25, 'next': 'idle', 'scale': [[1.15, 1.15], [1, 1]]}

spr('new/unit/b/range', shape='circle', color='#FFFFFF30', size=[128, 128], pixelsPerUnit=128, label='', outline=False)
spr('new/unit/b/selector', shape='frame', color='#FFE066', size=[64, 64], pixelsPerUnit=64, label='')
spr('new/unit/b/overrap', shape='rect', color='#FFFFFF', size=[64, 64], pixelsPerUnit=64, label='', outline=False)
spr('new/unit/b/sensor', shape='circle', color='#FFFFFF', size=[16, 16], pixelsPerUnit=64, label='')
spr('new/unit/b/col_hit', shape='rect', color='#FFFFFF40', size=[64, 64], pixelsPerUnit=64, label='', pivot=[0.5, 0], outline=False)

FACE = {'up': 0, 'right': -90, 'down': 180, 'left': 90}

def unit(uid, facing):
    label, color, w, h, rng, kind, _ = units[uid]
    c = [(w - 1) / 2, (h - 1) / 2, 0]
    spr('new/unit/%d' % uid, shape='roundrect', color=color, size=[64 * w, 64 * h], pixelsPerUnit=64, label=label)
    states = [{'name': 'idle', 'loop': True}, SHOOT]
    if kind == 'seeker':
        states = [{'name': 'idle', 'loop': True}, {'name': 'close', 'loop': True},
                  {'name': 'lock', 'length': 0.3, 'next': 'idle', 'scale': [[1.1, 1.1], [1, 1]]},
                  {'name': 'find', 'length': 0.4, 'next': 'idle', 'shake': 0.05}, SHOOT]
    body_children = []
    sprite_children = []
    if kind in ('light', 'fireball', 'producer'):
        comps = [{'type': 'Identifier_trShoot'}] if kind == 'producer' else None
        sprite_children.append(node('pos_shoot', [0, 0.6, 0], comps))
    if kind == 'seeker':
        spr('new/unit/5/eye', shape='circle', color='#F7DC6F', size=[48, 48], pixelsPerUnit=64, label='eye')
        body_children.append(node('pivot', [0, 0.2, 0], [sr('new/unit/5/eye', 12)]))
    if kind == 'shuriken':
        spr('new/unit/9/pin', shape='rect', color='#D0ECE7', size=[24, 112], pixelsPerUnit=64, label='')
        spr('new/unit/9/pin_shadow', shape='rect', color='#00000060', size=[24, 112], pixelsPerUnit=64, label='', outline=False)
        sprite_children.append(node('pos_shoot', [0, 0.2, 0]))
        body_children.append(node('pin_shadow', [0.08, -0.08, 0], [sr('new/unit/9/pin_shadow', 11)]))
        body_children.append(node('pin', [0, 0, 0], [sr('new/unit/9/pin', 12)]))
    if kind == 'crossbow':
        spr('new/unit/29/pin', shape='diamond', color='#AED6F1', size=[96, 36], pixelsPerUnit=64, label='')
        pin_rot = {'up': 90, 'right': 0, 'down': -90, 'left': 180}[facing]
        sprite_children.append(node('pin', [0, 0, 0], None, [
            node('body', [0, 0, 0], None, [
                node('look', [0.3, 0, 0], [sr('new/unit/29/pin', 12)]),
                node('pos_shoot', [0.8, 0, 0]), node('arrow', [0, 0, 0])])], rotation=pin_rot))
    sprite = node('sprite', c, None, [node('body', [0, 0, 0], [sr('new/unit/%d' % uid, 10), anim(states)],
                                          body_children or None)] + sprite_children)
    sensors = [node(str(j * w + i), [i, j, 0], [sr('new/unit/b/sensor', 13)]) for j in range(h) for i in range(w)]
    ch = [sprite,
          node('col_obstacle', [0, 0, 0], [{'type': 'NavMeshObstacle', 'shape': 'box', 'center': c[:2],
                                           'size': [w, h], 'enabled': False}], sensors),
          node('col_unit', c, [{'type': 'BoxCollider2D', 'size': [w, h], 'isTrigger': True}], layer='unit'),
          node('col', c, [{'type': 'BoxCollider2D', 'size': [w, h], 'isTrigger': True}], layer='touch')]
    if kind in ('box', 'crossbow'):
        ch.append(node('col_hit', c, [sr('new/unit/b/col_hit', 8, drawMode='Sliced', size=[w, rng * 0.1], enabled=False),
                                      {'type': 'BoxCollider2D', 'size': [w, rng * 0.1], 'offset': [0, rng * 0.05],
                                       'isTrigger': True}], rotation=FACE[facing]))
    rcomps = [sr('new/unit/b/range', 7, enabled=False)]
    if kind == 'seeker':
        rcomps.append({'type': 'CircleCollider2D', 'radius': 0.5, 'isTrigger': True})
    d = max(rng, 1) * 0.2
    ch.append(node('range', c, rcomps, scale=[d, d, 1]))
    if kind == 'swamp':
        spr('new/unit/%d/mud' % uid, shape='roundrect', color='#3B4A1F90', size=[64 * w, 64 * h], pixelsPerUnit=64, label='', outline=False)
        ch.append(node('col_slow', c, [sr('new/unit/%d/mud' % uid, 6), {'type': 'BoxCollider2D', 'size': [w, h], 'isTrigger': True}]))
    ch += [node('pos_center', c),
           node('selector', c, [sr('new/unit/b/selector', 9)], scale=[w, h, 1], active=False),
           node('overrap', c, [sr('new/unit/b/overrap', 11, color='#00FF004D')], scale=[w, h, 1], active=False),
           node('pos_fx_upgrade', c),
           node('pos_coolAtk', [c[0], c[1] + h / 2 + 0.3, 0]),
           node('pos_hp', [c[0], c[1] + h / 2 + 0.6, 0])]
    name = str(uid) if facing == 'up' else '%d_%s' % (uid, facing)
    return name, node(name, None, None, ch)

def write(path, obj):
    full = T + '/' + path + '.json'
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, 'w') as f:
        json.dump(obj, f, indent=2)
        f.write('\n')

for uid, u in units.items():
    for facing in (['up', 'right', 'down', 'left'] if u[6] else ['up']):
        name, n = unit(uid, facing)
        write('unit/' + name, n)

KIN = {'type': 'Rigidbody2D', 'bodyType': 'kinematic', 'freezeRotation': True}
spr('new/bullet/29', shape='triangle', color='#5DADE2', size=[96, 24], pixelsPerUnit=64, label='')
write('bullet/29', node('29', None, [sr('new/bullet/29', 20), KIN,
                                     {'type': 'BoxCollider2D', 'size': [1.5, 0.375], 'isTrigger': True}], layer='bullet'))
spr('new/bullet/8', shape='circle', color='#F39C12', size=[48, 48], pixelsPerUnit=64, label='')
write('bullet/8', node('8', None, [sr('new/bullet/8', 20), KIN,
                                   {'type': 'CircleCollider2D', 'radius': 0.375, 'isTrigger': True}], layer='bullet'))
spr('new/bullet/8_disapear', shape='circle', color='#F5B04180', size=[48, 48], pixelsPerUnit=64, label='', outline=False)
write('bullet/8_disapear', node('8_disapear', None, [sr('new/bullet/8_disapear', 19),
      anim([{'name': 'fade', 'length': 1, 'scale': [[1, 1], [0.2, 0.2]]}], 'fade')]))
spr('new/bullet/2', shape='circle', color='#FF8FC8', size=[40, 40], pixelsPerUnit=64, label='')
write('bullet/2', node('2', None, [sr('new/bullet/2', 21)]))
spr('new/bullet/1', shape='rect', color='#FFF9C4C0', size=[64, 64], pixelsPerUnit=64, label='', outline=False)
L = 6.5
write('bullet/1', node('1', None, [KIN, {'type': 'BoxCollider2D', 'size': [L, 0.4], 'offset': [L / 2, 0], 'isTrigger': True}],
      [node('ray', [L / 2, 0, 0], [sr('new/bullet/1', 18)], scale=[L, 0.4, 1])], layer='bullet'))
spr('new/bullet/9', shape='diamond', color='#1ABC9C', size=[40, 40], pixelsPerUnit=64, label='')
spr('new/bullet/9/shadow', shape='diamond', color='#00000060', size=[40, 40], pixelsPerUnit=64, label='', outline=False)
write('bullet/9', node('9', None, [KIN, {'type': 'CircleCollider2D', 'radius': 0.3, 'isTrigger': True}],
      [node('shadow', [0.08, -0.08, 0], [sr('new/bullet/9/shadow', 19)]), node('sprite', [0, 0, 0], [sr('new/bullet/9', 20)])],
      layer='bullet'))
POP = lambda s: anim([{'name': 'pop', 'length': s, 'scale': [[0.6, 0.6], [1.2, 1.2]]}], 'pop')
for fx, colour, label, s in [('fx_enemy_portal_in', '#A569BD', 'in', 0.6),
                             ('fx_enemy_portal_out', '#BB8FCE', 'out', 0.6)]:
    spr('new/fx/' + fx, shape='circle', color=colour + 'C0', size=[48, 48], pixelsPerUnit=64, label=label)
    write('fx/' + fx, node(fx, None, [sr('new/fx/' + fx, 30), POP(s)]))
spr('new/fx/tGem/icon', shape='diamond', color='#48C9B0', size=[48, 48], label='')
write('fx/tGem', node('tGem', None, [{'type': 'RectTransform', 'sizeDelta': [160, 64]}], [
    node('layout', None, [{'type': 'RectTransform', 'sizeDelta': [160, 64]}], [
        node('icon', None, [{'type': 'RectTransform', 'sizeDelta': [48, 48], 'anchoredPosition': [-40, 0]},
                            {'type': 'Image', 'sprite': 'new/fx/tGem/icon', 'raycastTarget': False}]),
        node('t', None, [{'type': 'RectTransform', 'sizeDelta': [80, 64], 'anchoredPosition': [30, 0]},
                         {'type': 'Text', 'text': '0', 'fontSize': 40, 'fontStyle': 'Bold', 'alignment': 'MiddleLeft',
                          'color': '#7FFFD4', 'raycastTarget': False}])])]))
with open(ROOT + '/sprites/units_b.json', 'w') as f:
    json.dump({'sprites': sprites}, f, indent=2)
    f.write('\n')
