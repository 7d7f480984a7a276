#include "economy/Dialog_chargeSweep.h"

#include <optional>

#include "core/configs.h"
#include "core/tool.h"
#include "core/v.h"
#include "economy/ChargeDialog.h"
#include "economy/Hooks.h"
#include "economy/Resource.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "playerdata/TimeManager_stamp.h"
#include "playerdata/timer_leftTime_chargeSweep.h"
#include "sheets/json.h"

namespace qm::Dialog_chargeSweep {
namespace {

constexpr const char* kStamp = "AD_CHARGE_SWEEP";
// The payout both buttons share.
constexpr const char* kPayout = "chargeSweep";
constexpr const char* kLeftAd = "CHARGELEFT_SWEEP_DAILY_AD";
constexpr const char* kLeftGem = "CHARGELEFT_SWEEP_DAILY_GEM";
// The daily sizes the counter labels show.
constexpr int kDailyAd = 1;
constexpr int kDailyGem = 2;

engine::Ref<engine::GameObject> panel;
const engine::StartValues startValues{panel};

engine::Task<void> Charge(std::string type);

void Press_ad() {
    Charge("ad");
}
void Press_gem() {
    Charge("gem");
}
void Press_close() {
    Hide();
}

// Runs on the first use, and again once a scene rebuild has replaced the panel.
void SetUp() {
    if (panel) return;
    engine::GameObject* ui = v::trUI();
    engine::GameObject* p = ui ? engine::Get(*ui, "window/dialog_chargeSweep") : nullptr;
    if (!p) return;
    panel = p;
    ChargeDialog::WireButtons(*p, Press_ad, Press_gem, Press_close);
    timer_leftTime_chargeSweep::SetUI_btns = [] { Dialog_chargeSweep::SetUI_btns(); };
}

void SetText(const std::string& path, const std::string& text) {
    ChargeDialog::SetText(tr(), path, text);
}

// The labels of the balances and the day's counters, each read from its resource; a label
// whose balance cannot be read keeps what it shows.
engine::Task<void> SetUI_resource() {
    // Each answer is taken into a local first: a step awaited inside a condition is not kept
    // alive across its wait by every compiler.
    const std::optional<int> sweep = co_await Resource::getValue("sweep");
    const std::optional<int> gem = co_await Resource::getValue("gem");
    const std::optional<int> leftAd = co_await Resource::getValue(kLeftAd);
    const std::optional<int> leftGem = co_await Resource::getValue(kLeftGem);
    if (sweep)
        SetText("layout/top/resource/sweep/t", json::strUI(227) + " : " +
                                                   tool::Set_yellow(tool::StrN(*sweep)) + "/" +
                                                   tool::StrN(2 * Resource::kSweepMax));
    if (gem) SetText("layout/top/resource/gem/t", tool::StrN(*gem));
    if (leftAd) SetText("layout/product/ad/desc/t", ChargeDialog::CounterLabel(*leftAd, kDailyAd));
    if (leftGem) SetText("layout/product/gem/desc/t", ChargeDialog::CounterLabel(*leftGem, kDailyGem));
}

engine::Task<void> SetUI_btnsStep() {
    co_await ChargeDialog::SetUI_btnAd<timer_leftTime_chargeSweep>(engine::Ref<engine::GameObject>(tr()),
                                                                   kStamp, config_cooltime::charge_sweep);
    SetText("layout/product/gem/btn_gem/t", tool::StrN(kPrice));
}

void SetUI() {
    SetText("layout/top/t_title", json::strUI(240));
    SetText("layout/desc/t", json::strUI(241));
    SetUI_btns();
    SetUI_resource();
    economy_hooks::refreshMapResources().Detach();
}

// The tests and refusals of a press, under the transparent waiting overlay. A balance that
// cannot be read ends the press with nothing changed (the read logged why).
engine::Task<void> ChargeChecks(std::string type) {
    if (type == "ad") {
        auto left = co_await Resource::getValue(kLeftAd);
        if (!left) co_return;
        if (*left <= 0) {
            ChargeDialog::Refuse(239);
            co_return;
        }
        auto sweep = co_await Resource::getValue("sweep");
        if (!sweep) co_return;
        if (*sweep >= Resource::kSweepMax) {
            ChargeDialog::Refuse(239);
            co_return;
        }
        const bool over = co_await TimeManager_stamp::isFinish(kStamp, config_cooltime::charge_sweep);
        if (over) {
            engine::Task<bool> paid = economy_hooks::showRewarded("AD_CHARGE_SWEEP");
            co_await std::move(paid);
            co_return;
        }
        auto again = co_await Resource::getValue(kLeftAd);
        if (again && *again <= 0) {
            ChargeDialog::RefuseNotEnough(7009);
            co_return;
        }
        ChargeDialog::Refuse(239);
        co_return;
    }
    if (type == "gem") {
        auto gem = co_await Resource::getValue("gem");
        if (!gem) co_return;
        if (*gem < kPrice) {
            ChargeDialog::RefuseNotEnough(301);
            co_return;
        }
        auto left = co_await Resource::getValue(kLeftGem);
        auto sweep = co_await Resource::getValue("sweep");
        if (!left || !sweep) co_return;
        if (*left > 0 && *sweep < Resource::kSweepMax) {
            engine::Task<bool> paid = Charge_sweep("gem");
            co_await std::move(paid);
            co_return;
        }
        auto again = co_await Resource::getValue(kLeftGem);
        if (again && *again <= 0) {
            ChargeDialog::RefuseNotEnough(7009);
            co_return;
        }
        ChargeDialog::Refuse(239);
        co_return;
    }
}

// A press runs to its end under the dialog's payout; a press meanwhile is ignored.
engine::Task<void> Charge(std::string type) {
    ChargeDialog::Press press(kPayout);
    if (!press) co_return;
    engine::Task<void> checks = ChargeChecks(std::move(type));
    co_await std::move(checks);
}

// Adds the one ticket a charge pays; true when the backend took it.
engine::Task<bool> AddTicket() {
    engine::Task<Resource::Change> ticket = Resource::Increase("sweep", 1);
    co_return (co_await std::move(ticket)).all();
}

}  // namespace

engine::GameObject* tr() {
    SetUp();
    return panel.Get();
}

void Show() {
    engine::GameObject* p = tr();
    if (!p) return;
    tool::ShowLayout(*p);
    SetUI();
}

void Hide() {
    if (engine::GameObject* p = tr()) tool::HideLayout(*p);
}

void SetUI_btns() {
    SetUI_btnsStep();
}

engine::Task<bool> Charge_sweep(std::string type) {
    if (type != "ad" && type != "gem") co_return false;
    // The free charge restarts its cool-down and lowers its counter; the paid one takes the
    // gems and lowers its counter. Both then add the ticket.
    ChargeDialog::Takes takes;
    if (type == "gem") takes.emplace_back("gem", kPrice);
    takes.emplace_back(type == "ad" ? kLeftAd : kLeftGem, 1);
    engine::Task<bool> charge = ChargeDialog::Pay(type == "ad" ? kStamp : "", std::move(takes), AddTicket);
    const bool paid = co_await std::move(charge);
    SetUI();
    co_return paid;
}

}  // namespace qm::Dialog_chargeSweep
