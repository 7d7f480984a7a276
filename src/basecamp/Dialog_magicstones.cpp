/*
 * Runs one window in two modes: in "equip" mode a press puts a stone into one of the five slots of
 * the selected tower slot, in any other mode it selects stones for merging. SetUI rebuilds the
 * rows from the owned stones and hangs each under a grade or element header, with pool_items
 * mapping unique ids to rows. Slot changes only raise a flag, and Hide starts the save. A merge
 * removes its stones and then awaits a grant that stores the new ones.
 */
#include "basecamp/Dialog_magicstones.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "basecamp/Dialog_window.h"
#include "basecamp/Gear_cards.h"
#include "basecamp/GradeBuffList.h"
#include "basecamp/GradeHeaders.h"
#include "basecamp/Lobby_lifestone_tower.h"
#include "core/Toast.h"
#include "core/keys.h"
#include "core/tool.h"
#include "core/ui_path.h"
#include "core/v.h"
#include "economy/Rewards.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutElement.h"
#include "playerdata/userData.h"
#include "playerdata/userData_items.h"
#include "sheets/json.h"
#include "sheets/json_magicstone.h"
#include "sheets/json_unit_upgrade.h"

namespace qm::Dialog_magicstones {
namespace {

using namespace ui_path;

// The headers of the element groups; the grade groups carry the grade names.
const std::pair<const char*, int> kElementHeaderTexts[] = {
    {"fire", 9026}, {"ice", 9027}, {"air", 9028}, {"nature", 9029}, {"light", 9030}, {"spirit", 9031}};

// The row template is held here because it is moved out of content, where a search by name would
// no longer find it.
struct Panels {
    engine::Ref<engine::GameObject> tr, content, equipped, rowTemplate;
};

// Finds the panels of the window and wires its buttons.
void Find_panels(Panels& p, engine::GameObject* window) {
    // A newly bound window starts with no rows, no selection and grade sorting, so nothing refers
    // to rows of an earlier window.
    pool_items.clear();
    selected_unique_ids.clear();
    sorting_mode = "grade";
    isChanged_playerStats = false;
    isChanged_myItems = false;
    p.content = At(window, "layout/items/viewport/content");
    p.equipped = At(window, "layout/item_equipped");
    Wire(window, "btn_close", Press_close);
    Wire(window, "layout/btns/btn_close", Press_close);
    // The slot number is captured by value, as the loop variable is gone by the time of a press.
    for (int s = 0; s < 5; ++s)
        Wire(p.equipped.Get(), "slot_" + std::to_string(s), [s] { Press_stoneSlot(s); });
    Wire(window, "layout/btns/btn_mergeAll", [] { Press_mergeAll().Detach(); });
    Wire(window, "layout/btns/btn_sorting", Press_sorting);
    Wire(window, "layout/btns/btn_resetSelect", Press_deselectAll);
    // The row template leaves the list, so that clearing the list keeps it.
    p.rowTemplate = At(p.content.Get(), "item");
    if (p.rowTemplate) {
        p.rowTemplate->SetActive(false);
        p.rowTemplate->SetParent(*v::trUI_new());
    }
}

Panels& Get() {
    static Panels record;
    static const engine::StartValues localStartValues{record};
    return Dialog_window::Bind_once(record, "window/dialog_magicstones", Find_panels);
}

bool isEquip() {
    return windowType == "equip";
}

// Joins tower slot and stone slot into the key the player data uses: tower slot 2 with stone slot
// 4 gives "2_4".
std::string SlotKey(int s) {
    return std::to_string(selected_tower_slot_id) + "_" + std::to_string(s);
}

std::string TowerAttribute() {
    // Uses find and not the index operator, so asking for an unknown tower slot adds no entry to
    // the map.
    auto it = slot_attributeTypes.find(selected_tower_slot_id);
    return it == slot_attributeTypes.end() ? std::string() : it->second;
}

// The header a stone's row sits under in a sorting mode; null when it cannot be told.
engine::GameObject* HeaderOf(int uniqueId, const std::string& mode) {
    // Headers are found by name, so the children of content must be named exactly like the grade
    // keys and the stone attributes. Any mode other than "attribute" groups by grade.
    engine::GameObject* content = Get().content.Get();
    if (!content) return nullptr;
    if (mode == "attribute") {
        const int stoneId = userData::GetMagicstoneId_byUniqueId(uniqueId);
        return stoneId < 0 ? nullptr : engine::Find(*content, json_magicstone::attribute(stoneId));
    }
    const int grade = userData::Get_gradeId("magicstone", uniqueId);
    const auto& grades = keys_class::grades();
    return grade >= 0 && grade < static_cast<int>(grades.size())
               ? engine::Find(*content, grades[static_cast<size_t>(grade)])
               : nullptr;
}

// "<label> +<amount>[ %][ , <464> : <buff>[ , <buff>...]]" of a filled stone slot.
std::string SlotStat(int uniqueId, int stoneId) {
    std::string text = StatLabel(json_magicstone::stat_type(stoneId)) + " +";
    const float amount = userData::Get_item_stat("magicstone", uniqueId, "stat_amount");
    if (json_magicstone::increase_type(stoneId) == "amount")
        text += tool::Set_yellow(tool::StrF1(amount));
    else
        text += tool::Set_yellow(tool::StrF1(amount * 100)) + " %";
    const int grade = userData::Get_gradeId("magicstone", uniqueId);
    // Collects the buff rows of grades 1 up to the stone's own grade; a row reached by several
    // grades is kept once with its count.
    GradeBuffList::Counts counts;
    for (int k = 1; k <= grade; ++k)
        GradeBuffList::Add(counts, json_magicstone::upgrade_id_grade(stoneId, k), 1);
    if (!counts.empty()) text += " , " + json::strUI(464) + " : ";
    for (const auto& [row, n] : counts) {
        // The count multiplies the buff before the percent step: a rate of 0.02 reached by two
        // grades becomes 0.04 and is shown as 4.
        float value = json_unit_upgrade::upgrade_amount(row) * static_cast<float>(n);
        if (json_unit_upgrade::increase_type(row) != "amount") value *= 100;
        // Right after the " : " that opens the buff list, the second-last character is the colon,
        // so the first buff gets no comma. After a buff has been added the text normally ends
        // otherwise, and the next one is set off with a comma. Changing the spacing of that
        // opening text breaks this test.
        const bool direct = text.size() >= 2 && text[text.size() - 2] == ':';
        if (!direct) text += " , ";
        text += Replace(json_unit_upgrade::name(row), "##", tool::Set_yellow(tool::StrF1(value)));
    }
    return text;
}

void SetUI_slots() {
    engine::GameObject* equipped = Get().equipped.Get();
    for (int s = 0; s < 5; ++s) {
        engine::GameObject* slot = At(equipped, "slot_" + std::to_string(s));
        if (!slot) continue;
        const int uniqueId = userData::GetMagicstoneUniqueId_bySlotKey(SlotKey(s));
        const int stoneId = uniqueId >= 0 ? userData::GetMagicstoneId_byUniqueId(uniqueId) : -1;
        // A slot is also drawn as empty when it holds a unique id for which no sheet id is found.
        if (uniqueId < 0 || stoneId < 0) {
            SetShown(slot, "thum/bg_slot", true);
            // The empty picture depends on the tower slot, so the five stone slots of one tower
            // share it.
            SetSprite(slot, "thum/bg_slot",
                      "new/icon/ui/magicstone_slot_" + std::to_string(selected_tower_slot_id));
            SetShown(slot, "thum/icon", false);
            SetImageColor(slot, "thum/grade", v::color_deepDarkGray);
            SetText(slot, "t_name", "");
            SetText(slot, "stat/t", "");
            continue;
        }
        tool::tshow(":::::::::::::::::::::::: unique id : " + std::to_string(uniqueId) +
                    "      stone id : " + std::to_string(stoneId));
        SetShown(slot, "thum/bg_slot", false);
        SetShown(slot, "thum/icon", true);
        SetSprite(slot, "thum/icon", "new/icon/magicstone/" + std::to_string(stoneId));
        SetImageColor(slot, "thum/grade", tool::GetGradeColor(userData::Get_gradeId("magicstone", uniqueId)));
        SetText(slot, "t_name", json_magicstone::name(stoneId));
        SetText(slot, "stat/t", SlotStat(uniqueId, stoneId));
    }
}

void SetUI_items() {
    Panels& p = Get();
    if (!p.content) return;
    // In equip mode the slot panel is visible too, so the list gets half the height it has in
    // merge mode.
    if (engine::GameObject* items = At(p.tr.Get(), "layout/items"))
        if (auto* element = items->GetComponent<engine::ui::LayoutElement>())
            element->SetPreferredHeight(isEquip() ? 380.0f : 760.0f);
    // Hides the headers along with everything else in the list; a header is switched on again only
    // when a row goes under it, so groups without stones stay hidden.
    for (engine::GameObject* child : p.content->Children()) child->SetActive(false);
    std::vector<int> matching;
    // Equip mode lists only stones whose sheet id belongs to the tower's attribute; merge mode
    // leaves this list unused.
    if (isEquip()) matching = json_magicstone::getIds_byAttributeType(TowerAttribute());
    if (p.rowTemplate)
        for (int uniqueId : userData::getMagicstoneUniqueIds_inMyItems()) {
            const int stoneId = userData::GetMagicstoneId_byUniqueId(uniqueId);
            if (isEquip() && std::find(matching.begin(), matching.end(), stoneId) == matching.end()) continue;
            // Skipped in both modes, so a stone sitting in a slot cannot be picked from this list
            // for a merge.
            if (userData::IsEquippedMagicstoneUniqueId(uniqueId)) continue;
            // Equip mode groups by grade whatever sorting was last chosen for merging.
            engine::GameObject* header = HeaderOf(uniqueId, isEquip() ? "grade" : sorting_mode);
            if (!header) continue;
            header->SetActive(true);
            engine::GameObject& row = engine::Instantiate(*p.rowTemplate, header);
            row.SetLocalScale({1, 1, 1});
            row.SetActive(true);
            // Keyed by unique id, since two owned stones can share a sheet id; the row's name
            // below carries only the sheet id.
            pool_items[uniqueId] = &row;
            row.SetName(tool::StrN(stoneId));
            if (auto* b = row.GetComponent<engine::ui::Button>())
                b->onClick().AddListener([uniqueId] { Press_magicstone(uniqueId); });
            SetSprite(&row, "icon", "new/icon/magicstone/" + std::to_string(stoneId));
            // The selection outlives the rows, so a rebuilt row takes its mark from
            // selected_unique_ids.
            const bool selected = std::find(selected_unique_ids.begin(), selected_unique_ids.end(),
                                            uniqueId) != selected_unique_ids.end();
            SetShown(&row, "lock", !isEquip() && selected);
            SetImageColor(&row, "grade", tool::GetGradeColor(userData::Get_gradeId("magicstone", uniqueId)));
        }
    // Reads the pool as the count of listed stones, which holds only because SetUI empties it
    // before this function runs.
    SetShown(p.tr.Get(), "layout/items/t_empty", pool_items.empty());
}

// After a slot changed (or an equip was refused): this dialog and the life-tower window.
void Changed() {
    // Only marks the change; Hide starts the save, so several slot changes in one visit share one
    // save.
    isChanged_playerStats = true;
    SetUI();
    Lobby_lifestone_tower::SetUI();
}

// Tries the checks in order: five stones already in the tower slot, no free slot found, stone
// already equipped, wrong attribute. A stone that passes them all goes into the free slot reported
// by the player data. Refusals with a message still reach the redraw at the end.
void Equip(int unique_id) {
    const int t = selected_tower_slot_id;
    if (userData::GetMagicstoneUniqueIds_byTowerSlot(t).size() >= 5) {
        Toast::Show(json::strUI(228), "negative");
    } else {
        const int s = userData::GetEmptyMagicstoneSlotId_byTowerSlot(t);
        // This exit shows no message and skips the redraw and the changed flag.
        if (s < 0) return;
        const std::vector<int> equipped = userData::getEquippedMagicstoneUniqueIds();
        const int stoneId = userData::GetMagicstoneId_byUniqueId(unique_id);
        if (std::find(equipped.begin(), equipped.end(), unique_id) != equipped.end())
            Toast::Show(json::strUI(93), "negative");
        else if (stoneId < 0 || json_magicstone::attribute(stoneId) != TowerAttribute())
            Toast::Show(json::strUI(98), "negative");
        else
            userData::SetMagicstoneUniqueId_toSlotKey(unique_id, SlotKey(s));
    }
    Changed();
}

void Select(int unique_id) {
    Gear_cards::Toggle_select(selected_unique_ids, pool_items, unique_id);
}

}  // namespace

std::string StatLabel(const std::string& statType) {
    static const std::pair<const char*, int> kLabels[] = {
        {"atk", 23}, {"critical_rate", 204}, {"enemy_slow_amount", 7086},
        {"hp", 21},  {"range", 212},         {"produce_life", 7011}};
    // A key missing from the table gives an empty label, so a new stat type needs an entry here to
    // be named.
    for (const auto& [key, text] : kLabels)
        if (statType == key) return json::strUI(text);
    return "";
}

engine::GameObject* tr() {
    return Get().tr.Get();
}

void Show(std::string _windowType, int _tower_slot_id) {
    Dialog_window::Open(
        tr(),
        [&] {
            // Mode and tower slot are stored before SetUI runs, as nearly every part of the
            // drawing depends on them.
            windowType = std::move(_windowType);
            selected_tower_slot_id = _tower_slot_id;
        },
        SetUI);
}

void SetUI() {
    Panels& p = Get();
    if (!p.tr) return;
    engine::GameObject* window = p.tr.Get();
    SetText(window, "layout/top/t_title", json::strUI(24));
    // Clears the listeners of all the buttons found under content. A button there that needs a
    // handler must get it after this point, as the rows do in SetUI_items.
    if (p.content)
        for (auto* button : p.content->GetComponentsInChildren<engine::ui::Button>(true))
            button->onClick().RemoveAllListeners();
    for (auto& [uniqueId, row] : pool_items)
        if (row) {
            // Hidden before it is destroyed, so the old row is out of sight whenever the engine
            // removes it.
            row->SetActive(false);
            engine::Destroy(*row);
        }
    // Has to follow the loop that destroys the rows and precede SetUI_items, which fills the pool
    // again.
    pool_items.clear();
    if (p.content) {
        GradeHeaders::SetUI(*p.content);
        for (const auto& [key, text] : kElementHeaderTexts)
            if (engine::GameObject* header = engine::Find(*p.content, key))
                SetText(header, "tap/t", json::strUI(text));
    }
    if (p.equipped) p.equipped->SetActive(isEquip());
    if (isEquip()) SetUI_slots();
    for (const char* button :
         {"layout/btns/btn_mergeAll", "layout/btns/btn_sorting", "layout/btns/btn_resetSelect"})
        SetShown(window, button, !isEquip());
    SetText(window, "layout/btns/btn_mergeAll/t", json::strUI(7039));
    if (isEquip()) {
        SetText(window, "layout/items/desc/t_desc", Replace(json::strUI(266), "{name}", json::strUI(24)));
    } else {
        const std::string name = json::strUI(24);
        std::string desc = Replace(json::strUI(65), "{name}", tool::Set_yellow(name));
        // The counts come from price_merge: at 5 the text says that 5 stones become 1.
        desc = Replace(Replace(desc, "{count_before}", tool::Set_yellow(std::to_string(price_merge))),
                       "{count_after}", tool::Set_yellow("1"));
        desc += " " + Replace(json::strUI(92), "{name}", name) + "\n" + json::strUI(229);
        SetText(window, "layout/items/desc/t_desc", desc);
    }
    SetUI_items();
}

void Hide() {
    Dialog_window::Close(tr());
    // Each flag is cleared as soon as its save has started, so closing again without a new change
    // saves nothing.
    if (isChanged_playerStats) {
        userData::Save_player_stats().Detach();
        isChanged_playerStats = false;
    }
    if (isChanged_myItems) {
        userData::Save_myItems().Detach();
        isChanged_myItems = false;
    }
}

void Press_close() {
    tool::tshow("PRESS CLOSE");
    Hide();
}

bool isShow() {
    return Dialog_window::Shown(tr());
}

void Press_stoneSlot(int _stone_slot_id) {
    tool::tshow("PRESS STONE SLOT : " + std::to_string(_stone_slot_id));
    const std::string key = SlotKey(_stone_slot_id);
    // A press on an empty slot ends here and leaves the changed flag alone, so it causes no save.
    if (!userData::IsStone_inSlotKey(key)) return;
    userData::SetEmpty_bySlotKey(key);
    Changed();
}

void Press_magicstone(int unique_id) {
    if (isEquip())
        Equip(unique_id);
    else
        Select(unique_id);
}

// Clears the selection and the marks on the existing rows without rebuilding the list.
void Press_deselectAll() {
    selected_unique_ids.clear();
    for (auto& [uniqueId, row] : pool_items)
        if (row) SetShown(row.Get(), "lock", false);
}

// Moves the existing rows under other headers and creates none, so their press handlers and
// selection marks stay. Headers of both groupings are hidden first, and those that receive a row
// are shown again.
void Press_sorting() {
    if (isEquip()) return;
    sorting_mode = sorting_mode == "grade" ? "attribute" : "grade";
    if (engine::GameObject* content = Get().content.Get()) {
        for (const std::string& key : keys_class::grades())
            if (engine::GameObject* header = engine::Find(*content, key)) header->SetActive(false);
        for (const auto& [key, text] : kElementHeaderTexts)
            if (engine::GameObject* header = engine::Find(*content, key)) header->SetActive(false);
    }
    for (auto& [uniqueId, row] : pool_items) {
        if (!row) continue;
        // Ownership is checked first, since a row may still be pooled for a stone the player no
        // longer has; such a row stays where it is.
        engine::GameObject* header =
            userData::HasMagicstone(uniqueId) ? HeaderOf(uniqueId, sorting_mode) : nullptr;
        if (!header) {
            tool::tshow("ERROR : NO STONE ID");
            continue;
        }
        header->SetActive(true);
        row->SetParent(*header, false);
    }
}

// Works on the selected stones, grouped by attribute and then by grade. Each group makes at most
// one stone per press: with a price of 5, a group of 7 uses its first 5 ids and leaves 2. The
// attribute only separates the groups and is not passed on to the draw of the new stone.
engine::Task<void> Press_mergeAll() {
    const int lastGrade = static_cast<int>(keys_class::grades().size()) - 1;
    const Gear_cards::Merge_groups groups = Gear_cards::Magicstone_merge_groups(selected_unique_ids);
    std::vector<Dict> rewards;
    for (auto& [attribute, grades] : groups)
        for (auto& [grade, ids] : grades) {
            // Keeps the last grade out of reach of merging. With seven grades lastGrade is 6, so
            // grade 4 can still become 5, while grade 5 is skipped because 5 + 1 reaches 6.
            if (grade + 1 >= lastGrade || static_cast<int>(ids.size()) < price_merge) continue;
            // The new stone is drawn first: without a free item id the five stay.
            std::optional<Dict> stone = Rewards::GetReward_magicstone(-1, grade + 1, "general");
            if (!stone) continue;
            for (int i = 0; i < price_merge; ++i) {
                const int uniqueId = ids[static_cast<size_t>(i)];
                if (!userData::HasMagicstone(uniqueId)) continue;
                userData::RemoveMagicstoneUniqueId_inInventory(uniqueId);
                // The row leaves the pool together with its stone, so later passes over the pool,
                // such as sorting, do not meet it.
                if (auto row = pool_items.find(uniqueId); row != pool_items.end()) {
                    if (row->second) engine::Destroy(*row->second);
                    pool_items.erase(row);
                }
            }
            rewards.push_back(std::move(*stone));
            // Raised once stones have been removed, so the owned items count as changed until the
            // grant has finished.
            isChanged_myItems = true;
        }
    // The grant stores the new stones and saves the owned items with the five gone, so no save
    // holds the removal without the stones it made.
    auto grant = Rewards::Get(std::move(rewards));
    co_await std::move(grant);
    // Cleared only after the await: the grant has saved the items by then, and Hide need not save
    // them again.
    isChanged_myItems = false;
    tool::tshow("MERGE COMPLETE");
}

}  // namespace qm::Dialog_magicstones
