#include "basecamp/Lobby_basecamp_unit.h"

#include <string>

#include "basecamp/Dialog_deck_unit.h"
#include "basecamp/Dialog_unitDetail.h"
#include "basecamp/Lobby_basecamp.h"
#include "basecamp/Lobby_basecamp_unit_item.h"
#include "basecamp/Lobby_basecamp_unit_temp_item.h"
#include "core/Toast.h"
#include "core/tool.h"
#include "core/v.h"
#include "sheets/v_sprite.h"
#include "economy/ItemManager.h"
#include "engine/Log.h"
#include "engine/Statics.h"
#include "core/ui_path.h"
#include "playerdata/userData.h"
#include "playerdata/userData_decks.h"
#include "playerdata/userData_items.h"
#include "sheets/json.h"
#include "sheets/json_unit.h"

namespace qm::Lobby_basecamp_unit {
namespace {

using namespace ui_path;

struct Panels {
    engine::Ref<engine::GameObject> tr, deck, own, temp, empty, cardTemplate;
    std::vector<engine::Ref<Lobby_basecamp_unit_item>> items_unit;
    std::vector<engine::Ref<engine::GameObject>> items_temp;
};

Panels& Get() {
    static Panels p;
    static const engine::StartValues localStartValues{p};
    if (p.tr) return p;
    engine::GameObject* tab = Lobby_basecamp::trTaps("unit");
    if (!tab) return p;
    p.tr = tab;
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
    // The card template leaves the lists, so that rebuilding them keeps it.
    p.cardTemplate = At(tab, "viewport/content/item");
    if (p.cardTemplate) {
        p.cardTemplate->SetParent(*tab, false);
        p.cardTemplate->SetActive(false);
    }
    for (int d = 0; d < deck_count; ++d)
        Wire(p.deck.Get(), "btns/btn_deck_" + std::to_string(d), [d] { Press_deck(d); });
    for (int s = 0; s < slot_count_inDeck; ++s)
        Wire(p.deck.Get(), std::to_string(s), [s] { Press_deckSlot(s); });
    // The unit list: one card per unit row of the sheet, made once and repainted afterwards.
    if (p.cardTemplate && p.own)
        for (int id : json_unit::ids_unit) {
            if (json_unit::type(id) == "lifetower") continue;
            engine::GameObject& card = engine::Instantiate(*p.cardTemplate, p.own.Get());
            card.SetLocalScale({1, 1, 1});
            card.SetActive(true);
            card.SetName(tool::StrN(id));
            auto& item = card.AddComponent<Lobby_basecamp_unit_item>();
            item.Init(id);
            p.items_unit.emplace_back(&item);
        }
    return p;
}

bool HasDeck() {
    auto it = userData::data_decks.find("unit");
    return it != userData::data_decks.end() && it->second.contains(userData::selected_deckId("unit"));
}

}  // namespace

engine::GameObject* tr() {
    return Get().tr.Get();
}

bool isShow() {
    engine::GameObject* tab = tr();
    return tab && tab->activeSelf();
}

void Show() {
    SetUI();
}

void SetUI() {
    Panels& p = Get();
    if (!p.tr) return;
    ItemManager::Set_Stats();
    SetUI_deck();
    SetUI_deckBtns();
    engine::GameObject* window = Lobby_basecamp::tr();
    SetShown(window, "layout/btns/btn_mergeAll", false);
    SetShown(window, "layout/btns/btn_dismantleAll", true);
    SetText(window, "layout/btns/btn_dismantleAll/t", json::strUI(261));
    SetText(p.tr.Get(), "viewport/content/tap_own/t", Replace(json::strUI(292), "{name}", json::strUI(7021)));
    SetText(p.tr.Get(), "viewport/content/tap_temp/t",
            Replace(json::strUI(291), "{name}", json::strUI(7021)));
    SetText(p.tr.Get(), "desc/t", json::strUI(293));
    const bool nothing = userData::Get_towerIdsAll_inMyItems().empty() &&
                         userData::Get_uniqueIds_inMyItemsTemp("unit").empty();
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
    const std::vector<int>& deck = userData::unitIds_currentDeck();
    for (int i = 0; i < 5; ++i) {
        engine::GameObject* slot = At(p.deck.Get(), std::to_string(i));
        if (!slot) continue;
        if (i >= slot_count_inDeck) {
            slot->SetActive(false);
            continue;
        }
        const int unitId = i < static_cast<int>(deck.size()) ? deck[static_cast<size_t>(i)] : -1;
        if (unitId < 0) {
            if (auto* image = ui_path::ImageAt(slot, "icon")) image->SetSprite(v::getSprite_trans());
            SetImageColor(slot, "grade", v::color_darkGray);
        } else {
            SetSprite(slot, "icon", "new/icon/unit/" + std::to_string(unitId));
            SetImageColor(slot, "grade", tool::GetGradeColor(userData::Get_gradeId("unit", unitId)));
        }
    }
}

void SetUI_deckBtns() {
    engine::GameObject* deck = Get().deck.Get();
    const int selected = userData::selected_deckId("unit");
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
    for (auto& item : p.items_unit)
        if (item) {
            item->gameObject().SetActive(true);
            item->SetUI();
        }
}

void SetUI_items_temp() {
    Panels& p = Get();
    SetShown(p.tr.Get(), "viewport/content/tap_temp", true);
    SetShown(p.tr.Get(), "viewport/content/items_temp", true);
    for (auto& card : p.items_temp)
        if (card) engine::Destroy(*card);
    p.items_temp.clear();
    if (!p.cardTemplate || !p.temp) return;
    for (int uniqueId : userData::Get_uniqueIds_inMyItemsTemp("unit")) {
        engine::GameObject& card = engine::Instantiate(*p.cardTemplate, p.temp.Get());
        card.SetLocalScale({1, 1, 1});
        card.SetName(tool::StrN(uniqueId));
        card.AddComponent<Lobby_basecamp_unit_temp_item>();
        p.items_temp.emplace_back(&card);
        card.SetActive(true);
    }
}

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
