/*
 * Lists the owned parts under one header group per grade. SetUI writes the fusion text and the
 * group titles, then calls SetUI_item_part, which throws the old cards away, hides every group and
 * shows again those that receive a card. Get() supplies the panels to both and repeats its search
 * until the tab exists.
 */
#include "basecamp/Lobby_basecamp_part.h"

#include <string>

#include "basecamp/Dialog_window.h"
#include "basecamp/Gear_cards.h"
#include "basecamp/Lobby_basecamp.h"
#include "basecamp/Lobby_basecamp_part_item.h"
#include "core/keys.h"
#include "core/tool.h"
#include "core/ui_path.h"
#include "engine/Statics.h"
#include "playerdata/userData.h"
#include "playerdata/userData_items.h"
#include "sheets/json.h"

namespace qm::Lobby_basecamp_part {
namespace {

using namespace ui_path;

struct Panels {
    engine::Ref<engine::GameObject> tr, content, empty, cardTemplate;
};

Panels& Get() {
    static Panels p;
    static const engine::StartValues localStartValues{p};
    if (p.tr) return p;
    engine::GameObject* tab = Lobby_basecamp::trTaps("part");
    if (!tab) return p;
    p.tr = tab;
    p.content = At(tab, "viewport/content");
    p.empty = At(tab, "t_empty");
    if (p.empty) p.empty->SetActive(true);
    p.cardTemplate = Gear_cards::Detach_template(At(p.content.Get(), "item"), *tab);
    return p;
}

// Tells grade groups from other children of the content panel, so that only names listed in
// keys_class::grades() are turned into a grade id.
bool isGradeKey(const std::string& name) {
    for (const std::string& g : keys_class::grades())
        if (g == name) return true;
    return false;
}

}  // namespace

engine::GameObject* tr() {
    return Get().tr.Get();
}

bool isShow() {
    return Dialog_window::Shown(tr());
}

void SetUI() {
    Panels& p = Get();
    if (!p.tr) return;
    // The placeholders are filled one after another in the same string; the counts come out as a
    // yellow 7 and a yellow 1.
    std::string desc = Replace(json::strUI(33), "{name}", json::strUI(7080));
    desc = Replace(desc, "{count_before}",
                   tool::Set_yellow(std::to_string(Lobby_basecamp::fusion_source_count)));
    desc = Replace(desc, "{count_after}", tool::Set_yellow("1"));
    SetText(p.tr.Get(), "desc/t", desc);
    if (p.content)
        for (engine::GameObject* group : p.content->Children())
            if (isGradeKey(group->name()))
                SetText(group, "tap/t", tool::GetGradeName(tool::grade_id(group->name())));
    SetUI_item_part();
}

void SetUI_item_part() {
    Panels& p = Get();
    if (!p.content) return;
    // The true argument includes inactive objects, so cards under a hidden group are removed as
    // well and do not pile up over redraws.
    for (auto* card : p.content->GetComponentsInChildren<Lobby_basecamp_part_item>(true))
        engine::Destroy(card->gameObject());
    for (engine::GameObject* group : p.content->Children()) group->SetActive(false);
    // The empty notice is switched on first and off again only once there are parts and a
    // template, so the early return below leaves it showing.
    Gear_cards::SetUI_empty(p.empty.Get(), true);
    engine::GameObject* window = Lobby_basecamp::tr();
    SetShown(window, "layout/btns/btn_mergeAll", true);
    SetText(window, "layout/btns/btn_mergeAll/t", json::strUI(7039));
    SetShown(window, "layout/btns/btn_dismantleAll", false);
    auto parts = userData::data_myItems.find("part");
    if (parts == userData::data_myItems.end() || parts->second.empty() || !p.cardTemplate) return;
    if (p.empty) p.empty->SetActive(false);
    for (const auto& [uniqueId, stats] : parts->second) {
        const int grade = userData::Get_gradeId("part", uniqueId);
        // The grade indexes the key list, so a value outside it is skipped: with five keys, 0 to 4
        // pass, while -1 and 5 get no card.
        if (grade < 0 || grade >= static_cast<int>(keys_class::grades().size())) continue;
        engine::GameObject* group =
            engine::Find(*p.content, keys_class::grades()[static_cast<size_t>(grade)]);
        if (!group) continue;
        group->SetActive(true);
        engine::GameObject& card = *Gear_cards::Make_card(p.cardTemplate.Get(), group, uniqueId);
        // The component reads the unique id from the card's name, which is why it is added only
        // after Make_card has been given that id.
        card.AddComponent<Lobby_basecamp_part_item>();
        card.SetActive(true);
    }
}

}  // namespace qm::Lobby_basecamp_part
