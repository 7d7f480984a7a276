/*
 * Keeps an eye sprite turned to a randomly drawn enemy and plays its "close" and "lock" looks.
 * Start caches the parts and puts a collector on the child "range", which handles the revealing on
 * its own. Update fills the search timer, draws an enemy once it is full and then turns the pivot.
 * A lost enemy leads to the same search through Rotate, without waiting for the timer.
 */
#include "battle/units/Unit_tower_seekerseye.h"

#include <cmath>

#include "battle/Battle.h"
#include "battle/Enemies.h"
#include "battle/Enemy.h"
#include "battle/Unit.h"
#include "battle/units/Behaviour_steps.h"
#include "core/v.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"

namespace qm {
void Unit_tower_seekerseye::Start() {
    cool_search_timer = 0;
    cool_search = 5;
    isActive = true;
    unit = gameObject().GetComponent<Unit>();
    enemies = Enemies::Get();
    trPivot = engine::Find(gameObject(), "sprite/body/pivot");
    anim = Behaviour_steps::Find_animator(gameObject());
    // The child may already carry a collector, which is then reused. Its tower is set here only
    // when its own Awake found none.
    if (engine::GameObject* range = engine::Get(gameObject(), "range")) {
        auto* c = range->GetComponent<Unit_tower_seekerseye_collider_collector>();
        collector = c ? c : &range->AddComponent<Unit_tower_seekerseye_collider_collector>();
        if (!collector->tower) collector->tower = *this;
    }
    Behaviour_steps::Set_bar(gameObject(), 1);
    if (anim) anim->Play("close");
}

void Unit_tower_seekerseye::Update() {
    if (!isActive || Battle::isPause) return;
    if (cool_search_timer < cool_search)
        cool_search_timer += static_cast<float>(engine::Time::deltaTime());
    else
        Search_enemy();
    Rotate();
}

void Unit_tower_seekerseye::OnDestroy() {
    // The collector sits on the child object, so it has to be removed separately from this
    // component.
    if (collector && !collector->IsBeingDestroyed()) engine::Destroy(*collector);
    collector.Reset();
    enemy.Reset();
    unit.Reset();
}

void Unit_tower_seekerseye::Search_enemy() {
    engine::GameObject* layer = enemies ? enemies->tr() : v::trEnemy();
    // The timer stays full here, so the search repeats every unpaused frame until the layer has a
    // child.
    if (!layer || layer->childCount() == 0) {
        if (anim) anim->Play("close");
        return;
    }
    int pick = engine::Random::Game().Range(0, static_cast<int>(layer->childCount()));
    enemy = layer->child(static_cast<size_t>(pick)).GetComponent<Enemy>();
    cool_search = engine::Random::Game().Range(3.0f, 6.0f);
    cool_search_timer = 0;
    if (anim) anim->Play("lock");
}

void Unit_tower_seekerseye::Rotate() {
    // Also true in the first unpaused frame, so the first pick does not wait for the 5 s set by
    // Start. The turn itself begins a frame later.
    if (!enemy) {
        Search_enemy();
        return;
    }
    if (trPivot) Behaviour_steps::Turn_up_towards(*trPivot, enemy->gameObject().position());
}

}  // namespace qm
