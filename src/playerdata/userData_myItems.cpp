/*
 * Copies a record into the owned items, where operator[] makes missing levels.
 */
#include "playerdata/userData_myItems.h"

namespace qm::userData_myItems {

void Add(const std::string& category, int item_id, const userData::ItemStats& stats) {
    userData::data_myItems[category][item_id] = stats;
}

}  // namespace qm::userData_myItems
