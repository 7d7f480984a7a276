/*
 * Settles what happens to an item waiting in the temporary store: the player takes it, swaps it
 * for the one owned, or dismantles it. Show stores category and unique id, and later steps look
 * the pending record up again by that pair, so they notice when it has gone. NewItem picks the
 * buttons by ownership and draws the comparison. Taking moves the record here, while replacing and
 * dismantling hand the work to Dialog_takeItem_dismantle, with a confirmation for some high
 * grades. Closing redraws the unit or artifact screen if one is showing.
 */
#include "basecamp/Dialog_takeItem.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "basecamp/Dialog_window.h"
#include "basecamp/GradeBuffList.h"
#include "basecamp/Hooks.h"
#include "basecamp/Lobby_basecamp_artifact.h"
#include "basecamp/Lobby_basecamp_unit.h"
#include "core/Dialog_notice.h"
#include "core/Waiting.h"
#include "core/tool.h"
#include "core/ui_path.h"
#include "core/v.h"
#include "engine/Log.h"
#include "engine/Statics.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Text.h"
#include "playerdata/userData_items.h"
#include "sheets/json.h"
#include "sheets/json_artifact.h"
#include "sheets/json_part.h"
#include "sheets/json_totem.h"
#include "sheets/json_unit.h"
#include "sheets/json_unit_upgrade.h"

