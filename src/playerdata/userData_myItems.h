#pragma once

#include <string>

#include "playerdata/userData.h"

// Storing into the owned items (userData::data_myItems): units, life towers, artifacts and
// totems by sheet id, parts and magic stones by unique id. Saves nothing: the caller saves the
// group with userData::Save_myItems.
namespace qm::userData_myItems {

// Stores a copy of stats under item_id in the category (made when missing), replacing an
// entry already there; later changes to stats do not reach the store.
void Add(const std::string& category, int item_id, const userData::ItemStats& stats);

}  // namespace qm::userData_myItems
