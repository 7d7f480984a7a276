#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/Statics.h"

// The two id allocators of the game. Item unique ids key the owned parts and magic stones and
// every pending item; they are unique across all of these and the reserve list of ids handed
// out but not stored yet (Lobby_inventory_boxes::uIds_temp). Battle-object ids name the live
// units, enemies and sound counters of a battle and are never saved. Both take the lowest free
// id in [id_min, id_max) and refuse (std::nullopt) when none is left, so no caller can store
// or use an id that is already taken. Main thread only.
namespace qm::UniqueIds {

inline constexpr int id_min = 0;
inline constexpr int id_max = 3000;

// Live battle-object ids handed out and not yet released.
inline std::vector<int> ids;
// Ids whose release waits for the next get_newId.
inline std::vector<int> ids_del;
inline const engine::StartValues startValues{ids, ids_del};

// The lowest id not used by an owned part or magic stone, a pending unit, life tower,
// artifact, part or magic stone, or the reserve list; the id joins the reserve list. Nothing
// when all 3000 are taken.
std::optional<int> get_newItemId();
// Takes the given ids off the reserve list once their items have been stored (they stay taken
// through the stores); ids not on the list are skipped.
void Release_reserved(std::span<const int> uniqueIds);
// Frees the ids that Remove_id queued, then answers the lowest id not live and makes it live;
// nothing when all 3000 are live.
std::optional<int> get_newId();
// Queues an id for release; it stays taken until the next get_newId.
void Remove_id(int id);

}  // namespace qm::UniqueIds
