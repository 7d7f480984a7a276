#pragma once

#include <string_view>

#include "engine/GameObject.h"
#include "engine/Math.h"

// What the two bars of a placed unit share: where bars are made and how they follow their
// anchor in the world.
namespace qm::Unit_progress_bar {

// Makes a bar asset under the interface root's "fx_layer" (the root itself when the layout
// has none) at scale 1; null (with an error line) when the asset is missing.
engine::GameObject* Make(std::string_view asset);
// Puts an interface object over a world point, through the battle camera.
void Follow(engine::GameObject& bar, engine::Vec3 world);

}  // namespace qm::Unit_progress_bar
