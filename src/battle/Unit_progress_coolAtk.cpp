#include "battle/Unit_progress_coolAtk.h"

#include "battle/Unit.h"
#include "battle/Unit_progress_bar.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "playerdata/userData.h"

namespace qm {

void Unit_progress_coolAtk::Init(Unit& owner) {
    unit = &owner;
    engine::GameObject* bar = Unit_progress_bar::Make("new/fx/progress_coolAtk");
    objCoolAtk = bar;
    if (!bar) return;
    engine::GameObject* fill = engine::Get(*bar, "bar");
    imgCoolAtk_bar = fill ? fill->GetComponent<engine::ui::Image>() : nullptr;
    if (auto* img = imgCoolAtk_bar.Get()) img->SetFillAmount(0);
    bar->SetActive(userData::is_progressBar());
    SetUI_bar(0);
}

void Unit_progress_coolAtk::SetUI_bar(float amount) {
    engine::GameObject* bar = objCoolAtk.Get();
    if (!bar) return;
    if (amount >= 1) {
        bar->SetActive(false);
        return;
    }
    if (!userData::is_progressBar()) return;
    bar->SetActive(true);
    if (auto* img = imgCoolAtk_bar.Get()) img->SetFillAmount(amount);
}

void Unit_progress_coolAtk::LateUpdate() {
    engine::GameObject* bar = objCoolAtk.Get();
    Unit* owner = unit.Get();
    if (!bar || !owner || !userData::is_progressBar()) return;
    if (engine::GameObject* anchor = engine::Find(owner->gameObject(), "pos_coolAtk"))
        Unit_progress_bar::Follow(*bar, anchor->position());
}

void Unit_progress_coolAtk::OnDestroy() {
    if (engine::GameObject* bar = objCoolAtk.Get()) engine::Destroy(*bar);
}

}  // namespace qm
