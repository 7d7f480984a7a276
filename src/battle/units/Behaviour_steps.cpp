/*
 * Implements the non-template steps that the tower and projectile behaviours call each frame:
 * reading an owner's stats with a fallback, choosing a target, rolling damage, and moving what was
 * fired. Control usually runs from the header's cooldown and search templates into the circle
 * search here, then through the shot step to a projectile that advances by a homing or arc step
 * until it answers Arrived. The functions keep no battle state of their own; timers, targets and
 * covered distance live in the caller's fields and are passed in by reference.
 */
#include "battle/units/Behaviour_steps.h"

#include <cmath>
#include <limits>
#include <string>

#include "battle/Enemy_buff_stun.h"
#include "battle/Lifetower_progress_coolAtk.h"
#include "battle/Unit_progress_coolAtk.h"
#include "core/ShakeCamera.h"
#include "core/v.h"
#include "engine/Layers.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/physics/Physics2D.h"
#include "playerdata/Sound.h"
#include "sheets/json_unit.h"

namespace qm::Behaviour_steps {

int Owner_id(const engine::Ref<Unit>& unit) {
    return unit ? unit->item_id : -1;
}

int Owner_id(const engine::Ref<Lifetower>& lifetower) {
    return lifetower ? lifetower->tower_id : -1;
}

// The overload is chosen by the class that declares the getter and by its return type, so a getter
// inherited from Stat_record lands here even when written as &Unit_stat::name.
float Stat(const engine::Ref<Unit>& unit, float (Stat_record::*get)() const, float fallback) {
    if (!unit || !unit->stat) return fallback;
    const Stat_record& record = *unit->stat.Get();
    return (record.*get)();
}

float Stat(const engine::Ref<Unit>& unit, int (Stat_record::*get)() const, float fallback) {
    if (!unit || !unit->stat) return fallback;
    const Stat_record& record = *unit->stat.Get();
    return static_cast<float>((record.*get)());
}

float Stat(const engine::Ref<Unit>& unit, float (Unit_stat::*get)() const, float fallback) {
    if (!unit || !unit->stat) return fallback;
    return (unit->stat.Get()->*get)();
}

float Stat(const engine::Ref<Lifetower>& lifetower, float (Stat_record::*get)() const, float fallback) {
    if (!lifetower || !lifetower->stat) return fallback;
    const Stat_record& record = *lifetower->stat.Get();
    return (record.*get)();
}

float Critical_rate(const engine::Ref<Unit>& unit) {
    return Stat(unit, &Unit_stat::critical_rate, 0);
}

float Critical_rate(const engine::Ref<Lifetower>& lifetower) {
    return Stat(lifetower, &Lifetower_stat::critical_rate, 0);
}

float Game_dt() {
    return static_cast<float>(engine::Time::deltaTime());
}

// Ground enemies pass before the owner id is looked at, so an owner id of -1 can still take them
// and only loses flyers.
bool isTargetable(const Enemy& enemy, int owner_id) {
    if (!enemy.enemy_skill.is_fly) return true;
    // Without an owner there is no sheet row that could allow flyers.
    return owner_id >= 0 && json_unit::isTarget_fly(owner_id);
}

Enemy* Enemy_of(const engine::Collider& collider) {
    engine::GameObject* parent = collider.gameObject().parent();
    return parent ? parent->GetComponent<Enemy>() : nullptr;
}

std::vector<engine::Collider*> Query_enemies(engine::Vec2 centre, float radius) {
    static const unsigned mask = engine::Layers::Mask({"enemy"});
    return engine::Physics2D::OverlapCircleAll(centre, radius, mask);
}

bool Circle_search(engine::Vec3 centre, float range, int owner_id, engine::Ref<Enemy>& enemy) {
    const std::vector<engine::Collider*> hits = Query_enemies(centre.xy(), range);
    // False tells Search_when_ready to try again next frame. Hits that are all rejected below
    // still answer true, so the full search wait starts over without a target.
    if (hits.empty()) return false;
    const float limit = range * range;
    float best = std::numeric_limits<float>::infinity();
    Enemy* kept = nullptr;
    // Only a collider nearer than the best so far can change the answer, so its enemy is
    // looked up only then: the same pick with a lookup for a few of the hits, not all of them.
    for (engine::Collider* c : hits) {
        // The query accepts a collider whose shape merely touches the circle, so its position is
        // measured again. With range 5 the limit is 25: an offset of (3, 4, 0) gives 25 and stays,
        // (4, 4, 0) gives 32 and is skipped.
        const engine::Vec3 d = c->gameObject().position() - centre;
        const float sqr = d.x * d.x + d.y * d.y + d.z * d.z;
        if (!(sqr <= limit && sqr < best)) continue;
        Enemy* candidate = Enemy_of(*c);
        if (!candidate || !isTargetable(*candidate, owner_id)) continue;
        // Raised only after the candidate has passed, so a nearer flyer the owner cannot take does
        // not shut out a ground enemy further away.
        best = sqr;
        kept = candidate;
    }
    if (kept) enemy = kept;
    return true;
}

// Measures to the enemy object's position, while Circle_search measures to the collider's, so a
// target just found can still fail here; callers must handle that, as Arc_shooter::Attack does by
// dropping it.
bool IsInRange(engine::Vec3 centre, const engine::Ref<Enemy>& enemy, float range) {
    if (!enemy) return false;
    return engine::Vec2::Distance(centre.xy(), enemy->gameObject().position().xy()) <= range;
}

bool Roll_below(float chance) {
    return engine::Random::Game().Range(0.0f, 1.0f) < chance;
}

void Standard_hit(Enemy* target, int owner_id, float atk, float critical_rate, std::string_view bullet) {
    if (!target || !isTargetable(*target, owner_id)) return;
    // The roll comes after the target check, so a refused hit draws no random number.
    if (Roll_below(critical_rate))
        target->TakeDamage(atk * 2, "critical", bullet);
    else
        target->TakeDamage(atk, "normal", bullet);
}

void Stun(Enemy& enemy, float seconds) {
    if (auto* buff = enemy.gameObject().GetComponent<Enemy_buff_stun>()) {
        buff->duration = seconds;
        return;
    }
    enemy.gameObject().AddComponent<Enemy_buff_stun>().Init(seconds);
}

// The amount can end slightly above 1, because Cooldown_step adds a whole frame before dividing:
// 0.99 + 0.02 over a cooldown of 1 gives 1.01.
void Set_bar(engine::GameObject& obj, float amount) {
    if (auto* bar = obj.GetComponent<Unit_progress_coolAtk>()) bar->SetUI_bar(amount);
    if (auto* bar = obj.GetComponent<Lifetower_progress_coolAtk>()) bar->SetUI_bar(amount);
}

void Play_shoot(const engine::Ref<engine::anim::Animator>& anim, bool restart) {
    if (!anim) return;
    if (restart)
        anim->Play("shoot", -1, 0);
    else
        anim->Play("shoot");
}

engine::anim::Animator* Find_animator(engine::GameObject& obj) {
    return obj.GetComponentInChildren<engine::anim::Animator>(true);
}

float Angle_of(engine::Vec2 direction) {
    return std::atan2(direction.y, direction.x) * engine::kRadToDeg;
}

void Turn_up_towards(engine::GameObject& pivot, engine::Vec3 target) {
    const engine::Vec2 d = target.xy() - pivot.position().xy();
    if (d.Length() < 0.00001f) {
        pivot.SetRotation(0);
        return;
    }
    // The up axis is the local +y, a quarter turn from the angle of +x.
    pivot.SetRotation(Angle_of(d) - 90.0f);
}

engine::GameObject* Spawn_projectile(std::string_view asset, engine::Vec3 position, float rotation,
                                     engine::Vec3 scale) {
    engine::GameObject* obj = engine::Instantiate(asset, v::trBullet(), position, rotation);
    if (obj) obj->SetLocalScale(scale);
    return obj;
}

engine::GameObject* Make_fx(std::string_view asset, engine::Vec3 position, engine::Vec3 scale, double seconds,
                            engine::GameObject* parent) {
    engine::GameObject* obj = engine::Instantiate(asset, parent ? parent : v::trFxs(), position);
    if (!obj) return nullptr;
    obj->SetLocalScale(scale);
    // The removal is scheduled at once, so a caller must not rely on the returned pointer after
    // that time.
    engine::Destroy(*obj, seconds);
    return obj;
}

Flight Homing_step(engine::GameObject& bullet, engine::Vec3 aim, float hitDistance, float speed,
                   bool faceAim) {
    const engine::Vec3 p = bullet.position();
    const engine::Vec2 flat = aim.xy() - p.xy();
    if (flat.Length() <= hitDistance) return Flight::Arrived;
    if (faceAim) bullet.SetRotation(Angle_of(flat));
    const engine::Vec3 delta = aim - p;
    const float left = delta.Length();
    const float step = speed * Game_dt();
    // Snapping to the aim point prevents overshooting it. At speed 10 and a 0.02 s frame the step
    // is 0.2: with 0.15 left it lands on the point, with 1 left it covers a fifth. Landing still
    // answers Moving; the next call reports the arrival.
    bullet.SetPosition(left <= step ? aim : p + delta * (step / left));
    return Flight::Moving;
}

void Self_destroy(engine::Component& projectile, engine::Ref<engine::GameObject>& bullet) {
    if (bullet) engine::Destroy(*bullet);
    bullet.Reset();
    engine::Destroy(projectile);
}

engine::Vec3 Hitbox_point(const Enemy& enemy) {
    return enemy.trHitbox ? enemy.trHitbox->position() : enemy.gameObject().position();
}

float Clamp01(float x) {
    // The negated test is what catches NaN; written as x <= 0 it would let NaN through to the next
    // line, which would return 1.
    if (!(x > 0)) return 0;
    return x < 1 ? x : 1;
}

float Launch_speed(engine::Vec2 start, engine::Vec2 end, float range, float bullet_speed) {
    if (!(range > 0)) return bullet_speed;
    // With range 10 and bullet_speed 20, a point 5 away gets speed 10 and takes 0.5 s. Beyond the
    // range the fraction stays 1, so 15 away takes 0.75 s.
    return Clamp01(engine::Vec2::Distance(start, end) / range) * bullet_speed;
}

Flight Arc_step(engine::GameObject& shell, engine::Vec2 start, engine::Vec2 end, float speed, float height,
                float& timeElapsed) {
    // Despite its name, timeElapsed holds distance, which is why it is divided by the length
    // below.
    timeElapsed += speed * Game_dt();
    const float length = engine::Vec2::Distance(start, end);
    // A zero length counts as a finished flight, which avoids dividing by zero. Halfway, t is 0.5
    // and the sine is 1, so the shell is raised by the full height.
    const float t = length > 0 ? Clamp01(timeElapsed / length) : 1.0f;
    const engine::Vec3 before = shell.position();
    // Read before the move, so a shell that reaches its end in this frame is shown there and
    // reports the arrival on the next call.
    const bool arrived = engine::Vec2::Distance(before.xy(), end) < 0.1f;
    constexpr float kPi = 3.14159265358979323846f;
    const engine::Vec3 next{start.x + t * (end.x - start.x),
                            start.y + t * (end.y - start.y) + std::sin(kPi * t) * height, 0};
    shell.SetPosition(next);
    shell.SetRotation(Angle_of(next.xy() - before.xy()));
    return arrived ? Flight::Arrived : Flight::Moving;
}

float Falloff(float d, float radius) {
    // Without a positive radius only the exact centre gives 0 and any distance gives 1. With
    // radius 12, a distance of 3 gives 0.25.
    if (!(radius > 0)) return d > 0 ? 1.0f : 0.0f;
    return Clamp01(d / radius);
}

void Explosion(engine::Vec3 position) {
    Make_fx("new/fx/fx_explosion_cannon", position, v::default_size, 1.5);
    Sound::Playsfx("hit_impact_ground");
    if (engine::GameObject* cam = engine::FindActive("cam_root")) cam->AddComponent<ShakeCamera>();
}

}  // namespace qm::Behaviour_steps
