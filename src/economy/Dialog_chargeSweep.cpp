#include "economy/Dialog_chargeSweep.h"

#include <optional>

#include "core/Toast.h"
#include "core/Waiting.h"
#include "core/configs.h"
#include "core/timer_leftTime_chargeSweep.h"
#include "core/tool.h"
#include "core/v.h"
#include "economy/Resource.h"
#include "economy/ads.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "lobby/Lobby_map.h"
#include "playerdata/TimeManager_stamp.h"
#include "sheets/json.h"

namespace qm::Dialog_chargeSweep {
namespace {

constexpr const char* kStamp = "AD_CHARGE_SWEEP";
constexpr const char* kLeftAd = "CHARGELEFT_SWEEP_DAILY_AD";
constexpr const char* kLeftGem = "CHARGELEFT_SWEEP_DAILY_GEM";
// The daily sizes the counter labels show.
constexpr int kDailyAd = 1;
constexpr int kDailyGem = 2;

engine::Ref<engine::GameObject> panel;

engine::Task<void> Charge(std::string type);

void Wire(engine::GameObject& from, const char* path, void (*action)()) {
    if (engine::GameObject* o = engine::Get(from, path))
        if (auto* button = o->GetComponent<engine::ui::Button>()) button->onClick().AddListener(action);
}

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
    Wire(*p, "layout/product/ad/btn_ad", Press_ad);
    Wire(*p, "layout/product/gem/btn_gem", Press_gem);
    Wire(*p, "btn_close", Press_close);
    Wire(*p, "layout/btns/btn_close", Press_close);
    timer_leftTime_chargeSweep::SetUI_btns = [] { Dialog_chargeSweep::SetUI_btns(); };
}

engine::ui::Text* Label(const std::string& path) {
    engine::GameObject* p = tr();
    engine::GameObject* o = p ? engine::Get(*p, path) : nullptr;
    return o ? o->GetComponent<engine::ui::Text>() : nullptr;
}

void SetText(const std::string& path, const std::string& text) {
    if (auto* t = Label(path)) tool::SetLabel(*t, text);
}

void Refuse(int textId) {
    Toast::Show(json::strUI(textId), "negative");
}
void RefuseNotEnough(int nameId) {
    std::string text = json::strUI(265);
    const std::string name = json::strUI(nameId);
    if (auto at = text.find("{name}"); at != std::string::npos) text.replace(at, 6, name);
    Toast::Show(text, "negative");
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
    auto counter = [](int left, int daily) {
        return json::strUI(7009) + " : " + tool::Set_yellow(tool::StrN(left)) + "/" + tool::StrN(daily);
    };
    if (sweep)
        SetText("layout/top/resource/sweep/t", json::strUI(227) + " : " +
                                                   tool::Set_yellow(tool::StrN(*sweep)) + "/" +
                                                   tool::StrN(2 * Resource::kSweepMax));
    if (gem) SetText("layout/top/resource/gem/t", tool::StrN(*gem));
    if (leftAd) SetText("layout/product/ad/desc/t", counter(*leftAd, kDailyAd));
    if (leftGem) SetText("layout/product/gem/desc/t", counter(*leftGem, kDailyGem));
}

engine::Task<void> SetUI_btnsStep() {
    const bool over = co_await TimeManager_stamp::isFinish(kStamp, config_cooltime::charge_sweep);
    engine::GameObject* p = tr();
    engine::GameObject* btn = p ? engine::Get(*p, "layout/product/ad/btn_ad") : nullptr;
    if (btn) {
        if (engine::GameObject* icon = engine::Get(*btn, "icon")) icon->SetActive(false);
        auto* timer = btn->GetComponent<timer_leftTime_chargeSweep>();
        if (over) {
            if (timer) engine::Destroy(*timer);
            SetText("layout/product/ad/btn_ad/t", json::strUI(2004));
        } else {
            SetText("layout/product/ad/btn_ad/t", "");
            if (!timer) btn->AddComponent<timer_leftTime_chargeSweep>();
        }
    }
    SetText("layout/product/gem/btn_gem/t", tool::StrN(kPrice));
}

void SetUI() {
    SetText("layout/top/t_title", json::strUI(240));
    SetText("layout/desc/t", json::strUI(241));
    SetUI_btns();
    SetUI_resource();
    Lobby_map::SetUI_resource().Detach();
}

// The tests and refusals of a press, under the transparent waiting overlay. A balance that
// cannot be read ends the press with nothing changed (the read logged why).
engine::Task<void> ChargeChecks(std::string type) {
    if (type == "ad") {
        auto left = co_await Resource::getValue(kLeftAd);
        if (!left) co_return;
        if (*left <= 0) {
            Refuse(239);
            co_return;
        }
        auto sweep = co_await Resource::getValue("sweep");
        if (!sweep) co_return;
        if (*sweep >= Resource::kSweepMax) {
            Refuse(239);
            co_return;
        }
        const bool over = co_await TimeManager_stamp::isFinish(kStamp, config_cooltime::charge_sweep);
        if (over) {
            ads::Show_rewarded("AD_CHARGE_SWEEP");
            co_return;
        }
        auto again = co_await Resource::getValue(kLeftAd);
        if (again && *again <= 0) {
            RefuseNotEnough(7009);
            co_return;
        }
        Refuse(239);
        co_return;
    }
    if (type == "gem") {
        auto gem = co_await Resource::getValue("gem");
        if (!gem) co_return;
        if (*gem < kPrice) {
            RefuseNotEnough(301);
            co_return;
        }
        auto left = co_await Resource::getValue(kLeftGem);
        auto sweep = co_await Resource::getValue("sweep");
        if (!left || !sweep) co_return;
        if (*left > 0 && *sweep < Resource::kSweepMax) {
            const bool paid = co_await Resource::Decrease("gem", kPrice);
            if (paid) co_await Charge_sweep("gem");
            co_return;
        }
        auto again = co_await Resource::getValue(kLeftGem);
        if (again && *again <= 0) {
            RefuseNotEnough(7009);
            co_return;
        }
        Refuse(239);
        co_return;
    }
}

// Takes the overlay down on every way out of a press, a failed step included.
struct OverlayUntilDone {
    OverlayUntilDone() { Waiting::Show_trans(); }
    ~OverlayUntilDone() { Waiting::Hide(); }
    OverlayUntilDone(const OverlayUntilDone&) = delete;
    OverlayUntilDone& operator=(const OverlayUntilDone&) = delete;
};

engine::Task<void> Charge(std::string type) {
    OverlayUntilDone overlay;
    co_await ChargeChecks(std::move(type));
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

engine::Task<void> Charge_sweep(std::string type) {
    if (type == "ad") {
        co_await TimeManager_stamp::Check(kStamp, 0);
        const bool lowered = co_await Resource::Decrease(kLeftAd, 1);
        if (!lowered) co_return;
    } else if (type == "gem") {
        const bool lowered = co_await Resource::Decrease(kLeftGem, 1);
        if (!lowered) co_return;
    } else {
        co_return;
    }
    co_await Resource::Increase("sweep", 1);
    SetUI();
}

}  // namespace qm::Dialog_chargeSweep