namespace qm::Dialog_takeItem {
namespace {

using namespace ui_path;

struct Panels {
    engine::Ref<engine::GameObject> tr, owned, acquired, btnDismantle, btnReplace, btnGet;
};

// Finds the panels of the window and wires its buttons.
void Find_panels(Panels& p, engine::GameObject* window) {
    p.owned = At(window, "layout/item_owned");
    p.acquired = At(window, "layout/item_acquired");
    p.btnDismantle = At(p.acquired.Get(), "btns/btn_dismantle");
    p.btnReplace = At(p.acquired.Get(), "btns/btn_replace");
    p.btnGet = At(p.acquired.Get(), "btns/btn_get");
    Wire(window, "btn_close", Press_close);
    Wire(p.acquired.Get(), "btns/btn_close", Press_close);
    // Press_get is a task and a button press has nothing to await it, so it is detached; the
    // replace and dismantle handlers are plain functions that detach their own work.
    Wire(p.acquired.Get(), "btns/btn_get", [] { Press_get().Detach(); });
    Wire(p.acquired.Get(), "btns/btn_replace", Press_replace);
    Wire(p.acquired.Get(), "btns/btn_dismantle", Press_dismantle);
}

Panels& Get() {
    // The StartValues object below refers to this record, so the two statics must stay in this
    // order.
    static Panels record;
    static const engine::StartValues localStartValues{record};
    return Dialog_window::Bind_once(record, "window/dialog_takeItem", Find_panels);
}

bool isTower(const std::string& category) {
    return category == "unit" || category == "lifetower";
}

// The result is null when the temporary store has no such item. Otherwise it is a pointer to the
// stored record, so code that removes the item or waits should copy the record first.
userData::ItemStats* Pending() {
    return userData::Get_itemStats_myTempItem(selected_category, selected_unique_id);
}

int IntOf(const userData::ItemStats& stats, const char* key, int fallback = -1) {
    auto it = stats.find(key);
    return it == stats.end() ? fallback : it->second.AsInt();
}

// -1 stands for a missing stat, which the comparison rows treat like 0 and hide.
float FloatOf(const userData::ItemStats& stats, const char* key) {
    auto it = stats.find(key);
    return it == stats.end() ? -1.0f : tool::getFloatFromObject(it->second);
}

int PendingId() {
    userData::ItemStats* stats = Pending();
    return stats ? IntOf(*stats, "id") : -1;
}

int PendingGrade() {
    userData::ItemStats* stats = Pending();
    return stats ? IntOf(*stats, "grade_id") : -1;
}

// Categories outside these four are logged and count as not owned, so such an item gets the take
// button and no card to compare with.
bool isOwned(const std::string& category, int id) {
    if (category == "unit") return userData::HasUnit(id);
    if (category == "totem") return userData::HasTotem(id);
    if (category == "artifact") return userData::HasArtifact(id);
    if (category == "lifetower") return userData::HasLifeTower(id);
    engine::LogInfo("Error : category is not exist on TAKE ITEM");
    return false;
}

// The -1 for an item not owned ranks below grade 0, so the grade tests in Press_replace and
// Press_dismantle need no separate case for it.
int OwnedGrade(const std::string& category, int id) {
    return isOwned(category, id) ? userData::Get_gradeId(category, id) : -1;
}

std::string NameOf(const std::string& category, int id) {
    if (isTower(category)) return json_unit::name(id);
    if (category == "totem") return json_totem::name(id);
    if (category == "artifact") return json_artifact::name(id);
    if (category == "part") return json_part::name(id);
    return "";
}

// The unit sheet's own value of a stat key.
float SheetValue(int id, const std::string& key) {
    if (key == "hp") return json_unit::hp(id);
    if (key == "atk") return json_unit::atk(id);
    if (key == "range") return json_unit::range(id);
    if (key == "splash_radius") return json_unit::splash_radius(id);
    if (key == "move_speed") return json_unit::move_speed(id);
    if (key == "critical_rate") return json_unit::critical_rate(id);
    // An unknown key hides the row in SetUI_compareStat, just as a negative value in the sheet
    // does.
    return -1;
}

// Two pairs of keys share a text: "cool_atk" and "atk_speed" give 203, "enemy_slow_amount" and
// "enemy_slow" give 7086. An unlisted key gives -1, and the artifact row then prints the key in
// capitals.
int StatText(const std::string& key) {
    static const std::pair<const char*, int> texts[] = {{"hp", 21},
                                                        {"atk", 23},
                                                        {"cool_atk", 203},
                                                        {"atk_speed", 203},
                                                        {"critical_rate", 204},
                                                        {"range", 212},
                                                        {"move_speed", 218},
                                                        {"splash_radius", 220},
                                                        {"produce_life", 7011},
                                                        {"produce_gem", 7075},
                                                        {"enemy_slow_amount", 7086},
                                                        {"enemy_slow", 7086}};
    for (const auto& [k, t] : texts)
        if (key == k) return t;
    return -1;
}

std::string F1(float v) {
    return tool::StrF1(v);
}

// Removes the pending item's card from the inventory's pending list when that list shows.
void DropInventoryCard(int uniqueId) {
    basecamp_hooks::dropInventoryCard(uniqueId);
}

// Counts the grade steps the pending item has as 1 and those that only the owned one has as -1.
// The panel is hidden when the grades are equal or neither is above 0.
void GradeBuff(engine::GameObject* acquired, const std::string& category, int id, int g) {
    engine::GameObject* panel = At(acquired, "stats_grade");
    if (!panel) return;
    const int o = userData::HasItem(category, id) ? userData::Get_gradeId(category, id) : -1;
    if ((g <= 0 && o <= 0) || g == o) {
        panel->SetActive(false);
        return;
    }
    GradeBuffList::Counts counts;
    // With g 3 and o 1, steps 1 to 3 count as 1, the shared step 1 included, and 4 to 6 are
    // skipped. With g 1 and o 3, step 1 counts as 1 and steps 2 and 3 as -1.
    for (int s = 1; s <= 6; ++s) {
        if (s > g && s > o) continue;
        if (isTower(category))
            GradeBuffList::Add(counts, json_unit::upgrade_id_grade(id, s), s <= g ? 1 : -1);
        else if (category == "artifact")
            GradeBuffList::Add(counts, json_artifact::upgrade_id_grade(id, s), s <= g ? 1 : -1);
    }
    GradeBuffList::Draw(panel, g, counts, true);
}

}  // namespace

engine::GameObject* tr() {
    return Get().tr.Get();
}

void Show(const std::string& category, int unique_id) {
    // The setup lambda captures the arguments by reference, so it has to run before this call
    // returns. It stores the pair first because NewItem finds the pending record through it.
    Dialog_window::Open(
        tr(),
        [&] {
            selected_category = category;
            selected_unique_id = unique_id;
            NewItem();
        },
        SetUI);
}

// Get and replace exclude each other by ownership, while dismantle is offered in both cases.
// Without a pending record the panels keep their earlier state.
void NewItem() {
    Panels& p = Get();
    userData::ItemStats* pending = Pending();
    if (!pending) return;
    const int id = IntOf(*pending, "id");
    const bool owned = isOwned(selected_category, id);
    if (p.owned) p.owned->SetActive(owned);
    SetShown(p.tr.Get(), "layout/blank_icon", owned);
    if (owned) SetUI_ownedUnitItem(id);
    SetUI_acquiredUnitItem(*pending, false);
    if (p.btnGet) p.btnGet->SetActive(!owned);
    if (p.btnReplace) p.btnReplace->SetActive(owned);
    if (p.btnDismantle) p.btnDismantle->SetActive(true);
    if (owned) basecamp_hooks::showTutorial(60);
}

void SetUI() {
    SetText(tr(), "layout/t_desc", json::strUI(7033) + "\n" + json::strUI(450));
}

void SetUI_ownedUnitItem(int item_id) {
    engine::GameObject* owned = Get().owned.Get();
    const int grade = userData::Get_gradeId(selected_category, item_id);
    SetSprite(owned, "info/icon/sprite",
              isTower(selected_category) ? "new/icon/unit/" + std::to_string(item_id)
                                         : "new/icon/" + selected_category + "/" + std::to_string(item_id));
    SetShown(owned, "info/icon/equip", false);
    SetImageColor(owned, "info/icon/grade", tool::GetGradeColor(grade));
    SetText(owned, "info/t_grade", tool::SetColor_byGrade(grade, tool::GetGradeName(grade)));
    SetText(owned, "info/t_name", NameOf(selected_category, item_id));
    // Level ids count from 0, so id 4 is shown as 5.
    SetText(owned, "info/icon/t_level",
            json::strUI(201) + ". " + tool::StrN(userData::Get_levelId(selected_category, item_id) + 1));
}

void SetUI_btns() {
    engine::GameObject* acquired = Get().acquired.Get();
    SetText(acquired, "btns/btn_dismantle/t", json::strUI(7031));
    SetText(acquired, "btns/btn_replace/t", json::strUI(7007));
    SetText(acquired, "btns/btn_get/t", json::strUI(7032));
}

void SetUI_acquiredUnitItem(const userData::ItemStats& item_stats, bool /*isOwned*/) {
    engine::GameObject* acquired = Get().acquired.Get();
    SetUI_btns();
    const int g = IntOf(item_stats, "grade_id");
    const int id = IntOf(item_stats, "id");
    // The record may name its own type, which then picks the icon folder; without one the category
    // does. A life tower is the exception and uses the unit icons.
    const std::string type =
        item_stats.contains("type") ? item_stats.at("type").AsString() : selected_category;
    SetImageColor(acquired, "info/icon/grade", tool::GetGradeColor(g));
    SetImageColor(acquired, "info/grade", tool::GetGradeColor(g));
    SetText(acquired, "info/grade/t", tool::GetGradeName(g));
    SetText(acquired, "info/t_grade", tool::SetColor_byGrade(g, tool::GetGradeName(g)));
    SetSprite(acquired, "info/icon/sprite",
              selected_category == "lifetower" ? "new/icon/unit/" + std::to_string(id)
                                               : "new/icon/" + type + "/" + std::to_string(id));
    SetShown(acquired, "info/icon/equip", false);
    if (isTower(selected_category)) {
        SetText(acquired, "info/t_name", json_unit::name(id));
        SetText(acquired, "info/t_desc", json_unit::desc(id));
    } else if (selected_category == "artifact") {
        SetText(acquired, "info/t_name", json_artifact::name(id));
        SetText(acquired, "info/t_desc", json::strUI(7076));
    } else {
        // The labels are cleared so that text from an item shown earlier does not remain.
        SetText(acquired, "info/t_name", "");
        SetText(acquired, "info/t_desc", "");
    }
    if (isTower(selected_category)) {
        // Rows keep their state from one item to the next, so a stat the record lacks must be
        // hidden explicitly.
        for (const char* key : {"hp", "atk", "range", "splash_radius", "move_speed", "critical_rate"}) {
            if (item_stats.contains(key))
                SetUI_compareStat(key, selected_category, id, item_stats);
            else
                SetShown(acquired, std::string("stats/") + key, false);
        }
        SetShown(acquired, "stats/atk_speed", false);
    } else {
        // An artifact has one stat of varying type and borrows the hp row for it; the other stat
        // rows are hidden.
        if (selected_category == "artifact" && item_stats.contains("stat_type"))
            SetUI_compareStat("stat_type", selected_category, id, item_stats);
        else
            SetShown(acquired, "stats/hp", false);
        for (const char* key : {"atk", "atk_speed", "range", "splash_radius", "move_speed", "critical_rate"})
            SetShown(acquired, std::string("stats/") + key, false);
    }
    GradeBuff(acquired, selected_category, id, g);
}

// Compares one stat of the pending item with the owned one. An unchanged artifact stat shows a
// gray "=", while an unchanged tower stat loses its row. For "stat_type" the record must hold that
// key, which is read without a test here; the caller checks it. The row is switched on first
// because an earlier item may have hidden it.
void SetUI_compareStat(const std::string& key, const std::string& item_type, int item_id,
                       const userData::ItemStats& item_stats) {
    engine::GameObject* acquired = Get().acquired.Get();
    if (key == "stat_type") {
        // An artifact's one stat, in the row "stats/hp".
        engine::GameObject* row = At(acquired, "stats/hp");
        if (!row) return;
        row->SetActive(true);
        const std::string statType = item_stats.at("stat_type").AsString();
        const int text = StatText(statType);
        SetText(row, "t_name", text >= 0 ? json::strUI(text) : tool::ToUpper(statType));
        const float n = FloatOf(item_stats, "stat_amount");
        const float o =
            userData::HasArtifact(item_id) ? userData::Get_item_stat("artifact", item_id, "stat_amount") : -1;
        if (n <= 0) {
            row->SetActive(false);
            return;
        }
        // An owned value of -1 means there is none and is raised to 0, so n 5 gives a gain of 5
        // and not 6.
        const float d = n - std::max(o, 0.0f);
        const bool rate = json_artifact::increase_type(item_id) == "rate";
        std::string inc, value;
        if (o <= 0) {
            inc = tool::Set_green("+ " + (rate ? F1(d * 100) + "%" : F1(d)));
            value = tool::Set_green("+ " + (rate ? F1(n * 100) + "%" : F1(n)));
        } else if (d > 0) {
            // A rate is shown however small the change, but a plain amount that moves by less than
            // 0.1 counts as equal. A rate going from 0.15 to 0.2 reads as a gain of 5 percent; an
            // amount going from 10 to 10.05 reads as "=".
            inc = rate        ? tool::Set_green("+ " + F1(d * 100) + "%")
                  : d >= 0.1f ? tool::Set_green("+ " + F1(d))
                              : tool::Set_gray("=");
            value = rate ? F1(n * 100) + "%" : F1(n);
        } else if (d < 0) {
            inc = rate         ? tool::Set_red("- " + F1(-d * 100) + "%")
                  : -d >= 0.1f ? tool::Set_red("- " + F1(-d))
                               : tool::Set_gray("=");
            value = rate ? F1(n * 100) + "%" : F1(n);
        } else {
            inc = tool::Set_gray("=");
            value = rate ? F1(n * 100) + "%" : F1(n);
        }
        SetText(row, "t_increment", inc);
        SetText(row, "t_value", value);
        return;
    }
    engine::GameObject* row = At(acquired, "stats/" + key);
    if (!row) return;
    row->SetActive(true);
    SetText(row, "t_name", json::strUI(StatText(key)));
    const float n = FloatOf(item_stats, key.c_str());
    const float o = userData::Get_item_stat(item_type, item_id, key);
    // A negative sheet value hides the row even if the record holds a number for the stat.
    if (SheetValue(item_id, key) < 0 || n <= 0) {
        row->SetActive(false);
        return;
    }
    const float d = n - std::max(o, 0.0f);
    const bool crit = key == "critical_rate";
    // A rise from 10 to 12.5 shows a green 2.5 beside the new value 12.5. Critical rate is a
    // fraction shown in percent and has no lower limit; for the other stats a change below 0.1
    // hides the row.
    if (o <= 0 || d > 0) {
        if (crit) {
            SetText(row, "t_increment", tool::Set_green("+ " + F1(d * 100) + "%"));
            SetText(row, "t_value", F1(n * 100) + "%");
        } else if ((o <= 0 ? n : d) >= 0.1f) {
            SetText(row, "t_increment", tool::Set_green("+ " + F1(d)));
            SetText(row, "t_value", F1(n));
        } else {
            row->SetActive(false);
        }
    } else if (d < 0) {
        if (crit) {
            SetText(row, "t_increment", tool::Set_red("- " + F1(-d * 100) + "%"));
            SetText(row, "t_value", F1(n * 100) + "%");
        } else if (-d >= 0.1f) {
            // The minus sign is part of the text, so the difference is negated before printing:
            // 12.5 down to 10 gives 2.5.
            SetText(row, "t_increment", tool::Set_red("- " + F1(-d)));
            SetText(row, "t_value", F1(n));
        } else {
            row->SetActive(false);
        }
    } else {
        row->SetActive(false);
    }
}

// Redraws after closing, since the item just handled may have changed what the screen beneath
// shows. The artifact screen is asked only if the unit screen is not showing.
void Hide() {
    Dialog_window::Close(tr());
    if (Lobby_basecamp_unit::isShow())
        Lobby_basecamp_unit::SetUI();
    else if (Lobby_basecamp_artifact::isShow())
        Lobby_basecamp_artifact::SetUI();
}

bool isShow() {
    return Dialog_window::Shown(tr());
}

void Press_close() {
    Hide();
}

// Adds a copy of the record to the owned items before removing it from the temporary store. Both
// ways out must hide the waiting screen raised at the start.
engine::Task<void> Press_get() {
    Waiting::Show_trans();
    userData::ItemStats* pending = Pending();
    if (!pending) {
        Waiting::Hide();
        co_return;
    }
    const userData::ItemStats copy = *pending;
    const int id = IntOf(copy, "id");
    // Magic stones are stored under their unique id, since several of one kind can be owned; the
    // other categories go under the item id.
    userData::Add_myItem(selected_category, selected_category == "magicstone" ? selected_unique_id : id,
                         copy);
    userData::Remove_myTempItem_inCategory(selected_unique_id, selected_category);
    DropInventoryCard(selected_unique_id);
    Hide();
    // The owned items are saved before the temporary store, so a stop between the two saves does
    // not leave the item in neither.
    auto saveItems = userData::Save_myItems();
    co_await std::move(saveItems);
    auto saveTemp = userData::Save_myItems_temp();
    co_await std::move(saveTemp);
    Waiting::Hide();
}

// Asks for confirmation when the owned item is of grade 4 or more and the pending one is no
// better. Owned 3 or an upgrade from 4 to 5 goes straight through; owned 5 against pending 4, or 4
// against 4, asks first.
void Press_replace() {
    const int id = PendingId();
    const int o = OwnedGrade(selected_category, id);
    const int g = PendingGrade();
    if (o < 4 || o < g) {
        Process_replace().Detach();
        return;
    }
    const std::string name = selected_category == "artifact" ? json_artifact::name(id) : json_unit::name(id);
    std::string body = Replace(json::strUI(455), "{grade}", tool::GetGradeName(g));
    body = Replace(body, "{name}", name);
    Dialog_notice::Show_back(
        json::strUI(7032), body, [] { Process_replace().Detach(); }, json::strUI(7032), json::strUI(66));
}

engine::Task<void> Process_replace() {
    userData::ItemStats* pending = Pending();
    if (!pending) co_return;
    userData::ItemStats copy = *pending;
    const int id = IntOf(copy, "id");
    // The parts worn by the owned unit are copied into the new record, slots 0 to 4, so the swap
    // does not strip them. A slot key the owned unit lacks leaves the pending record's own entry
    // alone.
    if (selected_category == "unit")
        if (userData::ItemStats* owned = userData::unit_stats(id))
            for (int s = 0; s < 5; ++s) {
                const std::string key = "part_slot_" + std::to_string(s);
                if (owned->contains(key)) copy[key] = owned->at(key);
            }
    // Read before the wait, because the shared selection may point to another item by the time the
    // task resumes.
    const int uniqueId = selected_unique_id;
    auto swap =
        Dialog_takeItem_dismantle::Set_dismantle_owned(selected_category, id, uniqueId, std::move(copy));
    const bool done = co_await std::move(swap);
    // The inventory card goes only after a successful swap, but the window closes either way.
    if (done) DropInventoryCard(uniqueId);
    Hide();
}

// Mirrors Press_replace with the roles turned: it asks when the pending item is of grade 4 or more
// and at least as good as the owned one. Pending 4 against owned 5 goes straight through; pending
// 4 with none owned compares with -1 and asks.
void Press_dismantle() {
    const int id = PendingId();
    const int g = PendingGrade();
    const int o = OwnedGrade(selected_category, id);
    if (g < 4 || g < o) {
        Process_dismantle().Detach();
        return;
    }
    const std::string name = selected_category == "artifact" ? json_artifact::name(id) : json_unit::name(id);
    std::string body = Replace(json::strUI(455), "{grade}", tool::GetGradeName(g));
    body = Replace(body, "{name}", name);
    Dialog_notice::Show_back(
        json::strUI(7031), body, [] { Process_dismantle().Detach(); }, json::strUI(7031), json::strUI(66));
}

engine::Task<void> Process_dismantle() {
    const int uniqueId = selected_unique_id;
    auto dismantle = Dialog_takeItem_dismantle::Set_dismantle_acquired(selected_category, uniqueId);
    // As with a replacement, the result decides whether the card goes, and the window closes in
    // both cases.
    const bool done = co_await std::move(dismantle);
    if (done) DropInventoryCard(uniqueId);
    Hide();
}

}  // namespace qm::Dialog_takeItem
