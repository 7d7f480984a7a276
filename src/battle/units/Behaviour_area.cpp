#include "battle/units/Behaviour_area.h"

#include "battle/Enemy.h"
#include "battle/Map.h"
#include "battle/units/Behaviour_steps.h"
#include "engine/Layers.h"
#include "engine/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"

namespace qm::Behaviour_area {

std::vector<Enemy*> Enemies_in(engine::GameObject& obj, std::string_view area, int owner_id,
                               bool (*also)(const Enemy&)) {
    std::vector<Enemy*> list;
    engine::GameObject* child = engine::Find(obj, area);
    engine::Collider* collider = child ? child->GetComponent<engine::Collider>() : nullptr;
    if (!collider) return list;
    for (engine::Collider* c :
         engine::Physics2D::OverlapCollider(*collider, engine::Layers::Mask({"enemy"}))) {
        Enemy* enemy = Behaviour_steps::Enemy_of(*c);
        if (!enemy || !Behaviour_steps::isTargetable(*enemy, owner_id)) continue;
        if (also && !also(*enemy)) continue;
        list.push_back(enemy);
    }
    return list;
}

bool IsOutsideField(engine::Vec2 p) {
    if (!Map::objMap) return false;
    engine::GameObject* field = engine::Find(*Map::objMap, "nav/field");
    auto* sprite = field ? field->GetComponent<engine::render::SpriteRenderer>() : nullptr;
    if (!sprite) return false;
    engine::render::Rect r = sprite->bounds();
    return p.x < r.x || p.x > r.xMax() || p.y < r.y || p.y > r.yMax();
}

}  // namespace qm::Behaviour_area
