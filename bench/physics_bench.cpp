// Physics step of a crowded battle: 1,000 enemies (dynamic bodies with solid circles,
// moved by their agents through the transform, as the battle does) and 2,000 projectile
// triggers without bodies flying straight across a 1,000 × 1,000 field. Enemy–enemy and
// projectile–projectile pairs are switched off in the layer matrix, as in the battle.
// The figure is the wall time of one physics step (transform sync, Box2D, write-back,
// events), in milliseconds. Run: build/default/bench/physics_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "engine/Layers.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

using namespace engine;

namespace {

constexpr float kField = 1000;
constexpr float kStep = 0.02f;

// Counts the hits a projectile's trigger reports, as the game's projectile components do.
class HitCounter : public Component {
  public:
    explicit HitCounter(long* hits) : hits_(hits) {}
    void OnTriggerEnter(Collider&) override { ++*hits_; }

  private:
    long* hits_;
};

struct Mover {
    GameObject* obj;
    Vec2 velocity;
};

float Wrap(float v) {
    return v < 0 ? v + kField : (v >= kField ? v - kField : v);
}

// The projectiles are circles, or (boxBullets) boxes turned along their flight, as the
// crossbow's bolts are.
void RunPhysicsStep(benchmark::State& state, bool boxBullets) {
    const int enemies = static_cast<int>(state.range(0));
    const int bullets = static_cast<int>(state.range(1));
    Runtime rt;
    const int enemyLayer = Layers::Id("enemy"), bulletLayer = Layers::Id("bullet");
    Physics2D::IgnoreLayerCollision(enemyLayer, enemyLayer);
    Physics2D::IgnoreLayerCollision(bulletLayer, bulletLayer);
    Random rng(42);
    auto& layoutEnemy = CreateObject("enemy");
    auto& layoutBullet = CreateObject("bullet");
    long hits = 0;

    std::vector<Mover> movers;
    for (int i = 0; i < enemies; ++i) {
        auto& e = CreateObject("e", &layoutEnemy);
        e.SetLayer(enemyLayer);
        e.SetPosition({rng.Range(0.0f, kField), rng.Range(0.0f, kField), 0});
        e.AddComponent<Rigidbody2D>().SetFreezeRotation(true);
        e.AddComponent<CircleCollider2D>().SetRadius(3);
        float a = rng.Range(0.0f, 6.2831853f);
        movers.push_back({&e, Vec2{std::cos(a), std::sin(a)} * 20.0f});
    }
    for (int i = 0; i < bullets; ++i) {
        auto& b = CreateObject("b", &layoutBullet);
        b.SetLayer(bulletLayer);
        b.SetPosition({rng.Range(0.0f, kField), rng.Range(0.0f, kField), 0});
        float a = rng.Range(0.0f, 6.2831853f);
        if (boxBullets) {
            b.SetRotation(a * 57.29578f);
            auto& c = b.AddComponent<BoxCollider2D>();
            c.SetSize({2.4f, 0.6f});
            c.SetIsTrigger(true);
        } else {
            auto& c = b.AddComponent<CircleCollider2D>();
            c.SetRadius(0.8f);
            c.SetIsTrigger(true);
        }
        b.AddComponent<HitCounter>(&hits);
        movers.push_back({&b, Vec2{std::cos(a), std::sin(a)} * 150.0f});
    }
    auto move = [&] {
        for (Mover& m : movers) {
            Vec3 p = m.obj->localPosition();
            m.obj->SetLocalPosition({Wrap(p.x + m.velocity.x * kStep), Wrap(p.y + m.velocity.y * kStep), 0});
        }
    };
    // Settle: every collider built, first pairs found.
    for (int i = 0; i < 5; ++i) {
        move();
        Physics2D::Simulate(kStep);
    }
    hits = 0;
    long steps = 0;
    for (auto _ : state) {
        move();
        auto t0 = std::chrono::steady_clock::now();
        Physics2D::Simulate(kStep);
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        ++steps;
    }
    state.counters["hits_per_step"] = static_cast<double>(hits) / static_cast<double>(steps);
}

void BM_PhysicsStep(benchmark::State& state) {
    RunPhysicsStep(state, false);
}

void BM_PhysicsStepBoxBullets(benchmark::State& state) {
    RunPhysicsStep(state, true);
}

}  // namespace

// Arguments: enemies, projectiles. The second line is a busy but ordinary battle.
BENCHMARK(BM_PhysicsStep)
    ->Args({1000, 2000})
    ->Args({1000, 200})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(2.0);
BENCHMARK(BM_PhysicsStepBoxBullets)
    ->Args({1000, 2000})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(2.0);

BENCHMARK_MAIN();
