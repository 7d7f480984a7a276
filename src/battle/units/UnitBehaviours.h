#pragma once

#include "engine/GameObject.h"

// The wiring from unit and life-tower ids to their behaviour components.
namespace qm::UnitBehaviours {

// Adds the behaviour of a placed unit's id to its object (nothing for ids without one).
void Add_unit_behaviour(engine::GameObject& obj, int unit_id);
// The same for the kinds of the second group (light watch, life crystal, seeker's eye,
// ground spike, fireball, shuriken storm, portal, gem rock, swamps, punch, crossbow): adds
// the behaviour and answers true when the id is one of them, false otherwise.
bool Add_unit_behaviour_b(engine::GameObject& obj, int unit_id);
// Whether a placed unit of this id carves its navigation obstacles.
bool isObstacle(int unit_id);
// Adds the life tower's behaviour unless its object carries that class already.
void Add_lifetower_behaviour(engine::GameObject& obj, int tower_id);

}  // namespace qm::UnitBehaviours
