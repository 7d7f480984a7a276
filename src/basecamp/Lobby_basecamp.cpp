/*
 * Runs the base camp window: its tabs, the shared buttons below them and the merging of parts. Get
 * binds the panels on first use, and the public functions reach them through it, directly or by
 * way of tr and trTaps. The state they share is `selected_tap_name`: Show_tap sets it and redraws
 * that tab, while the dismantle and sorting buttons read it to decide whom to serve.
 * Press_mergeAll starts MergeAll as a detached coroutine, with `merging` blocking a second run.
 */
#include "basecamp/Lobby_basecamp.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "basecamp/Dialog_dismantleAll.h"
#include "basecamp/Dialog_window.h"
#include "basecamp/Lobby_basecamp_artifact.h"
#include "basecamp/Lobby_basecamp_part.h"
#include "basecamp/Lobby_basecamp_part_item.h"
#include "basecamp/Lobby_basecamp_unit.h"
#include "core/Toast.h"
#include "core/keys.h"
#include "core/tool.h"
#include "core/ui_path.h"
#include "core/v.h"
#include "economy/Rewards.h"
#include "engine/Log.h"
#include "engine/Statics.h"
#include "playerdata/userData.h"
#include "playerdata/userData_items.h"
#include "sheets/json.h"

namespace qm::Lobby_basecamp {
namespace {

using namespace ui_path;

// "totem" has a panel and a button to be hidden at binding, but its button is not wired and
// Show_tap turns the name away.
const char* const kTabs[] = {"unit", "part", "artifact", "totem"};

struct Panels {
    engine::Ref<engine::GameObject> tr;
    std::map<std::string, engine::Ref<engine::GameObject>> taps, tapBtns;
};

Panels& Get() {
    static Panels p;
    static const engine::StartValues localStartValues{p};
    // The reference empties when its window is destroyed, so the next call binds the new window
    // and wires its buttons again.
    if (p.tr) return p;
    engine::GameObject* root = v::trUI_new();
    engine::GameObject* window = root ? engine::Get(*root, "window/base") : nullptr;
    if (!window) return p;
    p.tr = window;
    for (const char* name : kTabs) {
        p.taps[name] = At(window, std::string("layout/layout_") + name);
        p.tapBtns[name] = At(window, std::string("layout/tap/btn_") + name);
    }
    // A fresh binding starts on the unit tab, matching the one panel left active below. Were an
    // older selection kept, name and visible panel would disagree.
    selected_tap_name = "unit";
    Wire(window, "layout/tap/btn_unit", [] { Press_tap("unit"); });
    Wire(window, "layout/tap/btn_part", [] { Press_tap("part"); });
    Wire(window, "layout/tap/btn_artifact", [] { Press_tap("artifact"); });
    Wire(window, "layout/btns/btn_dismantleAll", Press_dismantleAll);
    Wire(window, "layout/btns/btn_mergeAll", Press_mergeAll);
    Wire(window, "layout/btns/btn_sorting", Press_sorting);
    for (const char* name : kTabs) {
        if (p.taps[name]) p.taps[name]->SetActive(false);
        SetShown(p.tapBtns[name].Get(), "color", false);
    }
    if (p.taps["unit"]) p.taps["unit"]->SetActive(true);
    tool::HideLayout(*window);
    return p;
}

void Redraw(const std::string& name) {
    if (name == "unit") {
        Lobby_basecamp_unit::SetUI();
    } else if (name == "part") {
        Lobby_basecamp_part::SetUI();
    } else if (name == "artifact") {
        Lobby_basecamp_artifact::SetUI();
    }
}

// A merge runs from its removals to its redraw; a second press in between would merge cards
// whose parts are gone.
bool merging = false;
const engine::StartValues startValues{merging};

// Works on the cards found in the part tab's list, not on the stored items. New parts have no card
// until the final redraw, so one press raises a part by one grade at most.
engine::Task<void> MergeAll() {
    engine::GameObject* list = At(tr(), "layout/layout_part/viewport/content");
    std::vector<Dict> rewards;
    const auto& grades = keys_class::grades();
    if (list)
        for (engine::GameObject* group : list->Children()) {
            auto g = std::find(grades.begin(), grades.end(), group->name());
            if (g == grades.end()) continue;
            const int k = static_cast<int>(g - grades.begin());
            // The top grade is left out because the reward below is drawn at grade k + 1.
            if (k >= static_cast<int>(grades.size()) - 1) continue;
            std::vector<int> ids;
            for (auto* card : group->GetComponentsInChildren<Lobby_basecamp_part_item>(true))
                if (!card->gameObject().IsBeingDestroyed() && !userData::Is_equipped_part(card->unique_id))
                    ids.push_back(card->unique_id);
            size_t next = 0;
            // `next` advances only by a full batch that was available, so the unsigned subtraction
            // cannot wrap. If fusion_source_count were 3, 7 ids would make two batches and leave
            // one part over.
            while (ids.size() - next >= static_cast<size_t>(fusion_source_count)) {
                // The new part is drawn first: without a free item id the batch stays as it is.
                std::optional<Dict> part = Rewards::GetReward_part(-1, k + 1, "general");
                // Ends this grade only; the remaining groups are still tried, and batches already
                // merged stand.
                if (!part) break;
                for (int i = 0; i < fusion_source_count; ++i)
                    userData::data_myItems["part"].erase(ids[next + static_cast<size_t>(i)]);
                rewards.push_back(std::move(*part));
                next += static_cast<size_t>(fusion_source_count);
            }
        }
    // Each erased batch adds one reward, so an empty list also means that no part was removed and
    // there is nothing to save.
    if (rewards.empty()) {
        Toast::Show(ui_path::Replace(json::strUI(265), "{name}", json::strUI(7055)), "negative");
        co_return;
    }
    auto grant = Rewards::Get(std::move(rewards));
    co_await std::move(grant);
    // Saved after the grant has finished, so the removals above are not written ahead of it.
    auto save = userData::Save_myItems();
    co_await std::move(save);
    Lobby_basecamp_part::SetUI();
}

}  // namespace

engine::GameObject* tr() {
    return Get().tr.Get();
}

engine::GameObject* trTaps(const std::string& name) {
    Panels& p = Get();
    // find keeps an unknown name from adding an empty entry to the map, as [] would.
    auto it = p.taps.find(name);
    return it == p.taps.end() ? nullptr : it->second.Get();
}

void Show() {
    engine::GameObject* window = tr();
    if (!window) return;
    tool::ShowLayout(*window);
    SetText(window, "layout/top/t_title", json::strUI(7020));
    SetText(window, "layout/tap/btn_unit/t", json::strUI(7021));
    SetText(window, "layout/tap/btn_part/t", json::strUI(7080));
    SetText(window, "layout/tap/btn_artifact/t", json::strUI(4020));
    SetText(window, "layout/btns/btn_dismantleAll/t", json::strUI(261));
    // Goes through Show_tap even for the tab already selected, so its contents are redrawn each
    // time the window opens.
    Show_tap(selected_tap_name);
}

void Hide() {
    Dialog_window::Close(tr());
}

bool isShow() {
    return Dialog_window::Shown(tr());
}

void Press_tap(const std::string& name) {
    Show_tap(name);
}

void Show_tap(const std::string& name) {
    Panels& p = Get();
    // Turned away before anything changes, so the current tab stays selected and visible.
    if (name == "totem") {
        Toast::Show(json::strUI(43), "negative");
        return;
    }
    // The old tab is hidden before the new one is shown because they can be the same, as when Show
    // passes the current selection. In the reverse order that tab would end up hidden.
    if (auto* old = trTaps(selected_tap_name)) old->SetActive(false);
    SetShown(p.tapBtns[selected_tap_name].Get(), "color", false);
    selected_tap_name = name;
    if (auto* panel = trTaps(name)) panel->SetActive(true);
    SetShown(p.tapBtns[name].Get(), "color", true);
    Redraw(name);
    // Comes after Redraw, so the button ends hidden whatever the tab's own drawing did with it.
    SetShown(tr(), "layout/btns/btn_sorting", false);
}

void Press_dismantleAll() {
    if (selected_tap_name == "unit")
        Dialog_dismantleAll::Show_unit();
    else if (selected_tap_name == "part")
        Dialog_dismantleAll::Show_part();
    else if (selected_tap_name == "artifact")
        Dialog_dismantleAll::Show_artifact();
}

void Press_mergeAll() {
    if (merging) return;
    merging = true;
    // The task is passed as a parameter, not captured: parameters live in the coroutine's frame,
    // while captures would vanish with this temporary lambda at the first suspension. The flag
    // drops once MergeAll returns, including its early return with nothing to merge.
    [](engine::Task<void> merge) -> engine::Task<void> {
        co_await std::move(merge);
        merging = false;
    }(MergeAll())
                                        .Detach();
}

void Press_sorting() {
    if (selected_tap_name == "unit") {
        // Toggles between 0 and 1: 0 + 1 is kept, while 1 + 1 exceeds 1 and wraps to 0. The redraw
        // that follows applies the new order.
        Lobby_basecamp_unit::sorting_id =
            Lobby_basecamp_unit::sorting_id + 1 > 1 ? 0 : Lobby_basecamp_unit::sorting_id + 1;
        Lobby_basecamp_unit::SetUI();
    }
    if (selected_tap_name == "artifact") {
        Lobby_basecamp_artifact::sorting_id =
            Lobby_basecamp_artifact::sorting_id + 1 > 1 ? 0 : Lobby_basecamp_artifact::sorting_id + 1;
        Lobby_basecamp_artifact::SetUI();
    }
}

}  // namespace qm::Lobby_basecamp
