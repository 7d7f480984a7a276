#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/FlowWorld.h"
#include "battle/Map.h"
#include "battle/ScreenScroll.h"
#include "core/IsBlockTouch.h"
#include "core/Screen_offscreenIndicator.h"
#include "core/states.h"
#include "engine/Scene.h"
#include "engine/input/InputEvent.h"
#include "engine/nav/NavArea.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"

using namespace qm;
using engine::Vec2;
using engine::input::InputEvent;

namespace {

class ScreenScrollTest : public qmtest::FlowWorld {
  protected:
    // A battle on the general map with the camera's opening glide finished.
    ScreenScroll& Battle() {
        Begin("general", 0);
        game.WaitGame(1.2);
        return *OnHost<ScreenScroll>();
    }
    Vec2 CamPos() { return Cam().gameObject().position().xy(); }
    Vec2 ViewSize() { return {2 * Cam().orthographicSize() * Cam().aspect(), 2 * Cam().orthographicSize()}; }
    // World units per screen pixel.
    float Scale() {
        return 2 * Cam().orthographicSize() / static_cast<float>(engine::render::Screen::height());
    }
    // Presses at a screen point and moves by a pixel offset, one frame each step.
    void DragBy(Vec2 from, Vec2 by) {
        Pointer(InputEvent::Down(from));
        game.WaitFrames(1);
        Pointer(InputEvent::Move(from + by));
        game.WaitFrames(1);
    }
    void Release(Vec2 at) {
        Pointer(InputEvent::Up(at));
        game.WaitFrames(1);
    }
    // A map whose field sprite is `size` world units, for the range test.
    void FieldMap(const std::string& type, Vec2 size) {
        auto map = std::make_unique<engine::GameObject>("0");
        map->SetLocalScale(v::default_size);
        map->CreateChild("tombs");
        engine::GameObject& nav = map->CreateChild("nav");
        engine::GameObject& field = nav.CreateChild("field");
        field.AddComponent<engine::NavArea>().size = size * 0.1f;
        auto& sprite = field.AddComponent<engine::render::SpriteRenderer>();
        sprite.SetSprite("new/map/ground");
        sprite.SetDrawMode(engine::render::SpriteRenderer::DrawMode::Sliced);
        sprite.SetSize(size * 0.1f);
        nav.CreateChild("col_nav");
        map->CreateChild("limit");
        for (const char* name : {"outside", "pos_base", "decoration"}) map->CreateChild(name);
        engine::Templates::Register("new/map/mobile_" + type + "/0", std::move(map));
    }
};

TEST_F(ScreenScrollTest, TheDragRangeIsWhatTheFieldExceedsTheView) {
    ScreenScroll& scroll = Battle();
    const Vec2 view = ViewSize();
    EXPECT_NEAR(scroll.screenRange_horizontal(), (310 - view.x) / 2, 1e-3f);
    EXPECT_NEAR(scroll.screenRange_vertical(), (470 - view.y) / 2, 1e-3f);

    // A field exactly as large as the view: no room to drag.
    FieldMap("view", view);
    Map::Make_bg("view", 0);
    scroll.Init();
    EXPECT_NEAR(scroll.scroll_range.x, 0, 1e-3f);
    EXPECT_NEAR(scroll.scroll_range.y, 0, 1e-3f);
    Cam().gameObject().SetPosition({0, 0, -120});
    const Vec2 before = CamPos();
    DragBy({270, 480}, {80, -60});
    EXPECT_EQ(CamPos(), before) << "nothing to drag";
    Release({350, 420});
}

TEST_F(ScreenScrollTest, ADragMovesTheCameraWithinTheRangeAndEndsOnRelease) {
    ScreenScroll& scroll = Battle();
    const Vec2 start = CamPos();
    DragBy({270, 480}, {40, -30});
    EXPECT_TRUE(scroll.is_scroll);
    EXPECT_NEAR(CamPos().x, start.x - 40 * Scale(), 1e-2f);
    EXPECT_NEAR(CamPos().y, start.y + 30 * Scale(), 1e-2f);
    EXPECT_EQ(Cam().gameObject().position().z, -120);
    // Far beyond the range: the camera stays on its edge.
    Pointer(InputEvent::Move({270 - 5000, 480 + 5000}));
    game.WaitFrames(1);
    EXPECT_NEAR(CamPos().x, scroll.scroll_range.x, 1e-3f);
    EXPECT_NEAR(CamPos().y, -scroll.scroll_range.y, 1e-3f);
    Release({0, 0});
    EXPECT_FALSE(scroll.is_scroll);
    const Vec2 left = CamPos();
    Pointer(InputEvent::Move({300, 300}));
    game.WaitFrames(1);
    EXPECT_EQ(CamPos(), left) << "a released pointer drags nothing";
}

TEST_F(ScreenScrollTest, TwoFingersOrAPressOnABlockerStartNoDrag) {
    ScreenScroll& scroll = Battle();
    // Two fingers: the drag holds still for as long as they are down.
    DragBy({270, 480}, {10, 0});
    const Vec2 held = CamPos();
    InputEvent two;
    two.type = InputEvent::Type::Touches;
    two.count = 2;
    Pointer(two);
    Pointer(InputEvent::Move({400, 480}));
    game.WaitFrames(1);
    EXPECT_EQ(CamPos(), held);
    two.count = 1;
    Pointer(two);
    Release({400, 480});
    EXPECT_FALSE(scroll.is_scroll);

    // A blocker under the press: no drag even when the pointer then moves.
    const engine::Vec3 world = Cam().ScreenToWorldPoint({270, 480, 0});
    engine::GameObject& blocker = engine::CreateObject("blocker");
    blocker.SetPosition({world.x, world.y, 0});
    blocker.AddComponent<engine::BoxCollider2D>().SetSize({20, 20});
    blocker.AddComponent<IsBlockTouch>();
    game.WaitFrames(2);
    EXPECT_TRUE(ScreenScroll::IsPointerOverButton({270, 480, 0}));
    const Vec2 before = CamPos();
    DragBy({270, 480}, {60, 60});
    EXPECT_FALSE(scroll.is_scroll);
    EXPECT_EQ(CamPos(), before);
    Release({330, 540});
}

TEST_F(ScreenScrollTest, APressOnTheBattleDisplayMovesNoCamera) {
    struct Case {
        const char* name;
        const char* control;  // under the battle display
        float dy;             // pixels the pointer moves up from the control's centre
    } const cases[] = {
        {"a deck card lifted onto the field", "bottom/deck/1", 260},
        {"the speed button, dragged down", "top/btns_timespeed/btn_speed", -200},
        {"the settings button, dragged sideways", "top/btn_setting", 0},
    };
    Battle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cam().gameObject().SetPosition({0, 0, -120});  // room to move either way
        const Vec2 before = CamPos();
        engine::GameObject* control = Ui(std::string(kHud) + c.control);
        ASSERT_NE(control, nullptr);
        // Interface world points are screen pixels.
        const Vec2 at =
            control->TransformPoint({control->GetComponent<engine::ui::RectTransform>()->rect().center(), 0})
                .xy();
        // Through the pointer path: down on the control, eight moves, up where it ends.
        game.Drag(std::string("canvas/ui_new/") + kHud + c.control, at.x - (c.dy == 0 ? 150 : 0),
                  at.y + c.dy);
        EXPECT_EQ(CamPos().x, before.x);
        EXPECT_EQ(CamPos().y, before.y);
        game.WaitFrames(2);
    }
}

