#pragma once

#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"

// The battle map: the stage's map template under the battle world's "layout", its spawn
// points, its navigation data and the life tower at "pos_base". Valid from Init to End.
namespace qm::Map {

inline engine::Ref<engine::GameObject> objMap;
inline engine::Ref<engine::GameObject> objLifetower;
inline engine::Ref<engine::GameObject> objLimit;
inline std::vector<engine::Ref<engine::GameObject>> spawnPoints;

void Init(std::string_view map_type, int map_id);
void Make_bg(std::string_view map_type, int map_id);
void Make_lifetower(int tower_id);
void Show_limit(bool b);
// The world point enemies walk to: the life tower's "pos_center".
engine::Vec2 pos_base();
// The world point of a uniformly drawn spawn point.
engine::Vec2 spawnPoint_random();
void End();

}  // namespace qm::Map
