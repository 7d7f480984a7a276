/*
 * Puts the small swamp's own collector type on the area; everything else runs in the base class.
 */
#include "battle/units/Unit_tower_smallSwamp.h"

#include "battle/units/Unit_tower_smallSwamp_collider_collector.h"

namespace qm {

Unit_tower_swamp_collider_collector& Unit_tower_smallSwamp::Add_collector(engine::GameObject& area) {
    return area.AddComponent<Unit_tower_smallSwamp_collider_collector>();
}

}  // namespace qm
