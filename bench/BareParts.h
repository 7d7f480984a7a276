#pragma once

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/nav/NavCoords.h"
#include "engine/nav/NavCrowd.h"

// The yardsticks of the game's navigation and physics: DetourCrowd and Box2D used bare, the
// way a plain loop would drive them, with nothing of the engine or the game around them (the
// crowd borrows only the engine's avoidance pattern, so that both sample alike).
namespace bench {

// A dtCrowd on a Detour mesh whose agents are set up like the game's enemies: radius 1 world
// unit, the engine's low-quality avoidance sampled every update, visibility optimisation, an acceleration
// that turns at once. Agents walk to the target they were added with.
class BareCrowd {
  public:
    BareCrowd(dtNavMesh& mesh, int maxAgents) : crowd_(dtAllocCrowd()) {
        crowd_->init(maxAgents, kRadius, &mesh);
        crowd_->getEditableFilter(0)->setIncludeFlags(1);
        crowd_->setObstacleAvoidanceParams(0, &engine::detail::AvoidanceParams(1));
    }
    ~BareCrowd() { dtFreeCrowd(crowd_); }
    BareCrowd(const BareCrowd&) = delete;
    BareCrowd& operator=(const BareCrowd&) = delete;

    // Adds an agent at `at` (put onto the mesh) bound for `target`; -1 when either point has
    // no mesh near it or the crowd is full.
    int Add(engine::Vec2 at, float speed, engine::Vec2 target) {
        float p[3], t[3], pn[3], tn[3];
        engine::detail::ToNav(at, p);
        engine::detail::ToNav(target, t);
        const float ext[3] = {5, 2, 5};
        dtPolyRef startRef = 0, endRef = 0;
        crowd_->getNavMeshQuery()->findNearestPoly(p, ext, crowd_->getFilter(0), &startRef, pn);
        crowd_->getNavMeshQuery()->findNearestPoly(t, ext, crowd_->getFilter(0), &endRef, tn);
        if (!startRef || !endRef) return -1;
        dtCrowdAgentParams params{};
        params.radius = kRadius;
        params.height = 2.0f;
        params.maxAcceleration = 1000.0f;
        params.maxSpeed = speed;
        params.collisionQueryRange = kRadius * 12;
        params.pathOptimizationRange = kRadius * 30;
        params.updateFlags = DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_OPTIMIZE_VIS;
        params.obstacleAvoidanceType = 0;
        const int idx = crowd_->addAgent(pn, &params);
        if (idx >= 0) crowd_->requestMoveTarget(idx, endRef, tn);
        return idx;
    }
    void Remove(int idx) { crowd_->removeAgent(idx); }
    void Update(float dt) { crowd_->update(dt, nullptr); }

    int capacity() const { return crowd_->getAgentCount(); }
    bool active(int idx) const { return crowd_->getAgent(idx)->active; }
    engine::Vec2 position(int idx) const { return engine::detail::FromNav(crowd_->getAgent(idx)->npos); }
    dtCrowd& crowd() { return *crowd_; }

  private:
    static constexpr float kRadius = 1.0f;
    dtCrowd* crowd_;
};

// A Box2D world without gravity in the engine's scale (16 world units to the metre), whose
// bodies are placed by hand before each step, as the game's objects move their bodies, and
// which counts the contacts that begin (sensor overlaps included).
class BareWorld {
  public:
    BareWorld() : world_(std::make_unique<b2World>(b2Vec2(0, 0))) { world_->SetContactListener(&listener_); }

    b2Body* AddBody(b2BodyType type, engine::Vec2 at) {
        b2BodyDef def;
        def.type = type;
        def.position = ToB2(at);
        def.fixedRotation = true;
        return world_->CreateBody(&def);
    }
    // A circle (radius > 0) or an axis-aligned box (halfExtents) fixture, in world units.
    void AddShape(b2Body& body, engine::Vec2 offset, float radius, engine::Vec2 halfExtents, bool sensor,
                  uint16_t category, uint16_t mask) {
        b2FixtureDef fd;
        b2CircleShape circle;
        b2PolygonShape box;
        if (radius > 0) {
            circle.m_p = ToB2(offset);
            circle.m_radius = radius * kMetersPerUnit;
            fd.shape = &circle;
        } else {
            box.SetAsBox(halfExtents.x * kMetersPerUnit, halfExtents.y * kMetersPerUnit, ToB2(offset), 0);
            fd.shape = &box;
        }
        fd.isSensor = sensor;
        fd.density = 1;
        fd.filter.categoryBits = category;
        fd.filter.maskBits = mask;
        body.CreateFixture(&fd);
    }
    static void Place(b2Body& body, engine::Vec2 at) { body.SetTransform(ToB2(at), 0); }
    static engine::Vec2 PositionOf(const b2Body& body) {
        const b2Vec2 p = body.GetPosition();
        return {p.x * kUnitsPerMeter, p.y * kUnitsPerMeter};
    }
    void Step(float dt) { world_->Step(dt, 8, 3); }
    long begun() const { return listener_.begun; }
    int bodyCount() const { return world_->GetBodyCount(); }
    int contactCount() const { return world_->GetContactCount(); }
    b2World& world() { return *world_; }

  private:
    static constexpr float kMetersPerUnit = 0.0625f;
    static constexpr float kUnitsPerMeter = 16.0f;
    static b2Vec2 ToB2(engine::Vec2 v) { return {v.x * kMetersPerUnit, v.y * kMetersPerUnit}; }
    struct Listener : b2ContactListener {
        long begun = 0;
        void BeginContact(b2Contact*) override { ++begun; }
    };
    Listener listener_;
    std::unique_ptr<b2World> world_;
};

}  // namespace bench
