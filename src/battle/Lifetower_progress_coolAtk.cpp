#include "battle/Lifetower_progress_coolAtk.h"

#include "battle/Lifetower.h"
#include "battle/Progress_bar.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "playerdata/userData.h"

namespace qm {

namespace {

// The interface's layer of per-object bars; the effect layer where the scene has none.
engine::GameObject* BarLayer() {
    engine::GameObject* ui = v::trUI_new();
    engine::GameObject* layer = ui ? engine::Find(*ui, "fx_layer") : nullptr;
    return layer ? layer : v::trLayout_fx();
}

}  // namespace

void Lifetower_progress_coolAtk::Init(Lifetower& owner) {
    lifetower = owner;
    engine::GameObject* layer = BarLayer();
    if (!layer) return;
    engine::GameObject* bar = engine::Instantiate("new/fx/progress_coolAtk", layer, layer->position());
    if (!bar) return;
    bar->SetLocalScale({1, 1, 1});
    objCoolAtk = bar;
    imgCoolAtk_bar = Progress_bar::Fill_of(*bar);
    if (imgCoolAtk_bar) imgCoolAtk_bar->SetFillAmount(0);
    bar->SetActive(userData::is_progressBar());
    SetUI_bar(0);
}

void Lifetower_progress_coolAtk::SetUI_bar(float amount) {
    Progress_bar::Show(objCoolAtk.Get(), imgCoolAtk_bar.Get(), amount);
}

void Lifetower_progress_coolAtk::LateUpdate() {
    if (!userData::is_progressBar() || !lifetower || !objCoolAtk) return;
    engine::GameObject* anchor = engine::Find(lifetower->gameObject(), "pos_coolAtk");
    if (!anchor) return;
    const engine::Vec2 screen = tool::Pos_worldToScreen(anchor->position());
    objCoolAtk->SetPosition({screen.x, screen.y, 0});
}

void Lifetower_progress_coolAtk::OnDestroy() {
    if (objCoolAtk) engine::Destroy(*objCoolAtk);
    objCoolAtk.Reset();
    imgCoolAtk_bar.Reset();
    lifetower.Reset();
}

}  // namespace qm
