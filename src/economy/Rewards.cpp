/*
 * Turns reward codes into records, grants batches of records and shows the granted ones in the
 * reward panel. Make_rewards splits a code and passes it to a builder, which draws whatever was
 * given as -1 and takes a unique id for an item. Get charges the resources of a batch in one
 * request, stores the items unless that was refused, saves, and queues what was stored in
 * que_forUI for the Rewards_ui component. Item records that are never passed to Get need a call to
 * Drop, which gives up the reservation of their ids. Press_close ends a showing by stopping the
 * component and emptying the queue and the tiles.
 */
#include "economy/Rewards.h"

#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <tsl/ordered_map.h>

#include "backend/zavod_resource.h"
#include "core/Waiting.h"
#include "core/configs.h"
#include "core/tool.h"
#include "core/v.h"
#include "economy/Hooks.h"
#include "economy/Lobby_shop_tap.h"
#include "economy/RandomSystem.h"
#include "economy/Resource.h"
#include "economy/Rewards_ui.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "engine/ui/Button.h"
#include "playerdata/ItemManager_generator.h"
#include "playerdata/UniqueIds.h"
#include "playerdata/userData.h"
#include "playerdata/userData_items.h"
#include "sheets/json_resource.h"

namespace qm::Rewards {
namespace {

// `tr` alone marks the panel as bound. The list and the tile template may still be empty then,
// which is why NewTile tests both.
struct Panel {
    engine::Ref<engine::GameObject> tr;
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::GameObject> itemTemplate;
};

// Bound on first use, and again after a scene reload has replaced the panel.
Panel& Bound() {
    static Panel p;
    static const engine::StartValues localStartValues{p};
    if (p.tr) return p;
    engine::GameObject* ui = v::trUI_new();
    engine::GameObject* tr = ui ? engine::Get(*ui, "window/dialog_reward") : nullptr;
    // Leaves the panel unbound, so a later call searches again once the window exists.
    if (!tr) return p;
    p.tr = engine::Ref<engine::GameObject>(tr);
    engine::GameObject* content = engine::Get(*tr, "layout/scrollview/viewport/content");
    p.content = engine::Ref<engine::GameObject>(content);
    // The template leaves the list, so the list starts empty and tiles are copies of it.
    if (engine::GameObject* item = content ? engine::Get(*content, "item") : nullptr) {
        item->SetParent(*ui, false);
        item->SetActive(false);
        p.itemTemplate = engine::Ref<engine::GameObject>(item);
    }
    // Either button may be absent. The listeners are added once for each panel, as a bound one
    // returns at the top.
    for (const char* path : {"layout/btn_close", "btn_close"})
        if (engine::GameObject* close = engine::Get(*tr, path))
            if (auto* button = close->GetComponent<engine::ui::Button>())
                button->onClick().AddListener([] { Press_close(); });
    return p;
}

// Keeps empty fields: "gem_50" gives "gem" and "50", "gem_" gives "gem" and an empty string. Even
// an empty code yields one field, so callers may read the first without a test.
std::vector<std::string> Fields(std::string_view code) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t end = code.find('_', start);
        out.emplace_back(
            code.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return out;
        start = end + 1;
    }
}

// The kind of a reward code: a code without "_" and the three fixed codes are their own kind;
// otherwise a code holding "stone" is kinded by its first two fields, any other by its first.
std::string KindOf(const std::string& code, const std::vector<std::string>& fields) {
    // These codes must be tested before the split is used: "part_special" would be cut to "part",
    // and "gem_random_s" to "gem" with an amount of 0.
    if (code.find('_') == std::string::npos || code == "part_special" || code == "magicstone_special" ||
        code == "gem_random_s")
        return code;
    // The second field exists, because a code without "_" has returned above. "stone_energy_20"
    // becomes "stone_energy", which leaves its amount in field 3.
    if (code.find("stone") != std::string::npos) return fields[0] + "_" + fields[1];
    return fields[0];
}

// Field n (counted from 1) as a number, 0 when absent or not a number.
int FieldInt(const std::vector<std::string>& fields, size_t n) {
    // `n` must be 1 or more: 0 would pass the size test and then index out of range.
    return n <= fields.size() ? tool::ToInt(fields[n - 1]) : 0;
}

Dict ResourceRecord(int item_id, int amount) {
    Dict d;
    d["item_type"] = "resource";
    d["item_id"] = item_id;
    d["amount"] = amount;
    return d;
}

// Handles a missing id for all the item builders in one place: the stats are dropped and the
// caller gets no record.
std::optional<Dict> ItemRecord(const std::string& item_type, std::optional<int> unique_id, Dict stats) {
    if (!unique_id) {
        tool::show_error("REWARDS : NO FREE UNIQUE ID FOR A NEW " + item_type + ", NOT GIVEN");
        return std::nullopt;
    }
    Dict d;
    d["item_type"] = item_type;
    d["unique_id"] = *unique_id;
    d["stats"] = std::move(stats);
    return d;
}

// Today's offered unit of a grade word (1 rare … 4 legend); grade 0 for another word.
struct Offer {
    int grade = 0;
    int unit_id = -1;
};
Offer OfferOf(std::string_view word) {
    if (word == "rare") return {1, Lobby_shop_tap::selected_unit_rare};
    if (word == "unique") return {2, Lobby_shop_tap::selected_unit_unique};
    if (word == "epic") return {3, Lobby_shop_tap::selected_unit_epic};
    if (word == "legend") return {4, Lobby_shop_tap::selected_unit_legend};
    return {};
}

// The record of one code, or nothing for an unrecognised code.
std::optional<Dict> RecordOf(const std::string& code) {
    const std::vector<std::string> f = Fields(code);
    const std::string kind = KindOf(code, f);
    engine::Random& random = engine::Random::Game();
    if (kind == "unit") {
        if (f.size() == 1) return GetReward_tower(-1, -1, "unit");
        // Field 2 is present, since a code of one field has returned just above.
        Offer offer = OfferOf(f[1]);
        if (offer.grade == 0) {
            // A misspelt grade word gives nothing instead of falling back to a random unit.
            tool::show_error("REWARDS : UNKNOWN UNIT GRADE IN CODE \"" + code + "\", NOT GIVEN");
            return std::nullopt;
        }
        return GetReward_tower(offer.unit_id, offer.grade, "unit");
    }
    if (kind == "lifetower") return GetReward_tower(-1, -1, "lifetower");
    if (kind == "part") return GetReward_part(-1, -1, "general");
    if (kind == "part_special") return GetReward_part(-1, -1, "special");
    if (kind == "magicstone") return GetReward_magicstone(-1, -1, "general");
    if (kind == "magicstone_special") return GetReward_magicstone(-1, -1, "special");
    if (kind == "artifact") return GetReward_artifact(-1, -1);
    if (kind == "totem")
        return ResourceRecord(
            json_resource::id("totem_" + tool::getGradeKey(RandomSystem::newGradeId_default())), 1);
    if (kind == "powder")
        return ResourceRecord(json_resource::id(RandomSystem::Get_powder_general()),
                              random.RangeInclusive(5, 19));
    if (kind == "gem") return ResourceRecord(1, FieldInt(f, 2));
    if (kind == "diamond") return ResourceRecord(0, FieldInt(f, 2));
    if (kind == "gem_random_s") {
        // The range runs from half of r to just under one and a half times r, in whole numbers: r
        // = 100 gives 50 to 149, and r = 7 gives 3 to 9.
        const int r = json_resource::result_amount(32);
        return ResourceRecord(1, random.RangeInclusive(r / 2, r * 3 / 2 - 1));
    }
    if (kind == "stone_energy") return ResourceRecord(2, FieldInt(f, 3));
    // "resource_7" is one piece of id 7 and "resource_7_3" is three. A third field that is not a
    // number gives 0, which Grantable later turns down.
    if (kind == "resource") return ResourceRecord(FieldInt(f, 2), f.size() >= 3 ? FieldInt(f, 3) : 1);
    // The level stands in field 3 and is lowered by one for the lookup: a 10 there asks for
    // Get_used_levelstone(9).
    if (kind == "level")
        return ResourceRecord(json_resource::id("stone_spirit"),
                              config_price::Get_used_levelstone(FieldInt(f, 3) - 1));
    // Pays into item id 1, the same id that the gem codes use.
    if (kind == "SURVEY") return ResourceRecord(1, 5000);
    return std::nullopt;
}

// The resource key of a resource record, "-" when it names none.
std::string KeyOf(const Dict& record) {
    // The id is looked up in the sheet before its key is asked for, so an id without a row ends as
    // "-".
    auto id = record.find("item_id");
    if (id == record.end() || !id->second.is(Value::Kind::Int) ||
        !json_resource::data.contains(id->second.AsInt()))
        return "-";
    const std::string key = json_resource::key(id->second.AsInt());
    return key.empty() ? "-" : key;
}

}  // namespace

