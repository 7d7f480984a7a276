#pragma once

#include "battle/Battle.h"
#include "battle/Unit.h"
#include "battle/Unit_stat.h"
#include "battle/units/Behaviour_steps.h"
#include "core/Identifier_trShoot.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/anim/Animator.h"

// The units that attack nothing and make something every cooldown (the gem rock, the life
// crystal) share their fields and frame; a kind says what one production is.
namespace qm {

// `Self` derives from it and gives `static constexpr auto kProduce`, a pointer to its member
// that makes one production (and restarts the cooldown).
template <class Self>
class Producer : public engine::Component {
  public:
    void Start() override {
        isActive = true;
        unit = gameObject().GetComponent<Unit>();
        anim = Behaviour_steps::Find_animator(gameObject());
        if (auto* mark = gameObject().GetComponentInChildren<Identifier_trShoot>(true))
            trShoot = mark->gameObject();
    }

    void Update() override {
        if (!isActive || Battle::isPause) return;
        // The producers' own cooldown: the production comes in the frame that finds the timer full.
        if (cool_attack_timer < cool_atk()) {
            cool_attack_timer += Behaviour_steps::Game_dt();
            Behaviour_steps::Set_bar(gameObject(), cool_attack_timer / cool_atk());
        } else {
            (static_cast<Self&>(*this).*Self::kProduce)();
        }
    }

    void OnDestroy() override {
        unit.Reset();
        anim.Reset();
        trShoot.Reset();
    }

    float cool_atk() const { return unit && unit->stat ? unit->stat->cool_atk() : 1000; }

    bool isActive = false;
    float cool_attack_timer = 0;
    engine::Ref<Unit> unit;
    engine::Ref<engine::anim::Animator> anim;
    engine::Ref<engine::GameObject> trShoot;
};

}  // namespace qm
