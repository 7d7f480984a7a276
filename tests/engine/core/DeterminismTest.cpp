#include <gtest/gtest.h>

#include <cstring>

#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

// Walkers move by random steps every frame, sleep random game times in routines, spawn
// short-lived children and change the time scale: a little of everything that could make
// two runs drift apart.
struct Walker : Component {
    Vec2 velocity;
    void Start() override {
        velocity = {Random::Game().Range(-1.0f, 1.0f), Random::Game().Range(-1.0f, 1.0f)};
        StartRoutine(Nap());
    }
    void Update() override {
        auto p = gameObject().localPosition();
        p.x += velocity.x * static_cast<float>(Time::deltaTime());
        p.y += velocity.y * static_cast<float>(Time::deltaTime());
        gameObject().SetLocalPosition(p);
    }
    Task<void> Nap() {
        while (true) {
            co_await wait_game(Random::Game().Range(0.05f, 0.5f));
            velocity = {Random::Game().Range(-1.0f, 1.0f), Random::Game().Range(-1.0f, 1.0f)};
            if (Random::Game().Chance(0.2)) {
                auto& spark = gameObject().CreateChild("spark");
                spark.SetLocalPosition({velocity.x, velocity.y, 0});
                Destroy(spark, Random::Game().Range(0.1f, 1.0f));
            }
        }
    }
};

uint64_t Fnv(uint64_t h, const void* data, size_t n) {
    auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

uint64_t RunAndHash(uint64_t seed) {
    RuntimeOptions opts;
    opts.seed = seed;
    Runtime rt(std::move(opts));
    for (int i = 0; i < 200; ++i) CreateObject("walker" + std::to_string(i)).AddComponent<Walker>();
    for (int f = 0; f < 10000; ++f) {
        if (f % 1000 == 500) Time::SetTimeScale(Random::Game().Range(0.0f, 3.0f));
        rt.Frame();
    }
    uint64_t h = 1469598103934665603ull;
    SceneRoot().Walk([&](GameObject& o) {
        Vec3 p = o.position();
        h = Fnv(h, &p, sizeof p);
        size_t n = o.childCount();
        h = Fnv(h, &n, sizeof n);
    });
    return h;
}

TEST(Determinism, SameSeedSameStateAfterTenThousandFrames) {
    uint64_t a = RunAndHash(77);
    uint64_t b = RunAndHash(77);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, RunAndHash(78));
    // The same figure in the optimised and the sanitizer build.
    EXPECT_EQ(a, 17231233148272779011ull) << "golden hash";
}

}  // namespace