// A code that fails is logged and skipped while the others go on. The result can therefore be
// shorter than `codes`, and its positions must not be matched with them.
std::vector<Dict> Make_rewards(const std::vector<std::string>& codes) {
    std::vector<Dict> out;
    for (const std::string& code : codes) {
        try {
            if (std::optional<Dict> record = RecordOf(code)) out.push_back(*record);
        } catch (const std::exception& e) {
            // A draw from a missing list or pool, or an item without a sheet row.
            tool::show_error("REWARDS : CODE \"" + code + "\" NOT GIVEN : " + e.what());
        }
    }
    return out;
}

std::optional<Dict> GetReward_tower(int tower_id, int grade_id, std::string towerType) {
    std::optional<int> unique_id = UniqueIds::get_newItemId();
    // Life towers roll on the unit chance list too. A negative argument asks for a draw; a grade
    // or id of 0 or more is used as given.
    if (grade_id < 0) grade_id = RandomSystem::newGradeId_unit();
    Dict stats;
    if (towerType == "unit") {
        if (tower_id < 0) tower_id = RandomSystem::newItemId_unit();
        stats = ItemManager_generator::get_unit_stats(tower_id, grade_id);
    } else {
        // Any type but "unit" comes here, and the record carries the caller's word as its
        // item_type, so a word that Grantable does not know makes a record that is never granted.
        if (tower_id < 0) tower_id = RandomSystem::newItemId_lifetower();
        stats = ItemManager_generator::get_lifetower_stats(tower_id, grade_id);
    }
    return ItemRecord(towerType, unique_id, std::move(stats));
}

