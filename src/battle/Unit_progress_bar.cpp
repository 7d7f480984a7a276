/*
 * Creates interface bars and places them on the screen point that matches a world position.
 */
#include "battle/Unit_progress_bar.h"

#include "core/tool.h"
#include "core/v.h"
#include "engine/Scene.h"

namespace qm::Unit_progress_bar {

engine::GameObject* Make(std::string_view asset) {
    engine::GameObject* ui = v::trUI_new();
    if (!ui) return nullptr;
    engine::GameObject* layer = engine::Find(*ui, "fx_layer");
    engine::GameObject* bar = engine::Instantiate(asset, layer ? layer : ui, {0, 0, 0});
    if (bar) bar->SetLocalScale({1, 1, 1});
    return bar;
}

void Follow(engine::GameObject& bar, engine::Vec3 world) {
    engine::Vec2 screen = tool::Pos_worldToScreen(world);
    // The bar keeps its own z, so following the unit does not change its depth.
    bar.SetPosition({screen.x, screen.y, bar.position().z});
}

}  // namespace qm::Unit_progress_bar
