#include "battle/Dialog_result.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "accounts/anal.h"
#include "accounts/zavod_log.h"
#include "accounts/zavod_rank.h"
#include "backend/zavod.h"
#include "core/Payout.h"
#include "core/Waiting.h"
#include "core/keys.h"
#include "core/prefs.h"
#include "core/tool.h"
#include "core/v.h"
#include "economy/RandomSystem.h"
#include "economy/Resource.h"
#include "economy/Rewards.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "lobby/Lobby.h"
#include "lobby/Lobby_map.h"
#include "meta/Quest.h"
#include "playerdata/TimeManager_stamp.h"
#include "playerdata/userData.h"
#include "playerdata/userData_stats.h"
#include "sheets/json.h"
#include "sheets/json_resource.h"

namespace qm::Dialog_result {
namespace {

constexpr int kTextClear = 100;
constexpr int kTextDefeat = 126;
constexpr int kTextNewRecord = 7085;
constexpr int kTextNoReward = 460;
constexpr int kTextRewards = 6032;
constexpr int kTextClose = 91;
// The infinite map's record blocks: passing the end of the block that holds the old best
// earns the record reward.
constexpr int kRecordBlockSec = 300;
// Owed result rewards per account: request id -> (resource id -> amount), one entry per listed
// record. A record earlier versions kept as resource id -> amount is read as entries of fresh
// request ids.
constexpr const char* kOwedPrefix = "result_unpaid_";
// The payout of the close button.
constexpr const char* kClosePayout = "result_close";

engine::Ref<engine::GameObject> panel;
engine::Ref<engine::GameObject> tileTemplate;
// The request ids of the records of `rewards` that have been added to the owed record in this
// opening, in list order.
std::vector<std::string> requestIds;
// A payment of the owed record runs.
bool payingOwed = false;
// An opening is deciding its rewards. Each backend change takes the waiting overlay down when
// it ends, so the owed payment waits for it and for a close (the close button's payout), and a
// second press of the close button while one runs is ignored.
bool settingUp = false;
const engine::StartValues startValues{panel, tileTemplate, requestIds, payingOwed, settingUp};

// Sets a flag for as long as it lives: cleared however the step that set it ends (also when
// it is stopped).
struct Clear {
    bool& flag;
    explicit Clear(bool& f) : flag(f) { flag = true; }
    ~Clear() { flag = false; }
    Clear(const Clear&) = delete;
    Clear& operator=(const Clear&) = delete;
};

// Runs on the first use, and again once a scene rebuild has replaced the panel. The tile
// template waits under the interface root, hidden; every tile is a copy of it.
void SetUp() {
    if (panel) return;
    engine::GameObject* root = v::trUI_new();
    engine::GameObject* p = root ? engine::Get(*root, "window/dialog_result") : nullptr;
    if (!p) return;
    panel = p;
    if (engine::GameObject* item = engine::Get(*p, "layout/reward/item")) {
        item->SetParent(*root, false);
        item->SetActive(false);
        tileTemplate = item;
    }
    if (engine::GameObject* close = engine::Get(*p, "layout/btns/btn_close"))
        if (auto* button = close->GetComponent<engine::ui::Button>())
            button->onClick().AddListener([] { Press_close().Detach(); });
    if (engine::GameObject* label = engine::Find(*p, "layout/btns/btn_close/t"))
        if (auto* t = label->GetComponent<engine::ui::Text>()) tool::SetLabel(*t, json::strUI(kTextClose));
}

engine::ui::Text* Label(const char* path) {
    engine::GameObject* p = tr();
    engine::GameObject* o = p ? engine::Get(*p, path) : nullptr;
    return o ? o->GetComponent<engine::ui::Text>() : nullptr;
}

void SetText(const char* path, std::string text) {
    if (engine::ui::Text* t = Label(path)) tool::SetLabel(*t, std::move(text));
}

void DestroyTiles() {
    engine::GameObject* p = tr();
    engine::GameObject* list = p ? engine::Find(*p, "layout/reward") : nullptr;
    if (!list) return;
    for (engine::GameObject* tile : list->Children()) engine::Destroy(*tile);
}

std::string OwedKey() {
    return kOwedPrefix + zavod::openId();
}

// One owed grant: its request id, the resource and the amount.
struct OwedGrant {
    std::string requestId;
    int id = 0;
    int amount = 0;
};

// The owed record; an unreadable store is logged and read as empty without being
// overwritten, so nothing owed is lost by the read. A record of the earlier form is rewritten
// in the current one, each amount under a fresh request id.
Dict LoadOwed(bool& readable) {
    readable = true;
    try {
        std::optional<Value> stored = prefs::Get_data(OwedKey());
        if (stored && stored->is(Value::Kind::Record)) return stored->AsDict();
        if (stored && stored->is(Value::Kind::IdMap)) {
            Dict owed;
            for (const auto& [id, amount] : stored->AsIntDict()) {
                IntDict one;
                one[id] = amount.AsInt();
                owed[Resource::NewRequestId()] = Value(std::move(one));
            }
            prefs::Set_data(OwedKey(), keys::DIC_STRING_DIC_INT_INT, Value(owed));
            return owed;
        }
    } catch (const prefs::ReadError& e) {
        engine::LogError(std::string("Dialog_result: the owed battle rewards cannot be read (") + e.what() +
                         "); they stay stored and are not paid");
        readable = false;
    }
    return {};
}

void SaveOwed(const Dict& owed) {
    if (owed.empty())
        prefs::Del(OwedKey());
    else
        prefs::Set_data(OwedKey(), keys::DIC_STRING_DIC_INT_INT, Value(owed));
}

std::vector<OwedGrant> OwedGrants() {
    bool readable = true;
    std::vector<OwedGrant> grants;
    for (const auto& [requestId, entry] : LoadOwed(readable)) {
        if (!entry.is(Value::Kind::IdMap)) continue;
        for (const auto& [id, amount] : entry.AsIntDict()) grants.push_back({requestId, id, amount.AsInt()});
    }
    return grants;
}

// Adds one owed grant under its request id.
void AddOwed(const std::string& requestId, int id, int amount) {
    bool readable = true;
    Dict owed = LoadOwed(readable);
    if (!readable) return;
    IntDict one;
    one[id] = amount;
    owed[requestId] = Value(std::move(one));
    SaveOwed(owed);
}

// Takes the grant of that request id off the owed record.
void RemoveOwed(const std::string& requestId) {
    bool readable = true;
    Dict owed = LoadOwed(readable);
    if (!readable || !owed.contains(requestId)) return;
    owed.erase(requestId);
    SaveOwed(owed);
}

// Records the rewards listed since the last call as owed, each under a request id of its own;
// called before the opening saves any progress and once the list is complete.
void Owe() {
    while (requestIds.size() < rewards.size()) {
        const Dict& r = rewards[requestIds.size()];
        requestIds.push_back(Resource::NewRequestId());
        AddOwed(requestIds.back(), r.at("item_id").AsInt(), r.at("amount").AsInt());
    }
}

void Add(Dict record) {
    rewards.push_back(std::move(record));
}

engine::Task<void> SaveProgress() {
    Owe();
    auto save = userData::Save_player_stats();
    co_await std::move(save);
}

void GameLog(const std::string& key, int stage) {
    zavod_log::data[key] = std::to_string(stage);
    zavod_log::Set_log();
}

bool IsChallenge(const std::string& t) {
    return t == "challenge_chip" || t == "challenge_part" || t == "challenge_tower" ||
           t == "challenge_artifact";
}

void QuestHook(const std::string& t, int n) {
    if (t == "general")
        Quest::Check_clearGeneral(n);
    else if (t == "tiny")
        Quest::Check_clearTiny(n);
    else
        Quest::Check_clearBoss(n);
}

// The lowest stage id whose repeat clear pays a box and gems ("boss" always does).
int RepeatRewardFrom(const std::string& t) {
    if (t == "general") return 9;
    if (t == "tiny") return 19;
    return 0;
}

engine::Task<void> SetStage(std::string t, int n) {
    anal::Tracking_stage_clear(t, n);
    auto post = zavod_rank::Post("map_" + t, n + 1, "");
    co_await std::move(post);
    const std::string entry = "map_" + t;
    if (userData::getRecord(entry) < n) {
        userData::Set_record(entry, n);
        Add(Rewards::GetReward_box("clear_" + t));
        Add(Rewards::GetReward_gem(""));
        if (t == "boss") Add(Rewards::GetReward_box("clear_boss"));
        auto save = SaveProgress();
        co_await std::move(save);
    } else {
        if (n >= RepeatRewardFrom(t)) {
            Add(Rewards::GetReward_box("clear_" + t));
            Add(Rewards::GetReward_gem("sweep"));
        }
        GameLog("clear_" + t, n);
    }
    QuestHook(t, n);
}

engine::Task<void> SetChallenge(std::string t, int n) {
    anal::Tracking_stage_clear(t, n);
    auto stamp = TimeManager_stamp::Check(t, 0);
    co_await std::move(stamp);
    const std::string key = t + "_selected_stage_id";
    if (prefs::Is(key)) prefs::Del(key);
    Add(Rewards::GetReward_box("clear_" + t));
    auto save = SaveProgress();
    co_await std::move(save);
}

}  // namespace

engine::GameObject* tr() {
    SetUp();
    return panel.Get();
}

engine::Task<void> Show(std::string type, int record_sec) {
    SetUp();
    // What an earlier opening still owes is paid first, before this opening owes more.
    Clear mark(settingUp);
    Pay_owed().Detach();
    rewards.clear();
    requestIds.clear();
    if (engine::GameObject* p = tr()) tool::ShowLayout(*p);
    tool::tshow("----- record_sec : " + std::to_string(record_sec));
    if (type == "clear") {
        if (record_sec >= 60) Add(Make_rewardPowder(record_sec));
        auto step = Set_clear(record_sec);
        co_await std::move(step);
    } else {
        auto step = Set_defeat(record_sec);
        co_await std::move(step);
    }
}

Dict Make_rewardPowder(int record_sec) {
    const int id = json_resource::id(RandomSystem::Get_powder_general());
    const float r = engine::Random::Game().Range(1.0f, 3.0f);
    const int amount =
        std::max(1, static_cast<int>(std::trunc(r * 3.0f * static_cast<float>(record_sec / 60))));
    Dict record;
    record["item_type"] = "resource";
    record["item_id"] = id;
    record["amount"] = amount;
    return record;
}

engine::Task<void> Set_clear(int record_sec) {
    Waiting::Show_trans();
    SetText("layout/t_title", json::strUI(kTextClear));
    const std::string t = Lobby_map::selected_map_type;
    const int n = Lobby_map::selected_stageId();
    if (t == "general" || t == "tiny" || t == "boss") {
        auto step = SetStage(t, n);
        co_await std::move(step);
    } else if (t == "infinite") {
        anal::Tracking_stage_clear("infinite", record_sec);
    } else if (IsChallenge(t)) {
        auto step = SetChallenge(t, n);
        co_await std::move(step);
    }
    Owe();
    SetUI_rewards();
    Waiting::Hide();
}

engine::Task<void> Set_defeat(int record_new) {
    Waiting::Show_trans();
    SetText("layout/t_title", json::strUI(kTextDefeat));
    const std::string t = Lobby_map::selected_map_type;
    const int n = Lobby_map::selected_stageId();
    if (t == "infinite") {
        const int best = userData::getRecord("map_infinite");
        if (record_new > (best / kRecordBlockSec) * kRecordBlockSec + kRecordBlockSec) {
            SetText("layout/t_title", json::strUI(kTextNewRecord));
            Add(Make_rewardPowder(record_new));
            Add(Rewards::GetReward_box("clear_" + t));
            auto save = SaveProgress();
            co_await std::move(save);
        } else if (userData::countInfiniteFailRewardDaily() > 0) {
            Add(Make_rewardPowder(record_new));
            Owe();
            userData::countInfiniteFailRewardDaily(userData::countInfiniteFailRewardDaily() - 1);
        }
    } else {
        GameLog("fail_" + t, n);
    }
    Owe();
    SetUI_rewards();
    Waiting::Hide();
}

void SetUI_rewards() {
    engine::GameObject* p = tr();
    if (!p) return;
    engine::GameObject* list = engine::Get(*p, "layout/reward");
    if (rewards.empty()) {
        if (list) list->SetActive(false);
        SetText("layout/desc/t", json::strUI(kTextNoReward));
        return;
    }
    if (list) list->SetActive(true);
    SetText("layout/desc/t", json::strUI(kTextRewards));
    DestroyTiles();
    if (!list || !tileTemplate) return;
    for (const Dict& r : rewards) {
        engine::GameObject& tile = engine::Instantiate(*tileTemplate, list);
        tile.SetName("item");
        tile.SetLocalScale(v::one);
        tile.SetActive(true);
        if (engine::GameObject* icon = engine::Get(tile, "icon"))
            if (auto* image = icon->GetComponent<engine::ui::Image>())
                image->SetSprite("new/icon/resource/" + json_resource::key(r.at("item_id").AsInt()));
        if (engine::GameObject* amount = engine::Get(tile, "t_amount"))
            if (auto* text = amount->GetComponent<engine::ui::Text>()) {
                const int a = r.at("amount").AsInt();
                tool::SetLabel(*text, a > 1 ? std::to_string(a) : std::string());
            }
    }
}

engine::Task<void> Set_rewards() {
    // Copies: the list may be replaced by a new opening while a grant waits.
    const std::vector<Dict> list = rewards;
    const std::vector<std::string> ids = requestIds;
    for (size_t i = 0; i < list.size(); ++i) {
        const int id = list[i].at("item_id").AsInt();
        const int amount = list[i].at("amount").AsInt();
        // A record that was never owed (none is, once the opening is drawn) gets a fresh id.
        const std::string requestId = i < ids.size() ? ids[i] : Resource::NewRequestId();
        auto grant = Resource::Increase(json_resource::key(id), amount, requestId);
        const Resource::Change taken = co_await std::move(grant);
        if (taken.all())
            RemoveOwed(requestId);
        else
            tool::show_error("RESULT : " + std::to_string(amount) + " OF RESOURCE " + std::to_string(id) +
                             " NOT GRANTED; IT IS PAID LATER");
    }
    SetUI_rewards();
}

engine::Task<void> Press_close() {
    Payout::Running running = Payout::Start(kClosePayout);
    if (!running) co_return;
    Waiting::Show_trans();
    auto grant = Set_rewards();
    co_await std::move(grant);
    Hide();
    Waiting::Hide();
}

void Hide() {
    DestroyTiles();
    if (engine::GameObject* p = tr()) tool::HideLayout(*p);
    Lobby::Show_hud();
    Lobby_map::Show().Detach();
}

IntDict Owed() {
    IntDict owed;
    for (const OwedGrant& g : OwedGrants()) {
        auto it = owed.find(g.id);
        owed[g.id] = (it == owed.end() ? 0 : it->second.AsInt()) + g.amount;
    }
    return owed;
}

engine::Task<void> Pay_owed() {
    if (payingOwed) co_return;
    const std::vector<OwedGrant> owed = OwedGrants();
    if (owed.empty()) co_return;
    Clear mark(payingOwed);
    // Paid once the window is idle: the grants were read before this opening owed more. Each
    // goes again under its own request id, so one whose earlier answer was lost pays nothing.
    co_await engine::wait_until([] { return !settingUp && !Payout::IsRunning(kClosePayout); });
    for (const OwedGrant& g : owed) {
        auto grant = Resource::Increase(json_resource::key(g.id), g.amount, g.requestId);
        const Resource::Change taken = co_await std::move(grant);
        if (taken.all()) RemoveOwed(g.requestId);
    }
}

}  // namespace qm::Dialog_result
