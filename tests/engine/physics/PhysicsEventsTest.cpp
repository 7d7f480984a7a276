#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"
#include "engine/Layers.h"
#include "engine/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

using namespace engine;
using physics_test::Count;
using physics_test::Recorder;
using physics_test::RunSteps;

namespace {

// An enemy-like target (a dynamic body with a solid box) and a bullet-like trigger circle
// without a body, well apart.
struct Scene2 {
    std::shared_ptr<physics_test::Log> logPtr = physics_test::NewLog();
    physics_test::Log& log = *logPtr;
    GameObject* enemy;
    GameObject* bullet;
    Recorder* enemyRec;
    Recorder* bulletRec;
    CircleCollider2D* bulletCol;

    Scene2() {
        enemy = &CreateObject("enemy");
        enemy->AddComponent<Rigidbody2D>();
        enemy->AddComponent<BoxCollider2D>().SetSize({2, 2});
        enemyRec = &enemy->AddComponent<Recorder>(logPtr);
        bullet = &CreateObject("bullet");
        bullet->SetPosition({20, 0, 0});
        bulletCol = &bullet->AddComponent<CircleCollider2D>();
        bulletCol->SetIsTrigger(true);
        bulletRec = &bullet->AddComponent<Recorder>(logPtr, true);
    }
    void Clear() { log.clear(); }
    // The log without the FixedUpdate lines.
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (auto& l : log)
            if (l.find(" fixed") == std::string::npos) out.push_back(l);
        return out;
    }
};

using Lines = std::vector<std::string>;

}  // namespace

TEST(PhysicsEvents, TriggerEnterAndExitArriveOnceEachAfterTheStep) {
    Runtime rt;
    Scene2 s;
    RunSteps(rt, 3);
    EXPECT_EQ(s.Events(), Lines{});

    // Moved into the box between steps: the next step finds the pair and delivers the enter
    // to both sides right after its physics (after that step's FixedUpdate).
    s.bullet->SetPosition({0.5f, 0, 0});
    s.Clear();
    RunSteps(rt, 1);
    EXPECT_EQ(s.log, (Lines{"bullet fixed", "enemy trigger enter bullet", "bullet trigger enter enemy"}));
    EXPECT_FALSE(s.enemyRec->outsideStep);
    EXPECT_FALSE(s.bulletRec->outsideStep);

    RunSteps(rt, 5);
    EXPECT_EQ(Count(s.log, "enemy trigger enter bullet"), 1u);
    EXPECT_EQ(Count(s.log, "bullet trigger enter enemy"), 1u);
    EXPECT_EQ(Count(s.log, "enemy trigger exit bullet"), 0u);

    s.bullet->SetPosition({-20, 0, 0});
    s.Clear();
    RunSteps(rt, 1);
    EXPECT_EQ(s.log, (Lines{"bullet fixed", "enemy trigger exit bullet", "bullet trigger exit enemy"}));
    s.Clear();
    RunSteps(rt, 5);
    EXPECT_EQ(s.Events(), Lines{});
}

TEST(PhysicsEvents, EventsOfAStepComeInCreationOrder) {
    Runtime rt;
    auto logPtr = physics_test::NewLog();
    auto& log = *logPtr;
    auto& enemy = CreateObject("enemy");
    enemy.AddComponent<Rigidbody2D>();
    enemy.AddComponent<BoxCollider2D>().SetSize({4, 4});
    enemy.AddComponent<Recorder>(logPtr);
    // Bullets created in order, put into the world in a shuffled order, all arriving in the
    // same step.
    std::vector<GameObject*> bullets;
    Lines expected;
    for (int i = 0; i < 20; ++i) {
        auto& b = CreateObject("b" + std::to_string(i));
        b.SetPosition({50, 0, 0});
        b.AddComponent<CircleCollider2D>().SetIsTrigger(true);
        b.SetActive(false);
        bullets.push_back(&b);
        expected.push_back("enemy trigger enter b" + std::to_string(i));
    }
    for (int i : {7, 3, 19, 0, 12, 5, 16, 1, 9, 14, 2, 18, 11, 6, 10, 4, 17, 8, 15, 13}) {
        bullets[i]->SetActive(true);
        RunSteps(rt, 1);
    }
    for (int i : {11, 2, 17, 5, 0, 13, 8, 19, 3, 15, 6, 1, 10, 18, 4, 12, 7, 16, 9, 14})
        bullets[i]->SetPosition({0, 0, 0});
    RunSteps(rt, 1);
    EXPECT_EQ(log, expected);
}

