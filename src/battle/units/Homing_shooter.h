#pragma once

#include <string_view>

#include "battle/units/Behaviour_steps.h"
#include "battle/units/Projectile.h"
#include "core/v.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/anim/Animator.h"
#include "playerdata/Sound.h"

// The search-then-shoot towers with homing projectiles (the arrow towers and the attacking
// life towers) share their fields, their frame and their projectile; a kind states its
// `Homing_traits` and its hit. The owner link stays a field named `unit` or `lifetower`, so the
// steps that read it by name keep working.
namespace qm {

// The owner link of a shooter that stands on a unit's object.
struct Unit_owner {
    engine::Ref<Unit> unit;
    void Link_owner(engine::GameObject& obj) { unit = obj.GetComponent<Unit>(); }
    void Unlink_owner() { unit.Reset(); }
    const engine::Ref<Unit>& Owner_link() const { return unit; }
};

// The owner link of a shooter that stands on a life tower's object.
struct Lifetower_owner {
    engine::Ref<Lifetower> lifetower;
    void Link_owner(engine::GameObject& obj) { lifetower = obj.GetComponent<Lifetower>(); }
    void Unlink_owner() { lifetower.Reset(); }
    const engine::Ref<Lifetower>& Owner_link() const { return lifetower; }
};

// What sets one homing kind apart from the others.
struct Homing_traits {
    std::string_view bullet;     // the projectile's template
    std::string_view shootSfx;   // played at each launch
    std::string_view shootPath;  // the launch point below the tower's object
    std::string_view pivotPath;  // the head that turns to the target; empty for none (and no
                                 // `trPivot` field on the kind)
    float bulletSpeed;           // the projectile's speed without an owner's stat
    float hitDistance;           // 2D distance from the aim point at which the projectile hits
    bool turnsBullet;            // the projectile faces its aim point while it flies
    bool aimsAtHitbox;           // aims at the enemy's hit-box point, else at its position
};

// The bolt of an attacking life tower: launched from its crystal, flying 50 per second without
// a stat, never turning, at the hit-box point, hitting within 1.
constexpr Homing_traits Lifetower_bolt(std::string_view bullet, std::string_view shootSfx) {
    return {.bullet = bullet,
            .shootSfx = shootSfx,
            .shootPath = "sprite/body/crystal/pos_shoot",
            .pivotPath = "",
            .bulletSpeed = 50,
            .hitDistance = 1,
            .turnsBullet = false,
            .aimsAtHitbox = true};
}

// The tower half: `Self` derives from it, gives `static constexpr Homing_traits kHoming`, a
// `Hit()` (or `Hit_splash()`) on the current target and, with a pivot path, a field
// `engine::Ref<engine::GameObject> trPivot`.
template <class Self, class Owner>
class Homing_shooter : public engine::Component, public Owner {
  public:
    void Start() override {
        isActive = true;
        this->Link_owner(gameObject());
        if constexpr (!Self::kHoming.pivotPath.empty())
            self().trPivot = engine::Find(gameObject(), Self::kHoming.pivotPath);
        trShoot = engine::Find(gameObject(), Self::kHoming.shootPath);
        anim = Behaviour_steps::Find_animator(gameObject());
    }

    void Update() override {
        if constexpr (!Self::kHoming.pivotPath.empty())
            Behaviour_steps::Shape_A_homing(self(), self().trPivot.Get());
        else
            Behaviour_steps::Shape_A_homing(self(), nullptr);
    }

    void OnDestroy() override {
        enemy.Reset();
        this->Unlink_owner();
        if constexpr (!Self::kHoming.pivotPath.empty()) self().trPivot.Reset();
        trShoot.Reset();
        anim.Reset();
    }

    // The circle search around the tower; sets `enemy`.
    void Search_target() { Behaviour_steps::Search_when_ready(self(), gameObject().position()); }
    // The target lies within `range` of the tower (2D, inclusive).
    bool IsTargetInRange() const {
        return Behaviour_steps::IsInRange(gameObject().position(), enemy, range());
    }
    // The shot step.
    void Shoot() { Behaviour_steps::Shot_step(self(), true); }
    // Creates and launches one projectile at the current target, from the launch point.
    void Make_bullet();

    float cool_atk() const { return Behaviour_steps::Stat(this->Owner_link(), &Stat_record::cool_atk, 1000); }
    float range() const { return Behaviour_steps::Stat(this->Owner_link(), &Stat_record::range, 0); }
    float atk() const { return Behaviour_steps::Stat(this->Owner_link(), &Stat_record::atk, 0); }
    float bullet_speed() const {
        return Behaviour_steps::Stat(this->Owner_link(), &Stat_record::bullet_speed,
                                     Self::kHoming.bulletSpeed);
    }

    bool isActive = false;
    engine::Ref<Enemy> enemy;
    float cool_attack_timer = 0;
    bool isReadyShoot = false;
    float cool_search = 0.5f;
    float cool_search_timer = 0;
    bool isReadySearch = false;
    engine::Ref<engine::GameObject> trShoot;
    engine::Ref<engine::anim::Animator> anim;

  private:
    Self& self() { return static_cast<Self&>(*this); }
};

// One projectile in flight, on the tower's object: it chases the tower's current target and
// hits within the kind's hit distance; it vanishes when the tower or its target is gone. It
// flies on while the battle is paused.
template <class Tower>
class Homing_bullet : public Tower_projectile<Tower> {
  public:
    // Takes the projectile object (already placed under "layout/bullet") and links the tower.
    void Init(engine::GameObject& obj) {
        this->bullet = obj;
        this->tower = this->gameObject().template GetComponent<Tower>();
    }

    void Update() override {
        if (this->IsBeingDestroyed()) return;
        if (!this->bullet || !this->tower || !this->tower->enemy) return this->SelfDestroy();
        const Enemy& target = *this->tower->enemy;
        const engine::Vec3 aim = Tower::kHoming.aimsAtHitbox ? Behaviour_steps::Hitbox_point(target)
                                                             : target.gameObject().position();
        const auto flight =
            Behaviour_steps::Homing_step(*this->bullet, aim, Tower::kHoming.hitDistance,
                                         this->tower->bullet_speed(), Tower::kHoming.turnsBullet);
        if (flight == Behaviour_steps::Flight::Arrived) Hit();
    }

    // The tower's hit, then the projectile ends.
    void Hit() {
        if (Tower* t = this->tower.Get()) {
            if constexpr (requires { t->Hit_splash(); })
                t->Hit_splash();
            else
                t->Hit();
        }
        this->SelfDestroy();
    }
};

template <class Self, class Owner>
void Homing_shooter<Self, Owner>::Make_bullet() {
    namespace steps = Behaviour_steps;
    if (!enemy) return;
    const engine::Vec3 from = trShoot ? trShoot->position() : gameObject().position();
    const engine::Vec2 dir = enemy->gameObject().position().xy() - gameObject().position().xy();
    engine::GameObject* obj =
        steps::Spawn_projectile(Self::kHoming.bullet, from, steps::Angle_of(dir), v::default_size * 0.85f);
    if (!obj) return;
    gameObject().AddComponent<Homing_bullet<Self>>().Init(*obj);
    Sound::Playsfx(Self::kHoming.shootSfx);
}

}  // namespace qm