// `gradeType` matters only when the grade is left open: "special" picks the special chance list,
// any other word the general one.
std::optional<Dict> GetReward_part(int part_id, int grade_id, std::string gradeType) {
    if (part_id < 0) part_id = RandomSystem::newItemId_part();
    if (grade_id < 0)
        grade_id = gradeType == "special" ? RandomSystem::newGradeId_part_special()
                                          : RandomSystem::newGradeId_part();
    std::optional<int> unique_id = UniqueIds::get_newItemId();
    return ItemRecord("part", unique_id, ItemManager_generator::get_part_stats(part_id, grade_id));
}

std::optional<Dict> GetReward_magicstone(int stone_id, int grade_id, std::string gradeType) {
    if (stone_id < 0) stone_id = RandomSystem::newItemId_magicstone();
    if (grade_id < 0)
        grade_id = gradeType == "special" ? RandomSystem::newGradeId_magicstone_special()
                                          : RandomSystem::newGradeId_magicstone();
    // A failed id request is not tested here; ItemRecord sees the empty value and returns nothing.
    std::optional<int> unique_id = UniqueIds::get_newItemId();
    return ItemRecord("magicstone", unique_id,
                      ItemManager_generator::get_magicstone_stats(stone_id, grade_id));
}

std::optional<Dict> GetReward_artifact(int artifact_id, int grade_id) {
    if (artifact_id < 0) artifact_id = RandomSystem::newItemId_artifact();
    if (grade_id < 0) grade_id = RandomSystem::newGradeId_artifact();
    std::optional<int> unique_id = UniqueIds::get_newItemId();
    return ItemRecord("artifact", unique_id,
                      ItemManager_generator::get_artifact_stats(artifact_id, grade_id));
}

Dict GetReward_box(const std::string& type) {
    static const tsl::ordered_map<std::string, std::vector<int>> kBoxes = {
        {"clear_boss", {35, 36}},        {"clear_challenge_chip", {30}},     {"clear_challenge_part", {39}},
        {"clear_challenge_tower", {35}}, {"clear_challenge_artifact", {36}},
    };
    // Used for a type without a row above, with equal chances for the four ids. "clear_boss" gives
    // 35 or 36 half the time each, and a list of one id is certain.
    static const std::vector<int> kOther = {35, 39, 32, 30};
    auto it = kBoxes.find(type);
    const std::vector<int>& ids = it == kBoxes.end() ? kOther : it->second;
    return ResourceRecord(ids[engine::Random::Game().Range(0, static_cast<int>(ids.size()))], 1);
}