TEST(PhysicsEvents, AMoveThatComesBackBeforeTheStepIsNeverSeen) {
    Runtime rt;
    Scene2 s;
    RunSteps(rt, 2);
    s.bullet->SetPosition({0, 0, 0});
    s.bullet->SetPosition({20, 0, 0});
    RunSteps(rt, 3);
    EXPECT_EQ(s.Events(), Lines{});
}

TEST(PhysicsEvents, StayArrivesOncePerStepPerColliderPair) {
    Runtime rt;
    Scene2 s;
    // A second collider on the same body: each collider of a pair reports on its own.
    auto& hitbox = s.enemy->CreateChild("hitbox");
    hitbox.AddComponent<CircleCollider2D>().SetRadius(0.8f);
    hitbox.AddComponent<Recorder>(s.logPtr);
    RunSteps(rt, 2);
    s.bullet->SetPosition({0, 0, 0});
    RunSteps(rt, 1);
    // Several steps per frame: game speed 2.5 runs two or three steps in most frames.
    Time::SetTimeScale(2.5);
    s.Clear();
    int steps = 0;
    int id = rt.AddHook(FramePhase::FixedStep, [&] { ++steps; });
    rt.RunFrames(30);
    rt.RemoveHook(id);
    ASSERT_GT(steps, 30);
    EXPECT_EQ(Count(s.log, "bullet fixed"), static_cast<size_t>(steps));
    EXPECT_EQ(Count(s.log, "bullet trigger stay enemy"), static_cast<size_t>(steps));
    EXPECT_EQ(Count(s.log, "bullet trigger stay hitbox"), static_cast<size_t>(steps));
    EXPECT_EQ(Count(s.log, "hitbox trigger stay bullet"), static_cast<size_t>(steps));
    // The enemy root hears its own box and, as the hitbox's body object, the hitbox too.
    EXPECT_EQ(Count(s.log, "enemy trigger stay bullet"), static_cast<size_t>(2 * steps));
}

TEST(PhysicsEvents, EventsReachTheBodyObjectOfAChildCollider) {
    Runtime rt;
    auto logPtr = physics_test::NewLog();
    auto& log = *logPtr;
    auto& enemy = CreateObject("enemy");
    auto& rb = enemy.AddComponent<Rigidbody2D>();
    enemy.AddComponent<Recorder>(logPtr);
    auto& hitbox = enemy.CreateChild("hitbox");
    auto& col = hitbox.AddComponent<BoxCollider2D>();
    hitbox.AddComponent<Recorder>(logPtr);
    auto& bullet = CreateObject("bullet");
    bullet.AddComponent<CircleCollider2D>().SetIsTrigger(true);
    bullet.AddComponent<Recorder>(logPtr);
    RunSteps(rt, 1);
    EXPECT_EQ(col.attachedRigidbody(), &rb);
    // The hitbox (created before the bullet) hears it first, then its body's object.
    EXPECT_EQ(log, (Lines{"hitbox trigger enter bullet", "enemy trigger enter bullet",
                          "bullet trigger enter hitbox"}));
}

// How a collider is switched off, and whether its own object's components still hear it.
struct SwitchOff {
    const char* name;
    void (*act)(GameObject& bullet, Collider& col);
    void (*undo)(GameObject& bullet, Collider& col);  // null: cannot come back
    bool atEndOfFrame;    // the exit comes when the frame's destroys run, not at once
    bool ownSideHearsIt;  // the bullet's other components get the exit too
};

