// The quest window's panel: binding on first use, opening, closing, the row redraws the hooks
// and claims ask for, and the language-change reset.
#include <utility>

#include "core/Waiting.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "meta/Hooks.h"
#include "meta/Quest.h"
#include "meta/Quest_item.h"
#include "meta/Quest_items.h"
#include "meta/Quest_mission.h"
#include "meta/Quest_tap.h"
#include "playerdata/Sound.h"
#include "sheets/json.h"

namespace qm::Quest {
namespace {

struct Panel {
    engine::Ref<engine::GameObject> tr;
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::GameObject> tap;
};

// Takes a plain function pointer, so an action cannot carry state of its own. A path without an
// object or button is skipped.
void Bind(engine::GameObject& from, const char* path, void (*action)()) {
    if (engine::GameObject* o = engine::Get(from, path))
        if (auto* button = o->GetComponent<engine::ui::Button>()) button->onClick().AddListener(action);
}

// Bound on first use, and again after a scene reload has replaced the panel.
Panel& Bound() {
    static Panel p;
    static const engine::StartValues localStartValues{p};
    if (p.tr) return p;
    engine::GameObject* ui = v::trUI_new();
    engine::GameObject* panel = ui ? engine::Get(*ui, "window/dialog_quest") : nullptr;
    if (!panel) return p;
    // Must be set before the calls at the end, which come back here through tr(), trTap() and
    // trContent(). With the panel already bound they return at the top instead of binding again
    // without end.
    p.tr = engine::Ref<engine::GameObject>(panel);
    p.content = engine::Ref<engine::GameObject>(engine::Get(*panel, "layout/scrollview/viewport/content"));
    p.tap = engine::Ref<engine::GameObject>(engine::Get(*panel, "layout/tap"));
    Bind(*panel, "layout/btns/btn_receiveAll", Press_receiveAll);
    Bind(*panel, "layout/btns/btn_close", Press_close);
    Bind(*panel, "btn_close", Press_close);
    // Binding leaves the panel closed, so merely asking isShow() for the first time does not open
    // it.
    panel->SetActive(false);
    Check_new();
    Quest_tap::Init();
    Quest_items::Init();
    Quest_mission::Init();
    return p;
}

void SetText(const char* path, int textId) {
    // The panel is used without a null test, so it must be bound before this is called;
    // Process_show makes sure of that.
    if (engine::GameObject* o = engine::Get(*Bound().tr, path))
        if (auto* t = o->GetComponent<engine::ui::Text>()) tool::SetLabel(*t, json::strUI(textId));
}

// Takes the waiting overlay down when the opening step ends, also when a check throws.
struct WaitingUp {
    WaitingUp() { Waiting::Show_trans(); }
    ~WaitingUp() { Waiting::Hide(); }
    // A copy would run the destructor a second time and hide the overlay too early.
    WaitingUp(const WaitingUp&) = delete;
    WaitingUp& operator=(const WaitingUp&) = delete;
};

}  // namespace

engine::GameObject* tr() {
    return Bound().tr.Get();
}

engine::GameObject* trContent() {
    return Bound().content.Get();
}

engine::GameObject* trTap() {
    return Bound().tap.Get();
}

engine::GameObject* trNew() {
    // Looked up on each call instead of being kept with the panel's references, so it also works
    // while the panel is not bound.
    engine::GameObject* ui = v::trUI_new();
    return ui ? engine::Get(*ui, "window/hud/top/btn_quest/new") : nullptr;
}

bool isShow() {
    engine::GameObject* panel = tr();
    return panel && panel->activeSelf();
}

void Show() {
    Process_show().Detach();
}

engine::Task<void> Process_show() {
    if (!tr()) co_return;
    // Lives in the coroutine, so the overlay stays up through the wait at the end. It is created
    // after the null test, so a missing panel never shows it.
    WaitingUp waiting;
    Check_new();
    tool::ShowLayout(*tr());
    // Draws the tabs and the mission bar but not the rows, which is why the list is built
    // separately after it.
    Quest_tap::SetUI();
    Quest_items::SetUI(Quest_tap::focusedTap);
    SetText("layout/top/t_title", 18);
    SetText("layout/btns/btn_receiveAll/t", 243);
    co_await meta_hooks::checkLobbyItems();
}

void Hide() {
    Check_new();
    if (engine::GameObject* panel = tr()) tool::HideLayout(*panel);
}

void Press_close() {
    Sound::Playsfx("click");
    Hide();
}

void Reset() {
    if (engine::GameObject* content = trContent())
        for (engine::GameObject* row : content->Children()) engine::Destroy(*row);
    // Emptied together with the rows, so RefreshUI_item finds no entry for a destroyed row. The
    // current tab is kept.
    Quest_items::pool_questItems.clear();
}

void RefreshUI_item(int id) {
    auto it = Quest_items::pool_questItems.find(id);
    // A quest of another tab has no row and needs no redraw.
    if (it == Quest_items::pool_questItems.end()) return;
    if (Quest_item* row = it->second.Get()) row->RefreshUI();
    // Redrawing does not move a row, so a quest that has just reached its goal rises to the top
    // here.
    Quest_items::Sort();
}

engine::Task<void> RefreshUI_resource(std::string resourceType) {
    (void)resourceType;
    co_return;
}

}  // namespace qm::Quest
