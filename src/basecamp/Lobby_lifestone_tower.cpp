/*
 * Pages through the owned life towers and draws the shown one together with the magic-stone grid.
 * Two ids steer the drawing: focused_tower_id is the tower on display,
 * userData::selected_lifeTowerId the one used in battle, and ShowAt brings them together whenever
 * the player pages. The page buttons and dots are worked out from the focused id's position in the
 * owned list, which is read anew on each redraw. The stone grid does not depend on the tower, so
 * paging leaves it alone and only the full SetUI redraws it.
 */
#include "basecamp/Lobby_lifestone_tower.h"

#include <algorithm>
#include <string>
#include <vector>

#include "basecamp/Dialog_magicstones.h"
#include "basecamp/Dialog_unitDetail.h"
#include "basecamp/Lobby_lifestone.h"
#include "basecamp/Lobby_lifestone_tower_magicstone.h"
#include "core/tool.h"
#include "core/ui_path.h"
#include "core/v.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "playerdata/userData.h"
#include "playerdata/userData_decks.h"
#include "playerdata/userData_items.h"
#include "sheets/json.h"
#include "sheets/json_unit.h"

namespace qm::Lobby_lifestone_tower {
namespace {

using namespace ui_path;

struct Panels {
    engine::Ref<engine::GameObject> tr, previous, next, dotTemplate;
};

void Wire(engine::GameObject* base, const std::string& path, std::function<void()> action) {
    engine::GameObject* o = At(base, path);
    if (auto* b = o ? o->GetComponent<engine::ui::Button>() : nullptr)
        b->onClick().AddListener(std::move(action));
}

Panels& Get() {
    static Panels p;
    static const engine::StartValues localStartValues{p};
    if (p.tr) return p;
    engine::GameObject* tab = Lobby_lifestone::trLayout_tower();
    // Without the panel nothing is stored or wired, so a later call can still do the whole set-up
    // once.
    if (!tab) return p;
    p.tr = tab;
    p.previous = At(tab, "t_name_tower/btns_page/btn_previous");
    p.next = At(tab, "t_name_tower/btns_page/btn_next");
    Wire(tab, "btn_lifetower", Press_tower_detail);
    Wire(tab, "btns/btn_resetSelect", Lobby_lifestone_tower_magicstone::Press_deselectAll);
    Wire(tab, "btns/btn_sorting", Lobby_lifestone_tower_magicstone::Press_sorting);
    Wire(tab, "btns/btn_mergeAll", [] { Lobby_lifestone_tower_magicstone::Press_mergeAll().Detach(); });
    Wire(tab, "btns/btn_equip", Press_equip);
    Wire(tab, "btns/btn_stone", Press_stone);
    Wire(tab, "t_name_tower/btns_page/btn_previous", Press_previous);
    Wire(tab, "t_name_tower/btns_page/btn_next", Press_next);
    // The lambda captures t by value, so each of the six buttons keeps its own slot number after
    // the loop has moved on.
    for (int t = 0; t < 6; ++t) Wire(tab, "slot/" + std::to_string(t), [t] { Press_slot(t); });
    // The dot template leaves the dot row, so that clearing the dots keeps it.
    p.dotTemplate = At(tab, "pages/point");
    if (p.dotTemplate) {
        p.dotTemplate->SetActive(false);
        if (engine::GameObject* holder = v::trUI_new()) p.dotTemplate->SetParent(*holder);
    }
    return p;
}

// The shown tower's place in the owned list; -1 when it is not owned.
int Position(const std::vector<int>& owned) {
    auto it = std::find(owned.begin(), owned.end(), focused_tower_id);
    return it == owned.end() ? -1 : static_cast<int>(it - owned.begin());
}

// Both ids are set before the drawing calls, because SetUI_icon compares them and the page
// controls look up the focused one. The save is started only when the selection really changes.
void ShowAt(int towerId) {
    focused_tower_id = towerId;
    if (userData::selected_lifeTowerId() != towerId) {
        userData::selected_lifeTowerId(towerId);
        userData::Save_player_stats().Detach();
    }
    SetUI_pageBtns();
    SetUI_pagePoints();
    SetUI_tower();
    SetUI_btns();
}

}  // namespace

engine::GameObject* tr() {
    return Get().tr.Get();
}

void SetUI() {
    if (!tr()) return;
    SetUI_tower();
    SetUI_pageBtns();
    SetUI_pagePoints();
    SetUI_slots();
    SetUI_btns();
    Lobby_lifestone_tower_magicstone::SetUI();
}

void Press_previous() {
    const std::vector<int> owned = userData::Get_myLifetowerIdsAll();
    const int i = Position(owned);
    // Covers the first tower (0) as well as a focused tower that is not in the owned list (-1).
    if (i <= 0) return;
    ShowAt(owned[static_cast<size_t>(i - 1)]);
}

void Press_next() {
    const std::vector<int> owned = userData::Get_myLifetowerIdsAll();
    const int i = Position(owned);
    // The size is cast to int before subtracting, so that an empty list gives -1 and returns;
    // unsigned arithmetic would wrap round to a huge number. With three towers, position 2 stops
    // here. A focused tower that is not owned has position -1, passes the test and moves on to the
    // first owned tower.
    if (i >= static_cast<int>(owned.size()) - 1) return;
    ShowAt(owned[static_cast<size_t>(i + 1)]);
}

void Press_slot(int slot_id) {
    Dialog_magicstones::Show("equip", slot_id);
}

void Press_tower_detail() {
    Dialog_unitDetail::Show(focused_tower_id);
}

void Press_equip() {
    // Paging has already selected the shown tower, so this goes on only when the two ids differ
    // for another reason; otherwise no save is started.
    if (userData::selected_lifeTowerId() == focused_tower_id) return;
    userData::selected_lifeTowerId(focused_tower_id);
    userData::Save_player_stats().Detach();
    SetUI_btns();
    SetUI_icon();
}

void Press_stone() {
    // Merging concerns no particular attribute slot, so -1 stands where Press_slot passes a slot
    // number.
    Dialog_magicstones::Show("merge", -1);
}

void SetUI_tower() {
    engine::GameObject* tab = tr();
    // focused_tower_id is -1 until the window has been opened, and there is no tower to look up
    // then.
    if (!tab || focused_tower_id < 0) return;
    SetUI_icon();
    SetText(tab, "t_name_tower", json_unit::name(focused_tower_id));
    SetText(tab, "t_desc_tower", json_unit::desc(focused_tower_id));
    SetText(tab, "t_desc", json::strUI(11));
    const int gradeId = userData::Get_gradeId("lifetower", focused_tower_id);
    if (engine::GameObject* grade = At(tab, "level/grade"))
        if (auto* image = grade->GetComponent<engine::ui::Image>())
            image->SetColor(tool::GetGradeColor(gradeId));
    // The shown tower is expected to be owned; a stray id shows no level rather than failing.
    if (gradeId >= 0)
        SetText(tab, "level/t_level",
                "Lv. " + tool::StrN(userData::Get_levelId("lifetower", focused_tower_id) + 1));
}

void SetUI_icon() {
    engine::GameObject* icon = At(tr(), "icon");
    auto* image = icon ? icon->GetComponent<engine::ui::Image>() : nullptr;
    if (!image) return;
    const bool inBattle = userData::selected_lifeTowerId() == focused_tower_id;
    // The suffix tells the two states apart: tower 12 uses "new/icon/unit/12_big" when it is the
    // selected one and "new/icon/unit/12_big_dis" when it is not.
    image->SetSprite(std::string_view("new/icon/unit/" + std::to_string(focused_tower_id) +
                                      (inBattle ? "_big" : "_big_dis")));
}

void SetUI_pageBtns() {
    Panels& p = Get();
    const std::vector<int> owned = userData::Get_myLifetowerIdsAll();
    if (owned.empty()) {
        if (p.previous) p.previous->SetActive(false);
        if (p.next) p.next->SetActive(false);
        return;
    }
    const int i = Position(owned);
    // A focused tower outside the owned list has no neighbours to offer, so the buttons keep their
    // present state.
    if (i < 0) return;
    // With three towers, position 0 offers only next, 1 offers both and 2 only previous; a single
    // tower hides both.
    if (p.previous) p.previous->SetActive(i > 0);
    if (p.next) p.next->SetActive(i < static_cast<int>(owned.size()) - 1);
}

void SetUI_pagePoints() {
    Panels& p = Get();
    engine::GameObject* points = At(tr(), "pages/points");
    if (!points || !p.dotTemplate) return;
    // The old dots go first, since the loop below adds one for each owned tower and would
    // otherwise lengthen the row at every redraw.
    for (engine::GameObject* dot : points->Children()) engine::Destroy(*dot);
    for (int towerId : userData::Get_myLifetowerIdsAll()) {
        engine::GameObject& dot = engine::Instantiate(*p.dotTemplate, points);
        dot.SetLocalScale({1, 1, 1});
        dot.SetActive(true);
        SetShown(&dot, "selector", towerId == focused_tower_id);
    }
}

void SetUI_slots() {
    engine::GameObject* tab = tr();
    for (int t = 0; t < 6; ++t)
        for (int s = 0; s < 5; ++s) {
            engine::GameObject* o =
                At(tab, "slot/" + std::to_string(t) + "/grades/grade_" + std::to_string(s));
            auto* image = o ? o->GetComponent<engine::ui::Image>() : nullptr;
            if (!image) continue;
            // Object path and slot key are built from the same pair: t = 2 and s = 4 give
            // "slot/2/grades/grade_4" and the key "2_4".
            const int uniqueId =
                userData::GetMagicstoneUniqueId_bySlotKey(std::to_string(t) + "_" + std::to_string(s));
            // Grade 0 is a real grade, so -1 marks a slot without a stone, which is then painted
            // dark gray.
            const int grade = uniqueId >= 0 ? userData::Get_gradeId("magicstone", uniqueId) : -1;
            image->SetColor(grade >= 0 ? tool::GetGradeColor(grade) : v::color_deepDarkGray);
        }
}

void SetUI_btns() {
    engine::GameObject* tab = tr();
    SetText(tab, "btns/btn_stone/t", json::strUI(24));
    SetText(tab, "btns/btn_tower/t", json::strUI(31));
    SetText(tab, "btns/btn_mergeAll/t", json::strUI(7039));
}

}  // namespace qm::Lobby_lifestone_tower
