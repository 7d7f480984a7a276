/*
 * Draws the artifact tab from the player's data, making its cards anew on each pass. Get() finds
 * the panels and wires the deck buttons and slots on its first success, and the drawing functions
 * reach their panels through it, so no separate set-up call is needed. SetUI repaints the deck
 * strip, then hands both list functions to Gear_cards::SetUI_tab together with sorting_id. Owned
 * cards are keyed by artifact id, pending ones by unique id.
 */
#include "basecamp/Lobby_basecamp_artifact.h"

#include <string>
#include <vector>

#include "basecamp/Dialog_deck_artifact.h"
#include "basecamp/Gear_cards.h"
#include "basecamp/Lobby_basecamp.h"
#include "basecamp/Lobby_basecamp_artifact_item.h"
#include "basecamp/Lobby_basecamp_artifact_temp_item.h"
#include "core/tool.h"
#include "core/ui_path.h"
#include "core/v.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "engine/ui/Image.h"
#include "playerdata/userData.h"
#include "playerdata/userData_decks.h"
#include "playerdata/userData_items.h"
#include "sheets/json.h"
#include "sheets/v_sprite.h"

namespace qm::Lobby_basecamp_artifact {
namespace {

using namespace ui_path;

struct Panels {
    engine::Ref<engine::GameObject> tr, deck, own, temp, empty, cardTemplate;
};

// While trTaps returns null nothing is stored, so the next call tries again. Once tr is set, later
// calls return at the first test, which keeps the click handlers from being wired a second time.
Panels& Get() {
    static Panels p;
    static const engine::StartValues localStartValues{p};
    if (p.tr) return p;
    engine::GameObject* tab = Lobby_basecamp::trTaps("artifact");
    if (!tab) return p;
    p.tr = tab;
    sorting_id = 2;
    p.deck = At(tab, "deck");
    p.own = At(tab, "viewport/content/items_own");
    p.temp = At(tab, "viewport/content/items_temp");
    p.empty = At(tab, "t_empty");
    p.cardTemplate = Gear_cards::Detach_template(At(tab, "viewport/content/item"), *tab);
    Gear_cards::Wire_deckBtns(p.deck.Get(), deck_count, Press_deck);
    Gear_cards::Wire_deckSlots(p.deck.Get(), slot_count_inDeck, Press_slot);
    return p;
}

// Hands on a null from Make_card, so callers test the result before adding a component. The
// unique_id argument carries an artifact id when the card is for an owned artifact.
engine::GameObject* MakeItem(engine::GameObject* parent, int unique_id) {
    engine::GameObject* card = Gear_cards::Make_card(Get().cardTemplate.Get(), parent, unique_id);
    if (card) card->SetActive(true);
    return card;
}

}  // namespace

engine::GameObject* tr() {
    return Get().tr.Get();
}

bool isShow() {
    engine::GameObject* tab = tr();
    return tab && tab->activeInHierarchy();
}

void SetUI() {
    Panels& p = Get();
    if (!p.tr) return;
    SetUI_deck();
    SetUI_deckBtns();
    // Both sources count whatever sorting_id says: with no owned artifact and one pending, nothing
    // is false.
    const bool nothing = userData::Get_artifactIdsAll_inMyItems().empty() &&
                         userData::Get_uniqueIds_inMyItemsTemp("artifact").empty();
    Gear_cards::SetUI_tab(p.tr.Get(), p.empty.Get(), 4020, nothing, sorting_id, SetUI_items_own,
                          SetUI_items_temp);
}

void SetUI_deck() {
    Panels& p = Get();
    if (!p.deck || !Gear_cards::HasDeck("artifact")) return;
    const std::vector<int>& deck = userData::artifactIds_currentDeck();
    // A deck shorter than the strip is padded with -1: with two ids stored, slots 2 and 3 get -1
    // instead of reading past the vector's end.
    Gear_cards::SetUI_deckSlots(
        p.deck.Get(), "artifact", 4, slot_count_inDeck,
        [&deck](int i) { return i < static_cast<int>(deck.size()) ? deck[static_cast<size_t>(i)] : -1; },
        [](engine::GameObject& slot, int id) {
            if (auto* icon = ui_path::ImageAt(&slot, "icon"))
                icon->SetSprite(v::sprites("icon_artifact_" + std::to_string(id)));
        });
}

void SetUI_deckBtns() {
    Gear_cards::SetUI_deckBtns(Get().deck.Get(), "artifact", deck_count);
}

void SetUI_items_own() {
    Panels& p = Get();
    Gear_cards::Show_list(p.tr.Get(), "own");
    Gear_cards::Clear_cards(p.own.Get());
    for (int id : userData::Get_artifactIdsAll_inMyItems())
        if (engine::GameObject* card = MakeItem(p.own.Get(), id))
            card->AddComponent<Lobby_basecamp_artifact_item>().Init(id);
}

void SetUI_items_temp() {
    Panels& p = Get();
    Gear_cards::Show_list(p.tr.Get(), "temp");
    Gear_cards::Clear_cards(p.temp.Get());
    for (int uniqueId : userData::Get_uniqueIds_inMyItemsTemp("artifact"))
        if (engine::GameObject* card = MakeItem(p.temp.Get(), uniqueId))
            card->AddComponent<Lobby_basecamp_artifact_temp_item>();
}

void Press_slot(int slot_id) {
    Dialog_deck_artifact::Show(slot_id);
}

// Redraws the whole tab, so the owned cards and their deck marks are remade along with the strip.
void Press_deck(int deckId) {
    userData::Set_selected_deck_id("artifact", deckId);
    SetUI();
}

}  // namespace qm::Lobby_basecamp_artifact
