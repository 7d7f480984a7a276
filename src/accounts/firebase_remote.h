#pragma once

#include "engine/Task.h"

// The remote configuration: fetches the values (never from an earlier fetch's cache),
// activates them and copies eleven keys, in a fixed order, over the compiled-in `configs`
// fields (maintenance, kick-all, notice button, five page addresses, two version limits).
// It keeps nothing itself and never fails towards its caller: a failed fetch or activation
// leaves every field as it was; an unreadable value stops the copy at its key, keeping the
// fields assigned before it. Start-up awaits a fetch; the trusted clock repeats it every
// ten minutes.
namespace qm::firebase_remote {

// Fetches with a cache expiration of 0, then activates when the fetch succeeded.
engine::Task<void> FetchRemoteConfigData();
// Activates the fetched values and copies the eleven keys into `configs`.
engine::Task<void> ActivateFetchedConfig();

}  // namespace qm::firebase_remote
