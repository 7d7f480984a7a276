/*
 * Checks what copying an object carries over and how named templates are turned into live objects.
 * Instantiate copies a live object or a template kept under a path, asking a loader when the path
 * is not registered. The remaining test follows the mask of hooks each object declares as
 * components are added, copied and destroyed.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

struct Health : Component {
    int hp = 10;
    Ref<GameObject> marker;  // points into its own subtree
    // Fields are copied as they are, so without this step the copy's marker would still point at
    // the original's child. The map turns a handle to an original object into one to its copy.
    void OnCloned(const CloneMap& map) override { marker = map.Map(marker); }
};

TEST(Clone, CopiesComponentsFieldsAndChildren) {
    Runtime rt;
    auto& original = CreateObject("enemy");
    auto& h = original.AddComponent<Health>();
    h.hp = 42;
    auto& eye = original.CreateChild("eye");
    eye.SetActive(false);
    h.marker = eye;

    auto& copy = Instantiate(original, nullptr, {3, 4, 0});
    EXPECT_EQ(copy.name(), "enemy");
    EXPECT_FLOAT_EQ(copy.position().x, 3);
    auto* ch = copy.GetComponent<Health>();
    ASSERT_NE(ch, nullptr);
    EXPECT_EQ(ch->hp, 42);
    GameObject* copyEye = Find(copy, "eye");
    ASSERT_NE(copyEye, nullptr);
    // The child's own inactive flag is copied too.
    EXPECT_FALSE(copyEye->activeSelf());
    EXPECT_EQ(ch->marker.Get(), copyEye) << "handles into the subtree point at the copy";
    EXPECT_EQ(SceneRoot().child(SceneRoot().childCount() - 1).name(), "enemy") << "copies go last";
}

TEST(Clone, TemplatesAreBuiltFromTheRegistryOrTheLoader) {
    Runtime rt;
    // Built outside the scene, so adding the probe does not wake it.
    auto proto = std::make_unique<GameObject>("3");
    proto->AddComponent<qmtest::Probe>("tmpl");
    Templates::Register("new/enemy/3", std::move(proto));
    int loads = 0;
    Templates::SetLoader([&](std::string_view path) -> std::unique_ptr<GameObject> {
        ++loads;
        // Null tells the caller that the loader has no such template; Instantiate then returns
        // null and logs the path.
        if (path != "new/enemy/4") return nullptr;
        return std::make_unique<GameObject>("4");
    });
    qmtest::Journal().clear();
    GameObject* a = Instantiate("new/enemy/3", nullptr, {1, 1, 0});
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(qmtest::Journal(), (std::vector<std::string>{"tmpl.Awake", "tmpl.OnEnable"}))
        << "the template itself never woke; its copy does";
    EXPECT_NE(Instantiate("new/enemy/4", nullptr, {}), nullptr);
    EXPECT_NE(Instantiate("new/enemy/4", nullptr, {}), nullptr);
    // One call covers both copies of enemy 4, and also shows that the registered enemy 3 never
    // reached the loader.
    EXPECT_EQ(loads, 1) << "a loaded template is kept";
    EXPECT_EQ(Instantiate("new/enemy/999", nullptr, {}), nullptr);
    EXPECT_TRUE(LogContains("No template 'new/enemy/999'"));
}

}  // namespace

namespace {
// Overriding a hook is what declares it; the empty body makes no difference.
struct Stays : Component {
    void OnTriggerStay(Collider&) override {}
};
struct Walks : Component {
    void Update() override {}
};
// Overrides nothing, so it must add no bits to the object's mask.
struct Idle : Component {};
}  // namespace

// The physics step reads the hooks an object's components declare from the object, so the
// object's record must follow every way a component comes and goes.
TEST(Clone, AnObjectsDeclaredHooksFollowItsComponents) {
    Runtime rt;
    auto& o = CreateObject("o");
    EXPECT_EQ(o.componentHooks(), 0);
    auto& stays = o.AddComponent<Stays>();
    o.AddComponent<Idle>();
    auto& walks = o.AddComponent<Walks>();
    // The mask is the union of the bits of all components on the object.
    EXPECT_EQ(o.componentHooks(), Component::kTriggerStay | Component::kUpdate);

    auto& copy = Instantiate(o, nullptr);
    EXPECT_EQ(copy.componentHooks(), o.componentHooks()) << "a copy declares what its original does";

    Destroy(stays);
    // Destroy only marks the component; the mask is right again once the frame has ended.
    rt.Frame();
    EXPECT_EQ(o.componentHooks(), Component::kUpdate) << "a destroyed component's hooks go with it";
    // The copy keeps a record of its own, untouched by what happens to the original.
    EXPECT_EQ(copy.componentHooks(), Component::kTriggerStay | Component::kUpdate);
    Destroy(walks);
    rt.Frame();
    EXPECT_EQ(o.componentHooks(), 0);
    // A mask that has dropped to zero must pick up bits again.
    o.AddComponent<Stays>();
    EXPECT_EQ(o.componentHooks(), Component::kTriggerStay);
}
