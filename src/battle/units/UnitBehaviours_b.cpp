/*
 * Holds the second half of the unit id switch, reached from the default case of
 * Add_unit_behaviour. Each case attaches one component and reports true; an id without a case
 * leaves the object untouched and reports false. The split means that the first switch has
 * precedence over this one.
 */
#include "battle/units/UnitBehaviours.h"

#include "battle/units/Unit_tower_crossbow.h"
#include "battle/units/Unit_tower_fireball.h"
#include "battle/units/Unit_tower_gemRock.h"
#include "battle/units/Unit_tower_groundSpike.h"
#include "battle/units/Unit_tower_lifeCrystal.h"
#include "battle/units/Unit_tower_lightWatch.h"
#include "battle/units/Unit_tower_portal.h"
#include "battle/units/Unit_tower_punch.h"
#include "battle/units/Unit_tower_seekerseye.h"
#include "battle/units/Unit_tower_shuriken_storm.h"
#include "battle/units/Unit_tower_smallSwamp.h"
#include "battle/units/Unit_tower_swamp.h"

namespace qm::UnitBehaviours {

// Ids 0, 3, 7, 10, 11, 26 and 30 are taken by the first switch, so a case for one of them here
// would be reached only by a direct call. Like the first switch, it does not check for a component
// that is already there.
bool Add_unit_behaviour_b(engine::GameObject& obj, int unit_id) {
    switch (unit_id) {
        case 1:
            obj.AddComponent<Unit_tower_lightWatch>();
            return true;
        case 2:
            obj.AddComponent<Unit_tower_lifeCrystal>();
            return true;
        case 5:
            obj.AddComponent<Unit_tower_seekerseye>();
            return true;
        case 6:
            obj.AddComponent<Unit_tower_groundSpike>();
            return true;
        case 8:
            obj.AddComponent<Unit_tower_fireball>();
            return true;
        case 9:
            obj.AddComponent<Unit_tower_shuriken_storm>();
            return true;
        case 16:
            obj.AddComponent<Unit_tower_portal>();
            return true;
        case 22:
            obj.AddComponent<Unit_tower_gemRock>();
            return true;
        case 23:
            obj.AddComponent<Unit_tower_swamp>();
            return true;
        case 24:
            obj.AddComponent<Unit_tower_smallSwamp>();
            return true;
        case 28:
            obj.AddComponent<Unit_tower_punch>();
            return true;
        case 29:
            obj.AddComponent<Unit_tower_crossbow>();
            return true;
        // False also means that nothing was added, so the caller can treat the id as one without a
        // behaviour.
        default:
            return false;
    }
}

}  // namespace qm::UnitBehaviours