class PhysicsSwitchOff : public ::testing::TestWithParam<SwitchOff> {};

TEST_P(PhysicsSwitchOff, AColliderSwitchedOffSendsItsExitsAndStopsReporting) {
    const SwitchOff& c = GetParam();
    Runtime rt;
    Scene2 s;
    auto& holder = CreateObject("holder");
    s.bullet->SetParent(holder);
    s.bullet->SetPosition({0, 0, 0});
    RunSteps(rt, 2);
    ASSERT_EQ(Count(s.log, "enemy trigger enter bullet"), 1u);
    s.Clear();

    c.act(*s.bullet, *s.bulletCol);
    if (c.atEndOfFrame) {
        EXPECT_EQ(s.Events(), Lines{});
        rt.Frame();
    }
    // A step in that frame still sees the pair until the destroy takes effect.
    Lines events = s.Events();
    std::erase_if(events, [](const std::string& l) { return l.find(" stay ") != std::string::npos; });
    Lines expected{"enemy trigger exit bullet"};
    if (c.ownSideHearsIt) expected.push_back("bullet trigger exit enemy");
    EXPECT_EQ(events, expected);

    s.Clear();
    RunSteps(rt, 4);
    EXPECT_EQ(s.Events(), Lines{});

    if (!c.undo) return;
    c.undo(*s.bullet, *s.bulletCol);
    RunSteps(rt, 1);
    EXPECT_EQ(s.Events(), (Lines{"enemy trigger enter bullet", "bullet trigger enter enemy"}));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PhysicsSwitchOff,
    ::testing::Values(
        SwitchOff{"ObjectDeactivated", [](GameObject& b, Collider&) { b.SetActive(false); },
                  [](GameObject& b, Collider&) { b.SetActive(true); }, false, false},
        SwitchOff{"ParentDeactivated", [](GameObject& b, Collider&) { b.parent()->SetActive(false); },
                  [](GameObject& b, Collider&) { b.parent()->SetActive(true); }, false, false},
        SwitchOff{"ComponentDisabled", [](GameObject&, Collider& c) { c.SetEnabled(false); },
                  [](GameObject&, Collider& c) { c.SetEnabled(true); }, false, true},
        SwitchOff{"ObjectDestroyed", [](GameObject& b, Collider&) { Destroy(b); }, nullptr, true, false},
        SwitchOff{"ComponentDestroyed", [](GameObject&, Collider& c) { Destroy(c); }, nullptr, true, true}),
    [](const ::testing::TestParamInfo<SwitchOff>& p) { return std::string(p.param.name); });

TEST(PhysicsEvents, AHandlerThatSwitchesTheOtherSideOffCutsItsQueuedEvents) {
    Runtime rt;
    Scene2 s;
    // The enemy (earlier) hears the enter first and switches the bullet off at once: the
    // bullet's side of the enter is dropped, and the enemy hears the exit at once.
    struct Killer : Component {
        GameObject* target;
        explicit Killer(GameObject* t) : target(t) {}
        void OnTriggerEnter(Collider&) override { target->SetActive(false); }
    };
    s.enemy->AddComponent<Killer>(s.bullet);
    s.bullet->SetPosition({0, 0, 0});
    RunSteps(rt, 1);
    EXPECT_EQ(s.Events(), (Lines{"enemy trigger enter bullet", "enemy trigger exit bullet"}));
}

TEST(PhysicsEvents, TheLayerMatrixDecidesWhichPairsMeet) {
    const int enemyLayer = Layers::Id("enemy"), bulletLayer = Layers::Id("bullet"),
              navLayer = Layers::Id("nav");
    struct Case {
        int bullet;
        bool meets;
    };
    for (Case c : {Case{bulletLayer, false}, Case{navLayer, true}, Case{enemyLayer, true}}) {
        SCOPED_TRACE(c.bullet);
        Runtime rt;
        Physics2D::IgnoreLayerCollision(enemyLayer, bulletLayer);
        EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(bulletLayer, enemyLayer));
        Scene2 s;
        s.enemy->SetLayer(enemyLayer);
        s.bullet->SetLayer(c.bullet);
        s.bullet->SetPosition({0, 0, 0});
        RunSteps(rt, 2);
        EXPECT_EQ(Count(s.log, "enemy trigger enter bullet"), c.meets ? 1u : 0u);
    }
}

