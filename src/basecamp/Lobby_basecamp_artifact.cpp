#include "basecamp/Lobby_basecamp_artifact.h"

#include <string>
#include <vector>

#include "basecamp/Dialog_deck_artifact.h"
#include "basecamp/Lobby_basecamp.h"
#include "basecamp/Lobby_basecamp_artifact_item.h"
#include "basecamp/Lobby_basecamp_artifact_temp_item.h"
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
#include "sheets/json.h"

namespace qm::Lobby_basecamp_artifact {
namespace {

using namespace ui_path;

struct Panels {
    engine::Ref<engine::GameObject> tr, deck, own, temp, empty, cardTemplate;
};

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
    // The card template leaves the lists, so that rebuilding them keeps it.
    p.cardTemplate = At(tab, "viewport/content/item");
    if (p.cardTemplate) {
        p.cardTemplate->SetParent(*tab, false);
        p.cardTemplate->SetActive(false);
    }
    for (int d = 0; d < deck_count; ++d)
        Wire(p.deck.Get(), "btns/btn_deck_" + std::to_string(d), [d] { Press_deck(d); });
    for (int s = 0; s < slot_count_inDeck; ++s) Wire(p.deck.Get(), std::to_string(s), [s] { Press_slot(s); });
    return p;
}

bool HasDeck() {
    auto it = userData::data_decks.find("artifact");
    return it != userData::data_decks.end() && it->second.contains(userData::selected_deckId("artifact"));
}

void Clear(engine::GameObject* list) {
    if (!list) return;
    for (engine::GameObject* card : list->Children()) {
        // Hidden at once so that the rebuilt list is the only one seen; gone at the frame's end.
        card->SetActive(false);
        engine::Destroy(*card);
    }
}

engine::GameObject* MakeItem(engine::GameObject* parent, int unique_id) {
    Panels& p = Get();
    if (!p.cardTemplate || !parent) return nullptr;
    engine::GameObject& card = engine::Instantiate(*p.cardTemplate, parent);
    card.SetLocalScale({1, 1, 1});
    card.SetName(tool::StrN(unique_id));
    card.SetActive(true);
    return &card;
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
    engine::GameObject* window = Lobby_basecamp::tr();
    SetShown(window, "layout/btns/btn_mergeAll", false);
    SetShown(window, "layout/btns/btn_dismantleAll", true);
    SetText(window, "layout/btns/btn_dismantleAll/t", json::strUI(261));
    SetText(p.tr.Get(), "viewport/content/tap_own/t", Replace(json::strUI(292), "{name}", json::strUI(4020)));
    SetText(p.tr.Get(), "viewport/content/tap_temp/t",
            Replace(json::strUI(291), "{name}", json::strUI(4020)));
    SetText(p.tr.Get(), "desc/t", json::strUI(293));
    const bool nothing = userData::Get_artifactIdsAll_inMyItems().empty() &&
                         userData::Get_uniqueIds_inMyItemsTemp("artifact").empty();
    if (p.empty) {
        p.empty->SetActive(nothing);
        if (auto* t = p.empty->GetComponent<engine::ui::Text>()) tool::SetLabel(*t, json::strUI(283));
    }
    for (const char* path : {"viewport/content/tap_own", "viewport/content/items_own",
                             "viewport/content/tap_temp", "viewport/content/items_temp"})
        SetShown(p.tr.Get(), path, false);
    if (sorting_id == 0) {
        SetUI_items_own();
    } else if (sorting_id == 1) {
        SetUI_items_temp();
    } else {
        SetUI_items_own();
        SetUI_items_temp();
    }
}

void SetUI_deck() {
    Panels& p = Get();
    if (!p.deck || !HasDeck()) return;
    const std::vector<int>& deck = userData::artifactIds_currentDeck();
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* slot = At(p.deck.Get(), std::to_string(i));
        if (!slot) continue;
        if (i >= slot_count_inDeck) {
            slot->SetActive(false);
            continue;
        }
        const int id = i < static_cast<int>(deck.size()) ? deck[static_cast<size_t>(i)] : -1;
        auto* icon = ui_path::ImageAt(slot, "icon");
        if (id == -1) {
            if (icon) icon->SetSprite(v::getSprite_trans());
            SetImageColor(slot, "grade", v::color_darkGray);
        } else {
            if (icon) icon->SetSprite(v::sprites("icon_artifact_" + std::to_string(id)));
            SetImageColor(slot, "grade", tool::GetGradeColor(userData::Get_gradeId("artifact", id)));
        }
    }
}

void SetUI_deckBtns() {
    engine::GameObject* deck = Get().deck.Get();
    const int selected = userData::selected_deckId("artifact");
    for (int d = 0; d < deck_count; ++d) {
        const std::string button = "btns/btn_deck_" + std::to_string(d);
        SetShown(deck, button + "/dis", d == selected);
        SetShown(deck, button + "/selector", d == selected);
    }
}

void SetUI_items_own() {
    Panels& p = Get();
    SetShown(p.tr.Get(), "viewport/content/tap_own", true);
    SetShown(p.tr.Get(), "viewport/content/items_own", true);
    Clear(p.own.Get());
    for (int id : userData::Get_artifactIdsAll_inMyItems())
        if (engine::GameObject* card = MakeItem(p.own.Get(), id))
            card->AddComponent<Lobby_basecamp_artifact_item>().Init(id);
}

void SetUI_items_temp() {
    Panels& p = Get();
    SetShown(p.tr.Get(), "viewport/content/tap_temp", true);
    SetShown(p.tr.Get(), "viewport/content/items_temp", true);
    Clear(p.temp.Get());
    for (int uniqueId : userData::Get_uniqueIds_inMyItemsTemp("artifact"))
        if (engine::GameObject* card = MakeItem(p.temp.Get(), uniqueId))
            card->AddComponent<Lobby_basecamp_artifact_temp_item>();
}

void Press_slot(int slot_id) {
    Dialog_deck_artifact::Show(slot_id);
}

void Press_deck(int deckId) {
    userData::Set_selected_deck_id("artifact", deckId);
    SetUI();
}

}  // namespace qm::Lobby_basecamp_artifact
