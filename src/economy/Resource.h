#pragma once

#include <optional>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/Statics.h"
#include "engine/Task.h"

// The one way the game reads, adds to and takes from the player's countable resources. The
// balances live on the backend and in the currency cache (zavod_resource); this keeps none.
// Each change shows the transparent waiting overlay while it runs and hides it when it ends
// (also when the caller had shown it), counts the analytics source or sink of a change the
// backend took, and refreshes the balances shown in the lobby's strip "window/hud/resource".
// Every change answers whether the backend took it, so callers pay first and grant only on
// true. A read that cannot load its balance fails the operation that needed it. The strip is
// bound on first use. Main thread only.
namespace qm::Resource {

// The death-stone cap and the sweep-ticket cap of the stage map.
inline constexpr int kStoneDeathMax = 100;
inline constexpr int kSweepMax = 5;
// The regeneration stamp: the instant from which the next death stone is counted.
inline constexpr const char* kStampDeathstone = "LASTTIME_STONEDEATH_CHARGED_TIME";

// Set while a death-stone regeneration run (and its 2000 ms hold) is active.
inline bool isCharging_deathstone = false;
inline const engine::StartValues startValues{isCharging_deathstone};

// The balance of a resource key (from the cache when it holds it); nothing when it cannot be
// loaded (the load logged why).
engine::Task<std::optional<int>> getValue(std::string type);
// Adds `value` on the backend (a relative charge) and refreshes that balance's counter. True
// when the backend took it; false for a failure and for a value of 0 or less (nothing sent).
engine::Task<bool> Increase(std::string type, int value);
// Subtracts `value` on the backend and refreshes that balance's counter; callers test that the
// balance suffices first. True when the backend took it. Taking death stones from a balance
// at or above the cap restarts the regeneration stamp at now once the subtraction succeeded.
engine::Task<bool> Decrease(std::string type, int value);
// Adds every amount in one all-or-nothing relative charge and refreshes every counter. An
// entry whose key has no currency code, or whose amount is 0 or less, is left out with a log
// line. True when the backend took the charge and nothing was left out.
engine::Task<bool> IncreaseAll(tsl::ordered_map<std::string, int> amounts);
// Sets every listed balance to 0 in one request and refreshes every counter; the balances read
// before are counted as sinks once the backend took it. Fails without sending anything when a
// balance cannot be read or a key has no currency code. True when the backend took it.
engine::Task<bool> DecreaseAll(std::vector<std::string> keys);
// Refreshes what shows that balance: the strip's counter of "gem", "diamond" or
// "stone_death" (other keys have none there).
engine::Task<void> SetUI(std::string resourceType);
// Refreshes the strip's three counters, gems first.
engine::Task<void> SetUI_all();
// The death-stone counter's button: opens the death-stone recharge dialog.
void Press_chargeDeathstone();

// Adds the death stones regenerated since the stamp: one per whole 600 s period, up to the
// cap; a balance above the cap is trimmed to it. Waits for today's daily reset, does nothing
// while another run or its 2000 ms real-time hold is active, and moves the stamp only after
// a change the backend took, so stones due are never lost.
engine::Task<void> ChargeDeathstone_byTime();
// The daily refill: tops up the sweep tickets, death stones and the four daily charge
// counters to their daily targets, one request each, in that order; a balance at or above
// its target stays. A balance that cannot be read is skipped with a log line.
engine::Task<void> Charge_full();

}  // namespace qm::Resource
