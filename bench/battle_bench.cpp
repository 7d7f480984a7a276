// The whole logic frame of a battle at its hardest wave, through the game's own code (the
// battle, the wave controller, the enemies, the towers' behaviours and projectiles, the HUD;
// headless, nothing drawn): 1,000 enemies walking and re-planning, 100 towers of five kinds
// shooting, about 2,000 projectiles in flight, and a tower sold and bought again every two
// seconds. In the same run, the same counts through the bare parts: a dtCrowd loop on the
// same navigation mesh with the same towers carved out, and a Box2D step with the same bodies
// and fixtures, and the ratio of the two. One fixed step of physics and agents runs in five
// frames of six at 60 fps; the median frame is one of them.
//
// Run it on one core:
//   taskset -c 14 build/default/bench/battle_bench [--frames N] [--warmup N]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BareParts.h"
#include "GameSession.h"
#include "HardestWave.h"
#include "Timings.h"
#include "battle/Enemy.h"
#include "battle/Map.h"
#include "core/v.h"
#include "engine/Layers.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshInstance.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

constexpr int kReplaceEvery = 120;   // frames between a tower's sale and the next
constexpr int kAfterPlacement = 30;  // frames after a sale or purchase that count as its own
constexpr float kStep = 0.02f;       // the fixed step

struct Options {
    int frames = 1200;
    int warmup = 600;
    bool bare = true;
};

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--frames")) o.frames = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--warmup")) o.warmup = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--bare")) o.bare = std::atoi(argv[i + 1]) != 0;
    }
    return o;
}

// --- what the game frame is measured against ---

// One collider of the game's physics world as the bare world gets it.
struct Fixture {
    engine::Vec2 offset;  // from its body's position (or the world point without a body)
    float radius = 0;
    engine::Vec2 half{};
    bool sensor = false;
    int layer = 0;
};
struct Body {
    b2BodyType type = b2_staticBody;
    engine::Vec2 at{};
    float speed = 0;  // projectiles fly straight at their speed
    bool enemy = false;
    std::vector<Fixture> fixtures;
};

// Every collider in the physics world, gathered by the body that moves it (one static body
// for those without one).
std::vector<Body> GameBodies() {
    std::map<const engine::Rigidbody2D*, Body> byBody;
    Body still;
    engine::SceneRoot().Walk(
        [&](engine::GameObject& o) {
            for (engine::Collider* c : o.GetComponents<engine::Collider>()) {
                if (!c->inWorld()) continue;
                engine::Rigidbody2D* rb = c->attachedRigidbody();
                Body& b = rb ? byBody[rb] : still;
                if (rb && b.fixtures.empty()) {
                    b.type = rb->bodyType() == engine::RigidbodyType2D::Dynamic     ? b2_dynamicBody
                             : rb->bodyType() == engine::RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                                                    : b2_staticBody;
                    b.at = rb->gameObject().position().xy();
                    b.enemy = rb->gameObject().GetComponent<qm::Enemy>() != nullptr;
                    // Projectiles fly; towers and the rest stand where they are.
                    const engine::GameObject* bullets = qm::v::trBullet();
                    b.speed = bullets && rb->gameObject().parent() == bullets ? 30 : 0;
                }
                const engine::Bounds box = c->bounds();
                Fixture f;
                f.offset = box.center - b.at;
                const auto& pieces = c->pieces();
                const bool circle = pieces.size() == 1 && pieces[0].points.empty();
                if (circle)
                    f.radius = box.extents.x;
                else
                    f.half = box.extents;
                f.sensor = c->isTrigger();
                f.layer = o.layer();
                b.fixtures.push_back(f);
            }
        },
        false);
    std::vector<Body> out;
    for (auto& [rb, b] : byBody) out.push_back(b);
    if (!still.fixtures.empty()) out.push_back(still);
    return out;
}

// The game's layers squeezed into Box2D's sixteen category bits, with the game's matrix.
struct LayerBits {
    std::map<int, int> bit;
    int Of(int layer) {
        auto it = bit.find(layer);
        if (it != bit.end()) return it->second;
        const int b = static_cast<int>(bit.size()) % 16;
        bit[layer] = b;
        return b;
    }
    uint16_t Mask(int layer) {
        uint16_t m = 0;
        for (auto& [other, b] : bit)
            if (!engine::Physics2D::GetIgnoreLayerCollision(layer, other))
                m |= static_cast<uint16_t>(1u << b);
        return m;
    }
};

struct BareFigures {
    bench::Stats crowd, physics, both;
    int agents = 0, bodies = 0, fixtures = 0;
    double contactsPerStep = 0;
    int liveContacts = 0;  // pairs Box2D tracks at the end (overlapping bounds)
};

