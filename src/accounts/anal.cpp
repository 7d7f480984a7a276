/*
 * Turns battle, economy and shop happenings into analytics events, activity-log entries and player
 * counters. A stage start stores the current play time, and the matching clear or fail subtracts
 * it to get the length of the battle, so the start has to be tracked first. Events need a running
 * service, while the log entries and counters are written without one. Counters are raised by
 * reading the statistic and setting it back with the amount added.
 */
#include "accounts/anal.h"

#include <string>
#include <vector>

#include "core/tool.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Storage.h"
#include "playerdata/userData.h"
#include "playerdata/userData_playerStats.h"
#include "services/Analytics.h"
#include "services/LocalAnalytics.h"
#include "services/LocalFirebaseApp.h"
#include "services/Services.h"

namespace qm::anal {
namespace {

constexpr const char* kStageStartTime = "stage_start_time";

// The analytics service of this run, or null (then events go nowhere, as on a device without
// the service).
services::Analytics* Service() {
    services::Services* s = services::Services::Current();
    return s ? &s->analytics() : nullptr;
}

void LogEvent(const std::string& name, const std::vector<services::Parameter>& parameters = {}) {
    // With no service the event is dropped without an error, and the caller goes on to its
    // activity-log entry.
    if (auto* a = Service()) a->LogEvent(name, parameters);
}

// The map type's letter in the activity log; empty for a map type that gets no entry.
std::string Letter(const std::string& mapType) {
    if (mapType == "general") return "g";
    if (mapType == "tiny") return "t";
    if (mapType == "boss") return "b";
    if (mapType == "infinite") return "i";
    return "";
}

// The clear and the fail: `kind` is "clear" or "fail", `digit` its activity-log digit.
void TrackStageEnd(const std::string& kind, char digit, const std::string& mapType, int stageId) {
    // Both values are in seconds: a start stored at 1200 and a play time of 1290 now give 90. With
    // no stored start the subtrahend is 0 and the result is the whole play time.
    const int playtime = userData::playtime() - stage_start_time();
    const bool infinite = mapType == "infinite";
    // An infinite run passes its seconds, which are used as they are; other maps pass a 0-based
    // id. A clear of "general" id 2 sends stage "3" and "general_clear_3" and logs "7g_3"; an
    // infinite fail after 95 seconds sends "infinite_fail" and logs "8i_95".
    const int number = infinite ? stageId : stageId + 1;
    LogEvent(
        "stage_" + kind,
        {{"stage", std::to_string(number)}, {"type", mapType}, {"playtime", static_cast<int64_t>(playtime)}});
    const std::string letter = Letter(mapType);
    // A map type without a letter has already had its common stage event sent; it gets neither the
    // named event nor a log entry.
    if (letter.empty()) return;
    LogEvent(infinite ? "infinite_" + kind : mapType + "_" + kind + "_" + std::to_string(number));
    userData::Add_log(std::string(1, digit) + letter + "_" + std::to_string(number));
}

}  // namespace

engine::Task<void> Pre() {
    tool::tshow("ANALYTICS READY");
    co_return;
}

void Tracking_stage_start(const std::string& _map_type, int _stage_id) {
    const int n = _stage_id + 1;
    const bool infinite = _map_type == "infinite";
    LogEvent("stage_start",
             {{"stage", infinite ? std::string("infinite") : std::to_string(n)}, {"type", _map_type}});
    const std::string letter = Letter(_map_type);
    if (!letter.empty()) {
        LogEvent(infinite ? std::string("infinite_start") : _map_type + "_start_" + std::to_string(n));
        // Infinite runs have no seconds yet, so here the number is the id plus one: id 0 logs
        // "6i_1", while the event says "infinite".
        userData::Add_log("6" + letter + "_" + std::to_string(n));
    }
    // Stored for every map type, also those without a letter, because the stage end computes its
    // play time for them too.
    stage_start_time(userData::playtime());
}

void Tracking_stage_clear(const std::string& _map_type, int _stage_id) {
    TrackStageEnd("clear", '7', _map_type, _stage_id);
}

void Tracking_stage_fail(const std::string& _map_type, int _stage_id) {
    TrackStageEnd("fail", '8', _map_type, _stage_id);
}

void Check_source(const std::string& resource_key, int amount, const std::string& /*itemType*/,
                  int /*resource_id*/) {
    // Written before the amount test, so gains of 0 or less still show up in the debug output.
    tool::tshow("CHECK SOURCE : " + resource_key + " | " + std::to_string(amount));
    if (amount <= 0) return;
    if (resource_key == "diamond")
        userData_playerStats::SetValue("source_diamond",
                                       userData_playerStats::GetValue("source_diamond") + amount);
    else if (resource_key == "gem")
        userData_playerStats::SetValue("source_gem", userData_playerStats::GetValue("source_gem") + amount);
    else if (resource_key == "COUNT_BATTLE")
        userData_playerStats::SetValue("COUNT_BATTLE",
                                       userData_playerStats::GetValue("COUNT_BATTLE") + amount);
}

void Check_sink(const std::string& resource_key, int amount, const std::string& /*itemType*/,
                int /*resource_id*/) {
    if (amount <= 0) return;
    // The key is not always the statistic's name: "box" raises "count_openbox", the others their
    // "sink_" counter.
    if (resource_key == "diamond")
        userData_playerStats::SetValue("sink_diamond",
                                       userData_playerStats::GetValue("sink_diamond") + amount);
    else if (resource_key == "gem")
        userData_playerStats::SetValue("sink_gem", userData_playerStats::GetValue("sink_gem") + amount);
    else if (resource_key == "box")
        userData_playerStats::SetValue("count_openbox",
                                       userData_playerStats::GetValue("count_openbox") + amount);
}

void Tracking_sales(int _item_id) {
    services::Services* s = services::Services::Current();
    // Unlike the stage events, which need only the service, this one also waits for the default
    // application instance. Sales before that are dropped, not queued.
    if (!s || !s->firebaseApp().DefaultInstanceExists()) return;
    s->analytics().LogEvent("item_sold", {{"item_id", _item_id}, {"quantity", 1}});
}

int stage_start_time() {
    engine::Storage* storage = engine::Storage::Current();
    // Without storage the getter gives 0 and the setter does nothing, so tracking goes on with a
    // start time of 0.
    if (!storage) return 0;
    auto text = storage->prefs().Get(kStageStartTime);
    return text ? tool::ToInt(*text) : 0;
}

void stage_start_time(int seconds) {
    if (engine::Storage* storage = engine::Storage::Current())
        storage->prefs().Set(kStageStartTime, std::to_string(seconds));
}

}  // namespace qm::anal
