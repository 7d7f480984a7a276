/*
 * Finds the shop window's panels and cards by path and name, and pays the products earned through
 * a reward button. The accessors go through one set-up that fills a shared panel record when the
 * window is new and otherwise returns it as it stands. Drawing is handed to the tab and card
 * modules. A payment first writes the mark or cool-down that blocks a repeat, then grants, and
 * takes the mark back when the grant fails. Cards are looked up again after each wait, because the
 * window may have been rebuilt meanwhile.
 */
#include "lobby/Lobby_shop.h"

#include <optional>
#include <utility>

#include "core/tool.h"
#include "core/ui_path.h"
#include "core/v.h"
#include "economy/Lobby_shop_tap.h"
#include "economy/Resource.h"
#include "economy/Rewards.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "lobby/Info_popup.h"
#include "lobby/Lobby_map.h"
#include "lobby/Lobby_shop_item.h"
#include "lobby/Shop_ui.h"
#include "lobby/identifier_product.h"
#include "meta/Setting.h"
#include "playerdata/Sound.h"
#include "playerdata/TimeManager_stamp.h"
#include "playerdata/userData.h"
#include "playerdata/userData_stats.h"
#include "sheets/json_shop.h"

namespace qm::Lobby_shop {
namespace {

// The cached parts of the window. They are references to scene objects, so each can be null, and a
// rebuild of the scene means filling them again.
struct Panel {
    engine::Ref<engine::GameObject> tr, tapBtns;
    tsl::ordered_map<std::string, engine::Ref<engine::GameObject>> taps, contents;
    tsl::ordered_map<int, engine::Ref<engine::GameObject>> cards;
    bool bound = false;
};
Panel panel;
const engine::StartValues startValues{panel};

Panel& SetUp() {
    // A scene rebuild replaces the window; the set-up then runs again.
    engine::GameObject* window = Info_popup::Rebind(panel, "window/shop");
    // No window from Rebind means there is nothing to set up now, and the cached parts are
    // returned unchanged.
    if (!window) return panel;
    engine::GameObject& tr = *window;
    panel.tapBtns = engine::Get(tr, "layout/tap");
    for (const std::string& name : tapNames) {
        panel.taps[name] = engine::Get(tr, "layout/layout_" + name);
        panel.contents[name] =
            engine::Get(tr, "layout/layout_" + name + "/scroll_inventory/viewport/content");
    }
    // The marker component, not the name, makes an object a card; its name then supplies the shop
    // id. Cards sharing an id would leave only the last one found in the map.
    if (engine::GameObject* layout = engine::Get(tr, "layout"))
        for (identifier_product* marker : layout->GetComponentsInChildren<identifier_product>(true)) {
            engine::GameObject& card = marker->gameObject();
            const int id = tool::ToInt(card.name());
            if (!json_shop::data.contains(id))
                engine::LogInfo("shop: the card " + card.Path() +
                                " names no row of the shop sheet; it is left alone");
            panel.cards[id] = &card;
        }
    // The name is captured by value, so each button keeps its own tab for as long as the handler
    // lives.
    for (const std::string& name : tapNames)
        Shop_ui::OnClick(Shop_ui::Opt(panel.tapBtns.Get(), "btn_" + name), [name] { Press_tap(name); });
    return panel;
}

// The record of one ladder step's code, or nothing for a code that is neither gems nor a
// resource (resource id 1 is the gem).
std::optional<Dict> LadderRecord(const std::string& code) {
    Dict d;
    d["item_type"] = std::string("resource");
    // "gem_500" becomes item 1 with amount 500, while "resource_100_3" becomes item 100 with
    // amount 1: for a resource the first number is the id, and the amount is fixed.
    if (code.find("gem") != std::string::npos) {
        d["item_id"] = 1;
        d["amount"] = Shop_ui::NumberAfterFirstUnderscore(code);
    } else if (code.find("resource") != std::string::npos) {
        d["item_id"] = Shop_ui::NumberAfterFirstUnderscore(code);
        d["amount"] = 1;
    } else {
        return std::nullopt;
    }
    return d;
}

// Null when the card is absent or has no item component yet, so callers test the result before
// drawing.
Lobby_shop_item* CardItem(int shopId) {
    engine::GameObject* card = Card(shopId);
    return card ? card->GetComponent<Lobby_shop_item>() : nullptr;
}

}  // namespace

// Asking for the window may itself run the set-up, wiring included; this holds for the other
// accessors as well.
engine::GameObject* tr() {
    return SetUp().tr.Get();
}

engine::GameObject* trTapBtns() {
    return SetUp().tapBtns.Get();
}

engine::GameObject* trTaps(const std::string& tapName) {
    Panel& p = SetUp();
    auto it = p.taps.find(tapName);
    return it == p.taps.end() ? nullptr : it->second.Get();
}

engine::GameObject* trContents(const std::string& tapName) {
    Panel& p = SetUp();
    auto it = p.contents.find(tapName);
    return it == p.contents.end() ? nullptr : it->second.Get();
}

const tsl::ordered_map<int, engine::Ref<engine::GameObject>>& obj_shopItems() {
    return SetUp().cards;
}

engine::GameObject* Card(int shopId) {
    const auto& cards = obj_shopItems();
    auto it = cards.find(shopId);
    return it == cards.end() ? nullptr : it->second.Get();
}

void Show() {
    engine::GameObject* p = tr();
    if (!p) return;
    tool::ShowLayout(*p);
    Lobby_shop_tap::Show_tap(Lobby_shop_tap::focusedTap);
    Resource::SetUI_all().Detach();
}

void Hide() {
    if (engine::GameObject* p = tr()) tool::HideLayout(*p);
}

// Reads the cached panel directly instead of calling tr(), so that asking does not bind the
// window.
bool isShow() {
    // Before its first use the window has not been shown.
    if (!panel.bound || !panel.tr) return false;
    return panel.tr->activeSelf();
}

void Press_tap(const std::string& name) {
    Lobby_shop_tap::Show_tap(name);
}

void Press_close() {
    Sound::Playsfx("click");
    Hide();
    Lobby_map::Show().Detach();
}

void Press_openSetting() {
    Setting::Show();
}

engine::Task<void> SetUI_resource() {
    engine::Task<std::optional<int>> read = Resource::getValue("stone_energy");
    // The window is fetched only after this wait, so the number goes to the window that exists by
    // then.
    std::optional<int> balance = co_await std::move(read);
    // A balance that cannot be read leaves the counter as it was (the read logged why).
    if (balance) ui_path::SetText(tr(), "layout/top/resource/stone_energy/t", tool::StrN(*balance));
}

engine::Task<bool> Get_reward_byAd(std::string str_shop_id) {
    tool::tshow("GET REWARD BY AD : " + str_shop_id);
    bool paid = false;
    if (str_shop_id == "4_0" || str_shop_id == "4_1" || str_shop_id == "4_2") {
        // The third character is the step: "4_2" gives 2, the index into the reward codes of row
        // 4.
        const int step = str_shop_id[2] - '0';
        const std::vector<std::string> codes = json_shop::rewards(4);
        std::vector<Dict> rewards;
        // A step beyond the row's codes, or a code of another kind, adds no record.
        if (step < static_cast<int>(codes.size()))
            if (std::optional<Dict> record = LadderRecord(codes[step])) rewards.push_back(std::move(*record));
        // The step is taken before it is paid, so a second press finds it taken; a step whose
        // grant the backend refused is opened again, to be tried again.
        userData::SetWatchedAd_shopId4(step, true);
        engine::Task<void> mark = userData::Save_player_stats();
        co_await std::move(mark);
        engine::Task<Rewards::Grant> grant = Rewards::Get(std::move(rewards));
        // A step has at most one record, so anything short of a full grant opens it again.
        paid = (co_await std::move(grant)).all();
        if (!paid) {
            userData::SetWatchedAd_shopId4(step, false);
            engine::Task<void> unmark = userData::Save_player_stats();
            co_await std::move(unmark);
        }
        if (Lobby_shop_item* card = CardItem(4)) card->SetUI_shopId4Item();
    } else if (str_shop_id == "61" || str_shop_id == "62" || str_shop_id == "64" || str_shop_id == "65" ||
               str_shop_id == "66") {
        const int id = tool::ToInt(str_shop_id);
        // The cool-down restarts before the grant, so a second press finds it running; an
        // opening that did not arrive gives the cool-down and the pity counters back.
        const std::string stamp = "shop_" + str_shop_id;
        // The earlier stamp has to be kept before the restart below overwrites it, since it is
        // what a failed grant puts back.
        std::optional<std::string> before = TimeManager_stamp::Keep(stamp);
        if (Lobby_shop_item* card = CardItem(id)) {
            engine::Task<void> reset = card->ResetTimer();
            co_await std::move(reset);
        } else {
            // Without a card object the stamp is restarted directly, so the cool-down does not
            // depend on the window being there.
            engine::Task<void> check = TimeManager_stamp::Check(stamp, 0);
            co_await std::move(check);
        }
        // Taken before Advance_pity moves the counters; a snapshot taken later would restore the
        // moved values.
        const Lobby_shop_item::PityCounters pity = Lobby_shop_item::Pity_now();
        std::vector<Dict> rewards = Rewards::Make_rewards(json_shop::rewards(id));
        // Counts one box and, when that completes a step, appends the extra item, so it must run
        // before the rewards are handed over.
        Lobby_shop_item::Advance_pity(id, 1, rewards);
        engine::Task<Rewards::Grant> grant = Rewards::Get(std::move(rewards));
        // Unlike the ladder, a box counts as paid when even a part of it arrived: undoing the
        // cool-down then would let the same box be opened twice.
        paid = !(co_await std::move(grant)).none();
        if (!paid) {
            Lobby_shop_item::Restore_pity(pity);
            engine::Task<void> restore = TimeManager_stamp::Restore(stamp, std::move(before));
            co_await std::move(restore);
            if (Lobby_shop_item* card = CardItem(id)) card->SetUI();
        }
    }
    // Reached for an unknown id too, which redraws the tab and answers false.
    Lobby_shop_tap::SetUI();
    co_return paid;
}

void Reset() {
    Lobby_shop_tap::focusedTap = "diamond";
}

void Init() {
    // A focused tab whose name holds "null" matches none of tapNames, so there would be no page to
    // show for it.
    if (Lobby_shop_tap::focusedTap.find("null") != std::string::npos) {
        Lobby_shop_tap::focusedTap = "diamond";
        Lobby_shop_tap::SetUI();
    }
}

}  // namespace qm::Lobby_shop