TEST(PhysicsEvents, ChangingTheMatrixOrALayerAtRunTimeEndsAndStartsPairs) {
    Runtime rt;
    const int enemyLayer = Layers::Id("enemy"), bulletLayer = Layers::Id("bullet");
    Scene2 s;
    s.enemy->SetLayer(enemyLayer);
    s.bullet->SetLayer(bulletLayer);
    s.bullet->SetPosition({0, 0, 0});
    RunSteps(rt, 2);
    s.Clear();

    Physics2D::SetLayerCollisionMask(bulletLayer, Physics2D::kAllLayers & ~(1u << enemyLayer));
    EXPECT_EQ(Physics2D::GetLayerCollisionMask(enemyLayer) & (1u << bulletLayer), 0u);
    RunSteps(rt, 1);
    EXPECT_EQ(s.Events(), (Lines{"enemy trigger exit bullet", "bullet trigger exit enemy"}));

    s.Clear();
    s.bullet->SetLayer(Layers::Id("Default"));
    RunSteps(rt, 1);
    EXPECT_EQ(s.Events(), (Lines{"enemy trigger enter bullet", "bullet trigger enter enemy"}));

    s.Clear();
    s.bullet->SetLayer(bulletLayer);
    RunSteps(rt, 1);
    EXPECT_EQ(s.Events(), (Lines{"enemy trigger exit bullet", "bullet trigger exit enemy"}));

    s.Clear();
    Physics2D::IgnoreLayerCollision(enemyLayer, bulletLayer, false);
    RunSteps(rt, 1);
    EXPECT_EQ(s.Events(), (Lines{"enemy trigger enter bullet", "bullet trigger enter enemy"}));
}

TEST(PhysicsEvents, TriggersNeedABodyOnOneSide) {
    // Two body-less colliders never meet; a kinematic or static body on one side is enough.
    struct Case {
        const char* name;
        int bodies;  // 0: none, 1: kinematic, 2: static
        bool meets;
    };
    for (Case c : {Case{"none", 0, false}, Case{"kinematic", 1, true}, Case{"static", 2, true}}) {
        SCOPED_TRACE(c.name);
        Runtime rt;
        auto logPtr = physics_test::NewLog();
        auto& log = *logPtr;
        auto& area = CreateObject("area");
        area.AddComponent<BoxCollider2D>().SetSize({4, 4});
        area.AddComponent<Recorder>(logPtr);
        auto& bolt = CreateObject("bolt");
        if (c.bodies)
            bolt.AddComponent<Rigidbody2D>().SetBodyType(c.bodies == 1 ? RigidbodyType2D::Kinematic
                                                                       : RigidbodyType2D::Static);
        bolt.AddComponent<CircleCollider2D>().SetIsTrigger(true);
        RunSteps(rt, 2);
        EXPECT_EQ(Count(log, "area trigger enter bolt"), c.meets ? 1u : 0u);
    }
}

