/*
 * Carries out balance changes as one sequence: raise the overlay, sort out what can be sent, ask
 * the backend, record the answer in a Change, refresh the counters and hide the overlay. A refusal
 * does not cut the sequence short, so the counters are refreshed and the overlay hidden then too.
 * Settle derives `taken` from the lists, so it has to run after they are filled. The strip's
 * labels sit in one static that Bound fills when the strip can be found; until then a refresh
 * writes nothing.
 */
#include "economy/Resource.h"

#include <string>
#include <utility>

#include "accounts/anal.h"
#include "backend/zavod_resource.h"
#include "core/Waiting.h"
#include "core/keys.h"
#include "core/tool.h"
#include "core/v.h"
#include "economy/Dialog_chargeStoneDeath.h"
#include "economy/Hooks.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "playerdata/TimeManager_stamp.h"
#include "services/Crypto.h"

namespace qm::Resource {
namespace {

// `tr` marks the strip as bound. The labels can be empty on their own when their object is absent,
// so they are tested separately.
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
    // Nothing is remembered here, so the next call looks for the strip again.
    if (!tr) return s;
    s.tr = engine::Ref<engine::GameObject>(tr);
    auto label = [tr](const char* path) {
        engine::GameObject* o = engine::Get(*tr, path);
        return engine::Ref<engine::ui::Text>(o ? o->GetComponent<engine::ui::Text>() : nullptr);
    };
    s.t_diamond = label("right/diamond/t");
    s.t_gem = label("right/gem/t");
    s.t_deathstone = label("right/deathstone/t");
    // The listener is added in the same pass that sets `tr`, and a bound strip returns early
    // above. Adding it on each call would open the dialog several times for one press.
    if (engine::GameObject* counter = engine::Get(*tr, "right/deathstone"))
        if (auto* button = counter->GetComponent<engine::ui::Button>())
            button->onClick().AddListener([] { Press_chargeDeathstone(); });
    return s;
}

// An answer without the success key counts as a failure, so an empty Dict is a refusal.
bool Succeeded(const Dict& result) {
    auto it = result.find(std::string(keys::SUCCESS));
    return it != result.end() && it->second.AsBool();
}

// A charge applied before under its request id: its gains were counted then.
bool Repeated(const Dict& result) {
    auto it = result.find(std::string(zavod_resource::kRepeated));
    return it != result.end() && it->second.AsBool();
}

// The analytics counts of gains and spends (item type "", resource id -1).
void CountSource(const std::string& key, int amount) {
    anal::Check_source(key, amount, "", -1);
}
void CountSink(const std::string& key, int amount) {
    anal::Check_sink(key, amount, "", -1);
}

// Whether a single change of `value` to `type` can be sent; one that cannot is left out, a key
// without a currency code with an error line.
bool Sendable(const std::string& type, int value, const char* what) {
    if (zavod_resource::code(type).empty()) {
        tool::show_error(std::string(what) + " : NOT SENT : NO CURRENCY CODE FOR \"" + type + "\"");
        return false;
    }
    return value > 0;
}

// Sets how much of the change was taken from its entries.
void Settle(Change& change) {
    // All needs at least one entry and both other lists empty. Two keys charged and one left out
    // give Some; a request that named no keys at all gives None.
    if (change.entries.empty())
        change.taken = Taken::None;
    else if (change.leftOut.empty() && change.refused.empty())
        change.taken = Taken::All;
    else
        change.taken = Taken::Some;
}

}  // namespace

engine::Task<std::optional<int>> getValue(std::string type) {
    return zavod::getResource(std::move(type));
}

std::string NewRequestId() {
    return services::crypto::RandomToken("grant-", 16);
}

engine::Task<Change> Increase(std::string type, int value, std::string requestId) {
    Waiting::Show_trans();
    tool::tshow(" -- RESOURCE INCREASE : " + type + " : value : " + std::to_string(value));
    if (requestId.empty()) requestId = NewRequestId();
    Change change;
    if (!Sendable(type, value, "RESOURCE INCREASE")) {
        change.leftOut.push_back(type);
    } else {
        engine::Task<Dict> charge = zavod::IncreaseResource(type, value, requestId);
        const Dict answer = co_await std::move(charge);
        if (Succeeded(answer)) {
            change.entries[type] = value;
            // A repeated charge is still entered as taken, since the player has the amount. Only
            // the analytics count is skipped, which would otherwise double.
            if (!Repeated(answer)) CountSource(type, value);
        } else {
            change.refused.push_back(type);
        }
    }
    Settle(change);
    engine::Task<void> ui = SetUI(type);
    co_await std::move(ui);
    Waiting::Hide();
    co_return change;
}

