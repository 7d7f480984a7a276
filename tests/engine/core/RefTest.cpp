// Weak handles: a handle reads null once its target has died, and no later object, however
// many reuse the target's place, brings it back.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "Probe.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

// An object that can be killed before it is destroyed, and copied.
class Mortal : public Component {
  public:
    using Object::MarkDead;
};

class Heir : public Mortal {};

// A bare object, which can be assigned as well.
class Plain : public Object {};

// How the target of a case dies.
enum class Death { kDestroyed, kMarkedThenDestroyed, kMarkedOnly, kSceneDestroy };

struct DeathCase {
    const char* name;
    Death death;
};

const DeathCase kDeaths[] = {
    {"Destroyed", Death::kDestroyed},
    {"MarkedThenDestroyed", Death::kMarkedThenDestroyed},
    {"MarkedOnly", Death::kMarkedOnly},
    {"SceneDestroy", Death::kSceneDestroy},
};

class HandleDeath : public ::testing::TestWithParam<DeathCase> {};

TEST_P(HandleDeath, EveryHandleDiesTogetherAndStaysDeadWhileItsPlaceIsReused) {
    Runtime rt;
    auto owner = std::make_unique<GameObject>("owner");
    GameObject* inScene = &CreateObject("inScene");
    Heir* target = GetParam().death == Death::kSceneDestroy ? &inScene->AddComponent<Heir>()
                                                           : &owner->AddComponent<Heir>();
    Ref<Heir> direct(target);
    Ref<Heir> copy = direct;
    Ref<Mortal> base(direct);
    Ref<Component> top(base);
    Ref<GameObject> holder(GetParam().death == Death::kSceneDestroy ? inScene : owner.get());
    ASSERT_EQ(direct.Get(), target);
    ASSERT_EQ(top.Get(), static_cast<Component*>(target));
    ASSERT_TRUE(target->IsAlive());

    switch (GetParam().death) {
        case Death::kDestroyed:
            owner.reset();
            break;
        case Death::kMarkedThenDestroyed:
            target->MarkDead();
            EXPECT_FALSE(target->IsAlive());
            EXPECT_FALSE(direct) << "a handle dies with the mark, before the destructor";
            EXPECT_TRUE(Ref<Heir>(target) == nullptr) << "a handle made after the mark is dead too";
            owner.reset();
            break;
        case Death::kMarkedOnly:
            target->MarkDead();
            target->MarkDead();  // a second mark changes nothing
            break;
        case Death::kSceneDestroy:
            Destroy(*inScene);
            EXPECT_TRUE(direct) << "alive until the end of the frame";
            rt.Frame();
            break;
    }

    auto allDead = [&](const char* when) {
        EXPECT_EQ(direct.Get(), nullptr) << when;
        EXPECT_FALSE(copy) << when;
        EXPECT_FALSE(base) << when;
        EXPECT_FALSE(top) << when;
        EXPECT_TRUE(Ref<Component>(copy) == nullptr) << when << ": converted after the death";
        // Dead handles are all equal, to each other and to an empty handle.
        EXPECT_TRUE(direct == copy) << when;
        EXPECT_TRUE(base == Ref<Mortal>()) << when;
        EXPECT_TRUE(top == Ref<Component>(nullptr)) << when;
    };
    allDead("right after the death");
    if (GetParam().death != Death::kMarkedOnly) {
        EXPECT_FALSE(holder) << "the owner went with it";
    }

    // New objects take the freed places (the latest freed first), each with a live handle
    // that is not equal to the dead ones.
    std::vector<std::unique_ptr<GameObject>> later;
    std::vector<Ref<Component>> laterRefs;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 500; ++i) {
            later.push_back(std::make_unique<GameObject>("later"));
            laterRefs.emplace_back(&later.back()->AddComponent<Heir>());
        }
        for (const auto& r : laterRefs) {
            ASSERT_TRUE(r);
            ASSERT_FALSE(r == top);
        }
        allDead("after new objects took the freed places");
        later.clear();
        laterRefs.clear();
    }
    for (int i = 0; i < 10000; ++i) GameObject churn("churn");
    allDead("after ten thousand objects passed through one place");
    if (GetParam().death == Death::kMarkedOnly) {
        EXPECT_TRUE(holder) << "a mark kills its object alone";
    }
}

INSTANTIATE_TEST_SUITE_P(Engine, HandleDeath, ::testing::ValuesIn(kDeaths),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Handles, ACopiedObjectHasALifeOfItsOwn) {
    auto a = std::make_unique<Plain>();
    Ref<Plain> ra(a.get());
    Plain b(*a);
    Ref<Plain> rb(b);
    EXPECT_FALSE(ra == rb);
    *a = b;  // assignment keeps each object's own life
    a.reset();
    EXPECT_FALSE(ra);
    EXPECT_EQ(rb.Get(), &b);
    EXPECT_TRUE(b.IsAlive());
}

TEST(Handles, ResetEmptiesOnlyThatHandle) {
    Mortal m;
    Ref<Mortal> a(m);
    Ref<Mortal> b = a;
    a.Reset();
    EXPECT_FALSE(a);
    EXPECT_TRUE(a == nullptr);
    EXPECT_EQ(b.Get(), &m);
    EXPECT_FALSE(Ref<Mortal>());
    EXPECT_FALSE(Ref<Mortal>(static_cast<Mortal*>(nullptr)));
}

// Random interleavings of making, copying, killing and destroying objects, with handles
// taken and converted along the way: every handle must answer exactly what a plain record
// of which object is alive answers.
TEST(Handles, AgreeWithARecordOfLivesOverRandomInterleavings) {
    std::mt19937 rng(2024);
    for (int run = 0; run < 20; ++run) {
        struct Held {
            std::unique_ptr<Mortal> object;  // null once destroyed
            bool alive = true;
        };
        std::vector<Held> objects;
        struct Handle {
            Ref<Component> ref;
            size_t index;  // into objects
        };
        std::vector<Handle> handles;
        std::uniform_int_distribution<int> pick(0, 99);
        for (int step = 0; step < 3000; ++step) {
            int op = pick(rng);
            size_t n = objects.size();
            size_t i = n ? std::uniform_int_distribution<size_t>(0, n - 1)(rng) : 0;
            if (op < 30 || n == 0) {
                objects.push_back({std::make_unique<Mortal>(), true});
            } else if (op < 40 && objects[i].object) {
                objects.push_back({std::make_unique<Mortal>(*objects[i].object), true});
            } else if (op < 70) {
                if (!objects[i].object) continue;
                Ref<Mortal> r(objects[i].object.get());
                if (op < 55)
                    handles.push_back({r, i});
                else
                    handles.push_back({Ref<Component>(Ref<Mortal>(r)), i});
            } else if (op < 80) {
                if (objects[i].object) objects[i].object->MarkDead();
                objects[i].alive = false;
            } else if (op < 95) {
                objects[i].object.reset();
                objects[i].alive = false;
            } else if (!handles.empty()) {
                size_t h = std::uniform_int_distribution<size_t>(0, handles.size() - 1)(rng);
                handles.push_back(handles[h]);
            }
            for (const Handle& h : handles) {
                const Held& o = objects[h.index];
                Component* expected = o.alive ? o.object.get() : nullptr;
                ASSERT_EQ(h.ref.Get(), expected) << "run " << run << " step " << step;
                ASSERT_EQ(bool(h.ref), expected != nullptr);
            }
        }
    }
}

}  // namespace
