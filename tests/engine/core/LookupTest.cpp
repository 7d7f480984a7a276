/*
 * Checks how objects in a scene tree are found by path, ordered among siblings, reparented and
 * placed in the world. Each test builds its own Runtime before it creates any object, so no tree
 * carries over to the next. The lookup tests share the fixed Tree and compare addresses, so a hit
 * on a different object with the same name would fail. The transform tests set local values,
 * change something, and compare the resulting world values with hand-worked numbers or with a
 * newly built chain.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

// canvas/ui_new/window/hud (window inactive), canvas/ui_new/dialog
struct Tree {
    // Must stay the first member: the initializers below run in declaration order and create scene
    // objects, which need the Runtime to exist.
    Runtime rt;
    GameObject& canvas = CreateObject("canvas");
    GameObject& ui = canvas.CreateChild("ui_new");
    GameObject& window = ui.CreateChild("window");
    GameObject& hud = window.CreateChild("hud");
    GameObject& dialog = ui.CreateChild("dialog");
    // Turns off window alone. hud keeps its own setting and is inactive through its parent, which
    // gives the tests both kinds of inactive object.
    Tree() { window.SetActive(false); }
};

TEST(Lookup, SceneLookupFindsOnlyActiveObjects) {
    Tree t;
    struct Case {
        const char* query;
        GameObject* expected;
    } cases[] = {
        {"canvas/ui_new/dialog", &t.dialog},
        {"dialog", &t.dialog},              // by name anywhere
        {"canvas/ui_new/window", nullptr},  // inactive
        {"hud", nullptr},                   // below an inactive parent
        {"canvas/nope", nullptr},
    };
    for (auto& c : cases) EXPECT_EQ(FindActive(c.query), c.expected) << c.query;
}

// Find starts below the object it is given, so its path leaves that object's name out, while
// FindPath starts at the top of the scene and names the root too.
TEST(Lookup, ChildLookupFindsInactiveObjects) {
    Tree t;
    EXPECT_EQ(Find(t.canvas, "ui_new/window/hud"), &t.hud);
    EXPECT_EQ(FindPath("canvas/ui_new/window"), &t.window);
    EXPECT_EQ(Find(t.ui, ""), &t.ui);
    EXPECT_EQ(Find(t.ui, "window/missing"), nullptr);
}

TEST(Lookup, CheckedLookupNamesThePathAndTheFailingSegment) {
    Tree t;
    // Counted first because the log may already hold lines from earlier work.
    size_t before = LogLineCount();
    EXPECT_EQ(Get(t.ui, "window/btns/btn_ok"), nullptr);
    // An ASSERT, since lines.back() below needs at least one line.
    ASSERT_GT(LogLineCount(), before);
    // This copy keeps `last` valid while more lookups run, and its size is the count that the
    // silent lookup is held against at the end.
    auto lines = LogLines();
    const std::string& last = lines.back().text;
    // The message gives the path from the scene root, canvas/ui_new plus the query, although the
    // search began at ui.
    EXPECT_NE(last.find("canvas/ui_new/window/btns/btn_ok"), std::string::npos) << last;
    // The segment reported is the first one that fails: window is found, btns is not, and btn_ok
    // is never reached.
    EXPECT_NE(last.find("no 'btns' under 'canvas/ui_new/window'"), std::string::npos) << last;
    EXPECT_EQ(lines.back().level, LogLevel::Error);
    EXPECT_EQ(Find(t.ui, "window/btns"), nullptr);
    EXPECT_EQ(LogLines().size(), lines.size()) << "the silent form logs nothing";
}

TEST(Lookup, SiblingOrderAndReparenting) {
    Tree t;
    auto& extra = t.ui.CreateChild("extra");
    // window is 0 and dialog is 1, so a new child is appended at 2.
    EXPECT_EQ(extra.SiblingIndex(), 2);
    extra.SetAsFirstSibling();
    EXPECT_EQ(&t.ui.child(0), &extra);
    t.hud.SetLocalPosition({1, 2, 0});
    t.window.SetLocalPosition({10, 0, 0});
    // In the world hud is at x = 10 + 1 = 11. dialog sits at the origin, so keeping that place
    // turns the local x from 1 into 11.
    t.hud.SetParent(t.dialog, /*keepWorld=*/true);
    EXPECT_FLOAT_EQ(t.hud.position().x, 11);
    EXPECT_TRUE(t.hud.activeInHierarchy()) << "moved out of the inactive window";
    t.hud.SetParent(t.window, /*keepWorld=*/false);
    // The local value is carried over unchanged. Had the world place been kept instead, window's
    // 10 would have brought it back to 1.
    EXPECT_FLOAT_EQ(t.hud.localPosition().x, 11);
    EXPECT_FALSE(t.hud.activeInHierarchy());
}

