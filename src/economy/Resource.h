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
// (also when the caller had shown it), counts the analytics source or sink of what the backend
// took, and refreshes the balances shown in the lobby's strip "window/hud/resource".
// Every change answers exactly what it took (Change), so callers pay first and grant only what
// was taken. A read that cannot load its balance fails the operation that needed it. Every
// grant carries a request id that the backend applies once: a caller that may retry a grant
// whose answer was lost keeps the id and sends it again. The strip is bound on first use. Main
// thread only.
namespace qm::Resource {

// The death-stone cap and the sweep-ticket cap of the stage map.
inline constexpr int kStoneDeathMax = 100;
inline constexpr int kSweepMax = 5;
// The regeneration stamp: the instant from which the next death stone is counted.
inline constexpr const char* kStampDeathstone = "LASTTIME_STONEDEATH_CHARGED_TIME";

// Set while a death-stone regeneration run (and its 2000 ms hold) is active.
inline bool isCharging_deathstone = false;
inline const engine::StartValues startValues{isCharging_deathstone};

// How much of a change was taken: every entry, some of them, or none.
enum class Taken { All, Some, None };

// The answer of a resource change. One backend request is all or nothing, so each asked entry
// is either taken, left out before anything was sent (it can never be taken: a key without a
// currency code, or an amount of 0 or less), or refused with its request (refused by the
// backend, lost on the way, or a balance it needed could not be read).
struct Change {
    Taken taken = Taken::None;
    // Key -> the amount the backend took, in the order asked (a clear: the balance it cleared).
    tsl::ordered_map<std::string, int> entries;
    std::vector<std::string> leftOut;
    std::vector<std::string> refused;

    bool all() const { return taken == Taken::All; }
    bool none() const { return taken == Taken::None; }
    // The entry of `key` was taken.
    bool took(const std::string& key) const { return entries.contains(key); }
};

// A fresh request id for a grant: random, never used before on any device.
std::string NewRequestId();

// The balance of a resource key (from the cache when it holds it); nothing when it cannot be
// loaded (the load logged why).
engine::Task<std::optional<int>> getValue(std::string type);
// Adds `value` on the backend (a relative charge) under `requestId` (a fresh one when empty)
// and refreshes that balance's counter. All or none; a value of 0 or less is left out and
// nothing is sent.
engine::Task<Change> Increase(std::string type, int value, std::string requestId = "");
// Subtracts `value` on the backend and refreshes that balance's counter; callers test that the
// balance suffices first. All or none. Taking death stones from a balance at or above the cap
// restarts the regeneration stamp at now once the subtraction succeeded.
engine::Task<Change> Decrease(std::string type, int value);
// Adds every amount in one all-or-nothing relative charge under `requestId` (a fresh one when
// empty) and refreshes every counter. An entry whose key has no currency code, or whose amount
// is 0 or less, is left out with a log line and the others are charged: the answer says which.
engine::Task<Change> IncreaseAll(tsl::ordered_map<std::string, int> amounts, std::string requestId = "");
// Sets every listed balance to 0 in one request and refreshes every counter; the balances read
// before are counted as sinks once the backend took it. A key without a currency code is left
// out; nothing is sent when a balance cannot be read.
engine::Task<Change> DecreaseAll(std::vector<std::string> keys);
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
