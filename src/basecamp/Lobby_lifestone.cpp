/*
 * Opens, hides and redraws a two-tab window whose panels are looked up once and then kept. The
 * accessors go through Get, so the first of them that finds the window also wires its buttons and
 * hides it before returning. The open tab is the name held in selected_tap_name: a tab press
 * changes it, then refreshes highlights and content from it. The content is drawn by the two tab
 * modules, and the balance arrives later from a detached task.
 */
#include "basecamp/Lobby_lifestone.h"

#include "basecamp/Dialog_window.h"
#include "basecamp/Lobby_lifestone_enhance.h"
#include "basecamp/Lobby_lifestone_tower.h"
#include "core/tool.h"
#include "core/ui_path.h"
#include "core/v.h"
#include "economy/Resource.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "engine/ui/Button.h"
#include "playerdata/userData_decks.h"
#include "sheets/json.h"

namespace qm::Lobby_lifestone {
namespace {

using namespace ui_path;

struct Panels {
    engine::Ref<engine::GameObject> tr, enhance, tower;
};

void Wire(engine::GameObject* base, const char* path, void (*action)()) {
    engine::GameObject* o = At(base, path);
    if (auto* b = o ? o->GetComponent<engine::ui::Button>() : nullptr) b->onClick().AddListener(action);
}

// Found and wired on first use, and again when a scene rebuild replaced the window.
Panels& Get() {
    static Panels p;
    static const engine::StartValues localStartValues{p};
    // Only a found window is kept: while the lookup fails, p stays empty and the next call
    // searches again.
    if (p.tr) return p;
    engine::GameObject* root = v::trUI_new();
    engine::GameObject* window = root ? engine::Get(*root, "window/lifestone") : nullptr;
    if (!window) return p;
    p.tr = window;
    p.enhance = At(window, "layout/enhance");
    p.tower = At(window, "layout/tower");
    selected_tap_name = "tower";
    Wire(window, "layout/tap/btn_enhance", Press_tap_enhance);
    Wire(window, "layout/tap/btn_tower", Press_tap_tower);
    // Hide calls Get again, which returns at once because p.tr is already set; placed before that
    // assignment, this call would recurse without end.
    Hide();
    return p;
}

}  // namespace

engine::GameObject* tr() {
    return Get().tr.Get();
}
engine::GameObject* trLayout_enhance() {
    return Get().enhance.Get();
}
engine::GameObject* trLayout_tower() {
    return Get().tower.Get();
}

void Show() {
    engine::GameObject* window = tr();
    if (!window) return;
    tool::ShowLayout(*window);
    // Must precede SetUI, since the tower tab draws whatever tower focused_tower_id holds at that
    // moment.
    Lobby_lifestone_tower::focused_tower_id = userData::selected_lifeTowerId();
    SetUI();
}

void Hide() {
    Panels& p = Get();
    if (!p.tr) return;
    tool::HideLayout(*p.tr);
    if (p.enhance) p.enhance->SetActive(false);
    if (p.tower) p.tower->SetActive(false);
}

bool isShow() {
    return Dialog_window::Shown(tr());
}

void Press_tap_enhance() {
    selected_tap_name = "enhance";
    SetUI_tapBtns();
    SetUI_content();
}

void Press_tap_tower() {
    selected_tap_name = "tower";
    SetUI_tapBtns();
    SetUI_content();
}

void SetUI() {
    engine::GameObject* window = tr();
    if (!window) return;
    SetText(window, "layout/top/t_title", json::strUI(16));
    SetText(window, "layout/tap/btn_tower/t", json::strUI(7021));
    SetText(window, "layout/tap/btn_enhance/t", json::strUI(17));
    SetUI_tapBtns();
    SetUI_content();
    SetUI_resources().Detach();
}

void SetUI_tapBtns() {
    engine::GameObject* window = tr();
    SetShown(window, "layout/tap/btn_enhance/color", selected_tap_name == "enhance");
    SetShown(window, "layout/tap/btn_tower/color", selected_tap_name == "tower");
}

void SetUI_content() {
    Panels& p = Get();
    const bool enhance = selected_tap_name == "enhance";
    if (p.enhance) p.enhance->SetActive(enhance);
    // Any name other than "enhance" counts as the tower tab, so the two panels are not shown
    // together.
    if (p.tower) p.tower->SetActive(!enhance);
    if (enhance)
        Lobby_lifestone_enhance::SetUI_items();
    else
        Lobby_lifestone_tower::SetUI();
}

engine::Task<void> SetUI_resources() {
    const std::optional<int> balance = co_await Resource::getValue("stone_energy");
    if (!balance) co_return;  // the read logged why
    // The window is fetched after the wait and not held across it, as the scene may have been
    // rebuilt meanwhile.
    SetText(tr(), "layout/top/resource/stone_energy/t_value", tool::StrN(*balance));
}

}  // namespace qm::Lobby_lifestone