TEST(Lookup, WorldTransformFollowsRotationAndScale) {
    Runtime rt;
    auto& parent = CreateObject("p");
    parent.SetLocalPosition({5, 0, 0});
    parent.SetLocalRotation(90);
    parent.SetLocalScale({2, 2, 1});
    auto& child = parent.CreateChild("c");
    child.SetLocalPosition({1, 0, 0});
    // Scale first, then rotation, then offset: (1, 0) doubles to (2, 0), turns 90 degrees to (0,
    // 2), and moves by 5 to (5, 2).
    EXPECT_NEAR(child.position().x, 5, 1e-5);
    EXPECT_NEAR(child.position().y, 2, 1e-5);
    // The same steps undone in reverse: (0, 0) less the offset is (-5, 0), turned back it is (0,
    // 5), and halved it is (0, 2.5).
    child.SetPosition({0, 0, 0});
    EXPECT_NEAR(child.localPosition().x, 0, 1e-5);
    EXPECT_NEAR(child.localPosition().y, 2.5, 1e-5);
    EXPECT_FLOAT_EQ(child.rotation(), 90);
}

// The world map an object keeps must follow every change of its own or an ancestor's local
// transform and of its parent: after each change, the leaf answers exactly what a fresh chain
// with the same local values answers.
TEST(Lookup, KeptWorldTransformFollowsEveryChangeAbove) {
    struct Case {
        const char* change;
        // a is the top, b the middle and c the leaf of one chain; other is a separate root with a
        // transform of its own.
        void (*apply)(GameObject& a, GameObject& b, GameObject& c, GameObject& other);
    };
    const Case cases[] = {
        {"top moved",
         [](GameObject& a, GameObject&, GameObject&, GameObject&) {
             a.SetLocalPosition({3, -7, 1});
         }},
        {"middle turned",
         [](GameObject&, GameObject& b, GameObject&, GameObject&) { b.SetLocalRotation(-35); }},
        {"top scaled",
         [](GameObject& a, GameObject&, GameObject&, GameObject&) {
             a.SetLocalScale({0.5f, 3, 1});
         }},
        {"middle placed in the world",
         [](GameObject&, GameObject& b, GameObject&, GameObject&) {
             b.SetPosition({-4, 9, 0});
         }},
        {"middle turned in the world",
         [](GameObject&, GameObject& b, GameObject&, GameObject&) { b.SetRotation(200); }},
        {"leaf moved under another, keeping its local values",
         [](GameObject&, GameObject&, GameObject& c, GameObject& o) { c.SetParent(o, false); }},
        {"middle moved under another, keeping its world place",
         [](GameObject&, GameObject& b, GameObject&, GameObject& o) { b.SetParent(o, true); }},
        {"middle detached and added to another",
         [](GameObject&, GameObject& b, GameObject&, GameObject& o) { o.AddChild(b.Detach()); }},
        {"nothing changed", [](GameObject&, GameObject&, GameObject&, GameObject&) {}},
        {"middle placed in the world where it already is",
         [](GameObject&, GameObject& b, GameObject&, GameObject&) { b.SetPosition(b.position()); }},
        {"middle placed where it is, then the top moved",
         [](GameObject& a, GameObject& b, GameObject&, GameObject&) {
             // A write that changes nothing must not leave the middle cut off from later changes
             // above it.
             b.SetPosition(b.position());
             a.SetLocalPosition({3, -7, 1});
         }},
        {"top moved, then the leaf placed back where it was in the world",
         [](GameObject& a, GameObject&, GameObject& c, GameObject&) {
             Vec3 was = c.position();
             a.SetLocalPosition({3, -7, 1});
             c.SetPosition(was);
             EXPECT_NEAR(c.position().x, was.x, 1e-4);
             EXPECT_NEAR(c.position().y, was.y, 1e-4);
         }},
        {"every local value of the middle written again as it is",
         [](GameObject&, GameObject& b, GameObject&, GameObject&) {
             b.SetLocalPosition(b.localPosition());
             b.SetLocalRotation(b.localRotation());
             b.SetLocalScale(b.localScale());
         }},
        {"leaf turned by a zero of the other sign, top placed at a zero of the other sign",
         [](GameObject& a, GameObject&, GameObject& c, GameObject&) {
             // The leaf's rotation is 0 until here, and -0.0f compares equal to it while its bits
             // differ.
             c.SetLocalRotation(-0.0f);
             a.SetLocalPosition({-0.0f, 2, 0});
         }},
        {"top moved, then the middle placed where its kept map had it",
         [](GameObject& a, GameObject& b, GameObject&, GameObject&) {
             // Read before the top is scaled, so `was` equals the middle's outdated world
             // position. The first write must still work out new local values under the new scale;
             // the second repeats a position already held.
             Vec3 was = b.position();
             a.SetLocalScale({0.5f, 3, 1});
             b.SetPosition(was);
             b.SetPosition(was);
             EXPECT_NEAR(b.position().x, was.x, 1e-4);
             EXPECT_NEAR(b.position().y, was.y, 1e-4);
         }},
    };
    for (const Case& k : cases) {
        Runtime rt;
        GameObject& other = CreateObject("other");
        other.SetLocalPosition({-20, 4, 0});
        other.SetLocalRotation(17);
        other.SetLocalScale({1.5f, 0.75f, 1});
        GameObject& a = CreateObject("a");
        // Rotations combined with unequal scales make the order of composition matter, so a map
        // built in another order gives other numbers.
        a.SetLocalPosition({10, 2, 0});
        a.SetLocalRotation(30);
        a.SetLocalScale({2, 1.25f, 1});
        GameObject& b = a.CreateChild("b");
        b.SetLocalPosition({1, 5, 0});
        b.SetLocalRotation(45);
        GameObject& c = b.CreateChild("c");
        c.SetLocalPosition({2, -3, 0});
        c.SetLocalScale({3, 3, 1});
        // Every map worked out and kept before the change.
        for (GameObject* o : {&other, &a, &b, &c}) (void)o->position();
        k.apply(a, b, c, other);

        // A fresh chain with the leaf's local values all the way up.
        std::vector<const GameObject*> chain;
        // Follows the parents as they are after the change and stops before the root, which has
        // none. With the leaf moved under other, the chain is c, other.
        for (const GameObject* o = &c; o->parent(); o = o->parent()) chain.push_back(o);
        GameObject* fresh = &SceneRoot();
        // The list runs from the leaf up, so it is walked backwards to create the top first. No
        // world value of the new chain is read until all its local values are set.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            fresh = &fresh->CreateChild("fresh");
            fresh->SetLocalPosition((*it)->localPosition());
            fresh->SetLocalRotation((*it)->localRotation());
            fresh->SetLocalScale((*it)->localScale());
        }
        // A point off the origin also shows the rotation and scale of the leaf itself, which its
        // position alone would miss.
        const Vec3 probe{0.25f, -1.5f, 0};
        // Compared exactly, without a tolerance: equal local values must give equal results
        // whether the map was kept or newly worked out.
        EXPECT_EQ(c.position(), fresh->position()) << k.change;
        EXPECT_EQ(c.TransformPoint(probe), fresh->TransformPoint(probe)) << k.change;
        EXPECT_EQ(c.InverseTransformPoint(probe), fresh->InverseTransformPoint(probe)) << k.change;
    }
}

