/*
 * Shows a resource gain through a short-lived component on the service host. Show_rewardResource
 * clears earlier components and adds a new one, whose Init finds the effect object by name and
 * fills it; Update then counts down, hides the object and destroys the component.
 */
#include "core/Fx.h"

#include "core/tool.h"
#include "core/v.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Text.h"

namespace qm::Fx {

void Show_rewardResource(const std::string& type, int amount) {
    engine::GameObject* host = v::trSystem();
    if (!host) return;
    for (auto* running : host->GetComponents<Fx_rewardResource>()) engine::Destroy(*running);
    host->AddComponent<Fx_rewardResource>().Init(type, amount);
}

}  // namespace qm::Fx

namespace qm {

void Fx_rewardResource::Init(const std::string& type, int amount) {
    engine::GameObject* layer = v::trLayout_fx();
    if (!layer) {
        engine::Destroy(*this);
        return;
    }
    // A replaced effect may not have reached its own hiding step in Update, so its object can
    // still be active. This also runs for a type without an effect, which then shows nothing in
    // its place.
    for (const char* name : {"fx_rewardResource_gem", "fx_rewardResource_diamond", "fx_rewardResource_idea"})
        if (engine::GameObject* o = engine::Find(*layer, name); o && o->activeSelf()) o->SetActive(false);
    engine::GameObject* effect = engine::Find(*layer, "fx_rewardResource_" + type);
    if (!effect) {  // only gems, diamonds and ideas have an effect
        engine::Destroy(*this);
        return;
    }
    fx = effect;
    tool::ShowLayout(*effect);
    if (auto* anim = effect->GetComponent<engine::anim::Animator>()) anim->Play("show", 0, 0);
    if (engine::GameObject* t = engine::Find(*effect, "layout/t_value"))
        if (auto* label = t->GetComponent<engine::ui::Text>())
            tool::SetLabel(*label, "+" + tool::StrN(amount));
    timer = 2.2f;
    isTimer = true;
}

void Fx_rewardResource::Update() {
    if (!isTimer) return;
    timer -= static_cast<float>(engine::Time::deltaTime());
    if (timer > 0) return;
    isTimer = false;
    if (fx) tool::HideLayout(*fx);
    engine::Destroy(*this);
}

}  // namespace qm
