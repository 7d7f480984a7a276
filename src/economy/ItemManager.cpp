#include "economy/ItemManager.h"

namespace qm::ItemManager {

void Set_Stats() {}

const userData::ItemStats& get_base_stats(int unit_id) { return unit_base_stats.at(unit_id); }

}  // namespace qm::ItemManager