TEST(PhysicsEvents, SolidContactsReportCollisionsWithContactPoints) {
    Runtime rt;
    auto logPtr = physics_test::NewLog();
    auto& log = *logPtr;
    auto& wall = CreateObject("wall");
    wall.SetPosition({10, 0, 0});
    wall.AddComponent<BoxCollider2D>().SetSize({2, 20});
    auto& wallRec = wall.AddComponent<Recorder>(logPtr);
    auto& ball = CreateObject("ball");
    auto& rb = ball.AddComponent<Rigidbody2D>();
    ball.AddComponent<CircleCollider2D>().SetRadius(1);
    auto& ballRec = ball.AddComponent<Recorder>(logPtr);
    rb.SetVelocity({40, 0});
    RunSteps(rt, 30);

    EXPECT_EQ(Count(log, "wall collision enter ball"), 1u);
    EXPECT_EQ(Count(log, "ball collision enter wall"), 1u);
    EXPECT_GT(Count(log, "ball collision stay wall"), 0u);
    // The ball rests against the wall's left face; each side's normal points towards itself.
    EXPECT_NEAR(ball.position().x, 8.0f, 0.2f);
    EXPECT_LT(rb.speed(), 1.0f);
    ASSERT_FALSE(ballRec.lastCollision.empty());
    EXPECT_NEAR(ballRec.lastCollision[0].normal.x, -1.0f, 1e-3f);
    EXPECT_NEAR(ballRec.lastCollision[0].point.x, 9.0f, 0.2f);
    ASSERT_FALSE(wallRec.lastCollision.empty());
    EXPECT_NEAR(wallRec.lastCollision[0].normal.x, 1.0f, 1e-3f);

    log.clear();
    ball.SetPosition({-10, 0, 0});
    RunSteps(rt, 1);
    EXPECT_EQ(log, (Lines{"wall collision exit ball", "ball collision exit wall"}));
}

TEST(PhysicsEvents, PairsAreJudgedWhereTheStepLeavesTheBodies) {
    Runtime rt;
    auto logPtr = physics_test::NewLog();
    auto& log = *logPtr;
    auto& swamp = CreateObject("col_slow");
    swamp.AddComponent<BoxCollider2D>().SetSize({2, 2});  // x from -1 to 1
    swamp.GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    swamp.AddComponent<Recorder>(logPtr);
    auto& enemy = CreateObject("col");
    enemy.SetPosition({-2.5f, 0, 0});
    auto& rb = enemy.AddComponent<Rigidbody2D>();
    enemy.AddComponent<CircleCollider2D>().SetRadius(1);
    rb.SetVelocity({10, 0});  // 0.2 units per step: the circle's edge reaches -1 in step 3
    RunSteps(rt, 2);
    EXPECT_TRUE(log.empty());
    RunSteps(rt, 1);
    EXPECT_EQ(log, (Lines{"col_slow trigger enter col"}));
}

TEST(PhysicsEvents, WideAreasMeetLikeSmallOnes) {
    Runtime rt;
    auto logPtr = physics_test::NewLog();
    auto& log = *logPtr;
    // A reveal range far wider than a cell, and an enemy walking into it by its agent.
    auto& range = CreateObject("range");
    auto& area = range.AddComponent<CircleCollider2D>();
    area.SetRadius(120);
    area.SetIsTrigger(true);
    range.AddComponent<Recorder>(logPtr);
    auto& enemy = CreateObject("enemy");
    enemy.AddComponent<Rigidbody2D>();
    auto& col = enemy.CreateChild("col");
    col.AddComponent<BoxCollider2D>();
    enemy.SetPosition({300, 0, 0});
    RunSteps(rt, 2);
    EXPECT_TRUE(log.empty());
    enemy.SetPosition({-110, 30, 0});
    RunSteps(rt, 1);
    EXPECT_EQ(log, (Lines{"range trigger enter col"}));
    auto inArea = Physics2D::OverlapPointAll({100, -20});
    ASSERT_EQ(inArea.size(), 1u);
    EXPECT_EQ(inArea[0], &area);
    enemy.SetPosition({-130, 30, 0});
    RunSteps(rt, 1);
    EXPECT_EQ(log, (Lines{"range trigger enter col", "range trigger exit col"}));
}

