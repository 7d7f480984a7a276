#include "battle/units/Unit_tower_gemRock.h"

#include <string>

#include "battle/Battle.h"
#include "battle/Unit.h"
#include "battle/Unit_stat.h"
#include "battle/units/Behaviour_steps.h"
#include "core/Identifier_trShoot.h"
#include "core/tool.h"
#include "core/v.h"
#include "economy/Resource.h"
#include "engine/Scene.h"
#include "engine/ui/Text.h"

namespace qm {

void Unit_tower_gemRock::Make_gem() {
    Behaviour_steps::Play_shoot(anim, true);
    Make_bullet(engine::Ref<Unit_tower_gemRock>(*this), produce_gem()).Detach();
    cool_attack_timer = 0;
}

engine::Task<void> Unit_tower_gemRock::Make_bullet(engine::Ref<Unit_tower_gemRock> self, int amount) {
    auto request = Resource::Increase("gem", amount);
    const bool taken = (co_await std::move(request)).all();
    // A failed request shows nothing: the popup would claim gems the player did not get. A
    // production of 0 sends nothing, and its popup reads "0".
    if ((!taken && amount != 0) || !self) co_return;
    engine::GameObject* ui = v::trUI_new();
    engine::GameObject* top = ui ? engine::Get(*ui, "instanceUI_top") : nullptr;
    engine::GameObject* mark = engine::Find(self->gameObject(), "sprite/pos_shoot");
    engine::Vec3 at = mark ? mark->position() : self->gameObject().position();
    // The popup parent is the screen-space interface: the popup shows over the rock.
    engine::Vec2 screen = tool::Pos_worldToScreen(at);
    engine::GameObject* popup = engine::Instantiate("new/fx/tGem", top, {screen.x, screen.y, 0});
    if (!popup) co_return;
    popup->SetLocalScale(v::one);
    if (engine::GameObject* t = engine::Get(*popup, "layout/t"))
        if (auto* label = t->GetComponent<engine::ui::Text>()) label->SetText(std::to_string(amount));
    engine::Destroy(*popup, 2.0);
}

int Unit_tower_gemRock::produce_gem() const {
    return unit && unit->stat ? unit->stat->produce_gem() : 0;
}

}  // namespace qm