Dict GetReward_gem(const std::string& type) {
    // Both ends can be drawn: 50 to 99 for "sweep", 50 to 199 for any other type.
    return ResourceRecord(1, engine::Random::Game().RangeInclusive(50, type == "sweep" ? 99 : 199));
}

engine::Task<Grant> Get(std::vector<Dict> receivedRewards, std::string requestId) {
    Grant grant;
    // Runs parallel to the batch: entry i answers for record i and stays false unless that record
    // is stored below.
    grant.stored.assign(receivedRewards.size(), false);
    tsl::ordered_map<std::string, int> totals;
    // The first pass only logs bad records and adds up the resources, so that one request covers
    // them all. Gem records of 50 and 30 become a single charge of 80, and both are later marked
    // by the same key.
    for (const Dict& record : receivedRewards) {
        const std::string item_type = TypeOf(record);
        if (!Grantable(record)) {
            if (item_type == "resource")
                tool::tshow("ERROR : REWARD NOT GRANTABLE : " + KeyOf(record));
            else
                tool::tshow("ERROR : REWARD TYPE NOT FOUND : " + item_type);
            continue;
        }
        if (item_type == "resource")
            totals[json_resource::key(record.at("item_id").AsInt())] += record.at("amount").AsInt();
    }
    Resource::Change change;
    // A batch of items alone sends no request. `change` then keeps its empty lists, so it does not
    // count as refused and the items are stored.
    if (!totals.empty()) {
        engine::Task<Resource::Change> charge =
            Resource::IncreaseAll(std::move(totals), std::move(requestId));
        change = co_await std::move(charge);
    }
    // The backend's charge is all or nothing: when it refused, no item is stored either, so the
    // caller can give back whatever paid for the grant.
    const bool refused = !change.refused.empty();
    // Owned and pending items are saved separately, so each flag spares the save of a list that
    // did not change.
    bool ownedChanged = false;
    bool pendingChanged = false;
    for (size_t i = 0; i < receivedRewards.size() && !refused; ++i) {
        const Dict& record = receivedRewards[i];
        const std::string item_type = TypeOf(record);
        // Tested again because bad records are still in the batch. The unguarded at() and As calls
        // below rely on this check.
        if (!Grantable(record)) continue;
        if (item_type == "resource") {
            grant.stored[i] = change.took(json_resource::key(record.at("item_id").AsInt()));
        } else if (item_type == "part" || item_type == "magicstone") {
            // Parts and magic stones go straight to the owned items, while units, life towers and
            // artifacts go to the temporary list in the branch below.
            userData::Add_myItem(item_type, record.at("unique_id").AsInt(), record.at("stats").AsDict());
            grant.stored[i] = ownedChanged = true;
        } else {
            userData::Add_myTempItem(item_type, record.at("unique_id").AsInt(), record.at("stats").AsDict());
            grant.stored[i] = pendingChanged = true;
        }
    }
    // The ids handed out for this batch are stored now or never will be: they need no
    // reservation any more.
    Drop(receivedRewards);
    if (pendingChanged) {
        engine::Task<void> save = userData::Save_myItems_temp();
        co_await std::move(save);
    }
    if (ownedChanged) {
        engine::Task<void> save = userData::Save_myItems();
        co_await std::move(save);
    }
    size_t count = 0;
    for (size_t i = 0; i < receivedRewards.size(); ++i)
        if (grant.stored[i]) {
            // Only stored records are queued, so the panel never shows something the player did
            // not get.
            que_forUI.push_back(receivedRewards[i]);
            ++count;
        }
    // The first test also catches an empty batch: 0 stored of 0 asked is All, not None.
    grant.taken = count == receivedRewards.size() ? Resource::Taken::All
                  : count == 0                    ? Resource::Taken::None
                                                  : Resource::Taken::Some;
    // What the grant changed shows at once in the open shop's focused tab (a hidden shop
    // redraws when it opens) and, while the inventory is open, on its box cards.
    economy_hooks::refreshAfterGrant();
    // Returns before Show, so a batch of which nothing was stored opens no panel. An empty batch
    // passes on and does open it.
    if (count == 0 && !receivedRewards.empty()) co_return grant;
    Show();
    // The host carries at most one Rewards_ui from here. A grant that arrives while one is present
    // adds to the shared queue and leaves that component in place.
    if (engine::GameObject* host = v::trSystem())
        if (!host->GetComponent<Rewards_ui>()) host->AddComponent<Rewards_ui>();
    co_return grant;
}

