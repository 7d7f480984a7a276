/*
 * Fires a volley of shells, one per enemy, and deals their splash damage. Attack rebuilds the list
 * of enemies through Search_target, walks it from the nearest outwards and empties it again, so
 * the list is valid only during that call. Every shell gets its own flight component on the
 * tower's object, with its own enemy and landing point, and reports back to Hit_splash when it
 * bursts.
 */
#include "battle/units/Unit_tower_cannon_multi.h"

#include <algorithm>
#include <utility>

#include "battle/Enemy.h"
#include "battle/Unit.h"
#include "battle/Unit_stat.h"
#include "battle/units/Behaviour_steps.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/Scene.h"
#include "playerdata/Sound.h"

namespace qm {

namespace steps = Behaviour_steps;

void Unit_tower_cannon_multi::Attack() {
    Search_target();
    const float count = bullet_count();
    for (size_t i = 0; i < enemies.size(); ++i) {
        Enemy* e = enemies[i].Get();
        if (!e) continue;
        // The index is compared with a fractional count, so 2.5 allows the indices 0, 1 and 2,
        // which is three shells. Entries whose enemy has gone also use up their index.
        if (!(static_cast<float>(i) < count)) break;
        // An enemy out of range is passed over but uses up its place.
        if (!IsTargetInRange(*e)) continue;
        Shoot(*e);
        // The reset sits behind the range check, so a volley that finds nobody in range leaves the
        // cooldown untouched.
        steps::Reset_cooldown(*this);
    }
    enemies.clear();
}

void Unit_tower_cannon_multi::Search_target() {
    enemies.clear();
    const engine::Vec3 centre = Centre();
    const int owner = steps::Owner_id(unit);
    std::vector<std::pair<float, Enemy*>> found;
    for (engine::Collider* c : steps::Query_enemies(centre.xy(), range())) {
        Enemy* e = steps::Enemy_of(*c);
        if (!e || !steps::isTargetable(*e, owner)) continue;
        const engine::Vec3 d = c->gameObject().position() - centre;
        // Squared distance is enough for ordering and saves the root. It includes z, unlike the 2D
        // range check, and is measured to the collider's object rather than the enemy's.
        found.emplace_back(d.x * d.x + d.y * d.y + d.z * d.z, e);
    }
    // Sorting on the distance alone avoids comparing pointers, and the stable sort keeps enemies
    // at equal distance in query order.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [sqr, e] : found) enemies.emplace_back(e);
}

// The query matched colliders, whereas this measures to the enemy's own object, so an enemy found
// by Search_target can still fail here.
bool Unit_tower_cannon_multi::IsTargetInRange(const Enemy& target) const {
    return engine::Vec2::Distance(Centre().xy(), target.gameObject().position().xy()) <= range();
}

void Unit_tower_cannon_multi::Shoot(Enemy& target) {
    if (!(range() > 0)) return;
    steps::Play_shoot(anim, false);
    Make_bullet(target);
}

void Unit_tower_cannon_multi::Make_bullet(Enemy& target) {
    const engine::Vec3 muzzle = trShoot ? trShoot->position() : gameObject().position();
    engine::GameObject* obj = steps::Spawn_projectile("new/bullet/4", muzzle, 0, v::default_size);
    if (!obj) return;
    obj->SetName("bullet_cannon");
    tool::tshow("---------------------------------------- obj bullet : " + obj->name());
    gameObject().AddComponent<Unit_tower_cannon_multi_bullet>().Init(*obj, target);
    steps::Make_fx("new/fx/fx_muzzle_cannon", muzzle, v::one, 1, &gameObject());
    Sound::Playsfx("shoot_cannon");
}

void Unit_tower_cannon_multi::Hit_splash(float x, float y) {
    pos_splash = {x, y};
    const float damage = atk();
    const int owner = steps::Owner_id(unit);
    const float critical = steps::Critical_rate(unit);
    for (engine::Collider* c : steps::Query_enemies(pos_splash, splash_radius())) {
        Enemy* e = steps::Enemy_of(*c);
        if (!e || !steps::isTargetable(*e, owner)) continue;
        // There is no fall-off: with 40 attack, an enemy at the rim takes 40, or 80 on a critical
        // roll, just like one at the centre.
        if (steps::Roll_below(critical))
            e->TakeDamage(damage * 2, "critical", "cannon");
        else
            e->TakeDamage(damage, "normal", "cannon");
    }
}

float Unit_tower_cannon_multi::bullet_count() const {
    return steps::Stat(unit, &Unit_stat::bullet_count, 1);
}

void Unit_tower_cannon_multi_bullet::Init(engine::GameObject& obj, Enemy& target) {
    enemy = target;
    // The landing point is fixed here. The stored enemy serves Watched and does not steer the
    // shell.
    Arc_shell::Init(obj, target.gameObject().position().xy());
}

void Unit_tower_cannon_multi_bullet::OnDestroy() {
    Arc_shell::OnDestroy();
    enemy.Reset();
}

}  // namespace qm