BareFigures MeasureBare(const std::string& navPath, const std::vector<qm::Enemy*>& enemies, int steps) {
    BareFigures fig;
    // The same mesh with the same towers carved out.
    std::string error;
    auto inst = engine::detail::NavMeshInstance::Create(99, engine::NavMeshData::Load(navPath), error);
    if (!inst) {
        std::fprintf(stderr, "the bare mesh: %s\n", error.c_str());
        std::exit(1);
    }
    for (auto& [id, unit] : qm::Units::data) {
        if (!unit) continue;
        for (auto* o : unit->gameObject().GetComponentsInChildren<engine::NavMeshObstacle>(true)) {
            if (!o->isCarving()) continue;
            const engine::Vec3 s = o->gameObject().lossyScale();
            engine::detail::NavObstacleShape shape;
            shape.center = o->gameObject().TransformPoint({o->center().x, o->center().y, 0}).xy();
            shape.halfExtents = {o->size().x * s.x * 0.5f, o->size().y * s.y * 0.5f};
            inst->AddObstacle(shape);
        }
    }
    inst->Flush();

    bench::BareCrowd crowd(inst->mesh(), static_cast<int>(enemies.size()));
    const engine::Vec2 base = qm::Map::pos_base();
    std::vector<engine::Vec2> spawns;
    for (const auto& p : qm::Map::spawnPoints) spawns.push_back(p->position().xy());
    std::vector<float> speeds;
    std::vector<engine::Vec2> targets;
    for (qm::Enemy* e : enemies) {
        const float speed = e->agent ? e->agent->speed() : 10;
        const engine::Vec2 target = e->pos_base();
        if (crowd.Add(e->gameObject().position().xy(), speed, target) < 0) continue;
        speeds.push_back(speed);
        targets.push_back(target);
    }
    fig.agents = static_cast<int>(speeds.size());

    // The same bodies and fixtures; enemies' bodies follow their agents, projectiles fly.
    bench::BareWorld world;
    LayerBits bits;
    std::vector<Body> bodies = GameBodies();
    for (const Body& b : bodies)
        for (const Fixture& f : b.fixtures) bits.Of(f.layer);
    struct Moving {
        b2Body* body;
        engine::Vec2 velocity;
    };
    std::vector<b2Body*> enemyBodies;
    std::vector<Moving> flying;
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> angle(0, 6.2831853f);
    for (const Body& b : bodies) {
        b2Body* body = world.AddBody(b.type, b.at);
        for (const Fixture& f : b.fixtures)
            world.AddShape(*body, f.offset, f.radius, f.half, f.sensor,
                           static_cast<uint16_t>(1u << bits.Of(f.layer)), bits.Mask(f.layer));
        fig.fixtures += static_cast<int>(b.fixtures.size());
        if (b.type == b2_staticBody) continue;
        if (b.enemy) {
            enemyBodies.push_back(body);
        } else if (b.speed > 0) {
            const float a = angle(rng);
            flying.push_back({body, engine::Vec2{std::cos(a), std::sin(a)} * b.speed});
        }
    }
    fig.bodies = world.bodyCount();

    std::vector<double> crowdUs, physicsUs, bothUs;
    const long contacts0 = world.begun();
    std::uniform_int_distribution<size_t> pick(0, spawns.empty() ? 0 : spawns.size() - 1);
    for (int step = 0; step < steps; ++step) {
        const auto t0 = bench::Clock::now();
        crowd.Update(kStep);
        for (int i = 0; i < crowd.capacity() && i < static_cast<int>(speeds.size()); ++i) {
            if (!crowd.active(i) || engine::Vec2::Distance(crowd.position(i), base) > 40) continue;
            crowd.Remove(i);
            crowd.Add(spawns.empty() ? base : spawns[pick(rng)], speeds[static_cast<size_t>(i)],
                      targets[static_cast<size_t>(i)]);
        }
        const auto t1 = bench::Clock::now();
        for (size_t i = 0; i < enemyBodies.size(); ++i) {
            const int agent = static_cast<int>(i % static_cast<size_t>(std::max(1, crowd.capacity())));
            if (crowd.active(agent)) bench::BareWorld::Place(*enemyBodies[i], crowd.position(agent));
        }
        for (Moving& m : flying) {
            engine::Vec2 p = bench::BareWorld::PositionOf(*m.body) + m.velocity * kStep;
            if (p.x < -160 || p.x > 160) m.velocity.x = -m.velocity.x;
            if (p.y < -240 || p.y > 240) m.velocity.y = -m.velocity.y;
            bench::BareWorld::Place(*m.body, p);
        }
        world.Step(kStep);
        const auto t2 = bench::Clock::now();
        crowdUs.push_back(bench::Micros(t0, t1));
        physicsUs.push_back(bench::Micros(t1, t2));
        bothUs.push_back(bench::Micros(t0, t2));
    }
    fig.crowd = bench::Summarise(crowdUs);
    fig.physics = bench::Summarise(physicsUs);
    fig.both = bench::Summarise(bothUs);
    fig.contactsPerStep = static_cast<double>(world.begun() - contacts0) / steps;
    fig.liveContacts = world.contactCount();
    return fig;
}

}  // namespace