// Resource records carry no unique_id and are passed over, so a mixed batch can be handed in
// whole.
void Drop(const std::vector<Dict>& records) {
    std::vector<int> ids;
    for (const Dict& record : records)
        if (auto it = record.find("unique_id"); it != record.end() && it->second.is(Value::Kind::Int))
            ids.push_back(it->second.AsInt());
    UniqueIds::Release_reserved(ids);
}

// A missing or non-string type becomes an empty string, which Grantable rejects like any unknown
// word.
std::string TypeOf(const Dict& record) {
    auto it = record.find("item_type");
    return it != record.end() && it->second.is(Value::Kind::String) ? it->second.AsString() : "";
}

// Checks presence and kind of the fields that Get reads afterwards. A type added here also needs a
// branch in Get, or it falls into the one for the temporary list.
bool Grantable(const Dict& record) {
    const std::string item_type = TypeOf(record);
    if (item_type == "resource") {
        auto id = record.find("item_id");
        auto amount = record.find("amount");
        if (id == record.end() || amount == record.end() || !id->second.is(Value::Kind::Int) ||
            !amount->second.is(Value::Kind::Int))
            return false;
        // An amount of 0 or less and a key without a currency code are turned down here, the same
        // two cases that IncreaseAll would leave out.
        return amount->second.AsInt() > 0 && !zavod_resource::code(KeyOf(record)).empty();
    }
    if (item_type == "part" || item_type == "magicstone" || item_type == "unit" || item_type == "lifetower" ||
        item_type == "artifact") {
        auto id = record.find("unique_id");
        auto stats = record.find("stats");
        return id != record.end() && stats != record.end() && id->second.is(Value::Kind::Int) &&
               stats->second.is(Value::Kind::Record);
    }
    return false;
}

engine::GameObject* tr() {
    return Bound().tr.Get();
}

engine::GameObject* trContent() {
    return Bound().content.Get();
}

engine::GameObject* NewTile() {
    Panel& p = Bound();
    // Without a list or a template there is nothing to copy, so callers must expect null.
    if (!p.content || !p.itemTemplate) return nullptr;
    // Bound switched the template off, and nothing in this method switches the copy on.
    engine::GameObject& tile = engine::Instantiate(*p.itemTemplate, p.content.Get());
    tile.SetLocalScale(v::one);
    return &tile;
}

void Show() {
    // Done before the panel is looked for, so the waiting overlay goes away even when there is no
    // panel.
    Waiting::Hide();
    if (Panel& p = Bound(); p.tr) {
        tool::ShowLayout(*p.tr);
        // A grant may come from a window opened later (the settings' coupon entry): draw above it.
        p.tr->SetAsLastSibling();
    }
}

// Hides the window alone. The queue and the tiles stay as they are, and clearing them is the work
// of Press_close.
void Hide() {
    if (Panel& p = Bound(); p.tr) tool::HideLayout(*p.tr);
}

void Press_close() {
    if (engine::GameObject* host = v::trSystem())
        if (auto* ui = host->GetComponent<Rewards_ui>()) {
            // Stopped now, not only at the end of the frame, so no tile follows the close.
            ui->StopAllRoutines();
            // The component lives on until the frame ends, so the flag is lowered by hand for code
            // that reads it before then.
            ui->isShow = false;
            engine::Destroy(*ui);
        }
    // Drops what had not been shown yet. No reward is lost, as Get stored the records before it
    // queued them. This comes after the routines are stopped, so they cannot fill the queue or the
    // tiles again.
    que_forUI.clear();
    // A tile may have been destroyed already, for example with its scene, hence the test of each
    // reference.
    for (auto& tile : pool_items)
        if (tile) engine::Destroy(*tile);
    pool_items.clear();
    Hide();
}

}  // namespace qm::Rewards
