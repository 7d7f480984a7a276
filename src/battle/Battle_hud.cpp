/*
 * Points from the screen edge to spawn points and to the life tower while they are out of view.
 * Start makes the markers, Update pairs marker i with spawn point i, and Place asks
 * Screen_offscreenIndicator whether and where to show each one. The markers hang under the
 * interface rather than under this component, so OnDestroy has to remove them itself.
 */
#include "battle/Battle_hud.h"

#include <cmath>

#include "battle/Map.h"
#include "core/Screen_offscreenIndicator.h"
#include "core/states.h"
#include "core/v.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"

namespace qm {
namespace {

engine::GameObject* NewMarker(const char* path, engine::GameObject& parent) {
    engine::GameObject* m = engine::Instantiate(path, &parent, v::zero);
    if (m) m->SetLocalScale(v::one);
    return m;
}

}  // namespace

void Battle_hud::Start() {
    engine::GameObject* ui = v::trUI_new();
    engine::GameObject* parent = ui ? engine::Get(*ui, "instanceUI_bottom") : nullptr;
    // Without the interface isReady stays false and Update does nothing.
    if (!parent) return;
    indicator_lifetower = NewMarker("new/ui/indicator_lifetower", *parent);
    // A marker that could not be made is still stored, as null, so later markers keep the index of
    // their spawn point.
    for (size_t i = 0; i < Map::spawnPoints.size(); ++i)
        indicators_tomb.emplace_back(NewMarker("new/ui/indicator_tomb", *parent));
    isReady = true;
}

// The rotation is measured from the up axis: a direction of (0, 1) gives 0 degrees and (1, 0)
// gives atan2(-1, 0), which is -90.
void Battle_hud::Place(engine::GameObject& marker, float x, float y) {
    const Screen_offscreenIndicator::Placement p = Screen_offscreenIndicator::GetPos(x, y);
    if (!p.isOffscreen) {
        marker.SetActive(false);
        return;
    }
    // The markers live on the screen canvas, whose world units are screen pixels.
    engine::render::Camera* cam = v::cam();
    const engine::Vec3 screen =
        cam ? cam->WorldToScreenPoint({p.pos.x, p.pos.y, 0}) : engine::Vec3{p.pos.x, p.pos.y, 0};
    marker.SetPosition({screen.x, screen.y, 0});
    // Turned so that its up axis points along the direction.
    marker.SetRotation(std::atan2(-p.dir.x, p.dir.y) * engine::kRadToDeg);
    // Shown last, once position and rotation belong to this frame's target.
    marker.SetActive(true);
}

void Battle_hud::Update() {
    if (!states::isIngamePlay || !isReady) return;
    if (indicators_tomb.empty() || Map::spawnPoints.empty()) return;
    // Bounded by both lists, because the spawn points may no longer number what they did in Start.
    for (size_t i = 0; i < indicators_tomb.size() && i < Map::spawnPoints.size(); ++i) {
        engine::GameObject* marker = indicators_tomb[i].Get();
        engine::GameObject* point = Map::spawnPoints[i].Get();
        if (!marker || !point) continue;
        const engine::Vec3 at = point->position();
        Place(*marker, at.x, at.y);
    }
    engine::GameObject* marker = indicator_lifetower.Get();
    engine::GameObject* tower = Map::objLifetower.Get();
    if (marker && tower) {
        const engine::Vec3 at = tower->position();
        Place(*marker, at.x, at.y);
    }
}

void Battle_hud::OnDestroy() {
    isReady = false;
    for (auto& m : indicators_tomb)
        if (engine::GameObject* o = m.Get()) engine::Destroy(*o);
    indicators_tomb.clear();
    if (engine::GameObject* o = indicator_lifetower.Get()) engine::Destroy(*o);
    indicator_lifetower.Reset();
}

}  // namespace qm
