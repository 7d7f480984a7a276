#pragma once

#include <map>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Statics.h"

namespace qm {
class Enemy;
}

// The battle's minimap, the panel "window/hud_ingame/top/leftTop/minimap": the life tower, the
// spawn points, one dot per live enemy and the rectangle the camera sees. The panel and its dot
// templates are found at the first use and kept for the run; the field size is read from the
// map at every Init, so each map draws to its own scale. Active from Init to End.
namespace qm::Minimap {

inline engine::Ref<engine::GameObject> tr;
inline engine::Ref<engine::GameObject> imgScreen;
inline engine::Ref<engine::GameObject> pointBase;
inline engine::Ref<engine::GameObject> templateEnemy;
inline engine::Ref<engine::GameObject> templateTomb;
inline float mapWidth = 0;
inline float mapHeight = 0;
inline std::map<int, engine::Ref<engine::GameObject>> pools;  // enemy unique id -> dot
inline bool isActive = false;
inline const engine::StartValues startValues{tr,       imgScreen, pointBase, templateEnemy, templateTomb,
                                             mapWidth, mapHeight, pools,     isActive};

// Places the tower dot and one tomb dot per spawn point and starts the tracker. At once.
void Init();
// A new dot for the enemy (replacing an earlier dot of the same id); it moves from the
// tracker's next update on.
void Add_enemy(int uId, Enemy& enemy);
// Destroys the enemy's dot; nothing when it has none.
void Remove_enemy(int uId);
// Stops moving the enemy's dot (the enemy is going); its OnDestroy calls this.
void Forget(const Enemy& enemy);
// Stops the tracker and removes every dot but the view rectangle and the tower dot.
void End();
// Moves a dot to the minimap point of a world point.
void UpdateMinimapPosition(engine::Vec2 world, engine::GameObject& dot);
// Fits the view rectangle to what the battle camera sees.
void UpdateCameraView();

}  // namespace qm::Minimap

namespace qm {

// The minimap's per-frame companion on the service host, added by Minimap.Init and removed by
// Minimap.End: from one real second after it was added, every frame it moves the enemy dots to
// their enemies and fits the view rectangle.
class Minimap_tracker final : public engine::Component {
  public:
    void Update() override;

    float timer = 0;  // real seconds since the tracker was added
};

}  // namespace qm
