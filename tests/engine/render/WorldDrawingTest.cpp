// World sprites under the camera: order, colour and conversions.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/support/UiWorld.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using uitest::UiWorld;

// A camera showing 10 world units of height over the 960-pixel screen (96 pixels a unit),
// and two squares of 1 unit at the origin.
const char* kWorld = R"([
  {"name": "cam", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "orthographicSize": 5, "backgroundColor": "#000000"}]},
  {"name": "a", "components": [{"type": "SpriteRenderer", "sprite": "ui/white", "color": "#FF0000", "sortingOrder": 2}]},
  {"name": "b", "components": [{"type": "SpriteRenderer", "sprite": "ui/white", "color": "#0000FF", "sortingOrder": 1}]}
])";

struct World {
    UiWorld w;
    GameObject *cam, *a, *b;
    World() {
        auto j = nlohmann::json::parse(kWorld);
        std::vector<GameObject*> objs;
        for (auto& node : j) objs.push_back(&w.Load(node.dump()));
        cam = objs[0];
        a = objs[1];
        b = objs[2];
        // ui/white is 8 pixels at 100 pixels per unit: scaled to 1 unit.
        for (GameObject* o : {a, b}) o->SetLocalScale({12.5f, 12.5f, 1});
        w.Frames(1);
    }
    uitest::Rgb Centre() {
        auto shot = w.Shot();
        return UiWorld::Pixel(shot.get(), 270, 480);
    }
};

TEST(WorldDrawing, HigherSortingOrdersDrawOnTop) {
    World s;
    EXPECT_EQ(s.Centre().r, 255);
    s.a->GetComponent<engine::render::SpriteRenderer>()->SetSortingOrder(0);
    EXPECT_EQ(s.Centre().b, 255);
    // Same order: the farther one (larger z) is drawn first.
    s.a->GetComponent<engine::render::SpriteRenderer>()->SetSortingOrder(1);
    s.b->SetLocalPosition({0, 0, 5});
    EXPECT_EQ(s.Centre().r, 255);
}

// Renderers below a sorting group sort as one block at the group's order, with the nearest
// group above each renderer deciding, also where renderers of different blocks share an
// ancestor; a disabled group leaves its renderers to their own orders.
TEST(WorldDrawing, TheNearestSortingGroupAboveARendererSortsItsBlock) {
    World s;  // a: red at order 2
    GameObject& g = s.w.Load(R"({"name": "g", "components": [{"type": "SortingGroup", "sortingOrder": 3}],
      "children": [{"name": "m"},
                   {"name": "d", "scale": [12.5, 12.5, 1],
                    "components": [{"type": "SpriteRenderer", "sprite": "ui/white", "color": "#00FF00"}]}]})");
    GameObject& m = *engine::Find(g, "m");
    s.b->SetParent(g);  // blue, order 1, above d's order 0 in g's block
    EXPECT_EQ(s.Centre().b, 255) << "g's block at 3 over a at 2, blue over green inside it";
    s.b->SetParent(m);
    auto& nearer = m.AddComponent<engine::render::SortingGroup>();
    EXPECT_EQ(s.Centre().g, 255) << "m's block at 0 holds blue; green stays in g's block";
    g.GetComponent<engine::render::SortingGroup>()->SetEnabled(false);
    EXPECT_EQ(s.Centre().r, 255) << "green at its own order 0, blue in m's block at 0, red at 2";
    nearer.SetSortingOrder(5);
    EXPECT_EQ(s.Centre().b, 255);
}

TEST(WorldDrawing, ColoursAboveOneBrighten) {
    World s;
    s.b->SetActive(false);
    auto* sr = s.a->GetComponent<engine::render::SpriteRenderer>();
    sr->SetColor({0.4f, 0.2f, 0.2f, 1});
    uitest::Rgb plain = s.Centre();
    sr->SetColor({1.6f, 0.2f, 0.2f, 1});
    uitest::Rgb bright = s.Centre();
    EXPECT_NEAR(plain.r, 102, 2);
    EXPECT_EQ(bright.r, 255);
    EXPECT_NEAR(bright.g, plain.g, 2);
}

TEST(WorldDrawing, SpriteBoundsAndCameraConversionsAgree) {
    World s;
    auto* sr = s.a->GetComponent<engine::render::SpriteRenderer>();
    s.a->SetLocalPosition({2, -1, 0});
    engine::render::Rect b = sr->bounds();
    EXPECT_NEAR(b.center().x, 2, 1e-4);
    EXPECT_NEAR(b.width, 1, 1e-4);
    auto* cam = s.cam->GetComponent<engine::render::Camera>();
    EXPECT_EQ(engine::render::Camera::main(), cam);
    struct Case {
        Vec3 world, screen;
    };
    const Case cases[] = {
        {{0, 0, 0}, {270, 480, 10}}, {{0, 5, 0}, {270, 960, 10}}, {{-2.8125f, -5, 0}, {0, 0, 10}}};
    for (const Case& c : cases) {
        Vec3 p = cam->WorldToScreenPoint(c.world);
        EXPECT_NEAR(p.x, c.screen.x, 1e-3);
        EXPECT_NEAR(p.y, c.screen.y, 1e-3);
        EXPECT_NEAR(p.z, c.screen.z, 1e-3);
        Vec3 back = cam->ScreenToWorldPoint(c.screen);
        EXPECT_NEAR(back.x, c.world.x, 1e-3);
        EXPECT_NEAR(back.y, c.world.y, 1e-3);
    }
    // A viewport of the upper half keeps the aspect of that half.
    cam->SetRect({0, 0.5f, 1, 0.5f});
    EXPECT_NEAR(cam->aspect(), 540.0f / 480.0f, 1e-5);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 0}).y, 720, 1e-3);
}