engine::Task<Change> Decrease(std::string type, int value) {
    Waiting::Show_trans();
    Change change;
    bool send = Sendable(type, value, "RESOURCE DECREASE");
    bool leavesCap = false;
    if (!send) change.leftOut.push_back(type);
    // The balance is read before the subtraction, because afterwards it no longer tells whether
    // the cap had been reached. Other resources have no regeneration stamp here and skip this
    // extra read.
    if (send && type == "stone_death") {
        engine::Task<std::optional<int>> read = getValue(type);
        const std::optional<int> balance = co_await std::move(read);
        if (!balance) {
            tool::show_error("RESOURCE DECREASE : NOTHING SENT : NO BALANCE OF " + type);
            change.refused.push_back(type);
            // Clearing `send` skips the request below but still lets the counter refresh and the
            // overlay hide.
            send = false;
        } else {
            // Only the balance before counts: from 100 or 130 the stamp restarts, even if 130 less
            // 5 is still above the cap. From 99 it does not, as the time already waited towards
            // the next stone must be kept.
            leavesCap = *balance >= kStoneDeathMax;
        }
    }
    if (send) {
        engine::Task<Dict> subtract = zavod::DecreaseResource(type, value);
        if (Succeeded(co_await std::move(subtract))) {
            change.entries[type] = value;
            // Regeneration counts from the moment the balance leaves the cap.
            if (leavesCap) {
                engine::Task<void> check = TimeManager_stamp::Check(kStampDeathstone, 0);
                co_await std::move(check);
            }
        } else {
            change.refused.push_back(type);
        }
    }
    engine::Task<void> ui = SetUI(type);
    co_await std::move(ui);
    // A key that was refused or left out is not in the entries, so no spend is reported for it.
    if (change.took(type)) CountSink(type, value);
    Settle(change);
    Waiting::Hide();
    co_return change;
}

engine::Task<Change> IncreaseAll(tsl::ordered_map<std::string, int> amounts, std::string requestId) {
    for (const auto& [key, amount] : amounts)
        tool::tshow("INCREASE RESOURCE : " + key + " : " + std::to_string(amount));
    Waiting::Show_trans();
    if (requestId.empty()) requestId = NewRequestId();
    Change change;
    tsl::ordered_map<std::string, int> charged;
    // Entries are sorted out one by one so that a bad one does not cost the rest. Gem 50, a key
    // without a code and diamond 0 lead to a charge of gem 50 alone, two keys left out and the
    // result Some.
    for (const auto& [key, amount] : amounts) {
        if (zavod_resource::code(key).empty()) {
            tool::show_error("RESOURCE INCREASE ALL : NOT GRANTED : NO CURRENCY CODE FOR \"" + key + "\" (" +
                             std::to_string(amount) + ")");
            change.leftOut.push_back(key);
        } else if (amount <= 0) {
            tool::tshow("RESOURCE INCREASE ALL : LEFT OUT : " + key + " : " + std::to_string(amount));
            change.leftOut.push_back(key);
        } else {
            charged[key] = amount;
        }
    }
    // When nothing remains to charge, no request goes out and `refused` stays empty. Rewards::Get
    // depends on that difference: it withholds items only after a refusal.
    if (!charged.empty()) {
        engine::Task<Dict> charge = zavod_resource::IncreaseResources(charged, requestId);
        const Dict answer = co_await std::move(charge);
        if (Succeeded(answer)) {
            if (!Repeated(answer))
                for (const auto& [key, amount] : charged) CountSource(key, amount);
            // Has to follow the counting loop, since the move empties `charged`.
            change.entries = std::move(charged);
        } else {
            for (const auto& [key, amount] : charged) change.refused.push_back(key);
        }
    }
    Settle(change);
    engine::Task<void> ui = SetUI_all();
    co_await std::move(ui);
    Waiting::Hide();
    co_return change;
}

engine::Task<Change> DecreaseAll(std::vector<std::string> keys) {
    Waiting::Show_trans();
    Change change;
    std::vector<std::string> sent;
    for (const auto& key : keys) {
        if (zavod_resource::code(key).empty()) {
            tool::show_error("RESOURCE DECREASE ALL : LEFT OUT : NO CURRENCY CODE FOR \"" + key + "\"");
            change.leftOut.push_back(key);
        } else {
            sent.push_back(key);
        }
    }
    // The balances before are the sinks; a balance that cannot be read stops the batch before
    // anything is sent.
    tsl::ordered_map<std::string, int> before;
    bool readable = true;
    // The reads run one after another and stop at the first failure. A key listed twice is read
    // twice but held once in `before`, so its spend is counted once.
    for (const auto& key : sent) {
        engine::Task<std::optional<int>> read = getValue(key);
        std::optional<int> balance = co_await std::move(read);
        if (!balance) {
            tool::show_error("RESOURCE DECREASE ALL : NOTHING SENT : NO BALANCE OF " + key);
            readable = false;
            break;
        }
        before[key] = *balance;
    }
    bool ok = false;
    if (readable && !sent.empty()) {
        engine::Task<Dict> clear = zavod_resource::ClearResources(sent);
        ok = Succeeded(co_await std::move(clear));
    }
    if (ok) {
        for (const auto& [key, balance] : before) CountSink(key, balance);
        change.entries = std::move(before);
    } else {
        // Every key meant for the request is refused, also those whose balance had been read
        // before another read failed. If no key had a currency code, this moves an empty list and
        // the keys stay in `leftOut` alone.
        change.refused = std::move(sent);
    }
    Settle(change);
    engine::Task<void> ui = SetUI_all();
    co_await std::move(ui);
    Waiting::Hide();
    co_return change;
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
    // The label was chosen first, so a key without a counter returns above without a read. It is
    // tested again after the wait because the scene may have changed while the balance loaded.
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
    // Comes last, so the shop is refreshed after the three balance reads have ended.
    engine::Task<void> shop = economy_hooks::refreshShopResources();
    co_await std::move(shop);
}

void Press_chargeDeathstone() {
    Dialog_chargeStoneDeath::Show_dialog();
}

}  // namespace qm::Resource
