/*
 * Draws the gear lists, deck strips and picker windows from ids and callbacks that the caller
 * passes in. A picker is bound once by Bind_picker; each Redraw_picker then runs Clear_rows, the
 * caller's slot drawing and Fill_rows, in that order. The row pool ties these together: Fill_rows
 * records each row under its gear id, and Clear_rows destroys what was recorded. SetUI_tab works
 * the other way round, hiding both lists and leaving it to the `own` and `temp` callbacks to bring
 * theirs back, for which Show_list exists. Magicstone_merge_groups draws nothing and only sorts
 * owned stones into merge candidates.
 */
#include "basecamp/Gear_cards.h"

#include <algorithm>

#include "basecamp/GradeHeaders.h"
#include "basecamp/Lobby_basecamp.h"
#include "core/keys.h"
#include "core/tool.h"
#include "core/ui_path.h"
#include "core/v.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "playerdata/userData.h"
#include "playerdata/userData_decks.h"
#include "playerdata/userData_items.h"
#include "sheets/json.h"
#include "sheets/json_magicstone.h"
#include "sheets/v_sprite.h"

namespace qm::Gear_cards {

using namespace ui_path;

engine::GameObject* Detach_template(engine::GameObject* cardTemplate, engine::GameObject& holder) {
    if (!cardTemplate) return nullptr;
    cardTemplate->SetParent(holder, false);
    cardTemplate->SetActive(false);
    return cardTemplate;
}

engine::GameObject* Make_card(engine::GameObject* cardTemplate, engine::GameObject* parent, int id) {
    if (!cardTemplate || !parent) return nullptr;
    engine::GameObject& card = engine::Instantiate(*cardTemplate, parent);
    card.SetLocalScale({1, 1, 1});
    card.SetName(tool::StrN(id));
    return &card;
}

void Clear_cards(engine::GameObject* list) {
    if (!list) return;
    for (engine::GameObject* card : list->Children()) {
        card->SetActive(false);
        engine::Destroy(*card);
    }
}

void SetUI_empty(engine::GameObject* empty, bool shown) {
    if (!empty) return;
    empty->SetActive(shown);
    if (auto* t = empty->GetComponent<engine::ui::Text>()) tool::SetLabel(*t, json::strUI(283));
}

void Wire_deckBtns(engine::GameObject* deck, int deckCount, const std::function<void(int)>& press) {
    // The lambda copies both `press` and `d`: it is called long after this loop and the caller's
    // function object may be gone.
    for (int d = 0; d < deckCount; ++d)
        Wire(deck, "btns/btn_deck_" + std::to_string(d), [press, d] { press(d); });
}

void Wire_deckSlots(engine::GameObject* deck, int slotCount, const std::function<void(int)>& press) {
    for (int s = 0; s < slotCount; ++s) Wire(deck, std::to_string(s), [press, s] { press(s); });
}

bool HasDeck(const std::string& kind) {
    // Looked up with find, so that asking about a kind without decks does not add an empty entry
    // to data_decks.
    auto it = userData::data_decks.find(kind);
    return it != userData::data_decks.end() && it->second.contains(userData::selected_deckId(kind));
}

void SetUI_deckBtns(engine::GameObject* deck, const std::string& kind, int deckCount) {
    const int selected = userData::selected_deckId(kind);
    // Every button is set, not just the selected one, which clears the mark of the deck chosen
    // before. A selected id outside the range, say 5 with deckCount 3, leaves all of them
    // unmarked.
    for (int d = 0; d < deckCount; ++d) {
        const std::string button = "btns/btn_deck_" + std::to_string(d);
        SetShown(deck, button + "/dis", d == selected);
        SetShown(deck, button + "/selector", d == selected);
    }
}

void SetUI_deckSlots(engine::GameObject* deck, const std::string& kind, int shown, int slotCount,
                     const std::function<int(int)>& idAt,
                     const std::function<void(engine::GameObject& slot, int id)>& drawIcon) {
    // With shown 6 and slotCount 4, slots 0 to 3 are painted and 4 and 5 are hidden. `idAt` is not
    // asked about the hidden ones, so it may index a list of just slotCount entries. Slots in
    // range keep the active state they had.
    for (int i = 0; i < shown; ++i) {
        engine::GameObject* slot = At(deck, std::to_string(i));
        if (!slot) continue;
        if (i >= slotCount) {
            slot->SetActive(false);
            continue;
        }
        const int id = idAt(i);
        if (id < 0) {
            // The icon is overwritten rather than hidden, so the picture of gear taken out of the
            // slot does not linger.
            if (auto* icon = ui_path::ImageAt(slot, "icon")) icon->SetSprite(v::getSprite_trans());
            SetImageColor(slot, "grade", v::color_darkGray);
        } else {
            drawIcon(*slot, id);
            SetImageColor(slot, "grade", tool::GetGradeColor(userData::Get_gradeId(kind, id)));
        }
    }
}

void SetUI_tab(engine::GameObject* tab, engine::GameObject* empty, int kindTextId, bool nothing, int sorting,
               const std::function<void()>& own, const std::function<void()>& temp) {
    engine::GameObject* window = Lobby_basecamp::tr();
    // The buttons belong to the base camp window, which the tabs share, so each tab's redraw has
    // to set them again. This comes before `own` and `temp` run, which lets those callbacks change
    // the buttons afterwards.
    SetShown(window, "layout/btns/btn_mergeAll", false);
    SetShown(window, "layout/btns/btn_dismantleAll", true);
    SetText(window, "layout/btns/btn_dismantleAll/t", json::strUI(261));
    const std::string kind = json::strUI(kindTextId);
    SetText(tab, "viewport/content/tap_own/t", Replace(json::strUI(292), "{name}", kind));
    SetText(tab, "viewport/content/tap_temp/t", Replace(json::strUI(291), "{name}", kind));
    SetText(tab, "desc/t", json::strUI(293));
    SetUI_empty(empty, nothing);
    // Both lists go dark first, because the switch below may call only one callback. Going from
    // sorting 2 to 0 would otherwise leave the pending list on screen.
    for (const char* path : {"viewport/content/tap_own", "viewport/content/items_own",
                             "viewport/content/tap_temp", "viewport/content/items_temp"})
        SetShown(tab, path, false);
    if (sorting == 0) {
        own();
    } else if (sorting == 1) {
        temp();
    } else {
        own();
        temp();
    }
}

void Show_list(engine::GameObject* tab, std::string_view list) {
    SetShown(tab, "viewport/content/tap_" + std::string(list), true);
    SetShown(tab, "viewport/content/items_" + std::string(list), true);
}

Picker Bind_picker(std::string_view path, const std::function<void()>& close) {
    Picker p;
    engine::GameObject* root = v::trUI_new();
    engine::GameObject* window = root ? engine::Get(*root, path) : nullptr;
    if (!window) return p;
    p.tr = window;
    p.content = At(window, "layout/items/viewport/content");
    Wire(window, "btn_close", close);
    Wire(window, "layout/btns/btn_close", close);
    p.rowTemplate = At(p.content.Get(), "item");
    if (p.rowTemplate) {
        // Hidden before it moves, since under the interface root nothing else would keep it from
        // being seen. Fill_rows sets scale and active state on each copy, so neither is needed on
        // the template.
        p.rowTemplate->SetActive(false);
        p.rowTemplate->SetParent(*root);
    }
    return p;
}

// Needs a bound `content`, which Redraw_picker checks beforehand; a direct caller has to do the
// same.
void Clear_rows(Picker& picker, std::map<int, engine::Ref<engine::GameObject>>& pool, bool includeInactive) {
    // A destroyed row lives on until the frame's end, so its listeners go first and a press in
    // that time does nothing.
    for (auto* button : picker.content->GetComponentsInChildren<engine::ui::Button>(includeInactive))
        button->onClick().RemoveAllListeners();
    for (auto& [id, row] : pool)
        if (row) engine::Destroy(*row);
    pool.clear();
    GradeHeaders::SetUI(*picker.content);
}

// Expects a pool emptied by Clear_rows and distinct ids in `owned`, because the pool holds one row
// per id and its emptiness decides the notice at the end.
void Fill_rows(Picker& picker, std::map<int, engine::Ref<engine::GameObject>>& pool, const std::string& kind,
               const std::vector<int>& owned, const std::vector<int>& deck, const std::string& iconPath,
               const std::function<void(int)>& press) {
    // All grade groups are hidden here and a group returns only when it receives a row, so grades
    // with nothing to pick show no bare header.
    for (engine::GameObject* child : picker.content->Children()) child->SetActive(false);
    const auto& grades = keys_class::grades();
    if (picker.rowTemplate)
        for (int id : owned) {
            if (std::find(deck.begin(), deck.end(), id) != deck.end()) continue;
            const int grade = userData::Get_gradeId(kind, id);
            // Checked before the cast below: a grade of -1 would become a huge index into
            // `grades`.
            if (grade < 0 || grade >= static_cast<int>(grades.size())) continue;
            engine::GameObject* group = engine::Find(*picker.content, grades[static_cast<size_t>(grade)]);
            if (!group) continue;
            group->SetActive(true);
            engine::GameObject& row = engine::Instantiate(*picker.rowTemplate, group);
            row.SetLocalScale({1, 1, 1});
            row.SetActive(true);
            // Recorded so that the next Clear_rows can destroy this row; the copy is otherwise
            // known only to its group.
            pool[id] = &row;
            row.SetName(tool::StrN(id));
            if (auto* b = row.GetComponent<engine::ui::Button>())
                b->onClick().AddListener([press, id] { press(id); });
            SetSprite(&row, "icon", iconPath + std::to_string(id));
            SetImageColor(&row, "grade", tool::GetGradeColor(grade));
        }
    // This reflects the rows made, not the gear owned: with owned {3, 7} and deck {3, 7} the pool
    // stays empty and the notice shows.
    SetUI_empty(At(picker.tr.Get(), "layout/items/t_empty"), pool.empty());
}

void Redraw_picker(Picker& picker, std::map<int, engine::Ref<engine::GameObject>>& pool,
                   const Picker_list& list, const std::function<void(engine::GameObject* slot)>& drawSlot,
                   const std::function<void(int)>& press) {
    // Clear_rows and Fill_rows both dereference `content` without a test of their own, so an
    // unbound picker has to stop here.
    if (!picker.content) return;
    Clear_rows(picker, pool, list.clearHidden);
    drawSlot(At(picker.tr.Get(), "layout/item_equipped/slot"));
    SetText(picker.tr.Get(), "layout/desc/t_desc",
            Replace(json::strUI(266), "{name}", json::strUI(list.kindText)));
    Fill_rows(picker, pool, list.kind, list.owned, list.deck, list.iconPath, press);
}

void Toggle_select(std::vector<int>& selected, std::map<int, engine::Ref<engine::GameObject>>& pool,
                   int uniqueId) {
    tool::tshow("PRESS MAGICSTONE : " + std::to_string(uniqueId));
    auto it = std::find(selected.begin(), selected.end(), uniqueId);
    // Settled before the list changes, since push_back and erase invalidate `it`. Pressing 9 with
    // {4, 9} selected leaves {4}; pressing it again appends it and gives {4, 9}.
    const bool select = it == selected.end();
    if (select)
        selected.push_back(uniqueId);
    else
        selected.erase(it);
    // The selection counts even when no card is drawn for the id; only the mark is skipped then.
    if (auto card = pool.find(uniqueId); card != pool.end() && card->second)
        SetShown(card->second.Get(), "lock", select);
}

Merge_groups Magicstone_merge_groups(const std::vector<int>& setAside) {
    // Stones of the top grade have nothing to merge into. With five grades this is 4, so grades 0
    // to 3 pass the test below.
    const int lastGrade = static_cast<int>(keys_class::grades().size()) - 1;
    Merge_groups groups;
    for (int uniqueId : userData::getMagicstoneUniqueIds_inMyItems()) {
        const int grade = userData::Get_gradeId("magicstone", uniqueId);
        const int stoneId = userData::GetMagicstoneId_byUniqueId(uniqueId);
        if (grade < 0 || grade >= lastGrade || stoneId < 0) continue;
        if (userData::IsEquippedMagicstoneUniqueId(uniqueId)) continue;
        if (std::find(setAside.begin(), setAside.end(), uniqueId) != setAside.end()) continue;
        const std::string attribute = json_magicstone::attribute(stoneId);
        // Pairs in a vector are searched linearly because a map would sort the keys and lose the
        // order of appearance. Stones arriving as A grade 1, B grade 0, A grade 0 give A with {1,
        // 0}, then B with {0}.
        auto a = std::find_if(groups.begin(), groups.end(), [&](auto& g) { return g.first == attribute; });
        // The iterator is taken from insert, as growing the vector may move its elements and
        // invalidate the old one.
        if (a == groups.end()) a = groups.insert(groups.end(), {attribute, {}});
        auto g = std::find_if(a->second.begin(), a->second.end(), [&](auto& e) { return e.first == grade; });
        if (g == a->second.end()) g = a->second.insert(a->second.end(), {grade, {}});
        g->second.push_back(uniqueId);
    }
    return groups;
}

}  // namespace qm::Gear_cards
