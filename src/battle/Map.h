#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Statics.h"
#include "engine/nav/NavMesh.h"

// The battle map: the stage's map template under the battle world's "layout" (named "map"),
// its spawn points (the children of "tombs", numbered by child order), its navigation data
// and the life tower standing on "pos_base". Valid from Init to End; only one map exists.
namespace qm::Map {

inline const std::string path_map = "new/map/mobile_";
inline const std::string path_lifetower = "new/lifetower/";

inline engine::Ref<engine::GameObject> objMap;
inline engine::Ref<engine::GameObject> objLifetower;
inline engine::Ref<engine::GameObject> objLimit;
inline std::vector<engine::Ref<engine::GameObject>> spawnPoints;
inline engine::NavMeshDataInstance navMeshDataInstance;
inline const engine::StartValues startValues{objMap, objLifetower, objLimit, spawnPoints,
                                             navMeshDataInstance};

// Builds the map of a type and id, the selected life tower on its base, puts the camera on
// the tower and starts the minimap; a left-over map is destroyed first. At once.
void Init(std::string_view map_type, int map_id);
// The map object, its spawn points and its navigation data.
void Make_bg(std::string_view map_type, int map_id);
// The life tower "new/lifetower/<tower_id>" at the map's "pos_base", with its Lifetower.
void Make_lifetower(int tower_id);
// Shows or hides the placement grid "limit".
void Show_limit(bool b);
// The world point enemies walk to: the life tower's "pos_center"; (0, 0) without a tower.
engine::Vec2 pos_base();
// The world point of a uniformly drawn spawn point; none on a map without spawn points.
std::optional<engine::Vec2> spawnPoint_random();
// Removes the minimap, the map, its navigation data and the camera scroller. The life tower
// stays until the next Make_lifetower. Destroys take effect at the end of the frame.
void End();

}  // namespace qm::Map