// The main camera is the first camera tagged "MainCamera" in drawing order (depth, then the
// order they were made), else the first camera of all; only active, enabled cameras count.
TEST(WorldDrawing, TheMainCameraIsTheFirstTaggedInDrawingOrder) {
    using engine::render::Camera;
    World s;
    auto make = [](const char* name, const char* tag, int depth) {
        GameObject& o = engine::CreateObject(name);
        o.SetTag(tag);
        Camera& c = o.AddComponent<Camera>();
        c.SetDepth(depth);
        return &c;
    };
    Camera* cam = s.cam->GetComponent<Camera>();
    Camera* x = make("x", "Untagged", -1);
    Camera* y = make("y", "MainCamera", 1);
    Camera* z = make("z", "MainCamera", 0);
    struct Step {
        const char* what;
        std::function<void()> change;
        Camera* main;
    };
    const Step steps[] = {
        {"the earliest tagged of the lowest depth", [] {}, cam},
        {"the first gone", [&] { cam->SetEnabled(false); }, z},
        {"the next moved behind", [&] { z->SetDepth(2); }, y},
        {"the first back, deeper than all",
         [&] {
             cam->SetEnabled(true);
             cam->SetDepth(3);
         },
         y},
        {"no tagged one active",
         [&] {
             for (Camera* c : {cam, y, z}) c->gameObject().SetActive(false);
         },
         x},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(Camera::main(), step.main) << step.what;
    }
}

TEST(WorldDrawing, ALineDrawsItsWidthInItsColour) {
    World s;
    s.a->SetActive(false);
    s.b->SetActive(false);
    GameObject& line = engine::CreateObject("line");
    auto& lr = line.AddComponent<engine::render::LineRenderer>();
    lr.SetPositions({{-2, 0, 0}, {2, 0, 0}});
    lr.SetStartWidth(0.5f);
    lr.SetEndWidth(0.5f);
    lr.SetStartColor({0, 1, 0, 1});
    lr.SetEndColor({0, 1, 0, 1});
    s.w.Frames(1);
    auto shot = s.w.Shot();
    EXPECT_EQ(UiWorld::Pixel(shot.get(), 270, 480).g, 255);
    EXPECT_EQ(UiWorld::Pixel(shot.get(), 270, 480 + 20).g, 255);  // 0.25 units = 24 pixels up
    EXPECT_EQ(UiWorld::Pixel(shot.get(), 270, 480 + 30).g, 0);
    EXPECT_EQ(UiWorld::Pixel(shot.get(), 270 + 200, 480).g, 0);  // beyond x = 2 (192 pixels)
}

}  // namespace

// The drawing order kept from the last frame and repaired is the order a full sort gives, over
// frames where renderers change their keys, come and go. The keys are drawn from few values so
// that most pairs tie on all but the creation index.
TEST(WorldDrawing, TheRepairedDrawingOrderIsTheSortedOne) {
    using engine::render::DrawItem;
    struct Case {
        const char* name;
        int count;
        int moved, added, removed;  // per frame
        int values;                 // distinct values of each key
        bool claimTwice;            // two items say they held one place
    };
    const Case cases[] = {
        {"unchanged", 300, 0, 0, 0, 3, false},   {"a few move", 300, 5, 0, 0, 3, false},
        {"come and go", 300, 3, 20, 20, 2, false}, {"all new", 0, 0, 200, 0, 4, false},
        {"most move", 300, 250, 5, 5, 50, false}, {"all go", 50, 0, 0, 50, 2, false},
        {"one place twice", 100, 2, 2, 2, 3, true},
    };
    for (const Case& c : cases) {
        std::mt19937 rnd(7);
        auto value = [&] { return static_cast<int>(rnd() % static_cast<unsigned>(c.values)); };
        uint64_t nextCreated = 1;
        auto make = [&] {
            DrawItem d;
            d.primary = value();
            d.group = static_cast<uint64_t>(value());
            d.inner = value();
            d.negZ = static_cast<float>(value()) * 0.5f;
            d.created = nextCreated++;
            return d;
        };
        std::vector<DrawItem> last;
        for (int i = 0; i < c.count; ++i) last.push_back(make());
        std::sort(last.begin(), last.end(), engine::render::DrawsBefore);
        for (int frame = 0; frame < 4; ++frame) {
            std::vector<DrawItem> now = last;
            for (size_t i = 0; i < now.size(); ++i) now[i].lastPlace = i;
            for (int k = 0; k < c.removed && !now.empty(); ++k) now.erase(now.begin() + rnd() % now.size());
            for (int k = 0; k < c.moved && !now.empty(); ++k) {
                DrawItem& d = now[rnd() % now.size()];
                d.primary = value();
                d.negZ = static_cast<float>(value()) * 0.5f;
            }
            for (int k = 0; k < c.added; ++k) {
                DrawItem d = make();
                d.lastPlace = engine::render::kNewDrawItem;
                now.insert(now.begin() + rnd() % (now.size() + 1), d);
            }
            if (c.claimTwice && now.size() > 1) now[0].lastPlace = now[1].lastPlace;
            std::shuffle(now.begin(), now.end(), rnd);
            std::vector<DrawItem> sorted = now;
            std::sort(sorted.begin(), sorted.end(), engine::render::DrawsBefore);
            engine::render::ArrangeDrawOrder(now, last.size());
            ASSERT_EQ(now.size(), sorted.size()) << c.name;
            for (size_t i = 0; i < now.size(); ++i)
                ASSERT_EQ(now[i].created, sorted[i].created) << c.name << " frame " << frame << " place " << i;
            last = now;
        }
    }
}
