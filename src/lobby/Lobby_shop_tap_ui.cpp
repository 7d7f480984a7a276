// The shop window's tab switch and redraw; the tab state and the daily offers themselves are
// in economy/Lobby_shop_tap.cpp.
#include <string>

#include "core/ui_path.h"
#include "economy/Lobby_shop_tap.h"
#include "engine/Scene.h"
#include "engine/ui/Text.h"
#include "lobby/Lobby_shop.h"
#include "lobby/Lobby_shop_item.h"
#include "lobby/Shop_ui.h"
#include "playerdata/timer_leftTime.h"
#include "playerdata/userData_stats.h"
#include "sheets/json.h"
#include "sheets/json_shop.h"

namespace qm::Lobby_shop_tap {
namespace {

using Shop_ui::Opt;

// One row per tab: texts[i] is the string id written to the label at paths[i], so the two arrays
// must stay in the same order.
struct Sections {
    const char* tap;
    const char* paths[3];
    int texts[3];
};
const Sections kSections[] = {
    {"package", {"tap_event/t", "tap_daily/t", "tap_other/t"}, {7092, 253, 4044}},
    {"diamond", {"tap_permanent/t", "tap_diamond/t", "tap_gem/t"}, {297, 300, 4043}},
    {"box", {"tap_tower/t", "tap_magicstone/t", "tap_part/t"}, {7021, 24, 7080}},
};

// Gives the unit offered by a daily card; a negative result means no offer, and SetUI hides the
// card. The default branch serves 54 but would also answer for any other id, so callers check for
// 51 to 54 first.
int Offer(int shopId) {
    switch (shopId) {
        case 51:
            return selected_unit_rare;
        case 52:
            return selected_unit_unique;
        case 53:
            return selected_unit_epic;
        default:
            return selected_unit_legend;
    }
}

}  // namespace

void Show_tap(const std::string& targetTapName) {
    // Set before the calls below, because SetUI_leftTimer and SetUI both read focusedTap rather
    // than taking the tab as a parameter.
    focusedTap = targetTapName;
    SetUI_leftTimer();
    for (const std::string& name : Lobby_shop::tapNames) {
        const bool on = name == targetTapName;
        Shop_ui::SetActive(Opt(Lobby_shop::trTapBtns(), "btn_" + name + "/color"), on);
        Shop_ui::SetActive(Lobby_shop::trTaps(name), on);
    }
    // Comes before SetUI, which decides through Offer whether cards 51 to 54 are shown.
    Load_random_unit_goods();
    SetUI();
}

void SetUI() {
    engine::GameObject* tr = Lobby_shop::tr();
    if (!tr) return;
    ui_path::SetText(tr, "layout/top/t_title", json::strUI(103));
    engine::GameObject* btns = Lobby_shop::trTapBtns();
    ui_path::SetText(btns, "btn_package/t", json::strUI(4041));
    ui_path::SetText(btns, "btn_diamond/t", json::strUI(7092));
    ui_path::SetText(btns, "btn_box/t", json::strUI(245));
    for (const std::string& name : Lobby_shop::tapNames)
        ui_path::SetText(Lobby_shop::trTaps(name), "t_desc", json::strUI(244));
    engine::GameObject* content = Lobby_shop::trContents(focusedTap);
    // With "box" focused, for example, tap_tower/t gets string 7021; a tab without a row in the
    // table gets no headings.
    for (const Sections& s : kSections)
        if (focusedTap == s.tap)
            for (int i = 0; i < 3; ++i) ui_path::SetText(content, s.paths[i], json::strUI(s.texts[i]));

    const bool claimed = userData::isRewarded_shopId4();
    for (const auto& [id, ref] : Lobby_shop::obj_shopItems()) {
        engine::GameObject* card = ref.Get();
        // The sheet check comes before the category lookup, so ids without a row are never looked
        // up. Cards of other tabs keep their present state.
        if (!card || !json_shop::data.contains(id) || json_shop::category(id) != focusedTap) continue;
        if (id == 4) {
            // Only hides: while the reward is unclaimed, the card's active flag is left as it was.
            if (claimed) card->SetActive(false);
        } else if (id == 5) {
            // Once card 4's reward is claimed, card 5 moves behind its siblings and the event
            // heading goes; the card's own active flag isn't touched.
            if (claimed) {
                card->SetAsLastSibling();
                engine::GameObject* package = Lobby_shop::trContents("package");
                Shop_ui::SetActive(Opt(package, "tap_event"), false);
                Shop_ui::SetActive(Opt(package, "blank_tapDaily"), false);
            }
        } else if (id >= 51 && id <= 54) {
            card->SetActive(Offer(id) >= 0);
        } else {
            card->SetActive(true);
        }
        // Hidden cards get no component. A card shown for the first time gets one, and Init
        // already redraws, so SetUI is called only on later passes.
        if (!card->activeSelf()) continue;
        if (auto* item = card->GetComponent<Lobby_shop_item>())
            item->SetUI();
        else
            card->AddComponent<Lobby_shop_item>().Init(id);
    }
    if (focusedTap == "diamond") Shop_ui::SetActive(Opt(content, "tap_permanent"), false);
    // Must follow the loop, since it reads the active flags just set on cards 51 to 54.
    SetUI_dailyItemTap();
    Lobby_shop::SetUI_resource().Detach();
}

void SetUI_dailyItemTap() {
    engine::GameObject* package = Lobby_shop::trContents("package");
    bool any = false;
    for (int id = 51; id <= 54; ++id)
        if (engine::GameObject* card = Lobby_shop::Card(id)) any = any || card->activeSelf();
    Shop_ui::SetActive(Opt(package, "tap_daily"), any);
    // The spacer needs both a visible daily card and an unclaimed card 4 reward; after the claim,
    // the daily heading can show without it.
    Shop_ui::SetActive(Opt(package, "blank_tapDaily"), any && !userData::isRewarded_shopId4());
}

// Keeps the countdown component on the package page only while that tab is focused: it is reused
// if present, added if not, and destroyed when another tab is chosen.
void SetUI_leftTimer() {
    engine::GameObject* page = Lobby_shop::trTaps("package");
    if (!page) return;
    auto* timer = page->GetComponent<timer_leftTime_daily>();
    if (focusedTap == "package") {
        if (!timer) timer = &page->AddComponent<timer_leftTime_daily>();
        auto* label =
            Shop_ui::Widget<engine::ui::Text>(Opt(Lobby_shop::trContents("package"), "tap_daily/t_leftTime"));
        if (label) timer->Init(*label);
    } else if (timer) {
        engine::Destroy(*timer);
    }
}

void Press_tap() {}

}  // namespace qm::Lobby_shop_tap