namespace {

// A field of trigger colliders on kinematic bodies: small ones packed together, some
// spanning many grid cells, tall ones and, per case, one far out that stretches the field.
struct FieldCase {
    const char* name;
    float spread;   // half the side of the square the colliders are strewn over
    float farAway;  // where the last collider stands (0: with the others)
};

class PhysicsField : public ::testing::TestWithParam<FieldCase> {};

// The pairs the events say are touching, as "a b" lines: enters less exits for each pair,
// which is one for a touching pair and zero for one apart, or the events are wrong.
std::map<std::string, int> Touching(const physics_test::Log& log) {
    std::map<std::string, int> out;
    for (const std::string& line : log) {
        const size_t enter = line.find(" trigger enter ");
        const size_t exit = line.find(" trigger exit ");
        if (enter != std::string::npos)
            ++out[line.substr(0, enter) + " " + line.substr(enter + 15)];
        else if (exit != std::string::npos)
            --out[line.substr(0, exit) + " " + line.substr(exit + 14)];
    }
    std::erase_if(out, [](const auto& kv) { return kv.second == 0; });
    return out;
}

// Every ordered pair of the colliders that overlap now, as "a b" lines of their objects' names.
std::set<std::string> OverlappingPairs(const std::vector<Collider*>& colliders) {
    std::set<std::string> out;
    for (Collider* c : colliders)
        for (Collider* o : Physics2D::OverlapCollider(*c))
            out.insert(c->gameObject().name() + " " + o->gameObject().name());
    return out;
}

// A new object named `name` with a kinematic body.
GameObject& KinematicObject(const std::string& name) {
    auto& o = CreateObject(name);
    o.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
    return o;
}

// Makes `c` a trigger whose events `o` writes into `log`, and places `o` at `at`.
void RecordedTrigger(GameObject& o, Collider& c, const std::shared_ptr<physics_test::Log>& log, Vec3 at) {
    c.SetIsTrigger(true);
    o.AddComponent<Recorder>(log);
    o.SetPosition(at);
}

}  // namespace

TEST_P(PhysicsField, EveryOverlappingPairEntersOnceAndLeavesWhenApart) {
    const FieldCase& fc = GetParam();
    Runtime rt;
    auto logPtr = physics_test::NewLog();
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> at(-fc.spread, fc.spread), size(0.2f, 3);
    std::vector<GameObject*> objects;
    std::vector<Collider*> colliders;
    for (int i = 0; i < 120; ++i) {
        auto& o = KinematicObject("c" + std::to_string(i));
        Collider* c;
        if (i % 3 == 0) {
            auto& circle = o.AddComponent<CircleCollider2D>();
            circle.SetRadius(size(rng));
            c = &circle;
        } else {
            auto& box = o.AddComponent<BoxCollider2D>();
            // Every seventh box is long: across many cells, and tall ones beyond a cell's share.
            const bool longBox = i % 7 == 0;
            box.SetSize({longBox && i % 2 ? 50.0f : size(rng), longBox && !(i % 2) ? 600.0f : size(rng)});
            c = &box;
        }
        RecordedTrigger(o, *c, logPtr, {at(rng), at(rng), 0});
        objects.push_back(&o);
        colliders.push_back(c);
    }
    if (fc.farAway != 0) objects.back()->SetPosition({fc.farAway, -fc.farAway, 0});
    for (int round = 0; round < 3; ++round) {
        RunSteps(rt, 1);
        std::map<std::string, int> want;
        for (const std::string& pair : OverlappingPairs(colliders)) want[pair] = 1;
        EXPECT_FALSE(want.empty());
        EXPECT_EQ(Touching(*logPtr), want) << "round " << round;
        // Half of them move on; some pairs end, others begin.
        for (size_t i = static_cast<size_t>(round) % 2; i < objects.size(); i += 2)
            objects[i]->SetPosition(objects[i]->position() + Vec3{at(rng) * 0.1f, at(rng) * 0.1f, 0});
    }
}

INSTANTIATE_TEST_SUITE_P(Fields, PhysicsField,
                         ::testing::Values(FieldCase{"Packed", 6, 0}, FieldCase{"Spread", 60, 0},
                                           FieldCase{"OneFarOut", 40, 3.0e6f}),
                         [](const auto& p) { return std::string(p.param.name); });

