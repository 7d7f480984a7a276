/*
 * Runs one enemy from set-up to removal. Init fills the stats, starts the agent on a path to the
 * life tower and adds bars and skills; from then on Update works as a two-mode machine on
 * targetType, walking while the path to the base is complete and hunting a unit while it is not.
 * The agent only simulates: FixedUpdate copies its position to the object, except during a
 * knockback, when isSync is off and the physics body leads until Recover hands control back.
 * Damage enters through TakeDamage, which may end in Die, and isDead then blocks further hits and
 * updates. OnDestroy releases what an enemy still holds, whether or not it died.
 */
#include "battle/Enemy.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "basecamp/Lobby_lifestone_enhance.h"
#include "battle/Battle.h"
#include "battle/Damage_number.h"
#include "battle/Enemies.h"
#include "battle/Enemy_buff_cloaking.h"
#include "battle/Enemy_buff_fast.h"
#include "battle/Enemy_buff_slow.h"
#include "battle/Enemy_bullet.h"
#include "battle/Enemy_progress_coolAtk.h"
#include "battle/Enemy_progress_hp.h"
#include "battle/Map.h"
#include "battle/Minimap.h"
#include "battle/Tutorial.h"
#include "battle/Unit.h"
#include "core/SpriteRed.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Text.h"
#include "lobby/Lobby_map.h"
#include "meta/Quest.h"
#include "playerdata/Sound.h"
#include "playerdata/UniqueIds.h"
#include "playerdata/userData.h"
#include "sheets/json_wave.h"
#include "sheets/json_zombie.h"

