#include "economy/Dialog_adStamp.h"

#include <optional>
#include <string>
#include <vector>

#include "backend/zavod.h"
#include "core/Hooks.h"
#include "core/Payout.h"
#include "core/Timespeed.h"
#include "core/Value.h"
#include "core/configs.h"
#include "core/keys.h"
#include "core/prefs.h"
#include "core/states.h"
#include "core/tool.h"
#include "core/v.h"
#include "economy/Resource.h"
#include "economy/Rewards.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "playerdata/userData.h"
#include "playerdata/userData_stats.h"
#include "sheets/json.h"

namespace qm::Dialog_adStamp {
namespace {

// The card as drawn: its slots and the day's limit in the label do not follow the settings.
constexpr int kSlots = 20;
constexpr int kDailyShown = 5;
constexpr int kResourceIdGem = 1;

engine::Ref<engine::GameObject> panel;
const engine::StartValues startValues{panel};

void WireClose(engine::GameObject& from, const char* path) {
    if (engine::GameObject* o = engine::Get(from, path))
        if (auto* button = o->GetComponent<engine::ui::Button>()) button->onClick().AddListener(Hide);
}

// Runs on the first use, and again once a scene rebuild has replaced the panel.
void SetUp() {
    if (panel) return;
    engine::GameObject* ui = v::trUI();
    engine::GameObject* p = ui ? engine::Get(*ui, "window/dialog_adStamp") : nullptr;
    if (!p) return;
    panel = p;
    WireClose(*p, "btn_close");
    WireClose(*p, "layout/btns/btn_close");
}

void SetText(engine::GameObject& root, const std::string& path, const std::string& text) {
    if (engine::GameObject* o = engine::Get(root, path))
        if (auto* t = o->GetComponent<engine::ui::Text>()) tool::SetLabel(*t, text);
}

void SetUI_item(engine::GameObject& root, int id) {
    if (engine::GameObject* icon = engine::Get(root, "layout/items/" + std::to_string(id) + "/icon"))
        icon->SetActive(id < userData::adStamp());
}

void SetUI(engine::GameObject& root) {
    tool::tshow("**************** adStamp : " + std::to_string(userData::adStamp()) + " / " +
                std::to_string(configs::adStamp_max));
    SetText(root, "layout/top/t_title", json::strUI(273));
    SetText(root, "layout/desc/t", json::strUI(272));
    SetText(
        root, "layout/top/resource/watched/t",
        json::strUI(274) + " : " + tool::StrN(userData::watchedAd_today()) + " / " + tool::StrN(kDailyShown));
    SetText(root, "layout/items/19/bg/t", tool::StrN(configs::rewardGem_adStamp));
    for (int i = 0; i < kSlots; ++i) SetUI_item(root, i);
}

// The request id of a full card's gems, kept on the device per account until they were taken,
// so a payment retried after a lost answer pays once.
std::string RequestKey() {
    return "adstamp_unpaid_" + zavod::openId();
}

std::string RequestId() {
    try {
        if (std::optional<Value> kept = prefs::Get_data(RequestKey()); kept && kept->is(Value::Kind::String))
            return kept->AsString();
    } catch (const prefs::ReadError& e) {
        engine::LogError(std::string("Dialog_adStamp: the kept request id cannot be read (") + e.what() +
                         ")");
    }
    std::string id = Resource::NewRequestId();
    prefs::Set_data(RequestKey(), "string", Value(id));
    return id;
}

// A full card: its gems go out as one grant, shown in the reward window; the card empties only
// once they were taken. One payment at a time.
engine::Task<void> Complete_adStamp() {
    Payout::Running running = Payout::Start("adStamp");
    if (!running) co_return;
    tool::tshow("********************* Complete adStamp. adStamp : " + std::to_string(userData::adStamp()) +
                " / " + std::to_string(configs::adStamp_max));
    Dict gem;
    gem["item_type"] = "resource";
    gem["item_id"] = kResourceIdGem;
    gem["amount"] = configs::rewardGem_adStamp;
    engine::Task<Rewards::Grant> grant = Rewards::Get({gem}, RequestId());
    const Rewards::Grant granted = co_await std::move(grant);
    if (!granted.all()) {
        tool::show_error("ADSTAMP : THE GEMS OF THE FULL CARD WERE NOT TAKEN; THE CARD STAYS FULL");
        co_return;
    }
    prefs::Del(RequestKey());
    userData::adStamp(0);
    engine::Task<void> save = userData::Save_player_stats();
    co_await std::move(save);
}

}  // namespace

engine::GameObject* tr() {
    SetUp();
    return panel.Get();
}

engine::Task<void> Increase_watchedAd_today() {
    // A card whose gems were not taken is paid before it takes a stamp again.
    if (userData::adStamp() >= configs::adStamp_max) {
        engine::Task<void> retry = Complete_adStamp();
        co_await std::move(retry);
        if (userData::adStamp() >= configs::adStamp_max) co_return;
    }
    if (userData::watchedAd_today() >= configs::limitWatchAd_daily) co_return;
    userData::watchedAd_today(userData::watchedAd_today() + 1);
    userData::adStamp(userData::adStamp() + 1);
    userData::Save_player_stats().Detach();
    if (userData::adStamp() >= configs::adStamp_max) {
        engine::Task<void> complete = Complete_adStamp();
        co_await std::move(complete);
    }
    if (userData::isShow_adStamp()) Show();
}

void Init_daily() {
    userData::data_player_stats.erase(std::string(keys::WATCHED_AD_TODAY));
}

void Show() {
    if (states::isIngamePlay) Timespeed::Set_slow();
    engine::GameObject* p = tr();
    if (!p) return;
    tool::ShowLayout(*p);
    SetUI(*p);
}

void Hide() {
    if (states::isIngamePlay && core_hooks::waveRunsUnpaused()) Timespeed::Set_restore();
    if (engine::GameObject* p = tr()) tool::HideLayout(*p);
}

}  // namespace qm::Dialog_adStamp
