#pragma once

#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace qm {
class Enemy;
}

// Two pieces the area and piercing behaviours share on top of the common steps: the enemies
// inside a unit's own area collider, and the edges of the battle field.
namespace qm::Behaviour_area {

// The enemies behind the colliders on layer "enemy" that overlap the child collider `area`
// of `obj` (triggers included), in query order, once per collider, keeping only those the
// owner of `owner_id` may target and, when given, that pass `also`. Empty when the child or
// its collider is missing.
std::vector<Enemy*> Enemies_in(engine::GameObject& obj, std::string_view area, int owner_id,
                               bool (*also)(const Enemy&) = nullptr);
// Whether a point lies strictly outside the battle field (the sprite bounds of the map's
// "nav/field"; a point on the edge is inside); false when there is no map or field.
bool IsOutsideField(engine::Vec2 p);

}  // namespace qm::Behaviour_area
