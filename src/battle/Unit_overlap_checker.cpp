/*
 * Tests whether the footprint of a unit being placed fits the map under it. IsWalkables gathers
 * the sensors if needed, asks IsFreeSpot about the position of each and passes the combined answer
 * on to the tint. The sensor list is built once, so children added to "col_obstacle" later are not
 * tested.
 */
#include "battle/Unit_overlap_checker.h"

#include "battle/Battle_deck.h"
#include "core/v.h"
#include "engine/Layers.h"
#include "engine/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"

namespace qm {

void Unit_overlap_checker::Start() {
    CollectSensors();
}

// The flag lets IsWalkables run before Start without gathering the sensors twice.
void Unit_overlap_checker::CollectSensors() {
    if (collected_) return;
    collected_ = true;
    layerMask = engine::Layers::Mask({"nav", "unit"});
    trSensors.clear();
    if (engine::GameObject* col = engine::Find(gameObject(), "col_obstacle"))
        for (engine::GameObject* sensor : col->Children()) trSensors.emplace_back(sensor);
}

bool Unit_overlap_checker::IsFreeSpot(engine::Vec2 worldPoint) {
    bool cell = false;
    for (engine::Collider* c :
         engine::Physics2D::OverlapPointAll(worldPoint, engine::Layers::Mask({"nav", "unit"}))) {
        const std::string& name = c->gameObject().name();
        // One blocking collider decides at once, whatever the order of the hits: "cell" with
        // "notInstall" is blocked, "cell" alone is free, and a point with no hit is blocked too.
        if (name == "col_unit" || name == "notWalkable" || name == "notInstall") return false;
        cell = cell || name == "cell";
    }
    return cell;
}

std::vector<bool> Unit_overlap_checker::IsWalkables() {
    CollectSensors();
    std::vector<bool> out;
    bool anyBlocked = false;
    for (const auto& sensor : trSensors) {
        // A sensor whose object is gone counts as blocked, which keeps the answers in step with
        // the sensor list.
        bool free = sensor && IsFreeSpot(sensor->position().xy());
        anyBlocked = anyBlocked || !free;
        out.push_back(free);
    }
    Set_sprites_overlaped(anyBlocked);
    return out;
}

void Unit_overlap_checker::Set_sprites_overlaped(bool anyBlocked) {
    engine::GameObject* overrap = engine::Find(gameObject(), "overrap");
    if (!overrap) return;
    if (Battle_deck::isHoveringCancel) {
        overrap->SetActive(false);
        return;
    }
    overrap->SetActive(true);
    if (auto* sprite = overrap->GetComponent<engine::render::SpriteRenderer>())
        sprite->SetColor(anyBlocked ? v::color_obstacle_yes : v::color_obstacle_no);
}

}  // namespace qm
