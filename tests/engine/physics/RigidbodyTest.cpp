#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>

#include "PhysicsTestSupport.h"
#include "engine/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

using namespace engine;
using physics_test::RunSteps;

TEST(Rigidbody, AKnockbackImpulseMovesTheObjectAndDragBringsItBelowOne) {
    Runtime rt;
    auto& enemy = CreateObject("enemy");
    enemy.SetPosition({0, 0, 5});
    auto& rb = enemy.AddComponent<Rigidbody2D>();
    rb.SetFreezeRotation(true);
    rb.SetLinearDrag(4);
    enemy.AddComponent<CircleCollider2D>();

    rb.AddForce(Vec2{1, 0} * 60, ForceMode2D::Impulse);
    EXPECT_NEAR(rb.speed(), 60, 1e-3f);  // mass 1: the impulse is the new velocity
    RunSteps(rt, 1);
    // One step of 0.02 s at 60 units/s, less the drag of that step.
    EXPECT_GT(enemy.position().x, 1.0f);
    EXPECT_LT(enemy.position().x, 1.2f);
    EXPECT_EQ(enemy.position().y, 0);
    EXPECT_EQ(enemy.position().z, 5);  // depth is the game's own

    int steps = 1;
    while (rb.speed() > 1 && steps < 500) {
        RunSteps(rt, 1);
        ++steps;
    }
    EXPECT_LT(steps, 100);
    EXPECT_EQ(enemy.rotation(), 0);
    float restX = enemy.position().x;
    EXPECT_GT(restX, 10);

    // A heavier body gets a smaller velocity from the same impulse.
    rb.SetVelocity({});
    rb.SetMass(5);
    rb.AddForce({60, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(rb.velocity().x, 12, 1e-3f);
}

TEST(Rigidbody, SettingTheTransformTeleportsTheBody) {
    Runtime rt;
    auto& o = CreateObject("enemy");
    auto& rb = o.AddComponent<Rigidbody2D>();
    o.AddComponent<BoxCollider2D>();
    rb.SetVelocity({10, 0});
    RunSteps(rt, 1);
    o.SetPosition({50, 50, 0});
    RunSteps(rt, 1);
    EXPECT_NEAR(o.position().x, 50.2f, 1e-3f);  // from the new spot, still moving
    EXPECT_NEAR(o.position().y, 50, 1e-4f);
}

TEST(Rigidbody, GravityScaleIsZeroUnlessSet) {
    Runtime rt;
    auto& a = CreateObject("a");
    a.AddComponent<Rigidbody2D>();
    auto& b = CreateObject("b");
    b.AddComponent<Rigidbody2D>().SetGravityScale(1);
    RunSteps(rt, 10);
    EXPECT_EQ(a.position().y, 0);
    EXPECT_LT(b.position().y, -0.1f);
}

TEST(Rigidbody, RotationFollowsAngularVelocityUnlessFrozen) {
    Runtime rt;
    auto& spinning = CreateObject("spinning");
    auto& rb = spinning.AddComponent<Rigidbody2D>();
    spinning.AddComponent<BoxCollider2D>();
    rb.SetAngularDrag(0);
    rb.SetAngularVelocity(90);
    auto& frozen = CreateObject("frozen");
    frozen.SetPosition({20, 0, 0});
    auto& rb2 = frozen.AddComponent<Rigidbody2D>();
    frozen.AddComponent<BoxCollider2D>();
    rb2.SetFreezeRotation(true);
    rb2.AddTorque(100, ForceMode2D::Impulse);
    RunSteps(rt, 50);  // one second
    EXPECT_NEAR(spinning.rotation(), 90, 0.5f);
    EXPECT_EQ(frozen.rotation(), 0);
}

TEST(Rigidbody, KinematicBodiesMoveByVelocityAndStaticOnesStay) {
    Runtime rt;
    auto& k = CreateObject("k");
    auto& kb = k.AddComponent<Rigidbody2D>();
    kb.SetBodyType(RigidbodyType2D::Kinematic);
    kb.SetVelocity({0, 50});
    kb.AddForce({1000, 0}, ForceMode2D::Impulse);  // no effect on kinematic bodies
    auto& s = CreateObject("s");
    auto& sb = s.AddComponent<Rigidbody2D>();
    sb.SetBodyType(RigidbodyType2D::Static);
    sb.SetVelocity({50, 0});
    RunSteps(rt, 50);
    EXPECT_NEAR(k.position().y, 50, 0.01f);
    EXPECT_NEAR(k.position().x, 0, 1e-4f);
    EXPECT_EQ(s.position().x, 0);

    // Turned dynamic at run time, it keeps its velocity and now takes impulses.
    kb.SetBodyType(RigidbodyType2D::Dynamic);
    kb.AddForce({100, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(kb.velocity().x, 100, 1e-3f);
}

TEST(Rigidbody, ABodySwitchedOffKeepsItsValuesAndItsCollidersFallBackToOwnBodies) {
    Runtime rt;
    auto& enemy = CreateObject("enemy");
    auto& rb = enemy.AddComponent<Rigidbody2D>();
    auto& hitbox = enemy.CreateChild("hitbox");
    auto& col = hitbox.AddComponent<BoxCollider2D>();
    rb.SetVelocity({5, 0});
    RunSteps(rt, 1);
    EXPECT_EQ(col.attachedRigidbody(), &rb);
    rb.SetEnabled(false);
    EXPECT_FALSE(rb.inWorld());
    EXPECT_EQ(col.attachedRigidbody(), nullptr);
    EXPECT_NEAR(rb.velocity().x, 5, 1e-4f);
    float x = enemy.position().x;
    RunSteps(rt, 2);
    EXPECT_EQ(enemy.position().x, x);
    rb.SetEnabled(true);
    EXPECT_EQ(col.attachedRigidbody(), &rb);
    RunSteps(rt, 1);
    EXPECT_NEAR(enemy.position().x, x + 0.1f, 1e-4f);
}

TEST(Rigidbody, AReparentedColliderJoinsItsNewBodyAtTheNextStep) {
    Runtime rt;
    auto& enemy = CreateObject("enemy");
    auto& rb = enemy.AddComponent<Rigidbody2D>();
    auto& loose = CreateObject("loose");
    auto& col = loose.AddComponent<CircleCollider2D>();
    EXPECT_EQ(col.attachedRigidbody(), nullptr);
    loose.SetParent(enemy);
    RunSteps(rt, 1);
    EXPECT_EQ(col.attachedRigidbody(), &rb);
    rb.SetVelocity({50, 0});
    RunSteps(rt, 1);
    EXPECT_NEAR(loose.position().x, 1, 1e-4f);  // moves with the body now
    loose.SetParent(SceneRoot());
    RunSteps(rt, 1);
    EXPECT_EQ(col.attachedRigidbody(), nullptr);
}

// Box2D times each island of a step for a profile the game never reads; the game's own timer
// stands in for the library's, so a step reads no clock. Box2D's own step, calling its timer
// through the library, must meet the stand-in: every time in its profile stays zero.
TEST(Rigidbody, Box2DsStepTimerReadsNoClock) {
    b2World world(b2Vec2(0, -10));
    b2PolygonShape square;
    square.SetAsBox(0.5f, 0.5f);
    for (int i = 0; i < 300; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(static_cast<float>(i % 20), static_cast<float>(i / 20));
        world.CreateBody(&def)->CreateFixture(&square, 1.0f);
    }
    for (int i = 0; i < 20; ++i) world.Step(1.0f / 50, 8, 3);
    const b2Profile& p = world.GetProfile();
    EXPECT_EQ(p.step, 0.0f);
    EXPECT_EQ(p.solve, 0.0f);
    EXPECT_EQ(p.collide, 0.0f);
    EXPECT_EQ(p.broadphase, 0.0f);
}
