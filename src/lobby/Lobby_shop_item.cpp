/*
 * Draws one product card of the shop and carries its purchase from the button press to the grant.
 * A press checks the balance or cool-down, then either shows a reward ad or opens a dialog that
 * calls Process_buy, which pays, moves the pity counters, grants, and returns the payment when
 * nothing arrived. The counters live in the player's stats and are shared by bought and ad-earned
 * boxes. Work that waits may outlive its card, so it holds a checked reference or looks the card
 * up again by shop id.
 */
#include "lobby/Lobby_shop_item.h"

#include <optional>
#include <utility>

#include "accounts/anal.h"
#include "core/Dialog_notice.h"
#include "core/Payout.h"
#include "core/Toast.h"
#include "core/Waiting.h"
#include "core/configs.h"
#include "core/prefs.h"
#include "core/tool.h"
#include "core/ui_path.h"
#include "economy/Lobby_shop_tap.h"
#include "economy/Resource.h"
#include "economy/Rewards.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "lobby/Dialog_buy_shopItem.h"
#include "lobby/Dialog_infoBox.h"
#include "lobby/Lobby_map.h"
#include "lobby/Lobby_shop.h"
#include "lobby/Shop_ui.h"
#include "lobby/ads.h"
#include "meta/Quest.h"
#include "playerdata/Sound.h"
#include "playerdata/TimeManager_stamp.h"
#include "playerdata/userData.h"
#include "playerdata/userData_stats.h"
#include "sheets/json.h"
#include "sheets/json_shop.h"
#include "sheets/json_unit.h"

