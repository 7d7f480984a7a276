#include "battle/Lifetower_progress_coolAtk.h"

#include "battle/Lifetower.h"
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
    if (engine::GameObject* img = engine::Get(*bar, "bar"))
        imgCoolAtk_bar = img->GetComponent<engine::ui::Image>();
    if (imgCoolAtk_bar) imgCoolAtk_bar->SetFillAmount(0);
    bar->SetActive(userData::is_progressBar());
    SetUI_bar(0);
}

void Lifetower_progress_coolAtk::SetUI_bar(float amount) {
    if (!objCoolAtk) return;
    if (amount >= 1) {
        objCoolAtk->SetActive(false);
        return;
    }
    if (!userData::is_progressBar()) return;
    objCoolAtk->SetActive(true);
    if (imgCoolAtk_bar) imgCoolAtk_bar->SetFillAmount(amount);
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
