/*
 * Shows a unit's hit points as a bar in the interface. Init makes the asset and finds its progress
 * part, SetUI_bar changes that part alone, and LateUpdate moves the whole object to the unit's
 * anchor.
 */
#include "battle/Unit_progress_hp.h"

#include "battle/Kept_child.h"
#include "battle/Progress_bar.h"
#include "battle/Unit.h"
#include "battle/Unit_progress_bar.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "playerdata/userData.h"

namespace qm {

void Unit_progress_hp::Init(Unit& owner) {
    unit = &owner;
    engine::GameObject* bar = Unit_progress_bar::Make("new/fx/progress_hp");
    objHp = bar;
    if (!bar) return;
    tr_progress = engine::Get(*bar, "effect/progress");
    imgHp_bar = tr_progress ? Progress_bar::Fill_of(*tr_progress) : nullptr;
    if (auto* img = imgHp_bar.Get()) img->SetFillAmount(1);
    for (const char* icon : {"effect/slow", "effect/stun", "effect/cloaking", "effect/resist_cloaking"})
        if (engine::GameObject* o = engine::Find(*bar, icon)) o->SetActive(false);
    // The setting switches the progress part and not the root, because the status icons sit beside
    // it under "effect" and would vanish with the root.
    if (engine::GameObject* progress = tr_progress.Get()) progress->SetActive(userData::is_progressBar());
    SetUI_bar(1);
}

void Unit_progress_hp::SetUI_bar(float amount) {
    Progress_bar::Show(tr_progress.Get(), imgHp_bar.Get(), amount);
}

void Unit_progress_hp::LateUpdate() {
    engine::GameObject* bar = objHp.Get();
    Unit* owner = unit.Get();
    if (!bar || !owner || !userData::is_progressBar()) return;
    if (engine::GameObject* anchor = Kept_child(owner->gameObject(), "pos_hp", anchor_))
        Unit_progress_bar::Follow(*bar, anchor->position());
}

void Unit_progress_hp::OnDestroy() {
    // The bar is parented to the interface, so it would outlive the unit if it were not destroyed
    // here.
    if (engine::GameObject* bar = objHp.Get()) engine::Destroy(*bar);
}

}  // namespace qm
