/*
 * Runs the unit tab, whose two lists live differently: sheet units get cards once, in Get(), and
 * are only repainted, while pending units' cards are destroyed and remade on each redraw. SetUI
 * refreshes the battle stats, paints the deck strip and passes both list functions to
 * Gear_cards::SetUI_tab. Deck and slot clicks come back through Press_deck and Press_deckSlot,
 * card clicks through Press.
 */
#include "basecamp/Lobby_basecamp_unit.h"

#include <string>

#include "basecamp/Dialog_deck_unit.h"
#include "basecamp/Dialog_unitDetail.h"
#include "basecamp/Dialog_window.h"
#include "basecamp/Gear_cards.h"
#include "basecamp/Lobby_basecamp.h"
#include "basecamp/Lobby_basecamp_unit_item.h"
#include "basecamp/Lobby_basecamp_unit_temp_item.h"
#include "core/Toast.h"
#include "core/tool.h"
#include "core/ui_path.h"
#include "core/v.h"
#include "economy/ItemManager.h"
#include "engine/Log.h"
#include "engine/Statics.h"
#include "playerdata/userData.h"
#include "playerdata/userData_decks.h"
#include "playerdata/userData_items.h"
#include "sheets/json.h"
#include "sheets/json_unit.h"
#include "sheets/v_sprite.h"

namespace qm::Lobby_basecamp_unit {
namespace {

using namespace ui_path;

// items_unit keeps the components, since those cards are repainted, and items_temp keeps the
// objects, since those are only destroyed.
struct Panels {
    engine::Ref<engine::GameObject> tr, deck, own, temp, empty, cardTemplate;
    std::vector<engine::Ref<Lobby_basecamp_unit_item>> items_unit;
    std::vector<engine::Ref<engine::GameObject>> items_temp;
};

// Does its work when the tab is first found; until then each call searches again. Making the unit
// cards here rather than in SetUI is what keeps the list from growing with every redraw.
Panels& Get() {
    static Panels p;
    static const engine::StartValues localStartValues{p};
    if (p.tr) return p;
    engine::GameObject* tab = Lobby_basecamp::trTaps("unit");
    if (!tab) return p;
    p.tr = tab;
    // Both lists start empty so that a repeated set-up would not mix cards of an earlier tab with
    // the new ones.
    p.items_unit.clear();
    p.items_temp.clear();
    sorting_id = 2;
    p.deck = At(tab, "deck");
    p.own = At(tab, "viewport/content/items_own");
    p.temp = At(tab, "viewport/content/items_temp");
    if (engine::GameObject* root = v::trUI_new())
        if (engine::GameObject* detail = engine::Find(*root, "window/dialog_unitDetail"))
            detail->SetActive(false);
    p.empty = At(tab, "t_empty");
    p.cardTemplate = Gear_cards::Detach_template(At(tab, "viewport/content/item"), *tab);
    Gear_cards::Wire_deckBtns(p.deck.Get(), deck_count, Press_deck);
    Gear_cards::Wire_deckSlots(p.deck.Get(), slot_count_inDeck, Press_deckSlot);
    // The unit list: one card per unit row of the sheet, made once and repainted afterwards.
    if (p.cardTemplate && p.own)
        for (int id : json_unit::ids_unit) {
            // Rows of this type get no card, so items_unit can be shorter than ids_unit and its
            // positions do not match the sheet's.
            if (json_unit::type(id) == "lifetower") continue;
            engine::GameObject& card = *Gear_cards::Make_card(p.cardTemplate.Get(), p.own.Get(), id);
            card.SetActive(true);
            auto& item = card.AddComponent<Lobby_basecamp_unit_item>();
            // Init only stores the id and wires the click; the card's look is painted later by
            // SetUI_items_own.
            item.Init(id);
            p.items_unit.emplace_back(&item);
        }
    return p;
}

}  // namespace

engine::GameObject* tr() {
    return Get().tr.Get();
}

bool isShow() {
    return Dialog_window::Shown(tr());
}

void Show() {
    SetUI();
}

void SetUI() {
    Panels& p = Get();
    if (!p.tr) return;
    // Part of every redraw, so a deck switch made through Press_deck also reaches the stats.
    ItemManager::Set_Stats();
    SetUI_deck();
    SetUI_deckBtns();
    // Asks the player's data rather than the cards, because the list holds cards for units not
    // owned too. A player with no unit and nothing pending gives true even though items_unit is
    // filled.
    const bool nothing = userData::Get_towerIdsAll_inMyItems().empty() &&
                         userData::Get_uniqueIds_inMyItemsTemp("unit").empty();
    Gear_cards::SetUI_tab(p.tr.Get(), p.empty.Get(), 7021, nothing, sorting_id, SetUI_items_own,
                          SetUI_items_temp);
}

void SetUI_deck() {
    Panels& p = Get();
    if (!p.deck || !Gear_cards::HasDeck("unit")) return;
    const std::vector<int>& deck = userData::unitIds_currentDeck();
    // Slots past the end of the stored deck get -1: with three ids, slots 3 and 4 do.
    Gear_cards::SetUI_deckSlots(
        p.deck.Get(), "unit", 5, slot_count_inDeck,
        [&deck](int i) { return i < static_cast<int>(deck.size()) ? deck[static_cast<size_t>(i)] : -1; },
        [](engine::GameObject& slot, int id) {
            SetSprite(&slot, "icon", "new/icon/unit/" + std::to_string(id));
        });
}

void SetUI_deckBtns() {
    Gear_cards::SetUI_deckBtns(Get().deck.Get(), "unit", deck_count);
}

void SetUI_items_own() {
    Panels& p = Get();
    Gear_cards::Show_list(p.tr.Get(), "own");
    for (auto& item : p.items_unit)
        if (item) {
            item->gameObject().SetActive(true);
            item->SetUI();
        }
}

void SetUI_items_temp() {
    Panels& p = Get();
    Gear_cards::Show_list(p.tr.Get(), "temp");
    // References whose card is already gone are skipped. The list is then emptied before the early
    // return, so it holds no destroyed cards even when no new ones can be made.
    for (auto& card : p.items_temp)
        if (card) engine::Destroy(*card);
    p.items_temp.clear();
    if (!p.cardTemplate || !p.temp) return;
    for (int uniqueId : userData::Get_uniqueIds_inMyItemsTemp("unit")) {
        engine::GameObject& card = *Gear_cards::Make_card(p.cardTemplate.Get(), p.temp.Get(), uniqueId);
        card.AddComponent<Lobby_basecamp_unit_temp_item>();
        p.items_temp.emplace_back(&card);
        card.SetActive(true);
    }
}

// Cards of units not owned stay clickable, so ownership is checked here before the detail opens.
void Press(int unit_id) {
    if (!userData::HasUnit(unit_id)) {
        Toast::Show(json::strUI(6004), "negative");
        return;
    }
    Dialog_unitDetail::Show(unit_id);
}

void Press_deck(int deckId) {
    userData::Set_selected_deck_id("unit", deckId);
    SetUI();
}

void Press_deckSlot(int slot_id) {
    Dialog_deck_unit::Show(slot_id);
}

}  // namespace qm::Lobby_basecamp_unit
