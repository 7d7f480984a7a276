/*
 * Brings the player's loaded data into the shape the game's code reads, by running a fixed
 * sequence of small migrations over owned and pending items, statistics, quests, decks and the
 * backend's resource balances. Run goes through tables of immediate steps and awaits asynchronous
 * ones between them; the first failure there is logged and ends the run. One group in the middle
 * is only started, so its steps may overlap with the later ones and a failure among them stops
 * nothing else. No step is marked as done, so steps run again on the next run and mostly test the
 * data itself for the old form. Several change only the stores in memory, while those that move
 * items or touch balances also save or send the result themselves.
 */
#include "game/userData_fix.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "backend/zavod.h"
#include "backend/zavod_resource.h"
#include "core/Waiting.h"
#include "core/prefs.h"
#include "core/states.h"
#include "core/time.h"
#include "core/tool.h"
#include "economy/Resource.h"
#include "engine/Log.h"
#include "meta/Quest.h"
#include "playerdata/ItemManager_generator.h"
#include "playerdata/UniqueIds.h"
#include "playerdata/userData.h"
#include "playerdata/userData_items.h"
#include "sheets/json_artifact.h"
#include "sheets/json_quest.h"
#include "sheets/json_unit.h"

namespace qm::userData_fix {
namespace {

using userData::ItemStats;
using ItemCategory = tsl::ordered_map<int, ItemStats>;

// --- strict reads: a migration that meets a missing key or a value of another kind fails ---

std::string Where(const char* what, int key) {
    // The text names the record in an error, for example "part 12".
    return std::string(what) + " " + std::to_string(key);
}

// The result refers into stats, so it holds only while that entry is neither erased nor moved.
const Value& At(const ItemStats& stats, const std::string& key, const std::string& where) {
    auto it = stats.find(key);
    if (it == stats.end()) throw std::runtime_error(where + " has no \"" + key + "\"");
    return it->second;
}
// Kinds must match exactly and nothing is converted: an Int stored where a Float is asked for
// throws. The value is passed through so that the typed readers below can chain the lookup, this
// check and the conversion.
const Value& Kind(const Value& value, Value::Kind kind, const std::string& key, const std::string& where) {
    if (!value.is(kind))
        throw std::runtime_error(where + ": \"" + key + "\" holds " + Value::KindName(value.kind()) +
                                 ", not " + Value::KindName(kind));
    return value;
}
int IntAt(const ItemStats& stats, const std::string& key, const std::string& where) {
    return Kind(At(stats, key, where), Value::Kind::Int, key, where).AsInt();
}
float FloatAt(const ItemStats& stats, const std::string& key, const std::string& where) {
    return Kind(At(stats, key, where), Value::Kind::Float, key, where).AsFloat();
}
const std::string& TextAt(const ItemStats& stats, const std::string& key, const std::string& where) {
    return Kind(At(stats, key, where), Value::Kind::String, key, where).AsString();
}
// Unlike a read through operator[], this neither creates the entry nor returns 0 for a missing
// one, so a step cannot mistake absent progress for no progress.
int Stat(const std::string& key) {
    auto it = userData::data_player_stats.find(key);
    if (it == userData::data_player_stats.end())
        throw std::runtime_error("the player statistics have no \"" + key + "\"");
    return it->second;
}

// --- adding what is missing ---

void AddStat(const std::string& key, int value) {
    // Existing entries are left alone by all three Add helpers. That is what lets a step run on
    // every start without resetting, say, a stage count the player has since raised.
    if (!userData::data_player_stats.contains(key)) userData::data_player_stats[key] = value;
}
void AddSys(const std::string& key, const std::string& value) {
    if (!userData::data_sys.contains(key)) userData::data_sys[key] = value;
}
void AddValue(ItemStats& stats, const std::string& key, Value value) {
    if (!stats.contains(key)) stats[key] = std::move(value);
}

// Gives null for a category the player does not have and does not create it, so a step can leave
// early without adding an empty category. The pointer leads into the store and must not be kept
// across changes to the set of categories. Values are changed through it.value(), because
// tsl::ordered_map iterators give only const access through the arrow.
ItemCategory* Owned(const std::string& category) {
    auto it = userData::data_myItems.find(category);
    return it == userData::data_myItems.end() ? nullptr : &it.value();
}
// The same lookup in the temporary item store, whose contents are separate from the owned items.
ItemCategory* Pending(const std::string& category) {
    auto it = userData::data_myItems_temp.find(category);
    return it == userData::data_myItems_temp.end() ? nullptr : &it.value();
}
// Null covers both cases, no unit category and no such unit, so callers need one test.
ItemStats* OwnedUnit(int unitId) {
    ItemCategory* units = Owned("unit");
    if (!units) return nullptr;
    auto it = units->find(unitId);
    return it == units->end() ? nullptr : &it.value();
}

// `count` new item unique ids, all taken before any store changes; none when the allocator
// runs out (the ids taken so far are handed back).
std::vector<int> NewItemIds(size_t count) {
    // A count of 0 gives an empty list without asking the allocator. After storing items under the
    // ids, the caller passes the list to Release_reserved.
    std::vector<int> ids;
    for (size_t i = 0; i < count; ++i) {
        std::optional<int> id = UniqueIds::get_newItemId();
        if (!id) {
            // The ids must go back before the throw, since the list that holds them is lost with
            // it. The caller has changed nothing yet, so its store stays as it was.
            UniqueIds::Release_reserved(ids);
            throw std::runtime_error("no item unique id is left for " + std::to_string(count) + " items");
        }
        ids.push_back(*id);
    }
    return ids;
}

// Today on the trusted clock; a run without one cannot date anything.
engine::Task<DateTime> TrustedToday() {
    // Throwing here turns a missing clock into an ordinary failed step, logged by whichever runner
    // called it.
    if (!states::time) throw std::runtime_error("the trusted clock is not running");
    engine::Task<DateTime> today = states::time->getToday();
    co_return co_await std::move(today);
}

// --- the run's three forms ---

void Failed(const char* name, const char* what, bool endsRun) {
    // endsRun only selects the wording of the log line; stopping the run is up to the caller,
    // which acts on the runner's false result.
    engine::LogError(std::string("userData_fix: ") + name + " failed: " + what +
                     (endsRun ? "; the later migrations wait for the next start" : ""));
}

// The name is kept next to the function because a function pointer alone could not tell the log
// which step failed.
struct Immediate {
    const char* name;
    void (*fn)();
};
using StepFn = engine::Task<void> (*)();

// Runs the steps in order; false once one has failed (the ones after it do not run).
bool RunImmediate(std::span<const Immediate> steps) {
    // Changes a step made before it threw stay in memory, as nothing is rolled back. A step that
    // must not be left half done therefore has to do its checks before its first write.
    for (const Immediate& step : steps) {
        try {
            step.fn();
        } catch (const std::exception& e) {
            Failed(step.name, e.what(), true);
            return false;
        } catch (...) {
            Failed(step.name, "an unknown error", true);
            return false;
        }
    }
    return true;
}

engine::Task<bool> RunAwaited(const char* name, StepFn fn) {
    try {
        // The call itself is inside the try block, so an exception thrown while the task is being
        // created counts as a failure of the step too.
        engine::Task<void> step = fn();
        co_await std::move(step);
        co_return true;
    } catch (const std::exception& e) {
        Failed(name, e.what(), true);
    } catch (...) {
        Failed(name, "an unknown error", true);
    }
    co_return false;
}

// Has no result because nobody waits for it; a failure goes to the log and the other steps carry
// on.
engine::Task<void> RunStarted(const char* name, StepFn fn) {
    try {
        engine::Task<void> step = fn();
        co_await std::move(step);
    } catch (const std::exception& e) {
        Failed(name, e.what(), false);
    } catch (...) {
        Failed(name, "an unknown error", false);
    }
}
void Start(const char* name, StepFn fn) {
    // Detaching is possible because RunStarted catches everything itself. The name and function
    // pointer must outlive any suspension, which the string literals and plain functions in
    // kStarted do.
    RunStarted(name, fn).Detach();
}

// The stage-target quests of one clear type whose target is exactly the stage number.
std::vector<int> TargetedQuests(const std::vector<int>& ids, int stageNumber) {
    // The comparison is for equality: stage number 5 selects a quest with target 5, not one with
    // target 3 or 10.
    std::vector<int> out;
    for (int id : ids)
        if (json_quest::target_value(id) == stageNumber) out.push_back(id);
    return out;
}
void CreditClear(const std::vector<int>& ids, int stage_id) {
    // Stage ids count from 0 and quest targets from 1, hence the + 1: stage id 4 sets progress 5
    // on the quests whose target is 5.
    Quest::Set_progress(TargetedQuests(ids, stage_id + 1), stage_id + 1);
}

// The run's order: groups of immediate steps between the awaited and started ones.
constexpr Immediate kFirst[] = {{"Fix_20241205", Fix_20241205},
                                {"Fix_20241217", Fix_20241217},
                                {"Fix_20241224", Fix_20241224},
                                {"Fix_20241226", Fix_20241226}};
constexpr Immediate kAfter1227[] = {{"Fix_20241228", Fix_20241228}};
// These wait for Fix_20241229, so they do not run when the trusted clock was needed there and was
// missing.
constexpr Immediate kAfter1229[] = {
    {"Fix_20241231", Fix_20241231}, {"Fix_20250101", Fix_20250101}, {"Fix_20250116", Fix_20250116}};
// Steps from kStarted may still be suspended while these run, so nothing here may rely on their
// results.
constexpr Immediate kAfterStarted[] = {{"Fix_20250207", Fix_20250207}, {"Fix_20250214", Fix_20250214},
                                       {"Fix_20250218", Fix_20250218}, {"Fix_20250222", Fix_20250222},
                                       {"Fix_20250408", Fix_20250408}, {"Fix_20250509", Fix_20250509}};
// Fix_20250610 and Fix_20250610_1 add the same stat to two stores, the owned units and the pending
// ones.
constexpr Immediate kAfter0515[] = {
    {"Fix_20250602", Fix_20250602}, {"Fix_20250610", Fix_20250610}, {"Fix_20250610_1", Fix_20250610_1}};
constexpr Immediate kLast[] = {
    {"Fix_20250615", Fix_20250615}, {"Fix_20250617", Fix_20250617}, {"Fix_20250619", Fix_20250619}};

// Same pairing as Immediate, for functions that return a task.
struct AsyncStep {
    const char* name;
    StepFn fn;
};
// Order matters within this table as well: Fix_20250121 adds "map_tiny", which Fix_20250201 reads
// strictly and would otherwise fail on.
constexpr AsyncStep kStarted[] = {{"Fix_20250119", Fix_20250119},
                                  {"Fix_20250121", Fix_20250121},
                                  {"Fix_20250123", Fix_20250123},
                                  {"Fix_20250126", Fix_20250126},
                                  {"Fix_20250201", Fix_20250201}};

}  // namespace

// Returns without waiting for the migrations to finish. Code that needs the migrated data has to
// await Run instead.
void Fix() {
    Run().Detach();
}

// Completes normally even when a step fails, so awaiting it tells the caller that the run has
// ended, not that it succeeded.
engine::Task<void> Run() {
    engine::LogInfo("userData_fix: the dated migrations run");
    if (!RunImmediate(kFirst)) co_return;
    engine::Task<bool> step = RunAwaited("Fix_20241227", Fix_20241227);
    if (!co_await std::move(step)) co_return;
    if (!RunImmediate(kAfter1227)) co_return;
    step = RunAwaited("Fix_20241229", Fix_20241229);
    if (!co_await std::move(step)) co_return;
    if (!RunImmediate(kAfter1229)) co_return;
    // Each task is started without waiting for the one before it, so a slow backend answer in one
    // does not hold up the rest of the chain.
    for (const AsyncStep& started : kStarted) Start(started.name, started.fn);
    if (!RunImmediate(kAfterStarted)) co_return;
    step = RunAwaited("Fix_20250515", Fix_20250515);
    if (!co_await std::move(step)) co_return;
    if (!RunImmediate(kAfter0515)) co_return;
    step = RunAwaited("Fix_20250611", Fix_20250611);
    if (!co_await std::move(step)) co_return;
    // Runs after Fix_20250611 so that pending parts join the owned ones only once the old part
    // records have their new keys.
    step = RunAwaited("Fix_20250611_1", Fix_20250611_1);
    if (!co_await std::move(step)) co_return;
    // The result is dropped because nothing follows that a failure would have to stop.
    RunImmediate(kLast);
}

// --- 2024 ---

void Fix_20241205() {
    // Unit 23 gets 0.2 and the others 0, each only where the stat is missing.
    ItemCategory* units = Owned("unit");
    if (!units) return;
    for (auto it = units->begin(); it != units->end(); ++it)
        AddValue(it.value(), "enemy_slow_amount", it->first == 23 ? 0.2f : 0.0f);
}

void Fix_20241217() {
    AddStat("map_infinite", 0);
    AddSys("source_battle", "0");
}

void Fix_20241224() {
    for (auto category = userData::data_myItems.begin(); category != userData::data_myItems.end();
         ++category) {
        // Looked up once per category: every item gets "bullet_count", while the grade and level
        // are added to artifacts alone.
        const bool artifacts = category->first == "artifact";
        for (auto item = category.value().begin(); item != category.value().end(); ++item) {
            AddValue(item.value(), "bullet_count", 1);
            if (!artifacts) continue;
            AddValue(item.value(), "grade_id", 0);
            AddValue(item.value(), "level_id", 0);
        }
    }
}

void Fix_20241226() {
    AddStat("install_date_estimated", 0);
}

// Does no waiting of its own; it has the task form and so runs through RunAwaited.
engine::Task<void> Fix_20241227() {
    AddSys("inapp_purchase_count", "0");
    co_return;
}

void Fix_20241228() {
    AddStat("purchased_count", 0);
}

engine::Task<void> Fix_20241229() {
    if (!userData::data_sys.contains("last_logined_date")) {
        // The backend counts the join period in days, as the account's join date reads it.
        auto period = zavod::userInfo.find("joinPeriod");
        // A missing period counts as 0 days, which makes today the last login date. A period of 10
        // gives the date ten days before today.
        const int joinDays = period == zavod::userInfo.end() ? 0 : tool::ToInt(period->second);
        engine::Task<DateTime> trusted = TrustedToday();
        // The clock is asked only when the date is missing, so an account that already has one
        // passes this step without a running clock.
        const DateTime today = co_await std::move(trusted);
        userData::data_sys["last_logined_date"] = tool::DateTimeToStr(today.AddDays(-joinDays));
    }

    ItemCategory* artifacts = Owned("artifact");
    if (!artifacts) co_return;
    // An artifact sheet that did not load would make every artifact look retired.
    if (json_artifact::data.empty()) {
        engine::LogError(
            "userData_fix: Fix_20241229 keeps every owned artifact: the artifact sheet holds no rows");
        co_return;
    }
    // The ids are collected first because erasing from the map while walking it would invalidate
    // the iterator.
    std::vector<int> retired;
    for (const auto& [id, stats] : *artifacts)
        if (!json_artifact::data.contains(id)) retired.push_back(id);
    for (int id : retired) artifacts->erase(id);
}

void Fix_20241231() {
    // The flags below lose their device copy only when the statistics hold them too, so a flag
    // known to the device alone is not lost.
    AddStat("is_received_referral_reward", 0);
    // The retired referral flags: the statistics keep their entries (they travel with the
    // group), the device's key-value store drops its copies.
    for (const char* flag : {"is_referralcode_generated", "is_referralcode_used"})
        if (userData::data_player_stats.contains(flag) && prefs::Is(flag)) prefs::Del(flag);
}

// --- 2025 ---

void Fix_20250101() {
    AddStat("is_used_my_referralcode", 0);
}

void Fix_20250116() {
    AddSys("is_minimap", "f");
}

engine::Task<void> Fix_20250119() {
    // Each entry adds three balances into a fourth and is worked out independently of the other.
    struct Merge {
        std::array<const char*, 3> from;
        const char* into;
    };
    const Merge merges[] = {
        {{"stone_legend", "stone_epic", "stone_rare"}, "stone_unique"},
        {{"powder_stone_legend", "powder_stone_epic", "powder_stone_rare"}, "powder_stone_unique"}};
    // The balances as the backend last answered them (loaded at the sign-in, kept up to date by
    // every answer since); a balance that cannot be read leaves the merge to the next start.
    tsl::ordered_map<std::string, int> balances;
    for (const Merge& merge : merges) {
        // Kept apart from balances until the whole group has been read and checked, so a skipped
        // group leaves no zeroed sources behind.
        tsl::ordered_map<std::string, int> emptied;
        // 64 bits wide, so that adding int balances cannot overflow before the range check below.
        int64_t sum = 0;
        for (const char* key : merge.from) {
            engine::Task<std::optional<int>> read = Resource::getValue(key);
            std::optional<int> balance = co_await std::move(read);
            // Leaves the whole step, including a first group already worked out, since nothing has
            // been sent yet.
            if (!balance) co_return;
            // Empty sources are neither summed nor written. With balances of 3, 0 and 4 and a
            // target holding 10, the request sets the first and third to 0 and the target to 17,
            // and does not mention the second.
            if (*balance <= 0) continue;
            emptied[key] = 0;
            sum += *balance;
        }
        if (sum <= 0) continue;
        engine::Task<std::optional<int>> read = Resource::getValue(merge.into);
        std::optional<int> into = co_await std::move(read);
        if (!into) co_return;
        if (*into + sum > INT32_MAX) {
            engine::LogError(std::string("userData_fix: Fix_20250119 leaves ") + merge.into +
                             " alone: the merged balance would pass the largest one");
            // Skips this group only; the other can still be merged.
            continue;
        }
        for (const auto& [key, zero] : emptied) balances[key] = zero;
        balances[merge.into] = static_cast<int>(*into + sum);
    }
    // Nothing to merge is the normal case after a successful merge, and it leaves before the
    // waiting display or a backend request.
    if (balances.empty()) co_return;
    Waiting::Show_trans();
    // Sources and targets of both groups travel in one request, so the zeroed balances are never
    // sent without the sums that replace them.
    engine::Task<Dict> put = zavod_resource::PutResources(balances, "FIX 20250119 MERGE");
    co_await std::move(put);
    engine::Task<void> ui = Resource::SetUI_all();
    co_await std::move(ui);
    Waiting::Hide();
}

engine::Task<void> Fix_20250121() {
    // Written over whatever is there, unlike the Add helpers, because the unit already has an
    // attack value that has to be replaced. Writing 0 again on a later run changes nothing.
    if (ItemStats* unit = OwnedUnit(16)) (*unit)["atk"] = 0.0f;
    AddStat("map_tiny", -1);
    AddStat("selected_map_tiny_stage_id", 0);
    co_return;
}

engine::Task<void> Fix_20250123() {
    ItemCategory* units = Owned("unit");
    if (!units) co_return;
    for (auto it = units->begin(); it != units->end(); ++it) {
        const int id = it->first;
        ItemStats& stats = it.value();
        // Finished units are passed over before the sheet is consulted, so a missing row matters
        // only for a unit that still lacks one of the three stats.
        if (stats.contains("stun") && stats.contains("produce_life") && stats.contains("produce_gem"))
            continue;
        // Throws instead of filling in zeros, which later runs would take for real values and
        // keep. Units handled before this one keep their new stats.
        if (!json_unit::data.contains(id))
            throw std::runtime_error(Where("unit", id) + " has no row in the unit sheet");
        AddValue(stats, "stun", json_unit::stun(id));
        AddValue(stats, "produce_life", json_unit::produce_life(id));
        AddValue(stats, "produce_gem", json_unit::produce_gem(id));
    }
}

engine::Task<void> Fix_20250126() {
    if (userData::data_sys.contains("last_shop_date")) co_return;
    engine::Task<DateTime> trusted = TrustedToday();
    const DateTime today = co_await std::move(trusted);
    // Dated 100 days back, so the first comparison with today finds an old visit rather than one
    // made today.
    userData::data_sys["last_shop_date"] = tool::DateTimeToStr(today.AddDays(-100));
}

engine::Task<void> Fix_20250201() {
    // Both values are read before any quest is credited, so a missing statistic fails the step
    // with nothing changed.
    const int general = Stat("map_general");
    const int tiny = Stat("map_tiny");
    if (general >= 1) CreditClear(json_quest::ids_clearGeneral, 0);
    if (tiny >= 1) {
        CreditClear(json_quest::ids_clearTiny, 0);
        // Credits the quests for each listed stage the statistic has reached. With tiny at 4, the
        // targets 1, 3 and 5 are credited, while 10 and 20 are not.
        for (int stage : {2, 4, 9, 19})
            if (tiny >= stage) CreditClear(json_quest::ids_clearTiny, stage);
    }

    auto first = userData::data_quest.find(36);
    if (first == userData::data_quest.end() || first->second < 1) co_return;
    // Copied out because adding quests below may invalidate the iterator.
    const int progress = first->second;
    bool credited = false;
    for (int id : {37, 38, 39})
        if (!userData::data_quest.contains(id)) {
            userData::data_quest[id] = progress;
            credited = true;
        }
    // Saved only when a quest was added, and not awaited.
    if (credited) userData::Save_quest().Detach();
}

void Fix_20250207() {
    auto old = userData::data_enhance.find("enemy_slow_amount");
    if (old == userData::data_enhance.end()) return;
    // The higher level wins: 5 under the old name and 3 under the new one gives 5, while 2 and 3
    // leaves 3. The old entry stays, so the comparison is repeated on later runs with the same
    // outcome. The level is copied because the insertion may invalidate the iterator.
    const int level = old->second;
    auto current = userData::data_enhance.find("enemy_speed_reduce");
    if (current == userData::data_enhance.end())
        userData::data_enhance["enemy_speed_reduce"] = level;
    else if (current->second < level)
        current.value() = level;
}

void Fix_20250214() {
    ItemStats* unit = OwnedUnit(23);
    if (!unit) return;
    (*unit)["atk"] = 0.0f;
    (*unit)["cool_atk"] = 0.0f;
}

void Fix_20250218() {
    AddStat("map_boss", -1);
    AddStat("selected_map_boss_stage_id", 0);
}

void Fix_20250222() {
    ItemCategory* parts = Owned("part");
    if (!parts) return;
    for (auto it = parts->begin(); it != parts->end(); ++it) {
        ItemStats& stats = it.value();
        const std::string where = Where("part", it->first);
        if (!stats.contains("stat_type") || TextAt(stats, "stat_type", where) != "range") continue;
        // The read is strict: a "range" part whose amount is missing or not a Float ends the run.
        // Parts of other stat types are passed over without this check.
        const float amount = FloatAt(stats, "stat_amount", where);
        if (amount > 0.1f) stats["stat_amount"] = amount * 0.01f;
    }
}

void Fix_20250408() {
    // operator[] is used on purpose here, since the category has to exist for the default tower
    // 100 to be put in it.
    ItemCategory& towers = userData::data_myItems["lifetower"];
    if (!towers.contains(100)) towers[100] = ItemManager_generator::get_unit_stats(100, 0);
    AddStat("SELECTED_LIFETOWER_ID", 100);
    // Adds the six slots 0 to 5 with -1, leaving slots that already have a value.
    for (int slot = 0; slot <= 5; ++slot) AddStat("LIFE_TOWER_SLOT_" + std::to_string(slot), -1);
    userData::data_player_stats.erase("base_deco_id");
}

void Fix_20250509() {
    ItemCategory* stones = Owned("magicstone");
    if (!stones) return;
    std::vector<int> oldKeys;
    // The missing "stone_id" marks the old form, in which the key was the stone's own id. Once
    // moved, a stone carries the field and is not picked again.
    for (const auto& [key, stats] : *stones)
        if (!stats.contains("stone_id")) oldKeys.push_back(key);
    if (oldKeys.empty()) return;

    // Every new id is taken while the old keys are still stored, so none equals an old key.
    const std::vector<int> newIds = NewItemIds(oldKeys.size());
    ItemCategory moved;
    for (size_t i = 0; i < oldKeys.size(); ++i) {
        // Copied, not referenced, because the old record is erased before the new one goes in. A
        // stone under key 3 that receives id 501 ends up under 501 with "stone_id" and "id" both
        // 3.
        ItemStats copy = stones->at(oldKeys[i]);
        copy["stone_id"] = oldKeys[i];
        copy["id"] = oldKeys[i];
        moved[newIds[i]] = std::move(copy);
    }
    for (int key : oldKeys) stones->erase(key);
    for (auto& [id, stats] : moved) (*stones)[id] = stats;
    // Released only now that the stones are stored under these ids; earlier, the allocator could
    // have given the same ids to something else.
    UniqueIds::Release_reserved(newIds);
}

engine::Task<void> Fix_20250515() {
    bool owned = false;
    if (ItemCategory* units = Owned("unit"); units && units->contains(22)) {
        // Erased in memory first, with the fact remembered, because the grant below depends on it
        // having been owned.
        units->erase(22);
        owned = true;
    }

    bool decksChanged = false;
    if (auto decks = userData::data_decks.find("unit"); decks != userData::data_decks.end()) {
        for (auto deck = decks.value().begin(); deck != decks.value().end(); ++deck) {
            std::vector<int>& slots = deck.value();
            auto retired = std::find(slots.begin(), slots.end(), 22);
            if (retired == slots.end()) continue;
            // The first of the five candidates not yet in the deck is taken. A deck of 22, 0 and 6
            // becomes 0, 6 and 7; one that already holds all five gets -1. The replacement goes to
            // the end, so later slots move up by one but the deck keeps its length.
            int replacement = -1;
            for (int candidate : {0, 6, 7, 8, 10})
                if (std::find(slots.begin(), slots.end(), candidate) == slots.end()) {
                    replacement = candidate;
                    break;
                }
            slots.erase(retired);
            slots.push_back(replacement);
            decksChanged = true;
        }
    }

    // Stored before the grant: once the unit is gone from storage, no later start grants again.
    if (owned) {
        engine::Task<void> save = userData::Save_myItems();
        co_await std::move(save);
    }
    // Saved even when the unit was not owned, since a deck can name it regardless.
    if (decksChanged) {
        engine::Task<void> save = userData::Save_deck();
        co_await std::move(save);
    }
    // Decks are repaired for everyone, but the gems go only to a player who lost the unit in this
    // run.
    if (!owned) co_return;
    engine::Task<Resource::Change> grant = Resource::Increase("gem", 10000);
    co_await std::move(grant);
}

void Fix_20250602() {
    if (userData::data_quest.empty()) return;
    // A quest sheet that did not load would make every quest look retired.
    if (json_quest::data.empty()) {
        engine::LogError(
            "userData_fix: Fix_20250602 keeps every quest's progress: the quest sheet holds no rows");
        return;
    }
    // Collected before erasing, as the loop must not change the map it walks.
    std::vector<int> retired;
    for (const auto& [id, state] : userData::data_quest)
        if (!json_quest::data.contains(id)) retired.push_back(id);
    for (int id : retired) userData::data_quest.erase(id);
}

void Fix_20250610() {
    // Added only if unit 11 is owned and lacks the stat.
    if (ItemStats* unit = OwnedUnit(11)) AddValue(*unit, "atk_double_chance", 0.2f);
}

void Fix_20250610_1() {
    // Covers units still waiting in the temporary store, which Fix_20250610 does not look at.
    ItemCategory* units = Pending("unit");
    if (!units) return;
    for (auto it = units->begin(); it != units->end(); ++it) AddValue(it.value(), "atk_double_chance", 0.2f);
}

engine::Task<void> Fix_20250611() {
    ItemCategory* parts = Owned("part");
    if (!parts) co_return;

    // An old record carries the retired "equipped" flag and is keyed by its own part id; a
    // current record whose unique id happens to equal its part id has no such flag.
    std::vector<int> oldKeys;
    for (const auto& [key, stats] : *parts) {
        if (!stats.contains("equipped")) continue;
        // A record without "id" yields -1, which matches no non-negative key, so it stays where it
        // is.
        const int id = stats.contains("id") ? IntAt(stats, "id", Where("part", key)) : -1;
        if (id == key) oldKeys.push_back(key);
    }
    const std::vector<int> newIds = NewItemIds(oldKeys.size());
    tsl::ordered_map<int, int> rekeyed;  // old key -> new unique id
    ItemCategory moved;
    for (size_t i = 0; i < oldKeys.size(); ++i) {
        // The copy drops "equipped" so that the moved record no longer looks old and later runs
        // leave it alone.
        ItemStats record = parts->at(oldKeys[i]);
        record.erase("equipped");
        moved[newIds[i]] = std::move(record);
        rekeyed[oldKeys[i]] = newIds[i];
    }
    // All old keys go before the new records are added, so the two sets do not mix.
    for (int key : oldKeys) parts->erase(key);
    for (auto& [id, stats] : moved)
        if (!parts->contains(id)) (*parts)[id] = stats;
    UniqueIds::Release_reserved(newIds);

    if (ItemCategory* units = Owned("unit")) {
        for (auto unit = units->begin(); unit != units->end(); ++unit) {
            const std::string where = Where("unit", unit->first);
            for (auto slot = unit.value().begin(); slot != unit.value().end(); ++slot) {
                if (slot->first.find("part_slot") == std::string::npos) continue;
                // A slot that holds anything but an Int throws, which ends the run.
                const int held = Kind(slot->second, Value::Kind::Int, slot->first, where).AsInt();
                // Negative means empty, so there is nothing to follow.
                if (held < 0) continue;
                // The moved parts are checked first because their old keys are no longer owned:
                // with part 7 now under 812, a slot holding 7 must become 812, and asking HasPart
                // first would have emptied it.
                if (auto to = rekeyed.find(held); to != rekeyed.end())
                    slot.value() = to->second;  // the part moved: the slot follows it
                else if (!userData::HasPart(held))
                    slot.value() = -1;  // the slot names no owned part
            }
        }
    }

    // Without moved parts the step ends here, and slots cleared above are not saved by it.
    if (oldKeys.empty()) co_return;
    engine::Task<void> save = userData::Save_myItems();
    co_await std::move(save);
}

engine::Task<void> Fix_20250611_1() {
    ItemCategory* pendingParts = Pending("part");
    if (!pendingParts) co_return;
    // One id per pending part, taken before either store changes, so running out leaves the parts
    // pending.
    const std::vector<int> newIds = NewItemIds(pendingParts->size());
    size_t i = 0;
    for (const auto& [key, stats] : *pendingParts) {
        // Owned items carry "bullet_count"; the step that adds it has run before this one.
        ItemStats owned = stats;
        AddValue(owned, "bullet_count", 1);
        // Creates the owned category if the player had no parts. The index advances with the loop,
        // so no id is used twice.
        userData::data_myItems["part"][newIds[i++]] = std::move(owned);
    }
    // Erased only after the loop, since pendingParts points into this category and is dead from
    // here on.
    userData::data_myItems_temp.erase("part");
    UniqueIds::Release_reserved(newIds);
    // Owned items are saved before the pending ones: a stop between the two saves then cannot
    // leave the parts missing from both.
    engine::Task<void> saveOwned = userData::Save_myItems();
    co_await std::move(saveOwned);
    engine::Task<void> savePending = userData::Save_myItems_temp();
    co_await std::move(savePending);
}

void Fix_20250615() {
    ItemCategory* stones = Owned("magicstone");
    if (!stones) return;
    for (auto it = stones->begin(); it != stones->end(); ++it) {
        ItemStats& stats = it.value();
        // Stones moved by Fix_20250509 already have both fields; this fills in those that carry
        // only "stone_id".
        if (!stats.contains("id") && stats.contains("stone_id"))
            stats["id"] = IntAt(stats, "stone_id", Where("magic stone", it->first));
    }
}

void Fix_20250617() {
    ItemCategory* units = Pending("unit");
    if (!units) return;
    // Pending units under negative keys are dropped; key 0 and above stay.
    std::vector<int> negative;
    for (const auto& [key, stats] : *units)
        if (key < 0) negative.push_back(key);
    for (int key : negative) units->erase(key);
}

void Fix_20250619() {
    ItemCategory* stones = Owned("magicstone");
    if (!stones) return;
    // Walks the 30 slot keys from "0_0" to "5_4".
    for (int tower = 0; tower < 6; ++tower)
        for (int stone = 0; stone < 5; ++stone) {
            const std::string slotKey = std::to_string(tower) + "_" + std::to_string(stone);
            // A slot is emptied when the unique id it gives is not among the owned stones. This
            // comes last, after the stones have received their final keys.
            if (!stones->contains(userData::GetMagicstoneUniqueId_bySlotKey(slotKey)))
                userData::SetEmpty_bySlotKey(slotKey);
        }
}

}  // namespace qm::userData_fix
