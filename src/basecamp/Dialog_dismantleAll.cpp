/*
 * Turns the pending items of the ticked grades into one dismantle request and redraws the opener
 * afterwards. The Show functions store the kind, Press_dismantleAll picks the task for that kind,
 * and the shared coroutine checks the ticks, collects the items and awaits the dismantle. The
 * ticks live in checkedGrades, which also decides which grade buttons are wired and drawn.
 */
#include "basecamp/Dialog_dismantleAll.h"

#include <utility>
#include <vector>

#include "basecamp/Dialog_takeItem.h"
#include "basecamp/Lobby_basecamp_artifact.h"
#include "basecamp/Lobby_basecamp_unit.h"
#include "core/Toast.h"
#include "core/Waiting.h"
#include "core/keys.h"
#include "core/tool.h"
#include "core/ui_path.h"
#include "core/v.h"
#include "engine/Statics.h"
#include "playerdata/userData_items.h"
#include "sheets/json.h"

namespace qm::Dialog_dismantleAll {
namespace {

using namespace ui_path;

// Retries the lookup on every call until the window exists; the wiring below it then runs once for
// that window, which starts hidden.
engine::Ref<engine::GameObject>& Panel() {
    static engine::Ref<engine::GameObject> panel;
    static const engine::StartValues localStartValues{panel};
    if (panel) return panel;
    engine::GameObject* root = v::trUI();
    panel = root ? engine::Get(*root, "window/dialog_dismantleItems") : nullptr;
    if (!panel) return panel;
    Wire(panel.Get(), "layout/btns/btn_close", Press_close);
    Wire(panel.Get(), "btn_close", Press_close);
    Wire(panel.Get(), "layout/btns/btn_dismantleAll", Press_dismantleAll);
    // The key is copied into the handler, which outlives the loop variable it comes from.
    for (const auto& [key, ticked] : checkedGrades)
        Wire(panel.Get(), "layout/grade_limit/btn_" + key, [key = key] { Press_grade(key); });
    panel->SetActive(false);
    return panel;
}

// The redraw of the opener of a kPending dismantle.
std::function<void()> pendingRedraw;
const engine::StartValues startValues{pendingRedraw};

// The pending items of the kinds whose grade is ticked (category, unique id), kind by kind in
// key order; nothing is supreme.
std::vector<std::pair<std::string, int>> Collect(const std::vector<std::string>& kinds) {
    // The grade number indexes the grade keys, and the key found there is looked up in
    // checkedGrades. A grade without an entry, such as supreme, is passed over just like an
    // unticked one.
    std::vector<std::pair<std::string, int>> items;
    for (const std::string& kind : kinds)
        for (int uniqueId : userData::Get_uniqueIds_inMyItemsTemp(kind)) {
            const int grade = userData::Get_gradeId_myTempItem(kind, uniqueId);
            // Tested before the cast below, where a negative grade would become a huge index.
            if (grade < 0 || grade >= static_cast<int>(keys_class::grades().size())) continue;
            auto it = checkedGrades.find(keys_class::grades()[static_cast<size_t>(grade)]);
            if (it != checkedGrades.end() && it->second) items.emplace_back(kind, uniqueId);
        }
    return items;
}

// The kind is taken by value so that the coroutine owns the string across the await; the callers
// detach the task and do not keep the text alive for it.
engine::Task<void> DismantleAll(std::string kind) {
    // With no grade ticked the task ends before the waiting screen is shown, so this exit has
    // nothing to hide, unlike the two early exits further down.
    bool any = false;
    for (const auto& [key, ticked] : checkedGrades) any = any || ticked;
    if (!any) {
        Toast::Show(json::strUI(6), "negative");
        co_return;
    }
    Waiting::Show();
    const std::vector<std::string> kinds = kind == kPending ? pending_kinds : std::vector<std::string>{kind};
    bool pending = false;
    for (const std::string& k : kinds) pending = pending || !userData::Get_uniqueIds_inMyItemsTemp(k).empty();
    if (!pending) {
        Toast::Show(json::strUI(7), "negative");
        Waiting::Hide();
        co_return;
    }
    // Pending items may exist and still all be of unticked grades; the player then gets the same
    // message as with nothing pending.
    std::vector<std::pair<std::string, int>> items = Collect(kinds);
    if (items.empty()) {
        Toast::Show(json::strUI(7), "negative");
        Waiting::Hide();
        co_return;
    }
    auto dismantle = Dialog_takeItem_dismantle::Set_dismantle_tempItems(std::move(items));
    co_await std::move(dismantle);
    // The redraws follow the await so that they read the items as the dismantle left them. They
    // test the kind given at the start, so opening the dialog for another kind meanwhile does not
    // change which redraw runs.
    if (kind == "unit" && Lobby_basecamp_unit::isShow()) Lobby_basecamp_unit::SetUI();
    if (kind == "artifact" && Lobby_basecamp_artifact::isShow()) Lobby_basecamp_artifact::SetUI();
    if (kind == kPending && pendingRedraw) pendingRedraw();
}

}  // namespace

engine::GameObject* tr() {
    return Panel().Get();
}

// Leaves the kind as it was, so a caller sets selected_itemType first, as the functions below do.
void Show() {
    engine::GameObject* panel = tr();
    if (!panel) return;
    tool::ShowLayout(*panel);
    SetUI();
}

void Show_unit() {
    selected_itemType = "unit";
    Show();
}
void Show_artifact() {
    selected_itemType = "artifact";
    Show();
}
void Show_part() {
    selected_itemType = "part";
    Show();
}
void Show_magicstone() {
    selected_itemType = "magicstone";
    Show();
}

void Show_pending(std::function<void()> redraw) {
    selected_itemType = kPending;
    // Replaces the callback of the previous opener; an empty one is allowed, since it is tested
    // before the call.
    pendingRedraw = std::move(redraw);
    Show();
}

void Hide() {
    if (engine::GameObject* panel = tr()) tool::HideLayout(*panel);
}

void Press_close() {
    Hide();
}

void Press_dismantleAll() {
    if (selected_itemType == "unit")
        DismantleAll_unit().Detach();
    else if (selected_itemType == "artifact")
        DismantleAll_artifact().Detach();
    else if (selected_itemType == kPending)
        DismantleAll_pending().Detach();
}

void Press_grade(const std::string& gradeKey) {
    auto it = checkedGrades.find(gradeKey);
    if (it == checkedGrades.end()) return;
    // The iterator of tsl::ordered_map gives its value as const through it->second; value() is the
    // way to write it.
    it.value() = !it->second;
    SetUI();
}

void SetUI() {
    engine::GameObject* panel = tr();
    SetText(panel, "layout/desc/t_desc", json::strUI(263));
    SetText(panel, "layout/btns/btn_dismantleAll/t", json::strUI(261));
    for (const auto& [key, ticked] : checkedGrades) {
        engine::GameObject* button = At(panel, "layout/grade_limit/btn_" + key);
        SetShown(button, "check_bg/check", ticked);
        SetImageColor(button, "color", tool::GetGradeColor(tool::grade_id(key)));
        SetText(button, "t", tool::GetGradeName(tool::grade_id(key)));
    }
    // Supreme has no entry in checkedGrades, so it gets a colour and a name here but no tick and
    // no press handler.
    engine::GameObject* supreme = At(panel, "layout/grade_limit/btn_supreme");
    SetText(supreme, "t", tool::GetGradeName(6));
    SetImageColor(supreme, "color", tool::GetGradeColor(6));
}

engine::Task<void> DismantleAll_unit() {
    return DismantleAll("unit");
}
engine::Task<void> DismantleAll_artifact() {
    return DismantleAll("artifact");
}
engine::Task<void> DismantleAll_pending() {
    return DismantleAll(kPending);
}

}  // namespace qm::Dialog_dismantleAll