namespace {

// How a field of colliders is made up: every collider a trigger on a kinematic body, or a
// mix of layers with some pairs switched off in the matrix, some colliders without a body and
// some solid ones, with the matrix and an object's layer changed part-way.
// With `harder`, some sides declare no stay handler, some shapes are polygons (a triangle, an
// L of several pieces), colliders are switched off and on again between steps (their records
// made anew, the pairs' places reused) and the field runs for longer.
struct MixCase {
    const char* name;
    bool mixed;
    bool harder = false;
};

// Writes the enters and exits a Recorder would, and declares no stay handler.
class DeafToStay : public Component {
  public:
    explicit DeafToStay(std::shared_ptr<physics_test::Log> log) : log_(std::move(log)) {}
    void OnTriggerEnter(Collider& o) override {
        log_->push_back(gameObject().name() + " trigger enter " + o.gameObject().name());
    }
    void OnTriggerExit(Collider& o) override {
        log_->push_back(gameObject().name() + " trigger exit " + o.gameObject().name());
    }

  private:
    std::shared_ptr<physics_test::Log> log_;
};

class PhysicsPairsGoOn : public ::testing::TestWithParam<MixCase> {};

// Whether two colliders make a trigger pair by the rules, overlap apart.
bool MayPair(const Collider& x, const Collider& y) {
    if (!x.isTrigger() && !y.isTrigger()) return false;
    if (!x.attachedRigidbody() && !y.attachedRigidbody()) return false;
    return !Physics2D::GetIgnoreLayerCollision(x.gameObject().layer(), y.gameObject().layer());
}

}  // namespace

