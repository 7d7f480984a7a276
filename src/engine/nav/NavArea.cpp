/*
 * Builds an area's world outline from its points, or from the box's corners starting at (-x, -y),
 * putting each through the object's transform.
 */
#include "engine/nav/NavArea.h"

#include "engine/GameObject.h"

namespace engine {

std::vector<Vec2> NavArea::WorldOutline() const {
    std::vector<Vec2> local = points;
    if (local.empty()) {
        Vec2 h = size * 0.5f;
        local = {offset + Vec2{-h.x, -h.y}, offset + Vec2{h.x, -h.y}, offset + Vec2{h.x, h.y},
                 offset + Vec2{-h.x, h.y}};
    }
    std::vector<Vec2> world;
    world.reserve(local.size());
    for (Vec2 p : local) world.push_back(gameObject().TransformPoint(Vec3{p}).xy());
    return world;
}

}  // namespace engine
