#pragma once

#include <functional>
#include <string_view>

#include "engine/Statics.h"
#include "engine/Task.h"

// The checks of the remote switches (maintenance, kick-all, the notice button), used at
// start-up and by the trusted clock, and the bodies of the clock's three repeating tasks: the
// remote-configuration re-check (notice, break time, kick-all), death-stone regeneration
// and one upload pass of the queued save groups. Each is an asynchronous step the clock starts without
// awaiting it; the bodies keep their own busy flags, so a run that finds the previous one busy returns.
namespace qm::System_checker {

// Each logs the switch; the first two show the maintenance message when it is on; the notice
// check shows the notice button exactly when the switch is on. Each answers its switch.
bool Check_isBreaktime();
bool Check_isUsersKickAll();
bool Check_isNotice();

// Re-reads the remote configuration and applies its notice, break-time and kick-all checks.
engine::Task<void> Check_firebase_setting();
// Regenerates death stones for the time passed.
engine::Task<void> Check_chargeDeathstone();
// Runs one upload pass of the queued save groups.
engine::Task<void> Check_upload_playdata();

// Test seam: when set, each operation runs this instead of its body, given its own name.
inline std::function<engine::Task<void>(std::string_view operation)> replaceBody;
inline const engine::StartValues startValues{replaceBody};

}  // namespace qm::System_checker
