#pragma once

#include <vector>

#include "engine/Statics.h"

// The inventory's box opening. Only its reserve list lives here for now: the item unique ids
// handed out by UniqueIds::get_newItemId whose items are not stored yet, so that rewards drawn
// together get distinct ids. The box opening empties it once its rewards are stored; other
// grants release their own ids with UniqueIds::Release_reserved.
namespace qm::Lobby_inventory_boxes {

inline std::vector<int> uIds_temp;
inline const engine::StartValues startValues{uIds_temp};

}  // namespace qm::Lobby_inventory_boxes
