#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Task.h"

namespace engine {
class Random;
namespace detail {
struct StepState;
}
}  // namespace engine

namespace qm {

class Enemy;

// The wave controller of one battle, on the service host "_system": the wave clock in game
// time and its labels, the spawners of each wave, the enemy registry for the minimap and the
// experience of deaths, pausing and resuming spawns and agents around placements, the list
// of enemies a seeker's eye revealed, and the clear once the final wave has begun and the
// field is empty. Added by the battle's start, destroyed by End.
class Enemies final : public engine::Component {
  public:
    // The controller on the service host, or null outside a battle.
    static Enemies* Get();
    // The wave-table type of a map type: challenge chips and parts play "tiny" waves,
    // challenge towers and artifacts "general" ones, the others their own.
    static std::string Map_type_of(std::string_view selected_map_type);
    // The number of ordinary enemies of a wave: a + (b - a) × clamp(wave / (c + 1), 0, 1),
    // truncated, for enemy_min a, enemy_max b and wave_max c.
    static int Count_of_wave(int a, int b, int c, int wave_id);
    // The candidate ids of an infinite wave from the stage's list L: two neighbours that walk
    // from the start of L to its end over waves 0 to 100, the second of them twice on a coin
    // toss from wave 11 on, and the whole list after wave 100.
    static std::vector<int> Candidates_infinite(const std::vector<int>& L, int wave_id,
                                                engine::Random& random);

    // Takes the layer of live enemies and the stage's type and wave count.
    void Awake() override;
    void Update() override;

    // Nothing to do; kept for the battle's start, which calls it after adding the component.
    void Init();
    // Starts the wave clock with the first wave; nothing while it runs or the battle is paused.
    void Start_wave();
    // The next wave: label, composition, timer from 0.
    void Next();
    // Registers a new enemy for the minimap.
    void Add(int uId, Enemy& enemy);
    // One enemy died: minimap dot off, id released, experience for the kill.
    void Remove(int uId);
    // Stops the wave clock for the rest of the battle (the console's "stop").
    void Pause();
    void Pause_spawn();
    void Resume_spawn();
    void Pause_agentAll();
    // Lets the agents move again, one enemy per frame (a running resume starts over).
    void Resume_agents();
    // Every enemy plans a new path to the base, which also lets it move. Planning is spread so
    // that no frame pays for a whole crowd: the first kRepathsPerFrame enemies in the order of
    // the enemy layer plan at once, the others that many a frame from the next frame on, and
    // until its turn an enemy walks on along the path it had without taking that path's end as
    // a block (Enemy::isWaitingPath). A new call starts over.
    void RepathAgents();
    static constexpr int kRepathsPerFrame = 32;
    void Set_targetBaseAll();
    // The revealed list: revealed enemies cannot cloak.
    void Add_resist_cloaking_enemy(Enemy& enemy);
    void Remove_resist_cloaking_enemy(Enemy& enemy);
    bool isResisted_cloaking_enemy(Enemy& enemy) const;
    // The tear-down: stops the spawners, destroys every live enemy and then the controller.
    void End();

    // The clear is due: the final wave has begun, no enemy is on the field and the battle
    // goes on. Tested every frame once the final wave has begun.
    bool isClear_due() const;

    // The live enemies' layer, "layout/enemy".
    engine::GameObject* tr() const { return tr_.Get(); }
    // The enemy counter: the live enemies.
    int count() const;

    float timer = 0;  // game seconds into the current wave
    bool isWave = false;
    bool isEnd_wave = false;
    int wave_id = 0;
    int wave_id_max = 0;
    float exp_reward = 10;
    float sec_period = 10;  // wave period, game seconds
    bool isAbleSpawn = false;
    float radius_spawnPoint = 20;
    std::vector<int> fixed_waves;  // 1-based numbers of the waves that bring a fixed group
    std::string map_type_current;
    std::vector<engine::Ref<Enemy>> resist_cloaking_enemies;

  private:
    void Compose();
    void Generate_enemies_default(std::string_view kind);
    void Generate_enemies_fixed();
    engine::Task<void> Resume_agentAll();
    std::vector<Enemy*> Live() const;
    // Plans the next kRepathsPerFrame waiting enemies.
    void Repath_next();

    engine::Ref<engine::GameObject> tr_;
    std::weak_ptr<engine::detail::StepState> resume_;
    std::vector<engine::Ref<Enemy>> repath_;  // waiting for a new path, in turn
    size_t repathNext_ = 0;
};

}  // namespace qm
