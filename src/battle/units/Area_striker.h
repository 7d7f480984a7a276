#pragma once

#include <string_view>
#include <vector>

#include "battle/Battle.h"
#include "battle/Enemy.h"
#include "battle/Unit.h"
#include "battle/Unit_stat.h"
#include "battle/units/Behaviour_area.h"
#include "battle/units/Behaviour_steps.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/anim/Animator.h"
#include "playerdata/Sound.h"

// The towers that strike every enemy inside one of their own area colliders once their
// cooldown is over (the ground spike, the portal, the punch) share their fields and frame; a
// kind names its area and says what a strike does to one enemy.
namespace qm {

// `Self` derives from it and gives `static constexpr std::string_view kArea` (the child whose
// collider is the area), `kShootSfx` (played with each strike; empty for none), `Hit(Enemy&)`
// and, when only some enemies may be taken, `static bool Takes(const Enemy&)`.
template <class Self>
class Area_striker : public engine::Component {
  public:
    void Start() override {
        isActive = true;
        unit = gameObject().GetComponent<Unit>();
        anim = Behaviour_steps::Find_animator(gameObject());
    }

    // Unless paused: the cooldown step, then the strike when ready.
    void Update() override {
        if (!isActive || Battle::isPause) return;
        Behaviour_steps::Cooldown_step(self());
        Attack();
    }

    void OnDestroy() override {
        unit.Reset();
        anim.Reset();
    }

    // Strikes when ready and the area holds an enemy it may take; resets the cooldown then.
    void Attack() {
        if (!isReadyShoot) return;
        bool (*also)(const Enemy&) = nullptr;
        if constexpr (requires(const Enemy& e) { Self::Takes(e); }) also = &Self::Takes;
        std::vector<Enemy*> list =
            Behaviour_area::Enemies_in(gameObject(), Self::kArea, Behaviour_steps::Owner_id(unit), also);
        if (list.empty()) return;
        self().Shoot(list);
        cool_attack_timer = 0;
        isReadyShoot = false;
    }

    // Plays "shoot" and the kind's sound, then hits each listed enemy still there, in list order.
    void Shoot(const std::vector<Enemy*>& enemies) {
        Behaviour_steps::Play_shoot(anim, false);
        if constexpr (!Self::kShootSfx.empty()) Sound::Playsfx(Self::kShootSfx);
        std::vector<engine::Ref<Enemy>> targets(enemies.begin(), enemies.end());
        for (const auto& e : targets)
            if (e) self().Hit(*e);
    }

    float cool_atk() const { return unit && unit->stat ? unit->stat->cool_atk() : 1000; }

    bool isActive = false;
    float cool_attack_timer = 0;
    bool isReadyShoot = false;
    engine::Ref<Unit> unit;
    engine::Ref<engine::anim::Animator> anim;

  private:
    Self& self() { return static_cast<Self&>(*this); }
};

}  // namespace qm
