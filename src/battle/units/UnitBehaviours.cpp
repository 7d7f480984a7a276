/*
 * Turns numeric ids into behaviour components on a game object. Unit ids go through one switch
 * first and fall on to Add_unit_behaviour_b when it has no case for them, while life-tower ids
 * have a switch of their own. isObstacle keeps a separate id list, so giving an id a behaviour
 * does not make it block the way.
 */
#include "battle/units/UnitBehaviours.h"

#include "battle/units/Unit_lifetower_frostStone.h"
#include "battle/units/Unit_lifetower_hotHeart.h"
#include "battle/units/Unit_lifetower_lightCrystal.h"
#include "battle/units/Unit_lifetower_timeTower.h"
#include "battle/units/Unit_soldier_bumerang.h"
#include "battle/units/Unit_tower_arrow.h"
#include "battle/units/Unit_tower_arrow_ice.h"
#include "battle/units/Unit_tower_balloonbomb.h"
#include "battle/units/Unit_tower_cannon.h"
#include "battle/units/Unit_tower_cannon_multi.h"

namespace qm::UnitBehaviours {

namespace {

// The lookup before the add makes a repeated call harmless: an object whose template already
// carries T keeps that one component.
template <class T>
void AddOnce(engine::GameObject& obj) {
    if (!obj.GetComponent<T>()) obj.AddComponent<T>();
}

}  // namespace

// Adds without looking for an existing component, so call it once per placed object; a second call
// would attach a second behaviour that runs beside the first.
void Add_unit_behaviour(engine::GameObject& obj, int unit_id) {
    switch (unit_id) {
        case 0:
            obj.AddComponent<Unit_tower_arrow>();
            return;
        case 3:
            obj.AddComponent<Unit_tower_arrow_ice>();
            return;
        case 7:
            obj.AddComponent<Unit_tower_cannon>();
            return;
        case 10:
            return;  // a plain obstacle
        case 11:
            obj.AddComponent<Unit_tower_balloonbomb>();
            return;
        case 26:
            obj.AddComponent<Unit_soldier_bumerang>();
            return;
        case 30:
            obj.AddComponent<Unit_tower_cannon_multi>();
            return;
        default:
            Add_unit_behaviour_b(obj, unit_id);
            return;
    }
}

// Of the ids given a behaviour here or in the second group, 6, 23, 24 and 26 answer false; id 10
// blocks although it has no behaviour.
bool isObstacle(int unit_id) {
    switch (unit_id) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 5:
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
        case 16:
        case 22:
        case 28:
        case 29:
        case 30:
            return true;
        default:
            // The ground spike, the swamps, the boomerang soldier and unknown ids let enemies through.
            return false;
    }
}

void Add_lifetower_behaviour(engine::GameObject& obj, int tower_id) {
    switch (tower_id) {
        case 100:
            AddOnce<Unit_lifetower_lightCrystal>(obj);
            return;
        case 101:
            AddOnce<Unit_lifetower_hotHeart>(obj);
            return;
        case 102:
            AddOnce<Unit_lifetower_frostStone>(obj);
            return;
        case 103:
            AddOnce<Unit_lifetower_timeTower>(obj);
            return;
        default:
            return;
    }
}

}  // namespace qm::UnitBehaviours
