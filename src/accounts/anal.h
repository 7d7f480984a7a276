#pragma once

#include <string>

#include "engine/Task.h"

// The game's analytics: the stage start, clear and fail events and the shop-item event, the
// matching activity-log entries ("6g_3": 6 start, 7 clear, 8 fail; g, t, b, i for the map
// type; then the stage number or the seconds of an infinite run), when the current stage
// started, and the economy counters of the player statistics that the counter leaderboards
// publish. Events are handed to the analytics service and forgotten; nothing here saves the
// statistics (their next save carries the counters).
namespace qm::anal {

// Start-up step: writes a debug line and completes at once.
engine::Task<void> Pre();

// A battle starts on `_map_type` at stage id `_stage_id` (0-based).
void Tracking_stage_start(const std::string& _map_type, int _stage_id);
// A battle is cleared; `_stage_id` is the stage id, or for "infinite" the battle time in
// whole seconds.
void Tracking_stage_clear(const std::string& _map_type, int _stage_id);
// A battle is lost; arguments as for the clear.
void Tracking_stage_fail(const std::string& _map_type, int _stage_id);

// A resource was gained: "diamond" and "gem" raise the gain counters, "COUNT_BATTLE" the
// battle counter; amounts of 0 or less and other keys change nothing.
void Check_source(const std::string& resource_key, int amount, const std::string& itemType, int resource_id);
// A resource was spent: "diamond" and "gem" raise the spend counters, "box" the box counter;
// amounts of 0 or less and other keys change nothing.
void Check_sink(const std::string& resource_key, int amount, const std::string& itemType, int resource_id);
// A shop item was taken or bought with an in-game currency; sent only once the analytics
// service has its default application instance.
void Tracking_sales(int _item_id);

// The play time (seconds, userData::playtime) at the last stage start, kept in the
// key-value store under "stage_start_time"; 0 when never set.
int stage_start_time();
void stage_start_time(int seconds);

}  // namespace qm::anal
