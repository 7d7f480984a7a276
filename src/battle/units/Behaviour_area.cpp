#include "battle/units/Behaviour_area.h"

#include "battle/Enemy.h"
#include "battle/Kept_child.h"
#include "battle/Map.h"
#include "battle/units/Behaviour_steps.h"
#include "engine/Layers.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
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

namespace {

// The map's "nav/field" and its sprite, asked for by every crossbow bolt every frame: kept
// while they answer what Find and GetComponent would (Kept_child; a component added later goes
// after the kept sprite, so it stays the first while it lives).
struct Field {
    engine::Ref<engine::GameObject> nav, field;
    engine::Ref<engine::render::SpriteRenderer> sprite;
};
Field kept;
const engine::StartValues keptStart{kept};

engine::render::SpriteRenderer* FieldSprite(engine::GameObject& map) {
    engine::GameObject* nav = Kept_child(map, "nav", kept.nav);
    engine::GameObject* field = nav ? Kept_child(*nav, "field", kept.field) : nullptr;
    if (!field) return nullptr;
    if (engine::render::SpriteRenderer* s = kept.sprite.Get())
        if (&s->gameObject() == field) return s;
    auto* sprite = field->GetComponent<engine::render::SpriteRenderer>();
    kept.sprite = sprite;
    return sprite;
}

}  // namespace

bool IsOutsideField(engine::Vec2 p) {
    if (!Map::objMap) return false;
    auto* sprite = FieldSprite(*Map::objMap);
    if (!sprite) return false;
    engine::render::Rect r = sprite->bounds();
    return p.x < r.x || p.x > r.xMax() || p.y < r.y || p.y > r.yMax();
}

}  // namespace qm::Behaviour_area
