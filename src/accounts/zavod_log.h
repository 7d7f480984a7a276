#pragma once

#include <string>

#include "backend/zavod.h"
#include "engine/Statics.h"

// The game log at the backend: one entry per finished battle ("clear_" or "fail_" + the map
// type -> the stage id), kept here until an upload carries it. A newer entry for a key that
// is still waiting replaces it.
namespace qm::zavod_log {

// The backend table that receives the game log (a setting, the same in every flavour).
inline const std::string table_code = "GAME_LOG";
// The entries waiting for an upload, in the order they were first added.
inline TextMap data;
inline const engine::StartValues startValues{data};

// Sends every waiting entry in one request and returns at once. When the backend has stored
// them, the entries sent leave `data`; one replaced meanwhile by a newer value stays for the
// next upload, and so does everything after a failed upload.
void Set_log();

}  // namespace qm::zavod_log
