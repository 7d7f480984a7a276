#include "meta/Postbox.h"

#include <set>
#include <utility>

#include "accounts/zavod_post.h"
#include "backend/zavod.h"
#include "core/keys.h"
#include "core/prefs.h"
#include "core/tool.h"
#include "core/v.h"
#include "economy/Hooks.h"
#include "economy/Rewards.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "meta/Postbox_item.h"
#include "playerdata/Sound.h"
#include "services/Crypto.h"
#include "sheets/json.h"

namespace qm::Postbox {
namespace {

engine::Ref<engine::GameObject> window;
engine::Ref<engine::GameObject> layout;
engine::Ref<engine::GameObject> content;
engine::Ref<engine::GameObject> rowTemplate;

// Mails above this many seconds left are shown as not expiring (180 days, less one second).
constexpr int kLongLivedSec = 15551999;
constexpr int kTextLongLived = 280;
constexpr int kTextExpiry = 7002;
// Claims whose mail the backend consumed but whose grant it did not store, per account:
// item key -> resource id -> amount. Kept on the device until the grant is stored.
constexpr const char* kUnpaidPrefix = "postbox_unpaid_";
// Mails whose grant is running now, so no second payment of one mail starts meanwhile.
std::set<std::string> paying;
const engine::StartValues startValues{window, layout, content, rowTemplate, paying};

void Bind(engine::GameObject& from, const char* path) {
    if (engine::GameObject* o = engine::Get(from, path))
        if (auto* button = o->GetComponent<engine::ui::Button>()) button->onClick().AddListener(Press_close);
}

// Runs on the first use, and again once a scene rebuild has replaced the window. The row
// template waits under the interface root, inactive; every row is a copy of it.
void SetUp() {
    if (window) return;
    engine::GameObject* root = v::trUI_new();
    engine::GameObject* w = root ? engine::Get(*root, "window/dialog_post") : nullptr;
    if (!w) return;
    window = w;
    rewards.clear();
    layout = engine::Get(*w, "layout");
    if (layout) content = engine::Get(*layout, "scrollview/viewport/content");
    if (content)
        if (engine::GameObject* item = engine::Get(*content, "item")) {
            item->SetParent(*root, false);
            item->SetActive(false);
            rowTemplate = item;
        }
    Bind(*w, "btn_close");
    if (layout) Bind(*layout, "btns/btn_close");
}

std::string UnpaidKey() {
    return kUnpaidPrefix + zavod::openId();
}

// The unpaid claims of the signed-in account; an unreadable store is logged and read as
// empty without being overwritten, so nothing owed is lost by the read.
Dict LoadUnpaid(bool& readable) {
    readable = true;
    try {
        std::optional<Value> stored = prefs::Get_data(UnpaidKey());
        if (stored && stored->is(Value::Kind::Record)) return stored->AsDict();
    } catch (const prefs::ReadError& e) {
        engine::LogError(std::string("Postbox: the unpaid mail rewards cannot be read (") + e.what() +
                         "); they stay stored and are not paid");
        readable = false;
    }
    return {};
}

void SaveUnpaid(const Dict& unpaid) {
    if (unpaid.empty())
        prefs::Del(UnpaidKey());
    else
        prefs::Set_data(UnpaidKey(), keys::DIC_STRING_DIC_INT_INT, Value(unpaid));
}

void AddUnpaid(const std::string& itemKey, const std::vector<Dict>& records) {
    bool readable = true;
    Dict unpaid = LoadUnpaid(readable);
    if (!readable) return;
    IntDict amounts;
    for (const Dict& r : records) amounts[r.at("item_id").AsInt()] = r.at("amount").AsInt();
    unpaid[itemKey] = Value(std::move(amounts));
    SaveUnpaid(unpaid);
}

void RemoveUnpaid(const std::string& itemKey) {
    bool readable = true;
    Dict unpaid = LoadUnpaid(readable);
    if (!readable || !unpaid.contains(itemKey)) return;
    unpaid.erase(itemKey);
    SaveUnpaid(unpaid);
}

std::vector<Dict> RecordsOf(const IntDict& amounts) {
    std::vector<Dict> records;
    for (const auto& [id, amount] : amounts) {
        Dict r;
        r["item_type"] = "resource";
        r["item_id"] = id;
        r["amount"] = amount.AsInt();
        records.push_back(std::move(r));
    }
    return records;
}

// The request id of a mail's grant: one per mail, so every payment of it (the claim and each
// retry of an owed claim, on any device) is applied once by the backend.
std::string RequestIdOf(const std::string& itemKey) {
    return "mail-" + services::crypto::Sha256Hex("postbox|" + itemKey).substr(0, 40);
}

// Grants one claim's records; the claim leaves the device record once nothing more of it can
// arrive (every record stored, or left out as one that can never be granted). Answers whether
// it left.
engine::Task<bool> Pay(std::string itemKey, std::vector<Dict> records) {
    // Leaves `paying` however the step ends (also when it is stopped).
    struct Paying {
        const std::string& key;
        explicit Paying(const std::string& k) : key(k) { paying.insert(key); }
        ~Paying() { paying.erase(key); }
        Paying(const Paying&) = delete;
        Paying& operator=(const Paying&) = delete;
    };
    bool owed = false;
    {
        Paying mark(itemKey);
        engine::Task<Rewards::Grant> grant = Rewards::Get(records, RequestIdOf(itemKey));
        const Rewards::Grant granted = co_await std::move(grant);
        for (size_t i = 0; i < records.size(); ++i)
            if (!granted.stored[i] && Rewards::Grantable(records[i])) owed = true;
    }
    if (owed) {
        tool::show_error("POSTBOX : REWARDS OF MAIL " + itemKey + " NOT STORED; THEY ARE PAID LATER");
        co_return false;
    }
    RemoveUnpaid(itemKey);
    co_return true;
}

// The expiry label of a mail with `expireSec` seconds left.
std::string ExpiryText(int expireSec) {
    if (expireSec > kLongLivedSec) return json::strUI(kTextLongLived);
    return json::strUI(kTextExpiry) + " : " + tool::TimeString(expireSec / 60, "MIN");
}

List ListAt(const mail_record& mail, const char* key) {
    auto it = mail.find(key);
    return it != mail.end() && it->second.is(Value::Kind::Array) ? it->second.AsList() : List{};
}

}  // namespace

engine::GameObject* tr() {
    SetUp();
    return window.Get();
}

engine::GameObject* trLayout() {
    SetUp();
    return layout.Get();
}

engine::GameObject* trContent() {
    SetUp();
    return content.Get();
}

engine::Task<void> Check_new() {
    SetUp();
    Pay_unpaid().Detach();
    int count = co_await zavod_post::get_itemCount();
    isNew = count > 0;
    // Looked up after the wait: the scene may have been rebuilt meanwhile.
    if (engine::GameObject* root = v::trUI_new())
        if (engine::GameObject* badge = engine::Get(*root, "window/hud/top/btn_post/new"))
            badge->SetActive(isNew);
}

void Show() {
    if (engine::GameObject* w = tr()) tool::ShowLayout(*w);
    rewards.clear();
    SetUI().Detach();
    isShow = true;
    Pay_unpaid().Detach();
}

engine::Task<void> SetUI() {
    SetUp();
    if (engine::GameObject* list = trContent())
        for (engine::GameObject* row : list->Children()) engine::Destroy(*row);
    engine::Ref<engine::GameObject> panel(tr());
    auto askCount = zavod_post::get_itemCount();
    const int count = co_await std::move(askCount);
    if (!panel) co_return;  // the scene was rebuilt meanwhile
    engine::GameObject* empty = engine::Get(*panel, "layout/t_empty");
    if (count <= 0) {
        if (empty) empty->SetActive(true);
        co_return;
    }
    if (empty) empty->SetActive(false);
    auto askList = zavod_post::get_items();
    std::optional<std::vector<mail_record>> mails = co_await std::move(askList);
    engine::GameObject* list = trContent();
    if (!mails || !list || !rowTemplate) co_return;
    for (const mail_record& mail : *mails) {
        engine::GameObject& row = engine::Instantiate(*rowTemplate, list);
        row.SetLocalScale(v::one);
        row.SetActive(true);
        if (engine::GameObject* left = engine::Get(row, "t_leftTime"))
            if (auto* t = left->GetComponent<engine::ui::Text>())
                tool::SetLabel(*t, ExpiryText(mail.at("expire_sec").AsInt()));
        row.AddComponent<Postbox_item>().Init(mail.at("item_key").AsString(), ListAt(mail, "items"),
                                              ListAt(mail, "message"));
    }
}

void Consume(std::string itemKey, std::vector<Dict> records, bool /*isAd*/, Postbox_item* /*row*/) {
    rewards = std::move(records);
    target_itemKey = std::move(itemKey);
    // The reward router pays the claim (Get_rewards) and counts it.
    economy_hooks::showRewarded(std::string(keys::AD_POSTBOX));
}

engine::Task<bool> Get_rewards() {
    if (rewards.empty()) co_return false;
    const std::string itemKey = target_itemKey;
    std::vector<Dict> records = rewards;
    auto consume = zavod_post::Consume_item(itemKey);
    const bool consumed = co_await std::move(consume);
    bool paid = false;
    if (consumed) {
        // Owed from here on: kept on the device until the grant is stored.
        AddUnpaid(itemKey, records);
        auto pay = Pay(itemKey, std::move(records));
        paid = co_await std::move(pay);
    }
    rewards.clear();
    auto reload = SetUI();
    co_await std::move(reload);
    co_return paid;
}

engine::Task<void> Pay_unpaid() {
    bool readable = true;
    std::vector<std::string> owed;
    for (const auto& [itemKey, amounts] : LoadUnpaid(readable)) owed.push_back(itemKey);
    for (const std::string& itemKey : owed) {
        // Read again before each one: another payment may have settled it meanwhile.
        const Dict unpaid = LoadUnpaid(readable);
        auto it = unpaid.find(itemKey);
        if (it == unpaid.end() || paying.contains(itemKey) || !it->second.is(Value::Kind::IdMap)) continue;
        auto pay = Pay(itemKey, RecordsOf(it->second.AsIntDict()));
        co_await std::move(pay);
    }
}

void Hide() {
    if (engine::GameObject* w = tr()) tool::HideLayout(*w);
    isShow = false;
    Check_new();
}

void Press_close() {
    Sound::Playsfx("click");
    Hide();
}

}  // namespace qm::Postbox