TEST_F(ScreenScrollTest, AGlideArrivesWithinASecondAndCallsBackOnce) {
    ScreenScroll& scroll = Battle();
    int calls = 0;
    scroll.FocusToBack(60, 40, [&] { ++calls; });
    EXPECT_TRUE(scroll.isFocusing);
    game.WaitGame(0.3);
    EXPECT_EQ(calls, 0);
    // A held pointer pauses the glide.
    Pointer(InputEvent::Down({5, 5}));
    game.WaitFrames(1);
    const Vec2 paused = CamPos();
    game.WaitGame(0.3);
    EXPECT_EQ(CamPos(), paused);
    Release({5, 5});
    game.WaitGame(1.0);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(scroll.isFocusing);
    EXPECT_NEAR(CamPos().x, 60, 0.1f);
    EXPECT_NEAR(CamPos().y, 60, 0.1f) << "20 units above the point, not clamped to the range";
    game.WaitGame(0.5);
    EXPECT_EQ(calls, 1);
}

TEST(OffscreenIndicator, FindIntersectionTakesTheNearestSideAndStepsBack) {
    const Vec2 lo{-10, -20}, hi{10, 20};
    struct Case {
        Vec2 start, dir;
        float inset;
        Vec2 expected;
    } cases[] = {
        {{0, 0}, {1, 0}, 1, {9, 0}},               // right side
        {{0, 0}, {0, 5}, 1, {0, 19}},              // top, stepped back one unit
        {{0, 0}, {-3, -4}, 0, {-10, -40.0f / 3}},  // left reached before bottom
        {{0, 0}, {1, 2}, 0, {10, 20}},             // the corner: the right side wins the tie
        {{20, 0}, {1, 0}, 1, {20, 0}},             // pointing away: the start
        {{0, 0}, {0, 0}, 1, {0, 0}},               // no direction
    };
    for (const Case& c : cases) {
        const Vec2 p = Screen_offscreenIndicator::FindIntersection(c.start, c.dir, lo, hi, c.inset);
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f) << c.dir.x << "," << c.dir.y;
        EXPECT_NEAR(p.y, c.expected.y, 1e-4f) << c.dir.x << "," << c.dir.y;
    }
}

TEST_F(ScreenScrollTest, AnOffscreenTargetGetsAnEdgePointOnTheInsetRectangle) {
    Battle();
    const Vec2 cam = CamPos();
    const Screen_offscreenIndicator::Placement inside =
        Screen_offscreenIndicator::GetPos(cam.x + 5, cam.y + 5);
    EXPECT_FALSE(inside.isOffscreen);
    EXPECT_EQ(inside.pos, (Vec2{cam.x + 5, cam.y + 5}));
    EXPECT_EQ(inside.dir, (Vec2{0, 0}));

    const float h = static_cast<float>(engine::render::Screen::height());
    const float top = Cam().ScreenToWorldPoint({0, h * 0.9f, 0}).y;
    const Screen_offscreenIndicator::Placement above = Screen_offscreenIndicator::GetPos(cam.x, cam.y + 500);
    EXPECT_TRUE(above.isOffscreen);
    EXPECT_NEAR(above.pos.x, cam.x, 1e-3f);
    EXPECT_NEAR(above.pos.y, top - 1, 1e-3f) << "one unit below the top edge";
    EXPECT_EQ(above.dir, (Vec2{0, 500}));

    // The bottom inset is twice the top one: a point just above the bottom edge is off screen.
    const float bottomView = Cam().ScreenToWorldPoint({0, h * 0.1f, 0}).y;
    EXPECT_TRUE(Screen_offscreenIndicator::GetPos(cam.x, bottomView).isOffscreen);
}

}  // namespace
