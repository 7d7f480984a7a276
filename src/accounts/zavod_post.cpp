/*
 * Counts, lists, reads and claims the mails of the backend's inbox. A request hands zavod::Call
 * two functions: one sends it through the plugin's Inbox, the other turns the answer into the
 * caller's value. The readers test IsSuccess first. Mail fields then go through strict helpers
 * that throw on a missing or mistyped value, and get_items and get_item catch that and return
 * nothing, so one bad field costs the caller the whole answer. A claim takes a mail's key, which a
 * listing gives as "item_key".
 */
#include "accounts/zavod_post.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

#include "backend/zavod.h"
#include "core/configs.h"
#include "core/tool.h"
#include "engine/device/Device.h"

namespace qm::zavod_post {
namespace {

// A 32-bit integer of the answer, or nothing when the value is missing or of another type.
std::optional<int> Int32Of(const nlohmann::json& values, const char* key) {
    if (!values.is_object() || !values.contains(key)) return std::nullopt;
    const nlohmann::json& v = values.at(key);
    if (!v.is_number_integer()) return std::nullopt;
    // Read as 64 bits so that the range test sees the value before it is narrowed: 2147483648 is
    // refused here, where a direct cast would turn it into -2147483648.
    int64_t n = v.get<int64_t>();
    if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int>(n);
}

// The value under `key` of one answer entry, which must be a text; throws otherwise.
std::string TextAt(const nlohmann::json& entry, const char* key) {
    if (!entry.is_object() || !entry.contains(key) || !entry.at(key).is_string())
        throw std::runtime_error(std::string("\"") + key + "\" is not a text");
    return entry.at(key).get<std::string>();
}

// The 32-bit integer under `key` of one answer entry; throws when it is missing or of another type.
int IntAt(const nlohmann::json& entry, const char* key) {
    std::optional<int> n = Int32Of(entry, key);
    if (!n) throw std::runtime_error(std::string("\"") + key + "\" is not a 32-bit integer");
    return *n;
}

// The array under `key` of one answer entry; a missing value reads as an empty array.
const nlohmann::json& ArrayAt(const nlohmann::json& entry, const char* key) {
    // Static because the function returns a reference: callers loop over the result directly, and
    // a local empty array would be gone by then.
    static const nlohmann::json kEmpty = nlohmann::json::array();
    // contains() is false for anything but an object, so an answer without an object reads as an
    // empty list too, not as an error.
    if (!entry.contains(key) || entry.at(key).is_null()) return kEmpty;
    if (!entry.at(key).is_array()) throw std::runtime_error(std::string("\"") + key + "\" is not a list");
    return entry.at(key);
}

// Builds one record of a listing and throws at the first field that does not fit, which makes
// get_items drop the list. Type, ItemKey and ExpireSec are required; Items and Messages may be
// missing or null. The backend's capitalised names become lower-case keys here, while the fields
// inside an item or message keep their spelling.
mail_record MailOf(const nlohmann::json& entry) {
    mail_record mail;
    mail["type"] = TextAt(entry, "Type");
    mail["item_key"] = TextAt(entry, "ItemKey");
    mail["expire_sec"] = IntAt(entry, "ExpireSec");
    List items;
    for (const nlohmann::json& item : ArrayAt(entry, "Items")) {
        Dict d;
        d["item_code"] = TextAt(item, "item_code");
        d["item_count"] = IntAt(item, "item_count");
        items.emplace_back(std::move(d));
    }
    // An empty list is left out of the record, so readers must test for the key before they use
    // it.
    if (!items.empty()) mail["items"] = std::move(items);
    List messages;
    for (const nlohmann::json& message : ArrayAt(entry, "Messages")) {
        Dict d;
        d["language"] = TextAt(message, "language");
        d["title"] = TextAt(message, "title");
        d["content"] = TextAt(message, "content");
        messages.emplace_back(std::move(d));
    }
    if (!messages.empty()) mail["message"] = std::move(messages);
    return mail;
}

}  // namespace

// The build flag is tested before the application identifier, so a test build whose identifier
// contains "tessaly" still uses the test table.
std::string tableCode() {
    if (!config_system::isLive()) return tableCode_test;
    if (engine::Device::ApplicationId().find("tessaly") != std::string::npos) return tableCode_partner;
    return tableCode_live;
}

// Callers cannot tell a failed request from an empty inbox by the result, since both give 0.
engine::Task<int> get_itemCount() {
    return zavod::Call<int>(
        "POST COUNT", zavod::Counter::Call,
        [](services::Plugin& p, services::AnswerCallback cb) { p.Inbox().Count(tableCode(), std::move(cb)); },
        [](const services::Answer& a) {
            // A refused answer and a count that is missing, not an integer or too large all end as
            // nullopt, so one branch handles them.
            std::optional<int> count = zavod::IsSuccess(a) ? Int32Of(a.values, "Count") : std::nullopt;
            if (!count) {
                tool::tshow("get item count. Fail");
                return 0;
            }
            return *count;
        },
        0);
}

engine::Task<std::optional<std::vector<mail_record>>> get_items() {
    using Mails = std::optional<std::vector<mail_record>>;
    return zavod::Call<Mails>(
        "POST GET", zavod::Counter::Call,
        [](services::Plugin& p, services::AnswerCallback cb) { p.Inbox().Items(tableCode(), std::move(cb)); },
        [](const services::Answer& a) -> Mails {
            if (!zavod::IsSuccess(a)) {
                tool::tshow("POST GET FAIL : " + a.error);
                return std::nullopt;
            }
            try {
                std::vector<mail_record> mails;
                // Entries are gathered in a local vector in the order of the answer. If the second
                // of three lacks its ItemKey, MailOf throws and the caller gets nothing, not a
                // list of one.
                for (const nlohmann::json& entry : ArrayAt(a.values, "Items")) mails.push_back(MailOf(entry));
                tool::tshow("POST GET SUCCESS");
                return mails;
            } catch (const std::exception& e) {
                // A partly read list is dropped whole.
                tool::tshow(std::string("POST GET FAIL : ") + e.what());
                return std::nullopt;
            }
        },
        std::nullopt);
}

engine::Task<std::optional<Dict>> get_item(std::string itemKey) {
    return zavod::Call<std::optional<Dict>>(
        "POST SHOW", zavod::Counter::Call,
        [itemKey](services::Plugin& p, services::AnswerCallback cb) {
            p.Inbox().Show(itemKey, std::move(cb));
        },
        [](const services::Answer& a) -> std::optional<Dict> {
            if (!zavod::IsSuccess(a)) {
                tool::tshow("post. get item. Fail");
                return std::nullopt;
            }
            try {
                // Both lists may be missing. A mail without item and message gives an empty Dict,
                // which differs from the nullopt of a failure.
                const nlohmann::json& items = ArrayAt(a.values, "Items");
                const nlohmann::json& messages = ArrayAt(a.values, "Messages");
                // The flat record holds one item and one message.
                if (items.size() > 1 || messages.size() > 1)
                    throw std::runtime_error("more than one item or message");
                Dict mail;
                // The size test above lets this loop and the next run at most once, so no value is
                // overwritten by a second entry.
                for (const nlohmann::json& item : items) {
                    mail["item_code"] = TextAt(item, "item_code");
                    mail["item_count"] = IntAt(item, "item_count");
                    tool::tshow(mail["item_code"].AsString());
                    tool::tshow(std::to_string(mail["item_count"].AsInt()));
                }
                for (const nlohmann::json& message : messages) {
                    for (const char* key : {"language", "title", "content"}) {
                        mail[key] = TextAt(message, key);
                        tool::tshow(mail[key].AsString());
                    }
                }
                tool::tshow("post. get item. Success");
                return mail;
            } catch (const std::exception&) {
                tool::tshow("post. get item. Fail");
                return std::nullopt;
            }
        },
        std::nullopt);
}

namespace {

// The answer of a claim, one mail or several: the consumed items are only logged.
bool Consumed(const services::Answer& a) {
    if (!zavod::IsSuccess(a)) {
        tool::tshow("consume item. Fail");
        return false;
    }
    // The items serve the log alone: a missing or malformed list does not change the result,
    // because the backend has already reported success.
    if (a.values.is_object() && a.values.contains("Items") && a.values.at("Items").is_array())
        for (const nlohmann::json& item : a.values.at("Items")) {
            // value() throws on anything but an object, and nothing here would catch it, so such
            // an entry is skipped.
            if (!item.is_object()) continue;
            tool::tshow(zavod::TextOf(item.value("item_code", nlohmann::json())));
            tool::tshow(zavod::TextOf(item.value("item_count", nlohmann::json())));
        }
    tool::tshow("consume item. Success");
    return true;
}

}  // namespace

engine::Task<bool> Consume_item(std::string itemKey) {
    return zavod::Call<bool>(
        "POST CONSUME", zavod::Counter::Call,
        [itemKey](services::Plugin& p, services::AnswerCallback cb) {
            p.Inbox().ConsumeItem(itemKey, std::move(cb));
        },
        Consumed, false);
}

// Uses the same reader as Consume_item, so one refused answer gives false for the whole set of
// keys.
engine::Task<bool> Consume_items(std::vector<std::string> itemKeys) {
    return zavod::Call<bool>(
        "POST CONSUME MULTI", zavod::Counter::Call,
        [itemKeys](services::Plugin& p, services::AnswerCallback cb) {
            p.Inbox().ConsumeMultiItem(itemKeys, std::move(cb));
        },
        Consumed, false);
}

}  // namespace qm::zavod_post