// Range-like areas that overlap many small colliders at once, half of which stand still while
// the rest move, some of them through a shape change between steps: every step, each side of a
// pair that began hears an enter, of one that goes on a stay, of one that ended an exit, as a
// brute-force check of every overlapping pair by the rules says.
TEST_P(PhysicsPairsGoOn, PairsGoingOnStayWhileOthersBeginAndEnd) {
    const bool mixed = GetParam().mixed;
    const bool harder = GetParam().harder;
    Runtime rt;
    auto logPtr = physics_test::NewLog();
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> at(-30, 30), nudge(-4, 4);
    const int layers[] = {Layers::Id("enemy"), Layers::Id("bullet"), Layers::Id("unit")};
    if (mixed) {
        Physics2D::IgnoreLayerCollision(layers[0], layers[0]);
        Physics2D::IgnoreLayerCollision(layers[1], layers[1]);
        Physics2D::IgnoreLayerCollision(layers[0], layers[2]);
    }
    std::vector<GameObject*> objects;
    std::vector<Collider*> colliders;
    std::vector<CircleCollider2D*> circles;
    std::vector<bool> hearsStay;
    for (int i = 0; i < 60; ++i) {
        // Mixed: every fifth object has no body, and every seventh collider is solid.
        const bool body = !mixed || i % 5 != 0;
        const std::string name = "c" + std::to_string(i);
        GameObject& o = body ? KinematicObject(name) : CreateObject(name);
        Collider* c;
        if (i % 2 == 0) {
            auto& circle = o.AddComponent<CircleCollider2D>();
            circle.SetRadius(i < 6 ? 18.0f : 1.5f);  // the first three are wide areas
            circles.push_back(&circle);
            c = &circle;
        } else if (harder && i % 6 == 1) {
            auto& ell = o.AddComponent<PolygonCollider2D>();
            ell.SetPoints({{-2, -2}, {2, -2}, {2, -1}, {-1, -1}, {-1, 3}, {-2, 3}});
            c = &ell;
        } else if (harder && i % 6 == 5) {
            auto& triangle = o.AddComponent<PolygonCollider2D>();
            triangle.SetPoints({{-1.5f, -1}, {2, -1}, {0, 2.5f}});
            c = &triangle;
        } else {
            auto& box = o.AddComponent<BoxCollider2D>();
            box.SetSize({2, 3});
            c = &box;
        }
        const bool deaf = harder && i % 3 == 1;
        hearsStay.push_back(!deaf);
        if (deaf) {
            c->SetIsTrigger(true);
            o.AddComponent<DeafToStay>(logPtr);
            o.SetPosition({at(rng), at(rng), 0});
        } else {
            RecordedTrigger(o, *c, logPtr, {at(rng), at(rng), 0});
        }
        if (mixed) {
            c->SetIsTrigger(i % 7 != 3);
            o.SetLayer(layers[i % 3]);
        }
        objects.push_back(&o);
        colliders.push_back(c);
    }
    std::set<std::string> before;
    int stays = 0;
    for (int step = 0; step < (harder ? 16 : 8); ++step) {
        if (mixed && step == 4) {
            // Part-way, one switched-off pair of layers comes on, another goes off, and an
            // object moves to another layer.
            Physics2D::IgnoreLayerCollision(layers[0], layers[0], false);
            Physics2D::IgnoreLayerCollision(layers[1], layers[2]);
            objects[1]->SetLayer(layers[0]);
        }
        const size_t from = logPtr->size();
        RunSteps(rt, 1);
        std::set<std::string> now;
        for (const std::string& pair : OverlappingPairs(colliders)) {
            const size_t space = pair.find(' ');
            const Collider* x = colliders[std::stoul(pair.substr(1, space - 1))];
            const Collider* y = colliders[std::stoul(pair.substr(space + 2))];
            if (MayPair(*x, *y)) now.insert(pair);
        }
        std::multiset<std::string> want;
        for (const std::string& pair : now) {
            const size_t space = pair.find(' ');
            const bool goesOn = before.count(pair) > 0;
            stays += goesOn;
            // A stay reaches only a side that declares the handler.
            if (goesOn && !hearsStay[std::stoul(pair.substr(1, space - 1))]) continue;
            want.insert(pair.substr(0, space) + (goesOn ? " trigger stay " : " trigger enter ") +
                        pair.substr(space + 1));
        }
        for (const std::string& pair : before)
            if (!now.count(pair)) {
                const size_t space = pair.find(' ');
                want.insert(pair.substr(0, space) + " trigger exit " + pair.substr(space + 1));
            }
        const std::multiset<std::string> got(logPtr->begin() + static_cast<long>(from), logPtr->end());
        EXPECT_EQ(got, want) << "step " << step;
        before = now;
        // Every other collider moves on; a few small circles grow or shrink instead.
        for (size_t i = static_cast<size_t>(step) % 2; i < objects.size(); i += 2)
            objects[i]->SetPosition(objects[i]->position() + Vec3{nudge(rng), nudge(rng), 0});
        for (size_t i = 3 + static_cast<size_t>(step) % 3; i < circles.size(); i += 5)
            circles[i]->SetRadius(step % 2 ? 1.0f : 2.5f);
        if (!harder) continue;
        // Some colliders go off, sending the exits of their pairs at once to both sides; the
        // ones switched off the step before come on again.
        for (size_t i = static_cast<size_t>(step) % 9; i < colliders.size(); i += 9) {
            Collider& c = *colliders[i];
            if (!c.enabled()) {
                c.SetEnabled(true);
                continue;
            }
            const std::string name = c.gameObject().name();
            std::multiset<std::string> exits;
            for (auto it = before.begin(); it != before.end();) {
                const size_t space = it->find(' ');
                if (it->substr(0, space) != name && it->substr(space + 1) != name) {
                    ++it;
                    continue;
                }
                exits.insert(it->substr(0, space) + " trigger exit " + it->substr(space + 1));
                it = before.erase(it);
            }
            const size_t mark = logPtr->size();
            c.SetEnabled(false);
            EXPECT_EQ(std::multiset<std::string>(logPtr->begin() + static_cast<long>(mark), logPtr->end()),
                      exits)
                << name << " off after step " << step;
        }
    }
    EXPECT_GT(stays, 100);
}

INSTANTIATE_TEST_SUITE_P(Fields, PhysicsPairsGoOn,
                         ::testing::Values(MixCase{"AllTriggersOnBodies", false},
                                           MixCase{"LayersBodiesAndSolids", true},
                                           MixCase{"AllOnBodiesSomeDeafSomeRemade", false, true},
                                           MixCase{"LayersSomeDeafSomeRemade", true, true}),
                         [](const auto& p) { return std::string(p.param.name); });
