/*
 * Collects the enemies a beam touches and delivers them to the tower in one go. Init starts a
 * timed removal of this component, contact callbacks fill the list meanwhile, and OnDestroy acts
 * as the timer's end and passes the list on.
 */
#include "battle/units/Unit_tower_lightWatch_bullet.h"

#include <algorithm>

#include "battle/Enemy.h"
#include "battle/units/Unit_tower_lightWatch.h"
#include "core/v.h"
#include "engine/Layers.h"
#include "engine/Scene.h"
#include "engine/physics/Collider.h"

namespace qm {

void Unit_tower_lightWatch_bullet::Init(Unit_tower_lightWatch& shooter) {
    if (engine::GameObject* layer = v::trBullet()) gameObject().SetParent(*layer);
    gameObject().SetLocalScale(v::default_size * 0.85f);
    tower = shooter;
    // Destroys the component only; the beam object stays until OnDestroy schedules its removal.
    engine::Destroy(*this, 0.5);
}

void Unit_tower_lightWatch_bullet::OnTriggerStay(engine::Collider& other) {
    engine::GameObject& obj = other.gameObject();
    if (obj.layer() != engine::Layers::Id("enemy_hitbox") || !obj.parent()) return;
    Enemy* enemy = obj.parent()->GetComponent<Enemy>();
    if (!enemy) return;
    engine::Ref<Enemy> ref(*enemy);
    // The stay callback repeats while contact lasts, so the search keeps one entry per enemy.
    if (std::find(enemies.begin(), enemies.end(), ref) == enemies.end()) enemies.push_back(ref);
}

void Unit_tower_lightWatch_bullet::OnDestroy() {
    // A beam whose whole object goes (the battle's tear-down) ends without its hit.
    bool fading = !gameObject().IsBeingDestroyed();
    // The hit gets a copy, so a change to enemies during it cannot disturb the loop over the list.
    auto touched = enemies;
    if (tower && fading) tower->Hit(touched);
    tower.Reset();
    enemies.clear();
    if (fading) engine::Destroy(gameObject(), 0.3);
}

}  // namespace qm