int main(int argc, char** argv) {
    const Options opt = Parse(argc, argv);
    bench::GameSession session;
    bench::HardestWave wave(session, {});
    for (int i = 0; i < opt.warmup; ++i) wave.Frame();

    std::vector<double> all, placement;
    double enemies = 0, projectiles = 0, towers = 0;
    int sinceChange = kAfterPlacement;
    const long replaced0 = wave.replaced(), recycled0 = wave.recycled();
    for (int i = 0; i < opt.frames; ++i) {
        const auto t0 = bench::Clock::now();
        if (i % kReplaceEvery == 0) {
            wave.RemoveOldest();
            sinceChange = 0;
        } else if (i % kReplaceEvery == 1) {
            wave.PlaceRemoved();
            sinceChange = 0;
        }
        wave.Frame();
        const double us = bench::Micros(t0, bench::Clock::now());
        all.push_back(us);
        if (sinceChange++ < kAfterPlacement) placement.push_back(us);
        enemies += wave.enemies();
        projectiles += wave.projectiles();
        towers += wave.towers();
    }
    const double n = opt.frames;
    const bench::Stats game = bench::Summarise(all);
    const bench::Stats near = bench::Summarise(placement);
    double worstNear = 0;
    for (double us : placement) worstNear = std::max(worstNear, us);

    std::printf("battle at its hardest wave, %d frames at 60 fps after %d of warm-up:\n", opt.frames,
                opt.warmup);
    std::printf("  on the field (mean)      %.0f enemies, %.0f towers, %.0f projectiles\n", enemies / n,
                towers / n, projectiles / n);
    {
        long objects = 0, ui = 0;
        engine::SceneRoot().Walk([&](engine::GameObject&) { ++objects; }, false);
        if (engine::GameObject* canvas = engine::FindPath("canvas"))
            canvas->Walk([&](engine::GameObject&) { ++ui; }, false);
        std::printf("  active objects (end)     %ld in the scene, %ld of them under the canvas\n", objects,
                    ui);
    }
    std::printf("  enemies replaced         %.1f a second (dead), %.1f a second walked again\n",
                static_cast<double>(wave.replaced() - replaced0) / (n / 60),
                static_cast<double>(wave.recycled() - recycled0) / (n / 60));
    std::printf(
        "  whole frame              median %6.2f ms   p99 %6.2f ms   mean %6.2f ms  (goal: at most 4 ms)\n",
        game.median / 1000, game.p99 / 1000, game.mean / 1000);
    std::printf("  frames after a sale or purchase (%d each): median %.2f ms, worst %.2f ms\n",
                kAfterPlacement, near.median / 1000, worstNear / 1000);
    if (opt.bare) {
        std::vector<qm::Enemy*> live;
        if (qm::Enemies* e = qm::Enemies::Get(); e && e->tr())
            for (engine::GameObject* child : e->tr()->Children())
                if (auto* enemy = child->GetComponent<qm::Enemy>()) live.push_back(enemy);
        const BareFigures bare = MeasureBare(wave.navPath(), live, opt.frames);
        std::printf("bare parts, the same counts (%d agents; %d bodies with %d fixtures), %d steps:\n",
                    bare.agents, bare.bodies, bare.fixtures, opt.frames);
        std::printf("  dtCrowd update           median %6.2f ms   p99 %6.2f ms\n", bare.crowd.median / 1000,
                    bare.crowd.p99 / 1000);
        std::printf(
            "  Box2D step               median %6.2f ms   p99 %6.2f ms  (%d pairs tracked, %.0f begun a "
            "step)\n",
            bare.physics.median / 1000, bare.physics.p99 / 1000, bare.liveContacts, bare.contactsPerStep);
        std::printf("  both                     median %6.2f ms   p99 %6.2f ms\n", bare.both.median / 1000,
                    bare.both.p99 / 1000);
        std::printf("whole frame / bare parts   %.2f x (median)  (goal: at most 1.5 x)\n",
                    game.median / bare.both.median);
    }
    if (session.errorCount() > 0) {
        std::printf("error lines logged: %ld, the first:\n", session.errorCount());
        for (const auto& e : session.errors()) std::printf("  %s\n", e.c_str());
        return 1;
    }
    return 0;
}
