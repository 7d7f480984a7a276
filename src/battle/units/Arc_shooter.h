#pragma once

#include "battle/Battle.h"
#include "battle/units/Behaviour_steps.h"
#include "battle/units/Projectile.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/anim/Animator.h"

// The splash towers that fire at where an enemy stood (the cannon, the balloon bomb and the
// multi cannon) share their fields, their frame and the flight of what they fire. A kind
// gives its `Make_bullet` and `Hit_splash`, and keeps its target field: `enemy` for the
// one-target towers, which then use the steps below as they are, or its own list and steps.
namespace qm {

// The tower half. `Self` derives from it and gives `static constexpr float kBulletSpeed` (the
// projectile speed without an owner's stat), `Make_bullet` and `Hit_splash`. Each frame, unless
// paused, the cooldown runs and, once ready, `Self::Attack` fires; there is no search timer.
template <class Self>
class Arc_shooter : public engine::Component {
  public:
    void Start() override {
        isActive = true;
        unit = gameObject().GetComponent<Unit>();
        trShoot = engine::Find(gameObject(), "sprite/pos_shoot");
        trCenter = engine::Find(gameObject(), "pos_center");
        anim = Behaviour_steps::Find_animator(gameObject());
    }

    void Update() override {
        if (!isActive || Battle::isPause) return;
        Behaviour_steps::Cooldown_step(self());
        if (isReadyShoot) self().Attack();
    }

    void OnDestroy() override {
        if constexpr (requires(Self & s) { s.enemies.clear(); })
            self().enemies.clear();
        else
            self().enemy.Reset();
        unit.Reset();
        trShoot.Reset();
        trCenter.Reset();
        anim.Reset();
    }

    // The one-target steps, on `Self::enemy`.
    // The circle search around `trCenter`; sets `enemy`.
    void Search_target() {
        Behaviour_steps::Circle_search(Centre(), range(), Behaviour_steps::Owner_id(unit), self().enemy);
    }
    // The target lies within `range` of `trCenter` (2D, inclusive).
    bool IsTargetInRange() const { return Behaviour_steps::IsInRange(Centre(), self().enemy, range()); }
    // Fires at the target unless it is cloaked (then the target is dropped).
    void Shoot() { Behaviour_steps::Shot_step(self(), false); }

    float cool_atk() const { return Behaviour_steps::Stat(unit, &Unit_stat::cool_atk, 1000); }
    float range() const { return Behaviour_steps::Stat(unit, &Unit_stat::range, 0); }
    float atk() const { return Behaviour_steps::Stat(unit, &Unit_stat::atk, 0); }
    float splash_radius() const { return Behaviour_steps::Stat(unit, &Unit_stat::splash_radius, 0); }
    float bullet_speed() const {
        return Behaviour_steps::Stat(unit, &Unit_stat::bullet_speed, Self::kBulletSpeed);
    }

    bool isActive = false;
    float cool_attack_timer = 0;
    bool isReadyShoot = false;
    float cool_search = 0.5f;  // kept with the common fields; these towers have no search timer
    float cool_search_timer = 0;
    bool isReadySearch = false;
    engine::Ref<Unit> unit;
    engine::Ref<engine::GameObject> trShoot;
    engine::Ref<engine::GameObject> trCenter;
    engine::Ref<engine::anim::Animator> anim;
    engine::Vec2 pos_splash{};  // the last splash centre (a debugging aid)

  protected:
    // The one-target attack: search; a target in range gets the shot and the cooldown
    // restarts, one out of range is dropped and the tower stays ready.
    void Attack() {
        Search_target();
        if (!self().enemy) return;
        if (IsTargetInRange()) {
            Shoot();
            Behaviour_steps::Reset_cooldown(self());
        } else {
            self().enemy = nullptr;
        }
    }

    engine::Vec3 Centre() const { return trCenter ? trCenter->position() : gameObject().position(); }

  private:
    Self& self() { return static_cast<Self&>(*this); }
    const Self& self() const { return static_cast<const Self&>(*this); }
};

// What a splash tower fires, on the tower's object: it flies from the muzzle towards a landing
// point fixed at launch, at the ground speed that reaches any point within range in
// range / bullet_speed seconds, and vanishes without a burst when the tower is gone.
template <class Tower>
class Splash_shot : public Tower_projectile<Tower> {
  public:
    // Takes the projectile object (already placed under "layout/bullet") and aims it at `target`.
    void Init(engine::GameObject& obj, engine::Vec2 target) {
        this->bullet = obj;
        this->tower = this->gameObject().template GetComponent<Tower>();
        start = obj.position().xy();
        end = target;
        const Tower* t = this->tower.Get();
        speed = t ? Behaviour_steps::Launch_speed(start, end, t->range(), t->bullet_speed()) : 0;
    }

    float speed = 0;  // units per second along the ground line
    float height = 20;
    engine::Vec2 start{};
    engine::Vec2 end{};
    float timeElapsed = 0;  // ground distance covered so far
};

// A shell on an arc of height 20 that bursts at its landing point: the tower's splash there,
// then the explosion, sound and camera shake. While the target it watches is there, it bursts
// already within 1 of the landing point.
template <class Tower>
class Arc_shell : public Splash_shot<Tower> {
  public:
    void Update() override {
        if (this->IsBeingDestroyed()) return;
        if (!this->bullet || !this->tower) return this->SelfDestroy();
        if (Watched() && engine::Vec2::Distance(this->bullet->position().xy(), this->end) <= 1) return Hit();
        if (Behaviour_steps::Arc_step(*this->bullet, this->start, this->end, this->speed, this->height,
                                      this->timeElapsed) == Behaviour_steps::Flight::Arrived)
            Hit();
    }
    // The splash, explosion, sound and camera shake at the landing point; the shell ends.
    void Hit() {
        if (this->tower) this->tower->Hit_splash(this->end.x, this->end.y);
        Behaviour_steps::Explosion({this->end, 0});
        this->SelfDestroy();
    }

  protected:
    // The target the shell watches is still there (the tower is).
    virtual bool Watched() const = 0;
};

}  // namespace qm
