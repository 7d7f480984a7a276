#!/usr/bin/env python3
"""Rough difficulty curve of the wave stages.

For each stage it estimates the strength factor M that the player's units need, relative to
the unit sheet's base values, to hold every wave: M = 1 means a deck of unupgraded units is
just enough, M = 3 means the units need three times their base damage (levels, grades, parts,
artifacts, magic stones, research and in-battle cards together).

The model follows the battle's own numbers: an enemy has hp_weight x start_hp x (wave + 1)
hit points (doubled on the endless map), the ordinary count of a wave climbs from enemy_min
towards enemy_max, fixed groups of "group" enemies bring five each, a wave spawns over 0.9 of
its period, every kill gives 10 experience and a point costs 20 x points + 20 experience.
The player spends the 5 starting points and every new point at once: towers of TOWER_DPS at
TOWER_PRICE points up to MAX_TOWERS, then upgrade cards worth a fifth of a tower each, up
to MAX_CARD_GAIN tower's worth per tower. A wave
is held when the towers' damage per second covers its hit points over its spawn time plus
COVER_SECONDS of walking through the towers' ranges. It is a coarse model: real play loses
some damage to overkill and to the map's paths, so aim for values below 0.7 where the starting
deck must win.

Run:  python3 tools/content/estimate_balance.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sheet_data as D  # noqa: E402

TOWER_DPS = 15.0     # damage per second of an average unupgraded tower
TOWER_PRICE = 2.5    # average placement price in points
MAX_TOWERS = 8       # towers a map comfortably holds
MAX_CARD_GAIN = 2.5  # upgrade cards raise a tower's damage at most 3.5-fold (attack and speed)
COVER_SECONDS = 10.0  # time an enemy spends inside the towers' ranges


def wave_counts(st):
    a, b, c = st["enemy_min"], st["enemy_max"], st["wave_max"]
    fixed = {f[0]: f for f in st["fixed"]}
    for w in range(c):
        n = int(a + (b - a) * min(max(w / (c + 1), 0), 1))
        extra, extra_hp = 0, 0.0
        if (w + 1) in fixed:
            n //= 2
            _, eid, count = fixed[w + 1]
            extra = count * (5 if "group" in D.ENEMIES[eid][6] else 1)
            extra_hp = D.ENEMIES[eid][0]
        yield w, n, extra, extra_hp


def holds(st, m, endless=False):
    """Largest ratio of needed to available damage over the stage's waves."""
    period = st["wave_duration"]
    start_hp = st["start_hp"]
    hp_scale = 2 if endless else 1
    points, exp, dps, towers, cards = 5.0, 0.0, 0.0, 0, 0

    def spend():
        nonlocal points, dps, towers, cards
        while points >= 1:
            if towers < MAX_TOWERS and points >= TOWER_PRICE:
                points -= TOWER_PRICE
                towers += 1
                dps += TOWER_DPS * m
            elif towers >= MAX_TOWERS and cards < MAX_TOWERS * MAX_CARD_GAIN / 0.2:
                points -= 1
                cards += 1
                dps += 0.2 * TOWER_DPS * m
            else:
                break

    spend()
    worst = 0.0
    for w, n, extra, extra_hp in wave_counts(st):
        pool = st["default_enemy_first"] if w == 0 and "default_enemy_first" in st \
            else st["default_enemy"]
        avg_hp = sum(D.ENEMIES[e][0] for e in pool) / len(pool)
        wave_hp = (n * avg_hp + extra * extra_hp) * start_hp * (w + 1) * hp_scale
        need = wave_hp / (0.9 * period + COVER_SECONDS)
        worst = max(worst, need / max(dps, 1e-6))
        for _ in range(n + extra):
            if points < 10:
                exp += 10
                if exp >= 20 * int(points) + 20:
                    exp -= 20 * int(points) + 20
                    points += 1
            spend()
    return worst


def needed_strength(st, endless=False):
    lo, hi = 0.05, 100.0
    for _ in range(50):
        mid = (lo + hi) / 2
        if holds(st, mid, endless) <= 1:
            hi = mid
        else:
            lo = mid
    return hi


def main():
    for title, count, make in (("normal", D.GENERAL_STAGES, D.general_stage),
                               ("tiny", D.TINY_STAGES, D.tiny_stage)):
        print(f"{title} map: stage, waves, start_hp, strength needed")
        for s in range(count):
            st = make(s)
            print(f"  {s + 1:3d} {st['wave_max']:3d} {st['start_hp']:5d} "
                  f"{needed_strength(st):6.2f}")
    print("boss map: stage, boss, boss hit points, damage per second over 150 s")
    for s in range(D.BOSS_STAGES):
        st = D.boss_stage(s)
        boss = st["fixed"][0][1]
        hp = D.ENEMIES[boss][0] * st["start_hp"] * 500
        print(f"  {s + 1:3d} {boss:4d} {hp:9.0f} {hp / 150:7.0f}")
    st = D.infinite_stage()
    print("endless map: waves survived, strength needed")
    for waves in (10, 20, 30, 45, 60, 90):
        print(f"  {waves:3d} {needed_strength(dict(st, wave_max=waves), True):6.2f}")


if __name__ == "__main__":
    main()
