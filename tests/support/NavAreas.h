#pragma once

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/nav/NavArea.h"

namespace testsupport {

// Adds a rectangle of walkable (or blocked) ground under a navigation surface's object.
inline void AddArea(engine::GameObject& parent, engine::Vec2 center, engine::Vec2 size, bool walkable) {
    auto& obj = parent.CreateChild(walkable ? "field" : "notWalkable");
    obj.SetLocalPosition({center.x, center.y, 0});
    auto& area = obj.AddComponent<engine::NavArea>();
    area.size = size;
    area.walkable = walkable;
}

}  // namespace testsupport