namespace qm {
namespace {

using Shop_ui::Opt;
using ui_path::Replace;

// One key serves as the card's cool-down stamp, its payout name and its ad placement.
// Lobby_shop::Get_reward_byAd builds the same text for the boxes, so both must change together.
std::string Stamp(int shopId) {
    return "shop_" + std::to_string(shopId);
}

// The number of a reward code as a card writes it ("gem_500" and "diamond_500_1" give "500").
std::string AmountOf(const std::string& code) {
    return std::to_string(Shop_ui::NumberAfterFirstUnderscore(code));
}

// A row without rewards gives an empty text, so callers can search the result without a check of
// their own.
std::string FirstReward(int shopId) {
    std::vector<std::string> codes = json_shop::rewards(shopId);
    return codes.empty() ? std::string() : codes.front();
}

std::string Yellow(const std::string& text) {
    return tool::Set_yellow(text);
}

// The grade of a daily offer card (51 to 54 give 1 to 4); 0 otherwise.
int OfferGrade(int shopId) {
    return shopId >= 51 && shopId <= 54 ? shopId - 50 : 0;
}

// The counter move of a box card's grant, worked out before the payment and written after it.
struct Pity {
    bool counted = false;  // the card has a counter
    int count = 0;         // the counter after the grant
    int stage = 0;         // card 61's stage after the grant
    int extraGrade = -1;   // the grade of the extra item when a step is passed, else -1
};

// Only reads the counters and returns what they should become; Apply_pity does the writing.
// Planning again after applying would count the same boxes twice.
Pity Plan_pity(int shopId, int added) {
    Pity p;
    auto simple = [&](int counter, int step, int grade) {
        p.counted = true;
        p.count = counter + added;
        // What lies beyond the step is carried over: with a step of 10 and a counter of 8, five
        // boxes make 13, which leaves 3 and earns one extra item. A call passes one step at most.
        if (p.count >= step) {
            p.count -= step;
            p.extraGrade = grade;
        }
    };
    switch (shopId) {
        case 61: {
            p.counted = true;
            p.count = userData::count_openbox_unit() + added;
            p.stage = userData::pity_id_openbox_unit();
            // Card 61 runs through three steps in turn. Passing stage 0, 1 or 2 earns an extra of
            // grade 3, 4 or 5, and after stage 2 the cycle starts again at 0.
            const int steps[] = {config_limit::count_pity_box_unit_cycle_0,
                                 config_limit::count_pity_box_unit_cycle_1,
                                 config_limit::count_pity_box_unit_cycle_2};
            // Another stage passes no step.
            if (p.stage >= 0 && p.stage <= 2 && p.count >= steps[p.stage]) {
                p.count -= steps[p.stage];
                p.extraGrade = 3 + p.stage;
                p.stage = (p.stage + 1) % 3;
            }
            break;
        }
        case 62:
            simple(userData::count_openbox_magicstone(), config_limit::count_pity_box_magicstone, 2);
            break;
        case 64:
            simple(userData::count_openbox_part(), config_limit::count_pity_box_part, 2);
            break;
        case 65:
            simple(userData::count_openbox_magicstone_special(),
                   config_limit::count_pity_box_magicstone_special, 4);
            break;
        case 66:
            simple(userData::count_openbox_part_special(), config_limit::count_pity_box_part_special, 4);
            break;
        default:
            break;
    }
    return p;
}

// Writes the counters and appends the extra item of a passed step.
void Apply_pity(int shopId, const Pity& p, std::vector<Dict>& rewards) {
    if (!p.counted) return;
    std::optional<Dict> extra;
    switch (shopId) {
        case 61:
            userData::count_openbox_unit(p.count);
            userData::pity_id_openbox_unit(p.stage);
            // The grade doubles as the flag for an extra item: it stays at -1 unless a step was
            // passed.
            if (p.extraGrade >= 0) extra = Rewards::GetReward_tower(-1, p.extraGrade, "unit");
            break;
        case 62:
            userData::count_openbox_magicstone(p.count);
            if (p.extraGrade >= 0) extra = Rewards::GetReward_magicstone(-1, p.extraGrade, "general");
            break;
        case 64:
            userData::count_openbox_part(p.count);
            if (p.extraGrade >= 0) extra = Rewards::GetReward_part(-1, p.extraGrade, "general");
            break;
        case 65:
            userData::count_openbox_magicstone_special(p.count);
            if (p.extraGrade >= 0) extra = Rewards::GetReward_magicstone(-1, p.extraGrade, "general");
            break;
        case 66:
            userData::count_openbox_part_special(p.count);
            if (p.extraGrade >= 0) extra = Rewards::GetReward_part(-1, p.extraGrade, "general");
            break;
        default:
            break;
    }
    if (extra) rewards.push_back(std::move(*extra));
}

// The quest hook and the opened-box count of one box of a card.
void Count_box(int shopId) {
    switch (shopId) {
        case 61:
            Quest::Check_openbox_unit();
            break;
        case 62:
        case 65:
            Quest::Check_openbox_magicstone();
            break;
        case 64:
        case 66:
            Quest::Check_openbox_part();
            break;
        default:
            return;
    }
    anal::Check_sink("box", 1, "shop", shopId);
}

// Used after waits in place of a kept pointer: it finds the card now standing for the id, or null
// when the window has none.
Lobby_shop_item* CardItem(int shopId) {
    engine::GameObject* card = Lobby_shop::Card(shopId);
    return card ? card->GetComponent<Lobby_shop_item>() : nullptr;
}

}  // namespace

// Ties the card object to its shop id, collects its parts and wires its buttons. The id is set
// first because the drawing and the handlers read it, and the first draw comes last because it
// writes into the labels collected here.
void Lobby_shop_item::Init(int id) {
    shopId_ = id;
    engine::GameObject* self = &gameObject();
    trBtn_buy_ = Opt(self, "btns/btn_buy");
    trBtn_buy5_ = Opt(self, "btns/btn_buy5");
    trBtn_ad_ = Opt(self, "btns/btn_ad");
    auto label = [&](const char* path) {
        return engine::Ref<engine::ui::Text>(Shop_ui::Widget<engine::ui::Text>(Opt(self, path)));
    };
    t_name_ = label("t_name");
    t_desc_ = label("t_desc");
    t_amount_ = label("t_amount");
    t_amount_0_ = label("t_amount_0");
    t_amount_1_ = label("t_amount_1");
    t_pity_ = label("t_pity");
    // The handlers hold this reference instead of a bare pointer and test it at each click, so a
    // click that comes after the card has gone does nothing.
    engine::Ref<Lobby_shop_item> me(this);
    auto press = [me](const char* type) {
        // Copied into a string, so the handler owns the button's type.
        return [me, t = std::string(type)] {
            if (me) me->Press_btn(t).Detach();
        };
    };
    Shop_ui::OnClick(trBtn_buy(), press("buy"));
    Shop_ui::OnClick(trBtn_buy5(), press("buy5"));
    Shop_ui::OnClick(trBtn_ad(), press("ad"));
    Shop_ui::OnClick(Opt(self, "btn_infoChance"), [me] {
        if (me) me->Press_infoChance();
    });
    Shop_ui::OnClick(Opt(self, "btns/btn_reward"), [me] {
        if (me) me->Press_shopId4_reward().Detach();
    });
    // The numbers 0 to 2 in the button names are the step numbers under which the stats keep the
    // ladder's progress.
    for (int i = 0; i < 3; ++i)
        Shop_ui::OnClick(Opt(self, "btns/btn_ad_" + std::to_string(i)), [me, i] {
            if (me) me->Press_shopId4_ad(i).Detach();
        });
    SetUI();
}

// The cards listed here take their cool-down from the configuration, any other from its row in the
// shop sheet. Drawing and pressing both ask here, so the button shown and the check made on a
// press agree.
int Lobby_shop_item::cooltime() const {
    switch (shopId_) {
        case 61:
            return configs::COOL_TIME_SHOP_ID_61;
        case 62:
            return configs::COOL_TIME_SHOP_ID_62;
        case 64:
            return configs::COOL_TIME_SHOP_ID_64;
        default:
            return json_shop::cooltime(shopId_);
    }
}

std::string Lobby_shop_item::price_type() const {
    return json_shop::price_type(shopId_);
}

// Starts the draw and returns without waiting: the buttons and texts that depend on the cool-down
// may change only later.
void Lobby_shop_item::SetUI() {
    Draw().Detach();
}

// Draws price and buttons by the kind of price and the texts last. For gem and diamond cards the
// texts therefore wait until the cool-down has been read.
engine::Task<void> Lobby_shop_item::Draw() {
    engine::Ref<Lobby_shop_item> me(this);
    engine::GameObject* self = &gameObject();
    Shop_ui::SetActive(Opt(self, "btns/btn_buy/cost_origin"), false);
    Shop_ui::SetActive(Opt(self, "t_limit_day"), false);
    const std::string type = price_type();
    const std::string amount = json_shop::price_amount(shopId_);
    if (shopId_ == 4) {
        SetUI_shopId4Item();
    } else if (type == "diamond" || type == "gem") {
        Shop_ui::SetLabel(Opt(trBtn_buy(), "cost/t_value"), amount);
        Shop_ui::SetSprite(Opt(trBtn_buy(), "cost/icon"), "ui/icon_" + type + "_tight");
        // Cards 0, 1 and 2 get the price and its icon only; their buttons stay as the scene has
        // them.
        if (shopId_ != 0 && shopId_ != 1 && shopId_ != 2) {
            engine::Task<void> buttons = Await_btnTypes(type);
            co_await std::move(buttons);
            if (!me) co_return;  // the card went while the cool-down was read
        }
    } else if (type == "free" || type == "ad") {
        // For a box the price label is left alone; other free or ad products show the sheet's
        // amount.
        if (FirstReward(shopId_).find("box") == std::string::npos)
            Shop_ui::SetLabel(Opt(trBtn_buy(), "cost/t_value"), amount);
    }
    SetUI_label();
}

void Lobby_shop_item::Show_btnTypes(const std::string& type) {
    Await_btnTypes(type).Detach();
}

// Switches the ad button between its countdown and its free label, then shows the buy buttons with
// their prices. The type is taken by value because Show_btnTypes lets the task run on after its
// own argument may be gone.
engine::Task<void> Lobby_shop_item::Await_btnTypes(std::string type) {
    engine::Ref<Lobby_shop_item> me(this);
    if (engine::GameObject* ad = trBtn_ad()) {
        Shop_ui::SetActive(Opt(ad, "ad"), false);
        engine::Task<bool> finished = TimeManager_stamp::isFinish(Stamp(shopId_), cooltime());
        const bool over = co_await std::move(finished);
        // Both the card and its button can vanish during the wait, so both are tested and the
        // button is fetched anew before its children are touched.
        if (!me || !trBtn_ad()) co_return;
        ad = trBtn_ad();
        engine::GameObject* time = Opt(ad, "time");
        engine::GameObject* free = Opt(ad, "free");
        if (over) {
            Shop_ui::SetActive(time, false);
            if (auto* timer = Shop_ui::Widget<Shop_timer>(time)) engine::Destroy(*timer);
            Shop_ui::SetActive(free, true);
            Shop_ui::SetLabel(Opt(free, "t"), json::strUI(2004));
        } else {
            Shop_ui::SetActive(time, true);
            // Added only when absent, since each redraw during the cool-down comes through here
            // and would otherwise stack another timer.
            if (time && !time->GetComponent<Shop_timer>()) time->AddComponent<Shop_timer>();
            Shop_ui::SetActive(free, false);
        }
    }
    if (type == "gem" || type == "diamond") {
        const int price = tool::ToInt(json_shop::price_amount(shopId_));
        if (engine::GameObject* buy = trBtn_buy()) {
            buy->SetActive(true);
            Shop_ui::SetLabel(Opt(buy, "cost/t_value"), tool::StrN(price));
        }
        if (engine::GameObject* buy5 = trBtn_buy5()) {
            buy5->SetActive(true);
            // The 5LL makes the product 64 bits wide before it is formatted; a price of 300 shows
            // 1,500 for five.
            Shop_ui::SetLabel(Opt(buy5, "cost/t_value"), tool::StrN(5LL * price));
        }
    }
}

engine::Task<void> Lobby_shop_item::ResetTimer() {
    engine::Ref<Lobby_shop_item> me(this);
    // Copied before the wait, so that nothing below needs the card except the guarded redraw.
    const int id = shopId_;
    tool::tshow("RESET TIMER");
    Waiting::Show_trans();
    engine::Task<void> check = TimeManager_stamp::Check(Stamp(id), 0);
    co_await std::move(check);
    if (me) me->SetUI();
    // Runs whether or not the card is still there; otherwise the waiting screen would stay up.
    Waiting::Hide();
}

void Lobby_shop_item::SetUI_shopId4Item() {
    // Once the prize has been claimed the ladder is over, and the card is hidden without drawing
    // its steps.
    if (userData::isRewarded_shopId4()) {
        gameObject().SetActive(false);
        return;
    }
    // Stays true only while each of the three steps is done, and that alone brings out the prize
    // button.
    bool all = true;
    for (int step = 0; step < 3; ++step) {
        const bool done = userData::IsWatchedAd_shopId4(step);
        all = all && done;
        engine::GameObject* btn = Opt(&gameObject(), "btns/btn_ad_" + std::to_string(step));
        Shop_ui::SetActive(Opt(btn, "ad"), !done);
        Shop_ui::SetActive(Opt(btn, "check"), done);
    }
    engine::GameObject* prize = Opt(&gameObject(), "btns/btn_reward");
    Shop_ui::SetActive(prize, all);
    if (all) Shop_ui::SetLabel(Opt(prize, "t"), json::strUI(2004));
}

// A card has only some of the labels, so a missing one is skipped, and callers can write to each
// without asking.
void Lobby_shop_item::Text(engine::Ref<engine::ui::Text>& label, const std::string& text) {
    if (label) tool::SetLabel(*label, text);
}

void Lobby_shop_item::SetUI_label(const std::string& name, const std::string& desc) {
    Text(t_name_, name);
    Text(t_desc_, desc);
}

// Fills the texts by shop id, because the cards' descriptions hold different placeholders. Ids
// without a branch of their own fall to the last one, which reads the amounts out of the reward
// codes.
void Lobby_shop_item::SetUI_label() {
    const int id = shopId_;
    const std::string name = json_shop::name(id);
    std::string desc = json_shop::desc(id);
    if (id == 1) {
        SetUI_label(name, Replace(desc, "{count}", Yellow(tool::StrN(2 * Lobby_map::sweep_max))));
    } else if (id == 4) {
        SetUI_label(name, desc);
    } else if (id == 5) {
        std::vector<std::string> codes = json_shop::rewards(5);
        // Only the prefix is cut off: "gem_500" leaves "500" and "resource_100_3" leaves "3", the
        // figures the description shows for the two rewards. A missing code leaves its place
        // empty.
        std::string first = codes.size() > 0 ? Replace(codes[0], "gem_", "") : "";
        std::string second = codes.size() > 1 ? Replace(codes[1], "resource_100_", "") : "";
        desc = Replace(desc, "{count_reward_0}", first);
        // A grade of 0 means the card is no daily offer and the next branches are tried; card 52,
        // for example, gives grade 2.
        SetUI_label(name, Replace(desc, "{count_reward_1}", second));
    } else if (int grade = OfferGrade(id)) {
        SetUI_randomTowerBox(Lobby_shop_tap::selected_unit(grade), grade);
    } else if (id == 61) {
        SetUI_label(name, Replace(desc, "{name}", json::strUI(7021)));
        SetUI_pity(id);
    } else if (id == 62 || id == 64 || id == 65 || id == 66) {
        const bool special = id == 65 || id == 66;
        const bool stone = id == 62 || id == 65;
        desc = Replace(desc, "{grade}", json::strUI(special ? 7050 : 59));
        desc = Replace(desc, "{name}", json::strUI(stone ? 24 : 7080));
        if (special) desc = Replace(desc, "{count}", "1");
        SetUI_label(name, desc);
        SetUI_pity(id);
    } else {
        const std::vector<std::string> codes = json_shop::rewards(id);
        const std::string reward = codes.empty() ? std::string() : codes.front();
        if (reward.find("gem") != std::string::npos) {
            Text(t_amount_, AmountOf(reward));
        } else if (reward.find("diamond") != std::string::npos) {
            for (size_t i = 0; i < codes.size() && i < 2; ++i) {
                if (codes[i].find("diamond") == std::string::npos) continue;
                // The first code is the main amount and the second the bonus: "diamond_500" and
                // "diamond_50" are shown as 500 and +50. Codes past the second are not shown.
                if (i == 0) Text(t_amount_0_, AmountOf(codes[i]));
                if (i == 1) Text(t_amount_1_, "+" + AmountOf(codes[i]));
            }
        }
        Text(t_name_, name);
        // The amount is put in only where the description has a place for it, and it is that of
        // the first reward.
        if (desc.find("##") != std::string::npos) desc = Replace(desc, "##", Yellow(AmountOf(reward)));
        Text(t_desc_, desc);
    }
}

// Tells how many boxes remain until the extra item: with a step of 10 and a counter of 8 the line
// says 2. The steps and grades here repeat those of Plan_pity and have to change with them, or the
// card would promise something other than what is granted.
void Lobby_shop_item::SetUI_pity(int id) {
    std::string line = json::strUI(453);
    if (id == 61) {
        const int stage = userData::pity_id_openbox_unit();
        const int steps[] = {config_limit::count_pity_box_unit_cycle_0,
                             config_limit::count_pity_box_unit_cycle_1,
                             config_limit::count_pity_box_unit_cycle_2};
        if (stage < 0 || stage > 2) return;  // no step: the line stays as it was
        line = Replace(line, "{count}", Yellow(tool::StrN(steps[stage] - userData::count_openbox_unit())));
        // The same mapping as in Plan_pity: stages 0 to 2 promise grades 3 to 5.
        line = Replace(line, "{grade}", Yellow(tool::GetGradeName(3 + stage)));
        line = Replace(line, "{name}", json::strUI(7021));
        line = Replace(line, "{amount}", Yellow("1"));
    } else {
        int step = 0, counter = 0, nameId = 0, grade = 0;
        switch (id) {
            case 62:
                step = config_limit::count_pity_box_magicstone,
                counter = userData::count_openbox_magicstone();
                nameId = 24, grade = 2;
                break;
            case 64:
                step = config_limit::count_pity_box_part, counter = userData::count_openbox_part();
                nameId = 7080, grade = 2;
                break;
            case 65:
                step = config_limit::count_pity_box_magicstone_special;
                counter = userData::count_openbox_magicstone_special();
                nameId = 24, grade = 4;
                break;
            case 66:
                step = config_limit::count_pity_box_part_special,
                counter = userData::count_openbox_part_special();
                nameId = 7080, grade = 4;
                break;
            default:
                return;
        }
        line = Replace(line, "{count}", Yellow(tool::StrN(step - counter)));
        line = Replace(line, "{amount}", "1");
        line = Replace(line, "{name}", json::strUI(nameId));
        line = Replace(line, "{grade}", Yellow(tool::GetGradeName(grade)));
    }
    Text(t_pity_, "* " + line);
}

// Draws a daily offer card. A negative tower id stands for no offer, in which case neither the
// tower's name nor its icon is looked up; the grade's name and colour are drawn in both cases.
void Lobby_shop_item::SetUI_randomTowerBox(int tower_id, int grade_id) {
    const std::string gradeName = tool::GetGradeName(grade_id);
    std::string name = Replace(json_shop::name(shopId_), "{grade}", gradeName);
    // No offer: the card is hidden; its row name is all there is to draw.
    if (tower_id >= 0) name += " - " + json_unit::name(tower_id);
    std::string desc = Replace(json::strUI(9032), "{grade}", gradeName);
    SetUI_label(name, Replace(desc, "{count}", Yellow("1")));
    if (tower_id >= 0)
        Shop_ui::SetSprite(Opt(&gameObject(), "icon/sprite"), "new/icon/unit/" + std::to_string(tower_id));
    Shop_ui::SetColor(Opt(&gameObject(), "icon/outline_grade"), tool::GetGradeColor(grade_id));
}

void Lobby_shop_item::Press_infoChance() {
    Dialog_infoBox::Show("box_" + FirstReward(shopId_), "shop").Detach();
}

engine::Task<void> Lobby_shop_item::Press_shopId4_ad(int index) {
    // The ladder's steps and its prize share card 4's payout name, so while one of them is running
    // a press on another is ignored.
    Payout::Running running = Payout::Start(Payout_name(4));
    if (!running || userData::IsWatchedAd_shopId4(index)) co_return;
    engine::Task<bool> paid = ads::Show_rewarded("shopId4_" + std::to_string(index));
    // Waited for although the answer is not used: the payout is held until this coroutine ends,
    // and so for the whole time the ad runs.
    co_await std::move(paid);
}

engine::Task<void> Lobby_shop_item::Press_shopId4_reward() {
    engine::Ref<Lobby_shop_item> me(this);
    Payout::Running running = Payout::Start(Payout_name(4));
    if (!running || userData::isRewarded_shopId4()) co_return;
    // Taken before it is paid, so a second press finds it taken; a prize the backend refused
    // stays to be claimed.
    userData::isRewarded_shopId4(true);
    engine::Task<void> mark = userData::Save_player_stats();
    co_await std::move(mark);
    // The prize for finishing card 4's ladder is listed in row 5 of the sheet, not in row 4.
    engine::Task<Rewards::Grant> grant = Rewards::Get(Rewards::Make_rewards(json_shop::rewards(5)));
    const Rewards::Grant granted = co_await std::move(grant);
    // Only a grant that brought nothing reopens the prize. After a partial one the claim stands,
    // since reopening it would hand out the delivered part again.
    if (granted.none()) {
        userData::isRewarded_shopId4(false);
        engine::Task<void> unmark = userData::Save_player_stats();
        co_await std::move(unmark);
        co_return;
    }
    if (me) {
        // With its listeners gone the button cannot claim again, even if something shows the card
        // once more.
        if (auto* b = Shop_ui::Widget<engine::ui::Button>(Opt(&me->gameObject(), "btns/btn_reward")))
            b->onClick().RemoveAllListeners();
        me->gameObject().SetActive(false);
    }
    if (engine::GameObject* content = Lobby_shop::trContents("package")) {
        Shop_ui::SetActive(Opt(content, "tap_event"), false);
        // Moving card 5 to the end of the list closes the gap left by the hidden ladder and its
        // heading.
        if (engine::GameObject* card5 = Opt(content, "5")) card5->SetAsLastSibling();
        Shop_ui::SetActive(Opt(content, "blank_tapDaily"), false);
    }
}

// Routes a press by the card's price type and the button's type. Id, price and price type are
// copied up front, so that the code after a wait does not have to read the card, which may be
// gone.
engine::Task<void> Lobby_shop_item::Press_btn(std::string type) {
    const int id = shopId_;
    const std::string priceType = price_type();
    const int price = tool::ToInt(json_shop::price_amount(id));
    // Reads the card's cool-down through this object, so it has to be called before the first
    // wait, as both branches below do.
    auto cooled = [&]() -> engine::Task<bool> { return TimeManager_stamp::isFinish(Stamp(id), cooltime()); };
    // A reward or free product pays here; its press holds the card's payout until it is done.
    Payout::Running running;
    // Gem and diamond purchases are left out here: they take the payout in Process_buy, once the
    // dialog calls it.
    if (priceType == "free" || priceType == "ad" || (priceType == "gem" && type == "ad")) {
        running = Payout::Start(Payout_name(id));
        if (!running) co_return;
    }
    if (priceType == "free") {
        engine::Task<bool> check = cooled();
        if (co_await std::move(check)) {
            engine::Task<void> stamp = TimeManager_stamp::Check(Stamp(id), 0);
            co_await std::move(stamp);
            if (Lobby_shop_item* card = CardItem(id)) card->SetUI();
            anal::Tracking_sales(id);
        } else {
            Toast::Show("After all the remaining time has been consumed, please try again.", "negative");
        }
    } else if (priceType == "ad" || (priceType == "gem" && type == "ad")) {
        engine::Task<bool> check = cooled();
        if (co_await std::move(check)) {
            // The stamp's name tells the ad which product it pays for. The cool-down is not
            // restarted here; Lobby_shop::Get_reward_byAd does that just before it grants.
            engine::Task<bool> paid = ads::Show_rewarded(Stamp(id));
            co_await std::move(paid);
        } else {
            Toast::Show(json::strUI(4002), "negative");
        }
    } else if (priceType == "diamond") {
        engine::Task<std::optional<int>> read = Resource::getValue("diamond");
        std::optional<int> balance = co_await std::move(read);
        // No balance means the read failed, which is not the same as having too little, so the
        // player is not sent to the diamond tab.
        if (!balance) {
            engine::LogInfo("shop: the diamond balance cannot be read; nothing bought");
        } else if (*balance < price) {
            // The tab is switched first and its list scrolled afterwards, so the player lands
            // among the diamond products behind the notice.
            Lobby_shop_tap::Show_tap("diamond");
            if (engine::GameObject* tr = Lobby_shop::tr())
                if (auto* scroll = Shop_ui::Widget<engine::ui::ScrollRect>(
                        Opt(tr, "layout/layout_diamond/scroll_inventory")))
                    if (engine::ui::RectTransform* content = scroll->content())
                        content->SetAnchoredPosition({0, 900});
            Dialog_notice::Show("PURCHASE", Replace(json::strUI(265), "{name}", json::strUI(300)), "left",
                                true);
        } else {
            // Process_buy gets only the id and the count and needs no card, so a confirmation
            // still works after the card has been replaced.
            Dialog_buy_shopItem::Show(id, 1, price, Process_buy);
        }
    } else if (priceType == "gem" && (type == "buy" || type == "buy5")) {
        const int count = type == "buy5" ? 5 : 1;
        // A price of 300 with "buy5" makes 1500. This check only spares the player a pointless
        // dialog; the payment in Process_buy decides.
        const int cost = count * price;
        engine::Task<std::optional<int>> read = Resource::getValue("gem");
        std::optional<int> balance = co_await std::move(read);
        if (!balance)
            engine::LogInfo("shop: the gem balance cannot be read; nothing bought");
        else if (*balance < cost)
            Dialog_notice::Show("PURCHASE", Replace(json::strUI(265), "{name}", json::strUI(301)), "left",
                                true);
        else
            Dialog_buy_shopItem::Show(id, count, cost, Process_buy);
    }
    Sound::Playsfx("click");
}

// Carries out a confirmed purchase in a fixed order: pay, count, grant, then store the stats. A
// failure at the payment ends it with nothing changed, and a grant that brings nothing sends the
// payment, counters and daily offer back.
engine::Task<void> Lobby_shop_item::Process_buy(int target_shopId, int item_count) {
    const int id = target_shopId;
    Payout::Running running = Payout::Start(Payout_name(id));
    if (!running) co_return;
    tool::tshow("PROCESS BUY SHOP ID : " + std::to_string(id) + " | COUNT : " + std::to_string(item_count));
    Sound::Playsfx("click");
    const std::string priceType = json_shop::price_type(id);
    // The price is read from the sheet again instead of being passed in by the dialog.
    const int cost = tool::ToInt(json_shop::price_amount(id)) * item_count;
    std::vector<std::string> codes;
    const std::vector<std::string> row = json_shop::rewards(id);
    // The row's codes are repeated once per box: five boxes of a row with two codes make ten.
    for (int i = 0; i < item_count; ++i) codes.insert(codes.end(), row.begin(), row.end());
    engine::Task<Resource::Change> pay = Resource::Decrease(priceType, cost);
    // Nothing is granted or counted for a payment the backend did not take.
    const Resource::Change paid = co_await std::move(pay);
    if (!paid.all()) {
        engine::LogInfo("shop: the payment for shop id " + std::to_string(id) +
                        " was refused; nothing granted");
        co_return;
    }
    for (int i = 0; i < item_count; ++i) Count_box(id);
    std::vector<Dict> rewards = Rewards::Make_rewards(codes);
    // The counters move only for boxes that were paid for.
    const PityCounters pity = Pity_now();
    Apply_pity(id, Plan_pity(id, item_count), rewards);
    const int grade = OfferGrade(id);
    // Remembered before the offer is cleared below, because a refused grant has to put this tower
    // back on sale.
    const int offered = grade ? Lobby_shop_tap::selected_unit(grade) : -1;
    if (grade) {
        // The offer is used up in memory and in the store before the grant, so a daily tower
        // cannot be bought a second time while the first is on its way.
        Lobby_shop_tap::selected_unit(grade) = -1;
        prefs::Set_data(Lobby_shop_tap::OfferKey(grade), "int", Value(-1));
    }
    engine::Task<Rewards::Grant> grant = Rewards::Get(rewards);
    const Rewards::Grant granted = co_await std::move(grant);
    if (granted.none()) {
        // Nothing of the purchase arrived: the payment and the counters go back.
        engine::LogInfo("shop: the grant of shop id " + std::to_string(id) +
                        " was refused; the payment is returned");
        Restore_pity(pity);
        if (grade) {
            Lobby_shop_tap::selected_unit(grade) = offered;
            prefs::Set_data(Lobby_shop_tap::OfferKey(grade), "int", Value(offered));
        }
        engine::Task<Resource::Change> refund = Resource::Increase(priceType, cost);
        const Resource::Change refunded = co_await std::move(refund);
        // A refund that fails cannot be settled here, so it is reported with the shop id.
        if (!refunded.all())
            tool::show_error("SHOP : THE PAYMENT FOR SHOP ID " + std::to_string(id) +
                             " COULD NOT BE RETURNED");
    } else {
        // A partial grant keeps the payment and the counters: part of the goods has arrived, so
        // the purchase stands and only the loss is reported.
        if (!granted.all())
            tool::show_error("SHOP : PART OF THE GRANT OF SHOP ID " + std::to_string(id) + " WAS NOT STORED");
        anal::Tracking_sales(id);
    }
    // Both outcomes meet here, so the stored stats hold either the moved counters or the restored
    // ones.
    engine::Task<void> save = userData::Save_player_stats();
    co_await std::move(save);
    if (Lobby_shop_item* card = CardItem(id)) card->SetUI();
}

// The way in for boxes that are not bought, such as those earned by an ad. The counters move at
// once, so a caller that may have to undo this takes Pity_now beforehand.
void Lobby_shop_item::Advance_pity(int shopId, int count, std::vector<Dict>& rewards) {
    Apply_pity(shopId, Plan_pity(shopId, count), rewards);
}

Lobby_shop_item::PityCounters Lobby_shop_item::Pity_now() {
    // The values are matched to the fields by position, so their order must follow the declaration
    // of PityCounters; a swap would compile and restore the wrong counters.
    return {userData::count_openbox_unit(),
            userData::pity_id_openbox_unit(),
            userData::count_openbox_magicstone(),
            userData::count_openbox_part(),
            userData::count_openbox_magicstone_special(),
            userData::count_openbox_part_special()};
}

// Puts back the counters together with card 61's stage: with the count alone, the next box would
// be measured against the wrong step of the cycle.
void Lobby_shop_item::Restore_pity(const PityCounters& c) {
    userData::count_openbox_unit(c.unit);
    userData::pity_id_openbox_unit(c.unitStage);
    userData::count_openbox_magicstone(c.magicstone);
    userData::count_openbox_part(c.part);
    userData::count_openbox_magicstone_special(c.magicstoneSpecial);
    userData::count_openbox_part_special(c.partSpecial);
}

// Purchases, ads and the ladder of one card must all start their payout under this name, since
// that is what makes them exclude each other; other cards are not held up.
std::string Lobby_shop_item::Payout_name(int shopId) {
    return Stamp(shopId);
}

}  // namespace qm
