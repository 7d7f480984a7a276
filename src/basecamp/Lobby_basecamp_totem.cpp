#include "basecamp/Lobby_basecamp_totem.h"

#include <string>
#include <vector>

#include "basecamp/Lobby_basecamp.h"
#include "basecamp/Lobby_basecamp_totem_item.h"
#include "core/tool.h"
#include "core/v.h"
#include "sheets/v_sprite.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "engine/ui/Image.h"
#include "core/ui_path.h"
#include "playerdata/userData.h"
#include "playerdata/userData_decks.h"
#include "playerdata/userData_items.h"

namespace qm::Lobby_basecamp_totem {
namespace {

using namespace ui_path;

struct Panels {
    engine::Ref<engine::GameObject> tr, content, empty, deck, cardTemplate;
};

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
    p.cardTemplate = At(p.content.Get(), "item");
    if (p.cardTemplate) {
        p.cardTemplate->SetParent(*tab, false);
        p.cardTemplate->SetActive(false);
    }
    for (int d = 0; d < deck_count; ++d)
        Wire(p.deck.Get(), "btns/btn_deck_" + std::to_string(d), [d] { Press_deck(d); });
    return p;
}

bool HasDeck() {
    auto it = userData::data_decks.find("totem");
    return it != userData::data_decks.end() && it->second.contains(userData::selected_deckId("totem"));
}

}  // namespace

engine::GameObject* tr() {
    return Get().tr.Get();
}

void SetUI() {
    Panels& p = Get();
    if (!p.tr) return;
    if (p.content)
        for (engine::GameObject* card : p.content->Children()) {
            card->SetActive(false);
            engine::Destroy(*card);
        }
    SetUI_deck();
    SetUI_deckBtns();
    const std::vector<int> owned = userData::Get_myTotemIdsAll();
    if (owned.empty() || !p.cardTemplate || !p.content) return;
    if (p.empty) p.empty->SetActive(false);
    for (int id : owned) {
        engine::GameObject& card = engine::Instantiate(*p.cardTemplate, p.content.Get());
        card.SetLocalScale({1, 1, 1});
        card.SetName(tool::StrN(id));
        card.SetActive(true);
        card.AddComponent<Lobby_basecamp_totem_item>();
    }
}

void SetUI_deck() {
    Panels& p = Get();
    if (!p.deck || !HasDeck()) return;
    for (int i = 0; i < 5; ++i) {
        engine::GameObject* slot = At(p.deck.Get(), std::to_string(i));
        if (!slot) continue;
        if (i >= slot_count_inDeck) {
            slot->SetActive(false);
            continue;
        }
        const int id = userData::Get_totemId_currentDeck(i);
        auto* icon = ui_path::ImageAt(slot, "icon");
        if (id < 0) {
            if (icon) icon->SetSprite(v::sprites("trans"));
            SetImageColor(slot, "grade", v::color_darkGray);
        } else {
            if (icon) icon->SetSprite(v::sprites("icon_totem_" + std::to_string(id)));
            SetImageColor(slot, "grade", tool::GetGradeColor(userData::Get_gradeId("totem", id)));
        }
    }
}

void SetUI_deckBtns() {
    engine::GameObject* deck = Get().deck.Get();
    const int selected = userData::selected_deckId("totem");
    for (int d = 0; d < deck_count; ++d) {
        const std::string button = "btns/btn_deck_" + std::to_string(d);
        SetShown(deck, button + "/dis", d == selected);
        SetShown(deck, button + "/selector", d == selected);
    }
}

void Press_deck(int deckId) {
    userData::Set_selected_deck_id("totem", deckId);
    SetUI_deck();
    SetUI_deckBtns();
}

}  // namespace qm::Lobby_basecamp_totem
