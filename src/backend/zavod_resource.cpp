/*
 * Reads and changes currency balances on the backend and mirrors the answered balances in
 * cache_resource, keyed by currency code. Callers name a currency by its resource key, which is
 * translated to a code first; a key without a code is not sent. Requests go through zavod::Call,
 * whose answer handler checks the status, updates the cache and builds the result. The cache
 * therefore changes when an answer arrives, not when a request is sent, except that loading all
 * balances empties it at once. The functions in zavod at the end forward to these.
 */
#include "backend/zavod_resource.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "backend/zavod.h"
#include "core/keys.h"
#include "core/tool.h"

namespace qm::zavod_resource {
namespace {

using services::Answer;
using services::ItemModel;
using services::Plugin;

Dict Success() {
    Dict d;
    d[std::string(keys::SUCCESS)] = true;
    return d;
}

// The success of a charge; one the backend had applied before under its request id carries
// "REPEATED" = true as well (its gains were counted the first time).
Dict ChargeSuccess(const Answer& a) {
    // The object check comes first because value() throws on JSON that is not an object, and a
    // success without values is still a success here.
    Dict d = Success();
    if (a.values.is_object() && a.values.value("Repeated", false)) d[std::string(kRepeated)] = true;
    return d;
}

// An empty message is stored as the text "null", so the FAIL entry is never an empty text.
Dict Fail(std::string message) {
    Dict d;
    d[std::string(keys::FAIL)] = message.empty() ? std::string("null") : std::move(message);
    return d;
}

std::string MessageOf(const Answer& a) {
    return a.error.empty() ? "null" : a.error;
}

// The code of a key, or "" after logging that a request for it is refused: a key without a
// code must never reach the backend under an empty code.
std::string CodeOrRefuse(std::string_view key, std::string_view request) {
    std::string c = code(key);
    if (c.empty())
        tool::show_error("ZAVOD : " + std::string(request) + " REFUSED : NO CURRENCY CODE FOR \"" +
                         std::string(key) + "\"");
    return c;
}

// Writes one answered balance; an amount with a fraction is truncated toward zero.
void ApplyBalance(const std::string& currency, const nlohmann::json& amount) {
    // The exceptions here are meant for the handler in zavod::Call, which logs them and answers
    // the request's failure value.
    if (!amount.is_number()) throw std::runtime_error("the balance of " + currency + " is not a number");
    // For example 12.9 becomes 12 and -12.9 becomes -12; an integer amount skips the truncation.
    double whole = amount.is_number_float() ? std::trunc(amount.get<double>())
                                            : static_cast<double>(amount.get<int64_t>());
    // The range is checked before the cast, because converting a double outside the 32-bit range
    // to an integer is undefined behaviour.
    if (whole < std::numeric_limits<int32_t>::min() || whole > std::numeric_limits<int32_t>::max())
        throw std::runtime_error("the balance of " + currency + " is outside 32 bits");
    cache_resource[currency] = static_cast<int32_t>(whole);
}

// Writes the "Items" list of a charge or put answer.
void ApplyItems(const Answer& a) {
    // at() throws when the list or a field is missing. Items are applied one by one, so those
    // before an unreadable item stay in the cache. The amount replaces the cached balance and is
    // not added to it.
    for (const auto& item : a.values.at("Items"))
        ApplyBalance(item.at("currency_code").get<std::string>(), item.at("currency_amount"));
}

// A step that answers at once: the refusals that send nothing.
template <class T>
engine::Task<T> Ready(T value) {
    // Lets a plain function that returns a task refuse a request without calling zavod::Call, so a
    // refusal is not counted.
    co_return value;
}

bool Cached(const std::string& c) {
    return cache_resource.find(c) != cache_resource.end();
}

// Sends an absolute put of `items` and lets the answer refresh the cache; `failLine` starts
// the error line of a failure and `successLine` (when given) is logged on success.
void SendPut(std::vector<ItemModel> items, std::string failLine, std::string successLine) {
    // The task is detached, so nobody receives its bool; the effects of the answer are the cache
    // update and the log lines. The lambdas own their items and texts because this function
    // returns without waiting for the answer.
    zavod::Call<bool>(
        "RESOURCE PUT", zavod::Counter::Resource,
        [items = std::move(items)](Plugin& p, services::AnswerCallback cb) {
            p.CurrencyManager().Put(items, std::move(cb));
        },
        [failLine = std::move(failLine), successLine = std::move(successLine)](const Answer& a) {
            if (!zavod::IsSuccess(a)) {
                tool::show_error(failLine + MessageOf(a));
                return false;
            }
            // Applied before the success line is logged, so an unreadable answer leaves an error
            // in the log and no success line.
            ApplyItems(a);
            if (!successLine.empty()) tool::tshow(successLine);
            return true;
        },
        false)
        .Detach();
}

}  // namespace

std::string code(std::string_view key) {
    for (const auto& pair : kCurrencyCodes)
        if (pair.resource_key == key) return std::string(pair.currency_code);
    // An empty text means the key is unknown; CodeOrRefuse relies on this to refuse the request.
    return "";
}

std::string resource_key(std::string_view currency_code) {
    for (const auto& pair : kCurrencyCodes)
        if (pair.currency_code == currency_code) return std::string(pair.resource_key);
    return "";
}

bool is_cache() {
    return !cache_resource.empty();
}

bool Is_cache(std::string_view currency_code) {
    return cache_resource.find(currency_code) != cache_resource.end();
}

void Clear_cache() {
    cache_resource.clear();
}

engine::Task<bool> LoadResourceAll() {
    tool::tshow(std::string("ZAVOD : LOAD RESOURCE ALL.   isZavodLogin : ") +
                (zavod::isLogined() ? "True" : "False"));
    // This function is not a coroutine, so the cache is emptied as soon as it is called, before
    // the request goes out. If the load fails the cache stays empty, and the next getResource
    // tries to load everything again.
    Clear_cache();
    return zavod::Call<bool>(
        "LOAD RESOURCE ALL", zavod::Counter::Resource,
        [](Plugin& p, services::AnswerCallback cb) { p.CurrencyAll(std::move(cb)); },
        [](const Answer& a) {
            if (!zavod::IsSuccess(a)) {
                tool::show_error("ZAVOD : LOAD RESOURCE ALL FAIL. ERROR : " + MessageOf(a));
                return false;
            }
            // The field names differ from those of a charge or put answer: "items", "currency" and
            // "amount" here, "Items", "currency_code" and "currency_amount" in ApplyItems.
            for (const auto& item : a.values.at("items"))
                ApplyBalance(item.at("currency").get<std::string>(), item.at("amount"));
            return true;
        },
        false);
}

engine::Task<bool> LoadResource(std::string key) {
    tool::tshow("ZAVOD : LOAD RESOURCE : " + key);
    std::string c = CodeOrRefuse(key, "LOAD RESOURCE");
    // The refusal still has to be a task, since callers await the result either way.
    if (c.empty()) return Ready(false);
    return zavod::Call<bool>(
        "LOAD RESOURCE", zavod::Counter::Resource,
        [c](Plugin& p, services::AnswerCallback cb) { p.CurrencyGet(c, std::move(cb)); },
        [](const Answer& a) {
            if (!zavod::IsSuccess(a)) {
                tool::show_error("ZAVOD : LOAD RESOURCE FAIL. ERROR : " + MessageOf(a));
                return false;
            }
            // The balance is stored under the code named in the answer, not the one requested,
            // which is why getResource looks in the cache again after a load.
            ApplyBalance(a.values.at("currency").get<std::string>(), a.values.at("amount"));
            return true;
        },
        false);
}

// Tries the cache, then a load, then at most one more load of the single currency. With an empty
// cache the first load fetches everything; otherwise it fetches just this currency. An empty
// result means the balance is unknown, which is different from a balance of 0.
engine::Task<std::optional<int>> getResource(std::string type) {
    const std::string c = CodeOrRefuse(type, "GET RESOURCE");
    if (c.empty()) co_return std::nullopt;
    // Tests for an entry rather than a value, so a cached 0 is returned without a request.
    if (Cached(c)) co_return cache_resource[c];
    // Each load is made before it is awaited: no temporary lives across a wait.
    engine::Task<bool> load = cache_resource.empty() ? LoadResourceAll() : LoadResource(type);
    // A failed load ends the search; the second attempt below is for a load that succeeded without
    // bringing this currency.
    if (!co_await std::move(load)) co_return std::nullopt;
    if (Cached(c)) co_return cache_resource[c];
    // Reached, for instance, when the full load answered other currencies but not this one. At
    // most two requests are made in total.
    engine::Task<bool> again = LoadResource(type);
    if (co_await std::move(again) && Cached(c)) co_return cache_resource[c];
    tool::show_error("ZAVOD : GET RESOURCE : NO BALANCE OF " + type);
    co_return std::nullopt;
}

engine::Task<Dict> IncreaseResource(std::string key, int resource_amount, std::string requestId) {
    // Zero and negative amounts are refused before the key is looked up, so nothing is logged,
    // sent or counted for them.
    if (resource_amount <= 0) return Ready(Fail("null"));
    std::string c = CodeOrRefuse(key, "RESOURCE INCREASE");
    if (c.empty()) return Ready(Fail("null"));
    return zavod::Call<Dict>(
        "RESOURCE INCREASE", zavod::Counter::Resource,
        [c, resource_amount, requestId](Plugin& p, services::AnswerCallback cb) {
            // The client takes amounts as double, which holds every 32-bit integer exactly. The
            // request id travels with the charge so that a repeat under the same id can be
            // recognised.
            p.CurrencyManager().Charge({ItemModel{c, static_cast<double>(resource_amount)}}, requestId,
                                       std::move(cb));
        },
        [](const Answer& a) {
            if (!zavod::IsSuccess(a)) {
                tool::show_error("ZAVOD : RESOURCE INCREASE FAIL : " + MessageOf(a));
                return Fail(MessageOf(a));
            }
            // If the items cannot be read, this throws and the caller gets the "null" failure
            // instead of a success.
            ApplyItems(a);
            return ChargeSuccess(a);
        },
        Fail("null"));
}

// The amount is a positive number to take away. It is not compared with the cached balance before
// sending; the result follows the status of the answer.
engine::Task<Dict> DecreaseResource(std::string key, int resource_amount) {
    if (resource_amount <= 0) return Ready(Fail("null"));
    std::string c = CodeOrRefuse(key, "RESOURCE DECREASE");
    if (c.empty()) return Ready(Fail("null"));
    return zavod::Call<Dict>(
        "RESOURCE DECREASE", zavod::Counter::Resource,
        [c, resource_amount](Plugin& p, services::AnswerCallback cb) {
            p.CurrencySubtract(c, resource_amount, std::move(cb));
        },
        [c](const Answer& a) {
            if (!zavod::IsSuccess(a)) {
                tool::show_error("ZAVOD : RESOURCE DECREASE FAIL : " + MessageOf(a));
                return Fail(MessageOf(a));
            }
            // The value read here is a bare amount, so it is stored under the requested code,
            // captured for this purpose. It is the balance after the subtraction: 30 taken from
            // 100 is expected to be answered as 70, and 70 is cached.
            ApplyBalance(c, a.values.at("amount"));
            return Success();
        },
        Fail("null"));
}

engine::Task<void> Put(std::string key, int amount) {
    std::string c = CodeOrRefuse(key, "RESOURCE PUT");
    if (c.empty()) co_return;
    // Zero is accepted here, unlike in an increase, because a put sets the balance itself and 0 is
    // a valid balance.
    if (amount < 0) {
        tool::show_error("ZAVOD : RESOURCE PUT REFUSED : A BALANCE BELOW ZERO FOR " + key);
        co_return;
    }
    // The put is detached, so this task ends without waiting for the answer. A caller that reads
    // the cache right afterwards can still see the old balance.
    SendPut({ItemModel{c, static_cast<double>(amount)}}, "RESOURCE PUT FAIL : ", "");
    co_return;
}

engine::Task<void> PutAll(tsl::ordered_map<std::string, int> resources) {
    std::string keysText;
    for (const auto& [key, amount] : resources) keysText += (keysText.empty() ? "" : ", ") + key;
    tool::tshow("ZAVOD : PUT ALL : " + std::to_string(resources.size()) + " | " + keysText);
    std::vector<ItemModel> items;
    std::string itemsText;
    for (const auto& [key, amount] : resources) {
        std::string c = CodeOrRefuse(key, "RESOURCE PUT ALL");
        // A key without a code is skipped and the others are still sent, whereas PutResources
        // refuses the whole request.
        if (c.empty()) continue;
        // The log text is built before the code is moved into the item on the next line; swapping
        // the two would log a moved-from text.
        itemsText += (itemsText.empty() ? "" : " | ") + c + " : " + std::to_string(amount);
        items.push_back(ItemModel{std::move(c), static_cast<double>(amount)});
    }
    tool::tshow("PUT ALL : " + itemsText);
    // With no usable key left, nothing is sent or counted.
    if (items.empty()) co_return;
    SendPut(std::move(items), "ZAVOD : RESOURCE PUT ALL FAIL : ", "ZAVOD : RESOURCE PUT ALL SUCCESS");
    co_return;
}

// All or nothing: the first unknown key or amount below 1 refuses the whole request before
// anything is sent. With amounts 5 and 0, the 5 is not charged either.
engine::Task<Dict> IncreaseResources(tsl::ordered_map<std::string, int> amounts, std::string requestId) {
    std::vector<ItemModel> items;
    for (const auto& [key, amount] : amounts) {
        std::string c = CodeOrRefuse(key, "RESOURCE INCREASE ALL");
        if (c.empty() || amount <= 0) return Ready(Fail("null"));
        items.push_back(ItemModel{std::move(c), static_cast<double>(amount)});
    }
    // An empty map passes the loop without a refusal, so it is caught here.
    if (items.empty()) return Ready(Fail("null"));
    return zavod::Call<Dict>(
        "RESOURCE INCREASE ALL", zavod::Counter::Resource,
        [items = std::move(items), requestId](Plugin& p, services::AnswerCallback cb) {
            p.CurrencyManager().Charge(items, requestId, std::move(cb));
        },
        [](const Answer& a) {
            if (!zavod::IsSuccess(a)) {
                tool::show_error("ZAVOD : RESOURCE INCREASE ALL FAIL : " + MessageOf(a));
                return Fail(MessageOf(a));
            }
            ApplyItems(a);
            return ChargeSuccess(a);
        },
        Fail("null"));
}

engine::Task<Dict> ClearResources(std::vector<std::string> keys) {
    tsl::ordered_map<std::string, int> zeros;
    // Assigning by key folds duplicates into one entry, so a key listed twice is put once.
    for (const auto& key : keys) zeros[key] = 0;
    return PutResources(std::move(zeros), "RESOURCE CLEAR");
}

// Unlike Put and PutAll, the returned task finishes with the outcome of the request, so the caller
// can wait for the new balances and see a failure. The request text names the operation in the log
// lines, for example "RESOURCE CLEAR".
engine::Task<Dict> PutResources(tsl::ordered_map<std::string, int> balances, std::string request) {
    std::vector<ItemModel> items;
    for (const auto& [key, amount] : balances) {
        std::string c = CodeOrRefuse(key, request);
        // Zero must stay allowed, since ClearResources passes nothing else. An unknown key or a
        // negative amount refuses the whole request.
        if (c.empty() || amount < 0) return Ready(Fail("null"));
        items.push_back(ItemModel{std::move(c), static_cast<double>(amount)});
    }
    if (items.empty()) return Ready(Fail("null"));
    return zavod::Call<Dict>(
        request, zavod::Counter::Resource,
        [items = std::move(items)](Plugin& p, services::AnswerCallback cb) {
            p.CurrencyManager().Put(items, std::move(cb));
        },
        [request](const Answer& a) {
            if (!zavod::IsSuccess(a)) {
                tool::show_error("ZAVOD : " + request + " FAIL : " + MessageOf(a));
                return Fail(MessageOf(a));
            }
            ApplyItems(a);
            return Success();
        },
        Fail("null"));
}

}  // namespace qm::zavod_resource

namespace qm::zavod {

// This and the three functions below add no checks of their own; refusals, caching and counting
// happen in the functions they forward to.
engine::Task<std::optional<int>> getResource(std::string type) {
    return zavod_resource::getResource(std::move(type));
}

engine::Task<Dict> IncreaseResource(std::string type, int amount, std::string requestId) {
    return zavod_resource::IncreaseResource(std::move(type), amount, std::move(requestId));
}

engine::Task<Dict> DecreaseResource(std::string type, int amount) {
    return zavod_resource::DecreaseResource(std::move(type), amount);
}

// As with Put, the end of this task does not mean that the backend has answered.
engine::Task<void> PutResource(std::string type, int amount) {
    return zavod_resource::Put(std::move(type), amount);
}

}  // namespace qm::zavod
