#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "battle/Enemy_skill.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Task.h"

namespace engine {
class NavMeshAgent;
class Rigidbody2D;
namespace detail {
struct StepState;
}
}  // namespace engine

namespace qm {

class Enemies;
class Enemy_progress_coolAtk;
class Enemy_progress_hp;
class Unit;

// One enemy of the battle, added by code to the root of its template "new/enemy/<id>" under
// "layout/enemy": stats from its sheet row scaled by the wave, a navigation agent walking to
// the life tower, shots at the nearest reachable placed unit while the way is blocked, the
// defeat when it comes within 5 of the base, and death with its rewards and death spawns.
// TakeDamage is the only way to hurt it. Its skills are a member; its buffs, bars and shots
// are components of their own on the same object.
class Enemy final : public engine::Component {
  public:
    // Sets a freshly added component up: stats, body, agent and its path to the base, bars
    // and skills. Called right after the template was instantiated.
    void Init(int uId, int enemy_id, int selected_pathId);
    // damage is final (a critical hit is already doubled); strength "normal" or "critical"
    // picks the number effect; bullet is the damage kind matched against the resistances.
    void TakeDamage(float damage, std::string_view strength, std::string_view bullet);
    // Knockback away from a world point; the agent takes over again once the body has slowed.
    void ApplyForce(float from_x, float from_y);
    // Stops the agent when it exists and moves.
    void Pause_agent();
    // Lets a stopped agent move again unless the enemy is stunned.
    void Resume_agent();
    // Warps the agent to the object and lets it move.
    void Set_syncAgent();
    // Mode "base" and a new path to the base.
    void NewPath();
    // Plans a path to (x, y) at once and follows it, complete or partial; with none found the
    // enemy turns to attacking units. The agent moves either way. type "spawn" or "base".
    void Set_path(float x, float y, std::string_view type);
    // No target unit, mode "base".
    void Set_targetBase();
    // Mode "unit"; the search picks the unit.
    void Set_targetUnit();
    // The agent's speed follows move_speed_current (the buffs call it when they start or end).
    void Set_speed();
    void Set_stun(bool is_stun);
    // true cloaks for 2 s (never while revealed), false uncloaks.
    void Set_cloaking(bool b);
    // The "shift" burst: five times as fast for 0.5 game seconds unless slowed.
    void Shift();
    // The shot has arrived: the current target takes it.
    void Hit();

    // move_speed with the strongest slow (capped at 0.9) or, unslowed, the speed burst.
    float move_speed_current() const;
    // The agent's current path reaches its destination.
    bool isPath() const;
    // The edge point of the life tower that the enemy walks to.
    engine::Vec2 pos_base() const;
    float distanceToBase() const;
    // Within reach of the base (under 5 world units): the battle is lost.
    bool isAtBase() const;
    // The damage of a shot landing now: atk at the first wave, growing to 4 × atk at the last.
    float Shot_damage() const;
    float distanceToUnit() const;
    // The nearest point of a target's "col_unit" bounds, moved onto the navigation mesh within
    // 1; the target's position when no mesh is that near.
    engine::Vec2 EdgePoint(const engine::GameObject& target) const;

    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    int uId = -1;  // runtime id from UniqueIds, also the object's name
    int enemy_id = -1;
    int selected_pathId = 0;
    std::string targetType = "base";
    engine::Ref<Unit> targetUnit;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Rigidbody2D> rb;
    engine::Ref<engine::GameObject> trSprite;
    engine::Ref<engine::GameObject> trHitbox;
    engine::Ref<Enemies> enemies;
    Enemy_skill enemy_skill;
    float hp = 0;
    float hp_max = 0;
    float atk = 0;
    float range = 0;
    float move_speed = 0;
    float cool_attack = 0;
    float cool_attack_timer = 0;
    bool isReadyShoot = false;
    float bullet_speed = 150;
    float forceAmount = 60;
    float shift_speed = 4;
    float shift_duration = 0.5f;
    bool isCloaking = false;
    bool isSync = true;
    bool isDead = false;  // the death steps have run
    // Its turn for a new path is still to come (Enemies::RepathAgents): until then the path it
    // has is not taken as the answer to whether the way to the base is open.
    bool isWaitingPath = false;

  private:
    void Stats();
    void Setup_agent();
    void Search_unit();
    void Shoot();
    void Die();
    void Spawn_on_death();
    void Hatch();
    void Show_number(float damage, bool resisted, std::string_view strength);
    void Make_fx(std::string_view path);
    engine::Task<void> Recover();

    std::weak_ptr<engine::detail::StepState> recovery_;
    engine::Ref<Enemy_progress_coolAtk> coolBar_;
    engine::Ref<Enemy_progress_hp> hpBar_;
};

}  // namespace qm