// A write keeps the held value only when the bits are the same: a zero of the other sign or
// another NaN is written. A position write marks the layout even when it changes nothing.
TEST(Lookup, AWriteKeepsTheHeldValueOnlyForTheSameBits) {
    const float nanA = std::numeric_limits<float>::quiet_NaN();
    // Negation flips the sign bit, which gives a NaN with different bits.
    const float nanB = -nanA;
    // Comparing with == would mislead in both directions: 0.0f and -0.0f count as equal though the
    // bits differ, and nanA differs from itself though the bits match.
    struct Case {
        float held, written;
    } cases[] = {{0.0f, -0.0f}, {-0.0f, 0.0f}, {0.0f, 0.0f}, {nanA, nanB}, {nanA, nanA}, {nanA, 1}, {2, 2}};
    auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
    for (const Case& k : cases) {
        Runtime rt;
        GameObject& o = CreateObject("o");
        o.SetLocalPosition({k.held, 1, 0});
        o.SetLocalRotation(k.held);
        o.SetLocalScale({1, k.held, 1});
        // Clears the mark left by the setup, so that a mark found later comes from the second
        // round of writes.
        o.ClearLayoutTouch();
        o.SetLocalPosition({k.written, 1, 0});
        o.SetLocalRotation(k.written);
        o.SetLocalScale({1, k.written, 1});
        EXPECT_EQ(bits(o.localPosition().x), bits(k.written)) << k.held << " -> " << k.written;
        EXPECT_EQ(bits(o.localRotation()), bits(k.written)) << k.held << " -> " << k.written;
        EXPECT_EQ(bits(o.localScale().y), bits(k.written)) << k.held << " -> " << k.written;
        EXPECT_TRUE(o.layoutTouched()) << k.held << " -> " << k.written;
    }
}

}  // namespace
