/*
 * Draws the totem tab: a deck strip with its buttons and one card per owned totem. SetUI clears
 * the old cards, repaints the strip and then fills the list, while a deck change repaints the
 * strip alone. Panels are found through Get(), which also wires the deck buttons the first time
 * the tab is available.
 */
#include "basecamp/Lobby_basecamp_totem.h"

#include <string>
#include <vector>

#include "basecamp/Gear_cards.h"
#include "basecamp/Lobby_basecamp.h"
#include "basecamp/Lobby_basecamp_totem_item.h"
#include "core/tool.h"
#include "core/ui_path.h"
#include "core/v.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "engine/ui/Image.h"
#include "playerdata/userData.h"
#include "playerdata/userData_decks.h"
#include "playerdata/userData_items.h"
#include "sheets/v_sprite.h"

namespace qm::Lobby_basecamp_totem {
namespace {

using namespace ui_path;

struct Panels {
    engine::Ref<engine::GameObject> tr, content, empty, deck, cardTemplate;
};

// Returns empty references while the tab is missing and searches again on the next call, so
// callers test the panel they need before using it.
Panels& Get() {
    static Panels p;
    static const engine::StartValues localStartValues{p};
    if (p.tr) return p;
    engine::GameObject* tab = Lobby_basecamp::trTaps("totem");
    if (!tab) return p;
    p.tr = tab;
    p.content = At(tab, "viewport/content");
    p.empty = At(tab, "t_empty");
    if (p.empty) p.empty->SetActive(true);
    p.deck = At(tab, "deck");
    p.cardTemplate = Gear_cards::Detach_template(At(p.content.Get(), "item"), *tab);
    Gear_cards::Wire_deckBtns(p.deck.Get(), deck_count, Press_deck);
    return p;
}

}  // namespace

engine::GameObject* tr() {
    return Get().tr.Get();
}

void SetUI() {
    Panels& p = Get();
    if (!p.tr) return;
    // Old cards go before the early return below, so a player without totems is not left with
    // cards from an earlier redraw.
    Gear_cards::Clear_cards(p.content.Get());
    SetUI_deck();
    SetUI_deckBtns();
    const std::vector<int> owned = userData::Get_myTotemIdsAll();
    if (owned.empty() || !p.cardTemplate || !p.content) return;
    if (p.empty) p.empty->SetActive(false);
    for (int id : owned) {
        engine::GameObject& card = *Gear_cards::Make_card(p.cardTemplate.Get(), p.content.Get(), id);
        card.SetActive(true);
        card.AddComponent<Lobby_basecamp_totem_item>();
    }
}

void SetUI_deck() {
    Panels& p = Get();
    if (!p.deck || !Gear_cards::HasDeck("totem")) return;
    // Get_totemId_currentDeck is itself passed as the function from slot index to totem id, so no
    // deck vector is fetched here.
    Gear_cards::SetUI_deckSlots(p.deck.Get(), "totem", 5, slot_count_inDeck,
                                userData::Get_totemId_currentDeck, [](engine::GameObject& slot, int id) {
                                    if (auto* icon = ui_path::ImageAt(&slot, "icon"))
                                        icon->SetSprite(v::sprites("icon_totem_" + std::to_string(id)));
                                });
}

void SetUI_deckBtns() {
    Gear_cards::SetUI_deckBtns(Get().deck.Get(), "totem", deck_count);
}

// The cards are left alone because Lobby_basecamp_totem_item draws no deck mark on them; only the
// strip and the buttons depend on the selection.
void Press_deck(int deckId) {
    userData::Set_selected_deck_id("totem", deckId);
    SetUI_deck();
    SetUI_deckBtns();
}

}  // namespace qm::Lobby_basecamp_totem
