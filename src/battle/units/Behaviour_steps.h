#pragma once

#include <string_view>
#include <vector>

#include "battle/Battle.h"
#include "battle/Enemy.h"
#include "battle/Lifetower.h"
#include "battle/Unit.h"
#include "battle/Unit_stat.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"

// The steps every unit and life-tower behaviour is built from: the cooldown and search
// timers, the fly rule, the circle search, the shot step, the standard hit, the homing
// flight and the stat fall-backs. The steps work on a behaviour's fields by name (`enemy`,
// `cool_attack_timer`, `isReadyShoot`, `cool_search`, `cool_search_timer`, `isReadySearch`,
// `anim`, and the owner `unit` or `lifetower`), whether a kind declares them itself or takes
// them from its family's base (Homing_shooter, Arc_shooter, Area_striker), so each kind states
// only what it adds. Every timer and movement here runs on the frame's game time.
namespace qm::Behaviour_steps {

// --- owner and stats ---

// The owner's unit id or tower id; -1 without an owner link.
int Owner_id(const engine::Ref<Unit>& unit);
int Owner_id(const engine::Ref<Lifetower>& lifetower);

// A stat of the owner's stat component, or `fallback` when the owner or its stats are missing.
// The getters shared by both stat records are called on their shared part, the unit's own
// getter on the unit's record.
float Stat(const engine::Ref<Unit>& unit, float (Stat_record::*get)() const, float fallback);
float Stat(const engine::Ref<Unit>& unit, int (Stat_record::*get)() const, float fallback);
float Stat(const engine::Ref<Unit>& unit, float (Unit_stat::*get)() const, float fallback);
float Stat(const engine::Ref<Lifetower>& lifetower, float (Stat_record::*get)() const, float fallback);

// The owner's critical rate as the standard hit reads it (0 without an owner).
float Critical_rate(const engine::Ref<Unit>& unit);
float Critical_rate(const engine::Ref<Lifetower>& lifetower);

// The owner link of a behaviour whose object carries the owner component (null otherwise).
template <class B>
int Owner_id_of(const B& b) {
    if constexpr (requires { b.unit; })
        return Owner_id(b.unit);
    else
        return Owner_id(b.lifetower);
}

// --- time ---

// Seconds of game time of this frame (scaled by the game speed).
float Game_dt();

// --- targets ---

// Whether an owner of this id may take the enemy: only the fly rule counts (a flyer needs a
// unit whose sheet row targets flying enemies); cloaked enemies stay targetable.
bool isTargetable(const Enemy& enemy, int owner_id);

// The `Enemy` on the parent object of a collider, or null.
Enemy* Enemy_of(const engine::Collider& collider);

// Every collider on the physics layer "enemy" overlapping the circle, in query order
// (creation order, so the first of equals is stable).
std::vector<engine::Collider*> Query_enemies(engine::Vec2 centre, float radius);

// The circle search around `centre`: of the targetable enemies whose collider lies within
// `range` (squared 3D distance of the collider's own position, ≤ range²), the nearest, the
// earlier of equals, becomes `enemy`; nothing kept leaves `enemy` as it was. Answers whether
// the query returned any collider at all.
bool Circle_search(engine::Vec3 centre, float range, int owner_id, engine::Ref<Enemy>& enemy);

// True when the target's 2D distance from `centre` is at most `range`.
bool IsInRange(engine::Vec3 centre, const engine::Ref<Enemy>& enemy, float range);

// --- hits ---

// True with the given chance: one uniform draw in [0, 1] from the game's random source.
bool Roll_below(float chance);

// The standard hit: nothing when the target is gone or not targetable; else one critical
// roll (2 × atk, "critical") and `Enemy::TakeDamage` with the damage kind `bullet`.
void Standard_hit(Enemy* target, int owner_id, float atk, float critical_rate, std::string_view bullet);

// Adds an `Enemy_buff_stun` started with `Init(seconds)` to the enemy's object, or, when one
// is there already, only sets its `duration` (the elapsed time stays).
void Stun(Enemy& enemy, float seconds);

// --- cooldown bar and animation ---

// Sets the cooldown bar of the object (a unit's or the life tower's) when it carries one.
void Set_bar(engine::GameObject& obj, float amount);

// Plays "shoot": from its start when `restart`, else only when it is not playing already.
void Play_shoot(const engine::Ref<engine::anim::Animator>& anim, bool restart);

// The object's animator, looked for on the object and then below it.
engine::anim::Animator* Find_animator(engine::GameObject& obj);

// --- projectiles and effects ---

// The angle in degrees of a 2D direction (atan2 of y and x).
float Angle_of(engine::Vec2 direction);

// Turns `pivot` at once so that its up axis points from it to `target` (upright when the
// two lie closer than 0.00001).
void Turn_up_towards(engine::GameObject& pivot, engine::Vec3 target);

// Creates a projectile from its template at a world point and angle, under "layout/bullet"
// of the battle world with the given local scale. Null (logged) when the template is missing.
engine::GameObject* Spawn_projectile(std::string_view asset, engine::Vec3 position, float rotation,
                                     engine::Vec3 scale);

// Creates an effect from its template at a world point under `parent` (the battle world's
// "layout/fx" when null) with the given local scale, destroyed `seconds` of game time later.
engine::GameObject* Make_fx(std::string_view asset, engine::Vec3 position, engine::Vec3 scale, double seconds,
                            engine::GameObject* parent = nullptr);

enum class Flight { Moving, Arrived };

// One frame of a homing flight: within `hitDistance` (2D) of the aim point it answers
// Arrived and does not move; otherwise it (optionally) turns the projectile to face the aim
// point and moves it straight towards it by speed × game time, stopping on it.
Flight Homing_step(engine::GameObject& bullet, engine::Vec3 aim, float hitDistance, float speed,
                   bool faceAim);

// Ends a projectile component: destroys its object (when still there) and the component.
void Self_destroy(engine::Component& projectile, engine::Ref<engine::GameObject>& bullet);

// The point a homing arrow aims at: the enemy's hit-box point, or its own position without one.
engine::Vec3 Hitbox_point(const Enemy& enemy);

// --- arc and splash projectiles ---

// x limited to 0..1 (0 for NaN).
float Clamp01(float x);

// The ground speed of a lobbed shell: clamp01(|end − start| / range) × bullet_speed, so every
// landing point within range is reached range / bullet_speed seconds after the launch.
float Launch_speed(engine::Vec2 start, engine::Vec2 end, float range, float bullet_speed);

// One frame of an arc flight: the covered ground distance grows by speed × game time and the
// shell is placed at that fraction of the way from `start` to `end`, raised by
// sin(π t) × height, z 0, turned along its motion. Answers Arrived when the shell stood
// closer than 0.1 to `end` before this move (the move is still made).
Flight Arc_step(engine::GameObject& shell, engine::Vec2 start, engine::Vec2 end, float speed, float height,
                float& timeElapsed);

// The fall-off fraction of a splash hit d away from the centre: clamp01(d / radius).
float Falloff(float d, float radius);

// A shell or balloon burst's show at a world point: the explosion effect (1.5 s), the sound
// "hit_impact_ground" and one camera shake.
void Explosion(engine::Vec3 position);

// --- the steps on a behaviour's own fields ---

// The cooldown step: below `cool_atk` the timer grows by the frame's game time and the bar
// follows; otherwise `isReadyShoot` is set.
template <class B>
void Cooldown_step(B& b) {
    const float cool = b.cool_atk();
    if (b.cool_attack_timer < cool) {
        b.cool_attack_timer += Game_dt();
        Set_bar(b.gameObject(), b.cool_attack_timer / cool);
    } else {
        b.isReadyShoot = true;
    }
}

// The search step: the search timer grows until it reaches `cool_search`, then
// `isReadySearch` is set.
template <class B>
void Search_step(B& b) {
    if (b.cool_search > b.cool_search_timer)
        b.cool_search_timer += Game_dt();
    else
        b.isReadySearch = true;
}

// The shape-A search: while ready, the circle search around `centre`; a query that returned
// any collider restarts the search timer, an empty one keeps it ready for the next frame.
template <class B>
void Search_when_ready(B& b, engine::Vec3 centre) {
    if (!b.isReadySearch) return;
    if (Circle_search(centre, b.range(), Owner_id_of(b), b.enemy)) {
        b.cool_search_timer = 0;
        b.isReadySearch = false;
    }
}

// Starts the next cooldown: timer 0 and not ready.
template <class B>
void Reset_cooldown(B& b) {
    b.cool_attack_timer = 0;
    b.isReadyShoot = false;
}

// The shot step: without a target or with a `range` not above 0 nothing happens; a target
// that is not cloaked and in range (`IsTargetInRange`) gets "shoot" and `Make_bullet`;
// otherwise the target is dropped.
template <class B>
void Shot_step(B& b, bool restartShoot) {
    if (!b.enemy || !(b.range() > 0)) return;
    if (!b.enemy->isCloaking && b.IsTargetInRange()) {
        Play_shoot(b.anim, restartShoot);
        b.Make_bullet();
    } else {
        b.enemy = nullptr;
    }
}

// The shape-A frame of a homing tower (arrow, ice arrow, the attacking life towers): pause
// test, cooldown step, search step, then the search while there is no target, or the head
// turn (when `pivot` is given) and, when ready, the shot step followed by the cooldown reset
// whether or not a projectile left.
template <class B>
void Shape_A_homing(B& b, engine::GameObject* pivot) {
    if (!b.isActive || Battle::isPause) return;
    Cooldown_step(b);
    Search_step(b);
    if (!b.enemy) {
        Search_when_ready(b, b.gameObject().position());
        return;
    }
    if (pivot) Turn_up_towards(*pivot, b.enemy->gameObject().position());
    if (b.isReadyShoot) {
        Shot_step(b, true);
        Reset_cooldown(b);
    }
}

}  // namespace qm::Behaviour_steps
