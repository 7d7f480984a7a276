/*
 * Paces the spawns of a wave with a coroutine: Begin sets the interval and starts SpawnEnemies,
 * which calls the subclass's Spawn once up front and again whenever enough play time has gathered.
 * Spawn lowers targetCount itself, and the loop stops when it finds none left. Make_enemy then
 * builds, registers and initialises a single enemy.
 */
#include "battle/Enemy_generator.h"

#include <limits>

#include "battle/Enemies.h"
#include "battle/Enemy.h"
#include "battle/Map.h"
#include "core/states.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "playerdata/UniqueIds.h"

namespace qm {

bool Enemy_generator::Begin(int tCount) {
    Enemies* e = Enemies::Get();
    if (!e) return false;
    enemies = e;
    targetCount = tCount;
    // Spreads the count over 0.9 of the period: with sec_period 20 and 6 enemies, 18 / 6 gives one
    // every 3 seconds. A count of 0 or less gets infinity instead of a division by zero.
    interval = tCount > 0 ? e->sec_period * 0.9f / static_cast<float>(tCount)
                          : std::numeric_limits<float>::infinity();
    auto step = SpawnEnemies();
    routine_ = StartRoutine(std::move(step));
    return true;
}

void Enemy_generator::Stop() {
    if (stopped_) return;
    stopped_ = true;
    engine::Destroy(*this);
}

engine::Task<void> Enemy_generator::SpawnEnemies() {
    timer = 0;
    Spawn();
    while (!stopped_) {
        if (targetCount <= 0) {
            Stop();
            co_return;
        }
        if (states::isIngamePlay && enemies && enemies->isAbleSpawn) {
            timer += static_cast<float>(engine::Time::deltaTime());
            if (timer >= interval) {
                Spawn();
                // Back to 0 rather than down by one interval, so a long frame makes one spawn at
                // most and its excess time is dropped.
                timer = 0;
            }
        }
        co_await engine::next_frame();
    }
}

int Enemy_generator::Random_spawnPoint() const {
    int n = static_cast<int>(Map::spawnPoints.size());
    if (n == 0) {
        engine::LogError("The map has no spawn point: no enemy can be made");
        return -1;
    }
    return engine::Random::Game().Range(0, n);
}

// k must be a valid index, so callers rule out the -1 of Random_spawnPoint first.
engine::Vec2 Enemy_generator::Random_position(int k) const {
    engine::Vec2 at{};
    if (const auto& point = Map::spawnPoints[static_cast<size_t>(k)]) at = point->position().xy();
    float r = enemies ? enemies->radius_spawnPoint : 20;
    float dx = engine::Random::Game().Range(-r, r);
    float dy = engine::Random::Game().Range(-r, r);
    return {at.x + dx, at.y + dy};
}

Enemy* Enemy_generator::Make_enemy(Enemies& enemies, int uId, int id, engine::Vec2 pos, int k) {
    engine::GameObject* layer = enemies.tr();
    engine::GameObject* obj = engine::Instantiate("new/enemy/" + tool::StrN(id), layer, {pos.x, pos.y, 0});
    if (!obj) {
        // The id was taken before this call, so a failed build has to give it back; -1 means none
        // was taken.
        if (uId >= 0) UniqueIds::Remove_id(uId);
        return nullptr;
    }
    obj->SetLocalScale(v::default_size);
    Enemy& enemy = obj->AddComponent<Enemy>();
    enemies.Add(uId, enemy);
    enemy.Init(uId, id, k);
    return &enemy;
}

}  // namespace qm
