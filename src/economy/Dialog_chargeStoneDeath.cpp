#include "economy/Dialog_chargeStoneDeath.h"

#include <algorithm>
#include <optional>

#include "core/tool.h"
#include "core/v.h"
#include "economy/ChargeDialog.h"
#include "economy/Hooks.h"
#include "economy/Resource.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "playerdata/TimeManager_stamp.h"
#include "sheets/json.h"

namespace qm::Dialog_chargeStoneDeath {
namespace {

constexpr const char* kStamp = "AD_CHARGE_STONEDEATH";
// The payout both buttons share.
constexpr const char* kPayout = "chargeDeathstone";
constexpr const char* kLeftAd = "CHARGELEFT_DSTONE_DAILY_AD";
constexpr const char* kLeftGem = "CHARGELEFT_DSTONE_DAILY_GEM";
// The daily sizes the counter labels show.
constexpr int kDailyAd = 5;
constexpr int kDailyGem = 10;
// The regeneration pace the description names: this many stones every this many minutes.
constexpr int kDescMinutes = 10;
constexpr int kDescCount = 1;

engine::Ref<engine::GameObject> panel;
const engine::StartValues startValues{panel};

void Press_ad() {
    Charge("ad");
}
void Press_gem() {
    Charge("gem");
}
void Press_close() {
    if (engine::GameObject* p = tr()) tool::HideLayout(*p);
}

// Runs on the first use, and again once a scene rebuild has replaced the panel.
void SetUp() {
    if (panel) return;
    engine::GameObject* ui = v::trUI();
    engine::GameObject* p = ui ? engine::Get(*ui, "window/dialog_chargeDeathstone") : nullptr;
    if (!p) return;
    panel = p;
    ChargeDialog::WireButtons(*p, Press_ad, Press_gem, Press_close);
    timer_leftTime_chargeDeathStone::SetUI_btnAd = [] { Dialog_chargeStoneDeath::SetUI_btnAd().Detach(); };
}

void SetText(const std::string& path, const std::string& text) {
    ChargeDialog::SetText(tr(), path, text);
}

std::string Replaced(std::string text, const std::string& what, const std::string& with) {
    if (auto at = text.find(what); at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}

// The title, the description, the product labels and the day's counters, each counter read
// from its resource; a counter that cannot be read keeps what it shows.
engine::Task<void> SetUI() {
    SetText("layout/top/t_title", json::strUI(225));
    std::string desc = Replaced(json::strUI(237), "{min}", tool::Set_yellow(tool::StrN(kDescMinutes)));
    SetText("layout/desc/t", Replaced(desc, "{count}", tool::Set_yellow(tool::StrN(kDescCount))));
    SetText("layout/product/ad/icon/t", "+" + tool::StrN(amount_charge_byAd));
    SetText("layout/product/gem/icon/t", "+" + tool::StrN(amount_charge_byGem));
    SetText("layout/product/gem/btn_gem/t", tool::StrN(price_charge_byGem));
    // Each answer is taken into a local first: a step awaited inside a condition is not kept
    // alive across its wait by every compiler.
    const std::optional<int> leftAd = co_await Resource::getValue(kLeftAd);
    if (leftAd) SetText("layout/product/ad/desc/t", ChargeDialog::CounterLabel(*leftAd, kDailyAd));
    const std::optional<int> leftGem = co_await Resource::getValue(kLeftGem);
    if (leftGem) SetText("layout/product/gem/desc/t", ChargeDialog::CounterLabel(*leftGem, kDailyGem));
}

// The death-stone and gem balances at the top; a balance that cannot be read keeps its label.
engine::Task<void> SetUI_resource() {
    const std::optional<int> stones = co_await Resource::getValue("stone_death");
    if (stones)
        SetText("layout/top/resource/stone_death/t",
                tool::Set_yellow(tool::StrN(*stones)) + "/" + tool::StrN(Resource::kStoneDeathMax));
    const std::optional<int> gem = co_await Resource::getValue("gem");
    if (gem) SetText("layout/top/resource/gem/t", tool::StrN(*gem));
}

engine::Task<void> Show_dialogStoneDeath() {
    tool::tshow("22222");
    ChargeDialog::OverlayUntilDone overlay;
    engine::GameObject* p = tr();
    if (!p) co_return;
    tool::ShowLayout(*p);
    co_await SetUI();
    co_await SetUI_resource();
    co_await SetUI_btnAd();
}

// A charge left today under `leftKey` and room under the cap; refuses with 239 otherwise.
// A balance that cannot be read answers false with no toast (the read logged why).
engine::Task<bool> HasChargeAndRoom(std::string leftKey) {
    const std::optional<int> left = co_await Resource::getValue(std::move(leftKey));
    if (!left) co_return false;
    if (*left <= 0) {
        ChargeDialog::Refuse(239);
        co_return false;
    }
    const std::optional<int> stones = co_await Resource::getValue("stone_death");
    if (!stones) co_return false;
    if (*stones >= Resource::kStoneDeathMax) {
        ChargeDialog::Refuse(239);
        co_return false;
    }
    co_return true;
}

// The tests and refusals of a press, in their order. A balance that cannot be read ends the
// press with nothing changed (the read logged why).
engine::Task<void> ChargeChecks(std::string type) {
    if (type == "ad") {
        engine::Task<bool> room = HasChargeAndRoom(kLeftAd);
        if (!co_await std::move(room)) co_return;
        const bool over = co_await TimeManager_stamp::isFinish(kStamp, cooltime_ad);
        if (!over) {
            ChargeDialog::Refuse(7015);
            co_return;
        }
        engine::Task<bool> paid = economy_hooks::showRewarded(std::string(kStamp));
        co_await std::move(paid);
    } else if (type == "gem") {
        const std::optional<int> gem = co_await Resource::getValue("gem");
        if (!gem) co_return;
        if (*gem < price_charge_byGem) {
            ChargeDialog::RefuseNotEnough(301);
            co_return;
        }
        engine::Task<bool> room = HasChargeAndRoom(kLeftGem);
        if (!co_await std::move(room)) co_return;
        engine::Task<bool> paid = Charge_deathstone("gem");
        co_await std::move(paid);
    }
}

// A press runs to its end under the dialog's payout; a press meanwhile is ignored.
engine::Task<void> ChargeCovered(std::string type) {
    ChargeDialog::Press press(kPayout);
    if (!press) co_return;
    engine::Task<void> checks = ChargeChecks(std::move(type));
    co_await std::move(checks);
}

// Adds up to `amount` stones without passing the cap from `current`; true when nothing was
// missing or the backend took the stones.
engine::Task<bool> AddUpToCap(int current, int amount) {
    const int add = std::min(amount, Resource::kStoneDeathMax - current);
    if (add <= 0) co_return true;
    engine::Task<Resource::Change> stones = Resource::Increase("stone_death", add);
    co_return (co_await std::move(stones)).all();
}

}  // namespace

engine::GameObject* tr() {
    SetUp();
    return panel.Get();
}

void Show_dialog() {
    Show_dialogStoneDeath().Detach();
}

engine::Task<void> SetUI_btnAd() {
    co_await ChargeDialog::SetUI_btnAd<timer_leftTime_chargeDeathStone>(engine::Ref<engine::GameObject>(tr()),
                                                                        kStamp, cooltime_ad);
}

void Charge(std::string type) {
    ChargeCovered(std::move(type)).Detach();
}

engine::Task<bool> Charge_deathstone(std::string type) {
    tool::tshow("type : " + type);
    if (type != "ad" && type != "gem") co_return false;
    const std::optional<int> current = co_await Resource::getValue("stone_death");
    if (!current) co_return false;
    // The free charge restarts its cool-down and lowers its counter; the paid one lowers its
    // counter and takes the gems. Both then add the stones.
    const int stones = *current;
    const int amount = type == "ad" ? amount_charge_byAd : amount_charge_byGem;
    ChargeDialog::Takes takes = {{type == "ad" ? kLeftAd : kLeftGem, 1}};
    if (type == "gem") takes.emplace_back("gem", price_charge_byGem);
    engine::Task<bool> charge = ChargeDialog::Pay(type == "ad" ? kStamp : "", std::move(takes),
                                                  [stones, amount] { return AddUpToCap(stones, amount); });
    const bool paid = co_await std::move(charge);
    co_await SetUI();
    co_await SetUI_resource();
    co_await SetUI_btnAd();
    co_return paid;
}

}  // namespace qm::Dialog_chargeStoneDeath