namespace qm {

namespace {

constexpr float kReachBase = 5;         // world units from the base's edge that lose the battle
constexpr float kEdgeToMesh = 1;        // how far an edge point may be moved onto the mesh
constexpr float kRecoverToMesh = 30;    // how far a knocked-back enemy may be put back on the mesh
constexpr float kDeathSpawnSpread = 2;  // death spawns appear within this of the dead enemy

// Null while there is no ingame root. Search_unit gives up on a null layer, while the spawning
// callers pass it on to Instantiate as the parent.
engine::GameObject* IngameLayer(std::string_view path) {
    engine::GameObject* ingame = v::trIngame();
    return ingame ? engine::Get(*ingame, path) : nullptr;
}

// The first component of type T on the object, remembered: a component added later goes after
// it, so it stays the first until it is destroyed, and the answer is GetComponent's.
template <class T>
T* FirstOn(engine::GameObject& obj, engine::Ref<T>& cache) {
    if (T* t = cache.Get()) return t;
    T* t = obj.GetComponent<T>();
    // A miss stores null, so the lookup is repeated at the next call until the component exists.
    cache = t;
    return t;
}

// The life tower's "col_unit" child and its collider, asked for by every enemy every frame. The
// first child of that name and its first collider stay the ones Find and GetComponent answer
// while they live, keep the name and stay under the tower (children and components added later
// go after them), so they are kept for the tower they were found on.
struct BaseCollider {
    engine::Ref<engine::GameObject> tower;
    engine::Ref<engine::GameObject> col;
    engine::Ref<engine::Collider> collider;
};
BaseCollider baseCollider;
const engine::StartValues baseColliderStart{baseCollider};

// The collider of the target's "col_unit" child, kept for the life tower; null without one.
const engine::Collider* ColUnitOf(const engine::GameObject& target) {
    BaseCollider& kept = baseCollider;
    // Only the tower is kept: Search_unit asks for the colliders of placed units through the same
    // function, and keeping those would push the tower's entry out again and again.
    const bool tower = &target == Map::objLifetower.Get();
    if (tower && kept.tower.Get() == &target)
        if (engine::GameObject* col = kept.col.Get())
            if (engine::Collider* c = kept.collider.Get())
                if (col->parent() == &target && col->name() == "col_unit") return c;
    engine::GameObject* col = engine::Find(target, "col_unit");
    engine::Collider* c = col ? col->GetComponent<engine::Collider>() : nullptr;
    // Stored only when a collider was found; without one the next call searches again.
    if (tower && c) kept = {const_cast<engine::GameObject*>(&target), col, c};
    return c;
}

// The hit flash of an enemy's sprite object, made at its first hit and kept for the next ones.
SpriteRed_kept& HitFlash(engine::GameObject& sprite) {
    if (auto* flash = sprite.GetComponent<SpriteRed_kept>()) return *flash;
    return sprite.AddComponent<SpriteRed_kept>();
}

// The interface layer of the damage numbers, "instanceUI_bottom" of the interface root, looked
// up (with Get, so a missing layer is logged at every hit as before) only when the kept one
// no longer answers for the root.
engine::Ref<engine::GameObject> numberLayer;
const engine::StartValues numberLayerStart{numberLayer};

engine::GameObject* NumberLayer(engine::GameObject& ui) {
    if (engine::GameObject* kept = numberLayer.Get())
        if (kept->parent() == &ui && kept->name() == "instanceUI_bottom") return kept;
    engine::GameObject* layer = engine::Get(ui, "instanceUI_bottom");
    numberLayer = layer;
    return layer;
}

// Without a controller the type is derived from the map chosen in the lobby, so Stats and Die get
// an answer either way.
std::string MapTypeNow(const Enemies* enemies) {
    return enemies ? enemies->map_type_current : Enemies::Map_type_of(Lobby_map::selected_map_type);
}

}  // namespace

// --- set-up ---

void Enemy::Init(int uId_, int enemy_id_, int selected_pathId_) {
    uId = uId_;
    enemy_id = enemy_id_;
    selected_pathId = selected_pathId_;
    gameObject().SetName(tool::StrN(uId));
    targetType = "base";
    trSprite = engine::Find(gameObject(), "sprite");
    enemies = Enemies::Get();
    trHitbox = engine::Find(gameObject(), "hitbox");
    // Needs enemies from above for the wave and the map type, and must come before Setup_agent,
    // which hands move_speed to the agent.
    Stats();
    rb = gameObject().GetComponent<engine::Rigidbody2D>();
    // Keeps knockback impulses from turning the enemy; they should only push it.
    if (rb) rb->SetFreezeRotation(true);
    Setup_agent();
    gameObject().AddComponent<Enemy_progress_hp>().Init(*this);
    gameObject().AddComponent<Enemy_progress_coolAtk>().Init(*this);
    enemy_skill.Init(*this);
    // An egg starts with its body hidden and the shell shown; Hatch swaps the two back.
    if (enemy_skill.is_egg) {
        if (engine::GameObject* body = engine::Find(gameObject(), "sprite/root/body")) body->SetActive(false);
        if (engine::GameObject* egg = engine::Find(gameObject(), "sprite/root/egg")) egg->SetActive(true);
    }
}

void Enemy::Stats() {
    std::string type = MapTypeNow(enemies.Get());
    int stage = Lobby_map::selected_stageId();
    int w = enemies ? enemies->wave_id : 0;
    // A boss row gets the boss scaling only on a "boss" map; elsewhere the same enemy keeps
    // ordinary speed and health.
    bool boss = json_zombie::is_boss(enemy_id) && type == "boss";
    atk = json_zombie::atk_weight(enemy_id) * 10;
    range = json_zombie::range(enemy_id);
    cool_attack = json_zombie::cool_attack(enemy_id);
    move_speed = json_zombie::move_speed(enemy_id);
    if (boss) move_speed *= 0.3f;
    float speedLevel = Lobby_lifestone_enhance::reduce_enemy_speed();
    // The level counts as percent: level 20 leaves 0.8 of the speed.
    if (speedLevel > 0) move_speed *= 1 - 0.01f * speedLevel;
    int s = json_wave::start_hp(type, stage);
    float h = json_zombie::hp_weight(enemy_id);
    if (type == "infinite") h *= 2;
    // Health grows by one full start value per wave. With s = 10, h = 1.5 and w = 4 this is 1.5 ×
    // 50 = 75; on an "infinite" map h is doubled first, giving 150. Wave 0 gives h × s.
    hp_max = h * static_cast<float>(s + s * w);
    if (boss) hp_max *= 500;
    hp = hp_max;
    float hpLevel = Lobby_lifestone_enhance::reduce_enemy_hp();
    // Lowers the current health but not hp_max, so the ratio starts below 1: with hp_max 200 and
    // level 10 the enemy begins at 180, a ratio of 0.9.
    if (hpLevel > 0) hp *= 1 - 0.01f * hpLevel;
}

void Enemy::Setup_agent() {
    engine::NavMeshAgent* a = gameObject().GetComponent<engine::NavMeshAgent>();
    if (!a) a = &gameObject().AddComponent<engine::NavMeshAgent>();
    // The agent must not write the transform itself: FixedUpdate does so and can be switched off
    // with isSync, which leaves the object to the physics body during a knockback.
    a->SetUpdatePosition(false);
    a->SetUpdateRotation(false);
    a->SetAutoBraking(false);
    a->SetRadius(0.1f);
    a->SetAngularSpeed(0.1f);
    // High enough that the agent reaches its speed almost at once, so changes made through
    // Set_speed show without a long ramp.
    a->SetAcceleration(1000);
    a->SetAvoidancePriority(50);
    a->SetObstacleAvoidanceType(engine::ObstacleAvoidanceType::LowQuality);
    a->SetSpeed(move_speed);
    a->SetStopped(false);
    // Must be stored before Set_path, which returns early without an agent and would leave the
    // enemy with no path.
    agent = a;
    isSync = true;
    engine::Vec2 base = pos_base();
    Set_path(base.x, base.y, "spawn");
}

// --- derived values ---

float Enemy::move_speed_current() const {
    auto slows = gameObject().GetComponents<Enemy_buff_slow>();
    if (!slows.empty()) {
        float m = 0;
        // Slows do not add up, the strongest one counts: with 0.3 and 0.5 on a speed of 10 the
        // result is 5. The cap below leaves at least a tenth of the speed.
        for (const Enemy_buff_slow* s : slows) m = std::max(m, s->buff_amount);
        return move_speed * (1 - std::min(0.9f, m));
    }
    // Reached only without a slow, so any slow suppresses the burst entirely. An amount of 4 on a
    // speed of 10 gives 50.
    if (const Enemy_buff_fast* f = gameObject().GetComponent<Enemy_buff_fast>())
        return move_speed * (1 + f->buff_amount);
    return move_speed;
}

bool Enemy::isPath() const {
    // A partial path counts as no path, although the agent still walks along it; this is what
    // turns Update from the base to the units. No agent also means false.
    return agent && agent->pathStatus() == engine::NavMeshPathStatus::PathComplete;
}

engine::Vec2 Enemy::EdgePoint(const engine::GameObject& target) const {
    engine::Vec2 own = gameObject().position().xy();
    if (const engine::Collider* c = ColUnitOf(target)) {
        engine::NavMeshHit hit;
        if (engine::NavMesh::SamplePosition(c->ClosestPointOnBounds(own), hit, kEdgeToMesh))
            return hit.position;
    }
    return target.position().xy();
}

engine::Vec2 Enemy::pos_base() const {
    // The map's own base position stands in while there is no life tower.
    if (Map::objLifetower) return EdgePoint(*Map::objLifetower);
    return Map::pos_base();
}

float Enemy::distanceToBase() const {
    return engine::Vec2::Distance(gameObject().position().xy(), pos_base());
}

bool Enemy::isAtBase() const {
    // The edge point is the mesh point within kEdgeToMesh of the nearest point of the tower's
    // "col_unit" bounds, or else the tower's own position: while both of those are farther than
    // the reach (with room for rounding), so is the edge point, and the mesh need not be asked.
    if (engine::GameObject* tower = Map::objLifetower.Get())
        if (const engine::Collider* c = ColUnitOf(*tower)) {
            const engine::Vec2 own = gameObject().position().xy();
            const float toBounds = engine::Vec2::Distance(own, c->ClosestPointOnBounds(own));
            const float toTower = engine::Vec2::Distance(own, tower->position().xy());
            // A mesh point lies at most 1 from the bounds point, so with the bounds 6.02 away it
            // is at least 5.02 away and out of reach. The tower distance must pass too, because
            // EdgePoint falls back to the tower's position when no mesh is near.
            if (toBounds > kReachBase + kEdgeToMesh + 0.01f && toTower >= kReachBase + 0.01f) return false;
        }
    // Close to the tower the exact answer is needed, so here the mesh is asked after all.
    return distanceToBase() < kReachBase;
}

float Enemy::distanceToUnit() const {
    // Infinity fails every range test, so an enemy without a target never counts as close enough
    // to shoot.
    if (!targetUnit) return std::numeric_limits<float>::infinity();
    return engine::Vec2::Distance(gameObject().position().xy(), targetUnit->gameObject().position().xy());
}

// --- agent and modes ---

void Enemy::Pause_agent() {
    if (agent && !agent->isStopped()) agent->SetStopped(true);
}

void Enemy::Resume_agent() {
    // Update calls this on each walking frame, so without the stun test a stunned enemy would set
    // off again one frame later.
    if (agent && agent->isStopped() && !enemy_skill.is_stun) agent->SetStopped(false);
}

void Enemy::Set_syncAgent() {
    if (!agent) return;
    // Moves the agent's simulated position to where the object stands; otherwise the next
    // FixedUpdate would pull the object back to the agent's old place.
    agent->Warp(gameObject().position().xy());
    agent->SetStopped(false);
}

void Enemy::NewPath() {
    // Set before planning, because Set_path may change the mode to "unit" when no path is found.
    targetType = "base";
    engine::Vec2 base = pos_base();
    Set_path(base.x, base.y, "base");
}

void Enemy::Set_path(float x, float y, std::string_view) {
    // Cleared before the agent test, so Update judges the path by its status again from here on.
    isWaitingPath = false;
    if (!agent) return;
    engine::NavMeshPath path;
    if (engine::NavMesh::CalculatePath(gameObject().position().xy(), {x, y}, path))
        agent->SetPath(path);
    else
        targetType = "unit";
    // Applies to both outcomes: with no new path the agent keeps whatever path it had.
    agent->SetStopped(false);
}

void Enemy::Set_targetBase() {
    // Search_unit runs only without a target, so dropping it here makes the next blocked moment
    // pick the nearest unit afresh.
    targetUnit = nullptr;
    targetType = "base";
}

void Enemy::Set_targetUnit() {
    targetType = "unit";
}

void Enemy::Set_speed() {
    if (agent) agent->SetSpeed(move_speed_current());
}

void Enemy::Set_stun(bool is_stun) {
    // Set first, since Resume_agent reads it. When the stun ends, the agent is warped to the
    // object before NewPath plans from there.
    enemy_skill.is_stun = is_stun;
    if (is_stun) {
        Pause_agent();
        return;
    }
    Set_syncAgent();
    NewPath();
}

void Enemy::Set_cloaking(bool b) {
    auto* anim = gameObject().GetComponent<engine::anim::Animator>();
    if (b) {
        // A revealed enemy stays as it is: no buff, no animation, no change of isCloaking.
        if (enemies && enemies->isResisted_cloaking_enemy(*this)) return;
        auto* buff = gameObject().GetComponent<Enemy_buff_cloaking>();
        // A buff already on its way out does not count and gets a successor. One that is still
        // running is left alone, so its time is not restarted.
        if (!buff || buff->IsBeingDestroyed()) gameObject().AddComponent<Enemy_buff_cloaking>().Init(2);
        if (anim) anim->Play("cloaking", 0, 0);
        isCloaking = true;
        return;
    }
    if (anim) anim->Play("run", 0, 0);
    isCloaking = false;
}

void Enemy::Shift() {
    Enemy_buff_fast* fast = nullptr;
    // Reuses a burst that is still running, so repeated hits initialise the same buff again
    // instead of piling up new ones.
    for (Enemy_buff_fast* f : gameObject().GetComponents<Enemy_buff_fast>())
        if (!f->IsBeingDestroyed()) fast = f;
    if (!fast) fast = &gameObject().AddComponent<Enemy_buff_fast>();
    fast->Init(shift_speed, shift_duration);
}

// --- every frame ---

void Enemy::Update() {
    if (isDead) return;
    float dt = static_cast<float>(engine::Time::deltaTime());
    // The frame that fills the timer only adds time; isReadyShoot goes up in the following frame.
    // The bar ratio may slightly exceed 1 on that last step.
    if (cool_attack_timer < cool_attack) {
        cool_attack_timer += dt;
        if (auto* bar = FirstOn(gameObject(), coolBar_)) bar->SetUI_bar(cool_attack_timer / cool_attack);
    } else {
        isReadyShoot = true;
    }

    if (enemy_skill.isSkill_cloaking && isCloaking && enemies && enemies->isResisted_cloaking_enemy(*this))
        Set_cloaking(false);

    if (targetType == "base") {
        // While an enemy waits for its turn in RepathAgents, an incomplete old path is no verdict
        // on the way to the base, so it keeps walking instead of turning to units.
        if (!isPath() && !isWaitingPath) {
            targetType = "unit";
        } else if (isAtBase()) {
            Pause_agent();
            // The pause test keeps an enemy standing at the base from reporting the defeat while
            // the battle is paused.
            if (!Battle::isPause) Battle::Defeat();
        } else {
            Resume_agent();
        }
    } else if (targetType == "unit") {
        // One step per frame, and the order matters: a missing target is searched, a dead one
        // dropped, and a way to the base that has opened wins over shooting. Only then does range
        // decide between stopping to shoot and walking closer. After a target's death the enemy
        // passes through "base" mode, which returns it to "unit" if the way is still blocked.
        if (!targetUnit)
            Search_unit();
        else if (targetUnit->isDead)
            Set_targetBase();
        else if (isPath())
            Set_targetBase();
        else if (distanceToUnit() < range) {
            Pause_agent();
            Shoot();
        } else {
            Resume_agent();
        }
    }
}

void Enemy::FixedUpdate() {
    // During a knockback isSync is off, and copying the agent's position would undo the push.
    if (!agent || !isSync) return;
    engine::Vec2 next = agent->nextPosition();
    gameObject().SetPosition({next.x, next.y, gameObject().position().z});
}

void Enemy::Search_unit() {
    engine::GameObject* ally = IngameLayer("layout/ally");
    if (!ally) return;
    engine::Vec3 own = gameObject().position();
    engine::GameObject* best = nullptr;
    float bestSq = std::numeric_limits<float>::infinity();
    for (engine::GameObject* child : ally->Children()) {
        engine::NavMeshPath path;
        // A partial path is enough here; units for which no path or no corner is found are passed
        // over. Each child costs a path query, so this is the expensive part of the search.
        if (!engine::NavMesh::CalculatePath(own.xy(), EdgePoint(*child), path) || path.corners().empty())
            continue;
        // Nearest means the straight line, not the length of the path: a unit 3 away behind a long
        // detour wins over one 5 away in the open. On a tie the earlier child stays.
        engine::Vec3 d = child->position() - own;
        float sq = d.x * d.x + d.y * d.y + d.z * d.z;
        if (sq < bestSq) {
            bestSq = sq;
            best = child;
        }
    }
    // If the nearest object carries no Unit, the target stays null and Update searches again in
    // the next frame.
    if (best)
        if (Unit* unit = best->GetComponent<Unit>()) targetUnit = unit;
}

// --- shots ---

void Enemy::Shoot() {
    if (!isReadyShoot) return;
    if (isPath()) {
        Set_targetBase();
        return;
    }
    engine::GameObject* muzzle = engine::Find(gameObject(), "sprite/pos_shoot");
    engine::Vec3 at = muzzle ? muzzle->position() : gameObject().position();
    // The shot's component sits on the enemy, while obj is only the bullet being moved. The damage
    // is not fixed here: Hit works it out when the shot lands.
    if (engine::GameObject* obj = engine::Instantiate("new/bullet/enemy_bullet", nullptr, at))
        gameObject().AddComponent<Enemy_bullet>().Init(*obj);
    Tutorial::Show(40);
    // The cooldown restarts even when the bullet could not be created.
    cool_attack_timer = 0;
    isReadyShoot = false;
}

float Enemy::Shot_damage() const {
    float factor = 0;
    // Guards the division: with no controller or a wave count of 0 the factor stays 0 and the shot
    // does plain atk.
    if (enemies && enemies->wave_id_max > 0)
        factor = std::clamp(static_cast<float>(enemies->wave_id) / static_cast<float>(enemies->wave_id_max),
                            0.0f, 1.0f);
    // With atk 10 on wave 5 of 10 this is 10 + 30 × 0.5 = 25. The clamp holds waves past the last
    // at 4 × atk.
    return atk + (4 * atk - atk) * factor;
}

void Enemy::Hit() {
    // The target may have gone while the shot was in flight; then nobody is hurt, and an open path
    // sends the enemy back to the base.
    if (targetUnit) {
        targetUnit->TakeDamage(Shot_damage());
        return;
    }
    if (isPath()) Set_targetBase();
}

// --- damage ---

void Enemy::TakeDamage(float damage, std::string_view strength, std::string_view bullet) {
    // Several hits can land before the object is gone; without this the kill would be counted more
    // than once.
    if (isDead) return;
    bool resisted = false;
    if ((enemy_skill.is_resistance_bow && bullet == "bow") ||
        (enemy_skill.is_resistance_bumerang && bullet == "bumerang") ||
        (enemy_skill.is_resistance_fire && bullet == "fire")) {
        damage *= 0.5f;
        resisted = true;
    }
    // A cloaked enemy takes no damage and shows no number or flash, but the heal test below still
    // runs.
    bool takes = !enemy_skill.isSkill_cloaking || !isCloaking;
    if (takes) {
        hp -= damage;
        if (userData::is_damageNum()) Show_number(damage, resisted, strength);
        if (engine::GameObject* sprite = trSprite.Get()) HitFlash(*sprite).Flash();
        Sound::Playsfx("hit_dull");
        if (auto* bar = FirstOn(gameObject(), hpBar_)) bar->SetUI_bar(hp / hp_max);
        if (hp <= 0)
            Die();
        else if (enemy_skill.is_shift)
            Shift();
        // Tested after Die, since an egg survives it by hatching. Each hit that was taken starts
        // the cloak again.
        if (enemy_skill.isSkill_cloaking && !isDead) Set_cloaking(true);
    }
    // Works once per enemy, as the flag is cleared below. With hp_max 200 and hp 50 the ratio is
    // 0.25, so a heal of 20 percent adds 40 and leaves 90.
    if (!isDead && enemy_skill.isSkill_heal && hp / hp_max < 0.3f) {
        float percent = 0;
        Enemy_skill::Parse_heal(enemy_skill.raw_skill_heal, percent);
        hp += percent * 0.01f * hp_max;
        enemy_skill.isSkill_heal = false;
    }
}

void Enemy::Show_number(float damage, bool resisted, std::string_view strength) {
    engine::GameObject* ui = v::trUI_new();
    engine::GameObject* layer = ui ? NumberLayer(*ui) : nullptr;
    if (!layer) return;
    // Resistance wins over a critical hit when both apply.
    const char* path = resisted                 ? "new/fx/tDamage_resistance"
                       : strength == "critical" ? "new/fx/tDamage_critical"
                                                : "new/fx/tDamage";
    engine::Vec3 own = gameObject().position();
    Enemy_progress_hp* bar = FirstOn(gameObject(), hpBar_);
    engine::GameObject* posHp = bar ? bar->Number_anchor() : engine::Find(gameObject(), "pos_hp");
    // Only the height comes from the health anchor, raised by 0.5; x and z stay those of the
    // enemy.
    engine::Vec3 at{own.x, (posHp ? posHp->position().y : own.y) + 0.5f, own.z};
    Damage_number::Show(path, *layer, Enemy_progress_hp::ScreenPoint(at), damage);
}

// --- death ---

void Enemy::Die() {
    if (enemy_skill.isSkill_spawn) Spawn_on_death();
    // An egg's first death is a hatching: the enemy lives on with isDead still false, and no kill
    // is counted.
    if (enemy_skill.is_egg) {
        Hatch();
        return;
    }
    if (isDead) return;
    // Set before the object is destroyed, because OnDestroy reads it to leave the id alone that
    // Remove gives back here.
    isDead = true;
    Make_fx("new/fx/fx_enemy_die");
    if (agent) engine::Destroy(*agent);
    Enemies* e = enemies.Get();
    if (e) {
        e->Remove(uId);
        e->Remove_resist_cloaking_enemy(*this);
    }
    // On a "boss" map the boss's death wins the battle at once, whatever else is on the field.
    if (MapTypeNow(e) == "boss" && json_zombie::is_boss(enemy_id) && !Battle::isPause) Battle::Clear();
    userData::totalKillCount(userData::totalKillCount() + 1);
    Quest::Check_kill();
    engine::Destroy(gameObject());
}

void Enemy::Spawn_on_death() {
    int id = 0, count = 0;
    // Text that cannot be parsed means no spawns.
    if (!Enemy_skill::Parse_spawn(enemy_skill.raw_skill_spawn, id, count)) return;
    engine::GameObject* layer = IngameLayer("layout/enemy");
    engine::Vec3 own = gameObject().position();
    for (int i = 0; i < count; ++i) {
        // Becomes -1 when no id is to be had; the spawn still happens. An id taken for a template
        // that fails to load is given back below.
        int newId = UniqueIds::get_newId().value_or(-1);
        float a = engine::Random::Game().Range(-kDeathSpawnSpread, kDeathSpawnSpread);
        float b = engine::Random::Game().Range(-kDeathSpawnSpread, kDeathSpawnSpread);
        engine::GameObject* obj =
            engine::Instantiate("new/enemy/" + tool::StrN(id), layer, {own.x + a, own.y + b, 0});
        if (!obj) {
            if (newId >= 0) UniqueIds::Remove_id(newId);
            continue;
        }
        obj->SetLocalScale(v::default_size);
        Enemy& spawned = obj->AddComponent<Enemy>();
        // The id is passed along because the new enemy's own uId is still -1 until Init runs.
        if (enemies) enemies->Add(newId, spawned);
        spawned.Init(newId, id, 0);
    }
}

void Enemy::Hatch() {
    // The body and the egg swap below: the flashes of earlier hits take the egg's sprites first.
    if (engine::GameObject* sprite = trSprite.Get())
        if (auto* flash = sprite->GetComponent<SpriteRed_kept>()) flash->Settle();
    hp = hp_max;
    if (auto* bar = gameObject().GetComponent<Enemy_progress_hp>()) bar->SetUI_bar(1);
    if (engine::GameObject* body = engine::Find(gameObject(), "sprite/root/body")) body->SetActive(true);
    if (engine::GameObject* egg = engine::Find(gameObject(), "sprite/root/egg")) egg->SetActive(false);
    if (agent) agent->SetAcceleration(9999);
    // Triples the base speed, so buffs still apply on top: 4 becomes 12, and a slow of 0.5 makes
    // that 6. Set_speed must follow to pass it to the agent.
    move_speed *= 3;
    Set_speed();
    // From now on the next Die is the real one.
    enemy_skill.is_egg = false;
    Sound::Playsfx("chicken");
    Make_fx("new/fx/fx_egg_shell");
}

void Enemy::Make_fx(std::string_view path) {
    // The effect hangs under the fx layer and not under the enemy, so it outlives the enemy that
    // is destroyed right after it.
    engine::GameObject* layer = IngameLayer("layout/fx");
    if (engine::GameObject* fx = engine::Instantiate(path, layer, gameObject().position())) {
        fx->SetLocalScale(v::default_size);
        engine::Destroy(*fx, 1.5);
    }
}

// --- knockback ---

void Enemy::ApplyForce(float from_x, float from_y) {
    Pause_agent();
    // Must be off before the impulse, or FixedUpdate would hold the object at the agent's
    // position.
    isSync = false;
    engine::Vec3 p = gameObject().position();
    engine::Vec3 away{p.x - from_x, p.y - from_y, p.z};
    float len = away.Length();
    engine::Vec2 dir{};
    // A push from the enemy's own position has no direction: dir stays zero and the division is
    // avoided. With z at 0, an enemy at (3, 4) hit from the origin is pushed along (0.6, 0.8).
    if (len > 0.00001f) dir = {away.x / len, away.y / len};
    float amount = forceAmount;
    if (enemy_skill.is_resistance_punch) {
        amount *= 0.2f;
        tool::tshow("RESISTANCE PUNCH : ENEMY ID : " + tool::StrN(enemy_id));
    }
    if (rb) rb->AddForce(dir * amount, engine::ForceMode2D::Impulse);
    // A new push cancels the recovery of the previous one, which could otherwise give control back
    // to the agent in mid-flight.
    StopRoutine(recovery_);
    auto step = Recover();
    recovery_ = StartRoutine(std::move(step));
}

engine::Task<void> Enemy::Recover() {
    // The impulse reaches the body at the next physics step.
    co_await engine::next_frame();
    while (rb && rb->speed() > 1) co_await engine::next_frame();
    engine::NavMeshHit hit;
    if (engine::NavMesh::SamplePosition(gameObject().position().xy(), hit, kRecoverToMesh))
        gameObject().SetPosition({hit.position.x, hit.position.y, gameObject().position().z});
    else
        engine::LogInfo("Warning: a knocked-back enemy has no navigation mesh within 30: " +
                        gameObject().name());
    // The enemy may have lost its agent while it was sliding, since Die destroys it.
    if (!agent) co_return;
    // Warp comes before isSync is set; the other way round, FixedUpdate could snap the enemy back
    // to where it stood before the push.
    agent->Warp(gameObject().position().xy());
    isSync = true;
    agent->SetStopped(false);
    engine::Vec2 base = pos_base();
    // Unlike NewPath this leaves the mode alone: an enemy in "unit" mode returns to the base
    // through Update once its path is complete.
    Set_path(base.x, base.y, "base");
    if (enemy_skill.is_shift) Shift();
    Set_speed();
}

// --- removal ---

void Enemy::OnDestroy() {
    // An enemy that leaves the field without dying (the battle's tear-down) still gives its
    // runtime id back, so ids never leak from one battle to the next.
    if (!isDead && uId >= 0) UniqueIds::Remove_id(uId);
    Minimap::Forget(*this);
    enemies = nullptr;
    // The recovery must not go on working with an enemy that is being removed.
    StopRoutine(recovery_);
    // After a death the agent is usually gone already; this serves enemies removed alive.
    if (agent && agent->isActiveAndEnabled()) {
        agent->SetStopped(true);
        agent->SetEnabled(false);
    }
    if (rb) {
        // Halts the body and takes it out of the reach of forces while the object goes away.
        rb->SetVelocity({0, 0});
        rb->SetAngularVelocity(0);
        rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
        rb = nullptr;
    }
}

}  // namespace qm
