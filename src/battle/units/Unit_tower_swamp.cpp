/*
 * Hands out slow buffs to enemies in the swamp's area and takes them back. The collector made in
 * Start reports entries to Set_speed_slow and exits to Set_speed_normal. Both share the list
 * given, which remembers the buff of each enemy so that exactly this one can be stopped later.
 * OnDestroy stops whatever is still listed.
 */
#include "battle/units/Unit_tower_swamp.h"

#include <algorithm>

#include "battle/Enemy.h"
#include "battle/Enemy_buff_slow.h"
#include "battle/Unit.h"
#include "battle/Unit_stat.h"
#include "battle/units/Behaviour_steps.h"
#include "engine/Scene.h"
#include "engine/physics/Collider.h"
#include "playerdata/Sound.h"

namespace qm {
void Unit_tower_swamp::Start() {
    isActive = true;
    unit = gameObject().GetComponent<Unit>();
    if (engine::GameObject* area = engine::Get(gameObject(), "col_slow")) {
        auto& c = Add_collector(*area);
        // Must be set for anything to happen: the collector drops its reports while swamp is
        // empty.
        c.swamp = *this;
        collector = c;
    }
}

Unit_tower_swamp_collider_collector& Unit_tower_swamp::Add_collector(engine::GameObject& area) {
    return area.AddComponent<Unit_tower_swamp_collider_collector>();
}

void Unit_tower_swamp::OnDestroy() {
    // Slows given to enemies still inside would otherwise last their whole lives.
    auto still = std::move(given);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly before the buffs
    // are stopped.
    given.clear();
    for (auto& [enemy, buff] : still)
        if (enemy && buff) buff->Stop();
    if (collector && !collector->IsBeingDestroyed()) engine::Destroy(*collector);
    collector.Reset();
    unit.Reset();
}

void Unit_tower_swamp::Set_speed_slow(Enemy& enemy) {
    // Tested on entry only: an enemy that becomes targetable while inside gets no slow until it
    // enters again.
    if (!Behaviour_steps::isTargetable(enemy, Behaviour_steps::Owner_id(unit))) return;
    auto& buff = enemy.gameObject().AddComponent<Enemy_buff_slow>();
    buff.Init(enemy_slow_amount(), 99999);
    engine::Ref<Enemy> key(enemy);
    // Keeps one entry per enemy; a new entry replaces the remembered buff.
    auto it = std::find_if(given.begin(), given.end(), [&](const auto& g) { return g.first == key; });
    if (it != given.end())
        it->second = buff;
    else
        given.emplace_back(key, engine::Ref<Enemy_buff_slow>(buff));
    Sound::Playsfx("shoot_swamp");
}

void Unit_tower_swamp::Set_speed_normal(Enemy& enemy) {
    if (enemy.gameObject().IsBeingDestroyed()) return;
    engine::Ref<Enemy> key(enemy);
    auto it = std::find_if(given.begin(), given.end(), [&](const auto& g) { return g.first == key; });
    // Normal for an enemy that was not targetable when it entered.
    if (it == given.end()) return;
    // Copied out first, since erase invalidates the iterator.
    engine::Ref<Enemy_buff_slow> buff = it->second;
    given.erase(it);
    if (buff) buff->Stop();
}

float Unit_tower_swamp::enemy_slow_amount() const {
    return unit && unit->stat ? unit->stat->enemy_slow_amount() : 0;
}

}  // namespace qm
