/*
 * Pins the order and timing of component hooks as objects are created, switched, destroyed and
 * shut down. Probes append "name.Hook" entries to one shared journal, which the tests empty with
 * Take and compare with the expected steps. Since the journal outlives each runtime, a test that
 * compares it whole must first drop older entries. Most scenes need a frame after creation,
 * because Start waits for it, and another after Destroy, because removal happens at a frame's end.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

using namespace engine;
using qmtest::Journal;
using qmtest::Probe;

namespace {

using Steps = std::vector<std::string>;

// The explicit clear is needed because a moved-from vector is left in an unspecified state; later
// hooks must append to an empty journal.
std::vector<std::string> Take() {
    auto j = std::move(Journal());
    Journal().clear();
    return j;
}

// Each case builds a small scene, acts on it frame by frame and pins the hooks it sees.
struct HookCase {
    const char* name;
    // The runtime is created by the test and passed in, so each case starts with a fresh scene.
    void (*act)(Runtime& rt);
    Steps expected;
};

// The "--" marks separate the phases: Awake and OnEnable run inside AddComponent, Start waits for
// the first frame, and the second frame has no Start.
void AddToActive(Runtime& rt) {
    auto& o = CreateObject("a");
    o.AddComponent<Probe>("a");
    Journal().push_back("--");
    rt.Frame();
    Journal().push_back("--");
    rt.Frame();
}

// The expected list opens with the mark because an inactive object gets no hooks, not even Awake,
// until it is activated.
void AddToInactiveThenActivate(Runtime& rt) {
    auto& o = CreateObject("a");
    o.SetActive(false);
    o.AddComponent<Probe>("a");
    rt.Frame();
    Journal().push_back("--");
    o.SetActive(true);
    Journal().push_back("--");
    rt.Frame();
}

void DeactivateParent(Runtime& rt) {
    auto& parent = CreateObject("parent");
    parent.AddComponent<Probe>("parent");
    parent.CreateChild("child").AddComponent<Probe>("child");
    rt.Frame();
    // Drops the start-up hooks so that only the effects of the switch are compared.
    Take();
    parent.SetActive(false);
    Journal().push_back("--");
    rt.Frame();  // nothing updates while inactive
    Journal().push_back("--");
    // Parents are told before children in both directions, and Awake does not run a second time.
    parent.SetActive(true);
}

void DestroyAtEndOfFrame(Runtime& rt) {
    auto& o = CreateObject("a");
    o.AddComponent<Probe>("a");
    rt.Frame();
    Take();
    Destroy(o);
    // The object counts as being destroyed straight after the call, although its OnDisable and
    // OnDestroy come only after this frame's updates.
    Journal().push_back(o.IsBeingDestroyed() ? "destroying" : "alive");
    rt.Frame();  // still updates this frame; hooks run at the end of it
}

void DisableComponentOnly(Runtime& rt) {
    auto& o = CreateObject("a");
    auto& p = o.AddComponent<Probe>("a");
    rt.Frame();
    Take();
    p.SetEnabled(false);
    // Adds nothing to the journal, since a disabled component is not updated even while its object
    // is active.
    rt.Frame();
    p.SetEnabled(true);
}

const HookCase kCases[] = {
    {"AddToActive",
     AddToActive,
     {"a.Awake", "a.OnEnable", "--", "a.Start", "a.Update", "a.LateUpdate", "--", "a.Update",
      "a.LateUpdate"}},
    {"AddToInactiveThenActivate",
     AddToInactiveThenActivate,
     {"--", "a.Awake", "a.OnEnable", "--", "a.Start", "a.Update", "a.LateUpdate"}},
    {"DeactivateParent",
     DeactivateParent,
     {"parent.OnDisable", "child.OnDisable", "--", "--", "parent.OnEnable", "child.OnEnable"}},
    {"DestroyAtEndOfFrame",
     DestroyAtEndOfFrame,
     {"destroying", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}},
    {"DisableComponentOnly", DisableComponentOnly, {"a.OnDisable", "a.OnEnable"}},
};

class HookOrder : public ::testing::TestWithParam<HookCase> {};

TEST_P(HookOrder, Matches) {
    Runtime rt;
    // Drops entries left by earlier tests, including hooks run while their runtimes were torn
    // down. This case's own teardown comes after the comparison and cannot disturb it.
    Take();
    GetParam().act(rt);
    EXPECT_EQ(Take(), GetParam().expected);
}

// The name becomes part of the gtest test name, so it must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Engine, HookOrder, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Lifecycle, HandlesReadNullOnlyAfterTheFrameEnds) {
    Runtime rt;
    auto& o = CreateObject("doomed");
    auto& p = o.AddComponent<Probe>();
    Ref<GameObject> obj(o);
    Ref<Probe> comp(p);
    Destroy(o);
    // Handles are tested before and after the frame because Destroy only marks the object; code
    // later in the same frame may still use it.
    EXPECT_TRUE(obj) << "the object stays until the end of the frame";
    EXPECT_EQ(FindPath("doomed"), &o) << "and stays in child walks";
    rt.Frame();
    EXPECT_FALSE(obj);
    EXPECT_FALSE(comp);
    EXPECT_EQ(FindPath("doomed"), nullptr);
}

// Writes the names of its object's siblings, in order, when it is destroyed.
class SiblingsAtDestroy : public Component {
  public:
    void OnDestroy() override {
        std::string names;
        // The object must have a parent, so this component belongs on a child and not on the root.
        const GameObject& parent = *gameObject().parent();
        for (size_t i = 0; i < parent.childCount(); ++i) names += parent.child(i).name();
        Journal().push_back(names);
    }
};

TEST(Lifecycle, SiblingsDestroyedInOneFrameLeaveTheRestInOrder) {
    Runtime rt;
    Take();
    auto& parent = CreateObject("parent");
    for (const char* name : {"a", "b", "c", "d", "e", "f"}) parent.CreateChild(name);
    Ref<GameObject> b(parent.child(1));
    parent.child(3).AddComponent<SiblingsAtDestroy>();
    // Marks b, d and e. The indices stay valid through the loop because nothing leaves the child
    // list before the frame ends.
    for (size_t i : {1, 3, 4}) Destroy(parent.child(i));
    rt.Frame();
    // The hook of d ran after b was gone and before d and e were.
    EXPECT_EQ(Take(), Steps{"acdef"});
    EXPECT_FALSE(b);
    ASSERT_EQ(parent.childCount(), 3u);
    EXPECT_EQ(parent.child(2).name(), "f");
    // The index of f must be brought up to date from 5 to 2, or the next child and lookups by path
    // would go wrong.
    EXPECT_EQ(parent.child(2).SiblingIndex(), 2);
    auto& g = parent.CreateChild("g");
    EXPECT_EQ(g.SiblingIndex(), 3);
    EXPECT_EQ(FindPath("parent/g"), &g);
    Destroy(parent.child(0));
    rt.Frame();
    std::string names;
    for (GameObject* c : parent.Children()) names += c->name();
    // With a gone as well, c, f and the later g must still be in order.
    EXPECT_EQ(names, "cfg");
}

TEST(Lifecycle, DelayedDestroyWaitsGameTime) {
    Runtime rt;
    Ref<GameObject> obj(CreateObject("later"));
    Destroy(*obj, 0.5);
    rt.RunFrames(29);  // 29/60 s < 0.5 s
    EXPECT_TRUE(obj);
    // A delayed destroy does not mark the object until its time has come.
    EXPECT_FALSE(obj->IsBeingDestroyed());
    // 31 frames are 0.517 s. The exact 30th frame is passed over, as rounding could put it on
    // either side of 0.5 s.
    rt.RunFrames(2);
    EXPECT_FALSE(obj);
}

// The order is that in which components were added, not that of the tree: going object by object
// would run "third" before "second".
TEST(Lifecycle, UpdateRunsInCreationOrderAcrossTheTree) {
    Runtime rt;
    auto& b = CreateObject("b");
    auto& a = CreateObject("a");
    b.AddComponent<Probe>("first");
    a.CreateChild("deep").AddComponent<Probe>("second");
    b.AddComponent<Probe>("third");
    rt.Frame();
    Take();
    rt.Frame();
    Steps updates;
    // The leading dot keeps ".LateUpdate" entries out.
    for (auto& s : Take())
        if (s.ends_with(".Update")) updates.push_back(s);
    EXPECT_EQ(updates, (Steps{"first.Update", "second.Update", "third.Update"}));
}

TEST(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        void Update() override {
            // The guard keeps the spawner from adding another probe each frame.
            if (!done) {
                done = true;
                gameObject().AddComponent<Probe>("late");
            }
        }
        bool done = false;
    };
    Runtime rt;
    CreateObject("s").AddComponent<Spawner>();
    rt.RunFrames(2);  // Spawner starts in frame 1 and adds the probe then
    Take();
    // In its second update frame the probe shows only the two updates: Awake, OnEnable and Start
    // are behind it and must not repeat.
    rt.Frame();
    EXPECT_EQ(Take(), (Steps{"late.Update", "late.LateUpdate"}));
}

TEST(Lifecycle, ThrowingHookIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom in update"); }
    };
    Runtime rt;
    // Created before the probe, so it throws first in each pass; the probe's entry shows that the
    // pass went on.
    CreateObject("t").AddComponent<Thrower>();
    CreateObject("p").AddComponent<Probe>("after");
    rt.RunFrames(2);
    EXPECT_TRUE(LogContains("boom in update"));
    EXPECT_NE(std::find(Journal().begin(), Journal().end(), "after.Update"), Journal().end());
}

}  // namespace

namespace {

TEST(Lifecycle, ApplicationHooksReachComponentsOfActiveObjects) {
    struct Listener : Component {
        // Points at a vector owned by the test, which must outlive the runtime because the quit
        // hook arrives while the runtime is ending.
        std::vector<std::string>* seen;
        explicit Listener(std::vector<std::string>* s) : seen(s) {}
        void OnApplicationPause(bool p) override { seen->push_back(p ? "pause" : "resume"); }
        void OnApplicationFocus(bool f) override { seen->push_back(f ? "focus" : "blur"); }
        void OnApplicationQuit() override { seen->push_back("quit"); }
    };
    std::vector<std::string> seen, asleep;
    {
        Runtime rt;
        CreateObject("on").AddComponent<Listener>(&seen);
        auto& off = CreateObject("off");
        off.AddComponent<Listener>(&asleep);
        off.SetActive(false);
        rt.SendPause(true);
        rt.SendFocus(false);
        Application::Quit();
        EXPECT_TRUE(rt.quitRequested());
        // After a quit request this returns without running any frame, so the frame count stays at
        // zero.
        rt.RunFrames(3);
        EXPECT_EQ(Time::frameCount(), 0u) << "no frame runs once quit was asked";
    }  // the runtime sends the quit hook once when it ends
    // Quit appears once, although it was requested explicitly and the runtime then ended too.
    EXPECT_EQ(seen, (std::vector<std::string>{"pause", "blur", "quit"}));
    // The inactive object hears nothing, not even the quit.
    EXPECT_TRUE(asleep.empty());
}

}  // namespace
