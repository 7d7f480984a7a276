#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Task.h"

namespace engine {
namespace detail {
struct StepState;
}
}  // namespace engine

namespace qm {

class Enemies;
class Enemy;

// What the two spawners of a wave share: they live on the service host, drop their count of
// enemies one interval of game time apart (the first at once), wait while spawning is paused
// or play is not on, and stop when the count is spent or the battle ends.
class Enemy_generator : public engine::Component {
  public:
    // Ends the spawner: its component is destroyed, which ends its routine.
    void Stop();
    // Makes enemy `id` from its template at a world point under "layout/enemy" and sets it up;
    // null (with the id given back) when the template is missing.
    static Enemy* Make_enemy(Enemies& enemies, int uId, int id, engine::Vec2 pos, int k);

    int targetCount = 0;  // enemies still to spawn
    float interval = 0;   // game seconds between spawns
    std::string targetType;
    engine::Ref<Enemies> enemies;
    float timer = 0;

  protected:
    // Takes the controller and the interval and starts the routine; false without a controller.
    bool Begin(int tCount);
    virtual void Spawn() = 0;
    // A uniform spawn point index, or -1 (logged) when the map has none.
    int Random_spawnPoint() const;
    // The point of spawn point k moved by a uniform offset within the controller's radius.
    engine::Vec2 Random_position(int k) const;

  private:
    engine::Task<void> SpawnEnemies();
    std::weak_ptr<engine::detail::StepState> routine_;
    bool stopped_ = false;
};

}  // namespace qm
