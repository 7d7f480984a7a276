/*
 * Shows a unit's cooldown as a bar in the interface: Init makes it, SetUI_bar passes the progress
 * to the shared bar code, and LateUpdate moves it to the unit's anchor.
 */
#include "battle/Unit_progress_coolAtk.h"

#include "battle/Kept_child.h"
#include "battle/Progress_bar.h"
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
    // Without the asset the references stay empty, and LateUpdate and OnDestroy then do nothing.
    if (!bar) return;
    imgCoolAtk_bar = Progress_bar::Fill_of(*bar);
    if (auto* img = imgCoolAtk_bar.Get()) img->SetFillAmount(0);
    bar->SetActive(userData::is_progressBar());
    SetUI_bar(0);
}

void Unit_progress_coolAtk::SetUI_bar(float amount) {
    Progress_bar::Show(objCoolAtk.Get(), imgCoolAtk_bar.Get(), amount);
}

void Unit_progress_coolAtk::LateUpdate() {
    engine::GameObject* bar = objCoolAtk.Get();
    Unit* owner = unit.Get();
    if (!bar || !owner || !userData::is_progressBar()) return;
    if (engine::GameObject* anchor = Kept_child(owner->gameObject(), "pos_coolAtk", anchor_))
        Unit_progress_bar::Follow(*bar, anchor->position());
}

void Unit_progress_coolAtk::OnDestroy() {
    // The bar hangs under the interface root, not under the unit, so it has to be destroyed
    // separately.
    if (engine::GameObject* bar = objCoolAtk.Get()) engine::Destroy(*bar);
}

}  // namespace qm
