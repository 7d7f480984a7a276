#include "economy/Resource.h"

#include <string>
#include <utility>

#include "accounts/anal.h"
#include "core/Waiting.h"
#include "core/keys.h"
#include "core/tool.h"
#include "core/v.h"
#include "economy/Dialog_chargeStoneDeath.h"
#include "economy/zavod_resource.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "lobby/Lobby_shop.h"
#include "playerdata/TimeManager_stamp.h"

namespace qm::Resource {
namespace {

struct Strip {
    engine::Ref<engine::GameObject> tr;
    engine::Ref<engine::ui::Text> t_diamond, t_gem, t_deathstone;
};

// Bound on first use, and again after a scene reload has replaced the strip.
Strip& Bound() {
    static Strip s;
    static const engine::StartValues localStartValues{s};
    if (s.tr) return s;
    engine::GameObject* ui = v::trUI_new();
    engine::GameObject* tr = ui ? engine::Get(*ui, "window/hud/resource") : nullptr;
    if (!tr) return s;
    s.tr = engine::Ref<engine::GameObject>(tr);
    auto label = [tr](const char* path) {
        engine::GameObject* o = engine::Get(*tr, path);
        return engine::Ref<engine::ui::Text>(o ? o->GetComponent<engine::ui::Text>() : nullptr);
    };
    s.t_diamond = label("right/diamond/t");
    s.t_gem = label("right/gem/t");
    s.t_deathstone = label("right/deathstone/t");
    if (engine::GameObject* counter = engine::Get(*tr, "right/deathstone"))
        if (auto* button = counter->GetComponent<engine::ui::Button>())
            button->onClick().AddListener([] { Press_chargeDeathstone(); });
    return s;
}

bool Succeeded(const Dict& result) {
    auto it = result.find(std::string(keys::SUCCESS));
    return it != result.end() && it->second.AsBool();
}

// The analytics counts of gains and spends (item type "", resource id -1).
void CountSource(const std::string& key, int amount) {
    anal::Check_source(key, amount, "", -1);
}
void CountSink(const std::string& key, int amount) {
    anal::Check_sink(key, amount, "", -1);
}

}  // namespace

engine::Task<std::optional<int>> getValue(std::string type) {
    return zavod::getResource(std::move(type));
}

engine::Task<bool> Increase(std::string type, int value) {
    Waiting::Show_trans();
    tool::tshow(" -- RESOURCE INCREASE : " + type + " : value : " + std::to_string(value));
    engine::Task<Dict> charge = zavod::IncreaseResource(type, value);
    const bool ok = Succeeded(co_await std::move(charge));
    if (ok) CountSource(type, value);
    engine::Task<void> ui = SetUI(type);
    co_await std::move(ui);
    Waiting::Hide();
    co_return ok;
}

engine::Task<bool> Decrease(std::string type, int value) {
    Waiting::Show_trans();
    bool leavesCap = false;
    if (type == "stone_death") {
        engine::Task<std::optional<int>> read = getValue(type);
        const std::optional<int> balance = co_await std::move(read);
        if (!balance) {
            tool::show_error("RESOURCE DECREASE : NOTHING SENT : NO BALANCE OF " + type);
            Waiting::Hide();
            co_return false;
        }
        leavesCap = *balance >= kStoneDeathMax;
    }
    engine::Task<Dict> subtract = zavod::DecreaseResource(type, value);
    const bool ok = Succeeded(co_await std::move(subtract));
    // Regeneration counts from the moment the balance leaves the cap.
    if (ok && leavesCap) {
        engine::Task<void> check = TimeManager_stamp::Check(kStampDeathstone, 0);
        co_await std::move(check);
    }
    engine::Task<void> ui = SetUI(type);
    co_await std::move(ui);
    if (ok) CountSink(type, value);
    Waiting::Hide();
    co_return ok;
}

engine::Task<bool> IncreaseAll(tsl::ordered_map<std::string, int> amounts) {
    for (const auto& [key, amount] : amounts)
        tool::tshow("INCREASE RESOURCE : " + key + " : " + std::to_string(amount));
    Waiting::Show_trans();
    tsl::ordered_map<std::string, int> charged;
    bool whole = true;
    for (const auto& [key, amount] : amounts) {
        if (zavod_resource::code(key).empty()) {
            tool::show_error("RESOURCE INCREASE ALL : NOT GRANTED : NO CURRENCY CODE FOR \"" + key + "\" (" +
                             std::to_string(amount) + ")");
            whole = false;
        } else if (amount <= 0) {
            tool::tshow("RESOURCE INCREASE ALL : LEFT OUT : " + key + " : " + std::to_string(amount));
            whole = false;
        } else {
            charged[key] = amount;
        }
    }
    bool ok = false;
    if (!charged.empty()) {
        engine::Task<Dict> charge = zavod_resource::IncreaseResources(charged);
        ok = Succeeded(co_await std::move(charge));
        if (ok)
            for (const auto& [key, amount] : charged) CountSource(key, amount);
    }
    engine::Task<void> ui = SetUI_all();
    co_await std::move(ui);
    Waiting::Hide();
    const bool taken = ok && whole;
    co_return taken;
}

engine::Task<bool> DecreaseAll(std::vector<std::string> keys) {
    Waiting::Show_trans();
    std::vector<std::pair<std::string, int>> before;
    bool readable = !keys.empty();
    for (const auto& key : keys) {
        engine::Task<std::optional<int>> read = getValue(key);
        std::optional<int> balance = co_await std::move(read);
        if (!balance) {
            tool::show_error("RESOURCE DECREASE ALL : NOTHING SENT : NO BALANCE OF " + key);
            readable = false;
            break;
        }
        before.emplace_back(key, *balance);
    }
    bool ok = false;
    if (readable) {
        engine::Task<Dict> clear = zavod_resource::ClearResources(keys);
        ok = Succeeded(co_await std::move(clear));
        if (ok)
            for (const auto& [key, balance] : before) CountSink(key, balance);
    }
    engine::Task<void> ui = SetUI_all();
    co_await std::move(ui);
    Waiting::Hide();
    co_return ok;
}

// The quest window's label of the resource is refreshed here too once that window exists.
engine::Task<void> SetUI(std::string resourceType) {
    engine::Ref<engine::ui::Text> label;
    Strip& s = Bound();
    if (resourceType == "gem")
        label = s.t_gem;
    else if (resourceType == "diamond")
        label = s.t_diamond;
    else if (resourceType == "stone_death")
        label = s.t_deathstone;
    else
        co_return;
    engine::Task<std::optional<int>> read = getValue(resourceType);
    std::optional<int> balance = co_await std::move(read);
    // A balance that cannot be read leaves the counter as it was (the read logged why).
    if (balance && label) label->SetText(tool::StrN(*balance));
}

engine::Task<void> SetUI_all() {
    for (const char* key : {"gem", "diamond", "stone_death"}) {
        engine::Task<void> ui = SetUI(key);
        co_await std::move(ui);
    }
    if (Lobby_shop::isShow()) {
        engine::Task<void> shop = Lobby_shop::SetUI_resource();
        co_await std::move(shop);
    }
}

void Press_chargeDeathstone() {
    Dialog_chargeStoneDeath::Show_dialog();
}

}  // namespace qm::Resource
