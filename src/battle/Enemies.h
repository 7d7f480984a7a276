#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace qm {

class Enemy;

// The wave controller of one battle, on the service host "_system": the wave clock, the
// spawners of each wave, the enemy registry for the minimap and the experience of deaths,
// pausing and resuming spawns and agents around placements, and the clear test.
class Enemies : public engine::Component {
  public:
    // The controller on the service host, or null outside a battle.
    static Enemies* Get();

    void Init();
    void Start_wave();
    void Add(int uId, Enemy& enemy);
    void Remove(int uId);
    void Pause();
    void Pause_spawn();
    void Resume_spawn();
    void Pause_agentAll();
    void Resume_agents();
    void RepathAgents();
    void Set_targetBaseAll();
    void Add_resist_cloaking_enemy(Enemy& enemy);
    void Remove_resist_cloaking_enemy(Enemy& enemy);
    bool isResisted_cloaking_enemy(Enemy& enemy) const;
    void End();
    // The live enemies' layer, "layout/enemy".
    engine::GameObject* tr() const;
    // The enemy counter: the live enemies.
    int count() const;

    int wave_id = 0;
    int wave_id_max = 0;
    std::string map_type_current;
    float radius_spawnPoint = 20;
    bool isAbleSpawn = true;
    float sec_period = 0;
    std::vector<engine::Ref<Enemy>> resisted_cloaking;
};

}  // namespace qm
