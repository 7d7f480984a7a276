// The small timed behaviours on the virtual clock: the fill ease, the icon flight, the hit
// flash, the camera shake, the battle-only timers, the drawing order and the wheels.
#include <gtest/gtest.h>

#include <memory>

#include "battle/Unit.h"
#include "core/ExpBar.h"
#include "core/FillAmount_animator.h"
#include "core/Fx_spawn.h"
#include "core/GameTypes.h"
#include "core/Init_hideLayout.h"
#include "core/MaskActivator.h"
#include "core/ObjectMover.h"
#include "core/PositionCenterer.h"
#include "core/ScrollItem_hider.h"
#include "core/SelfDeactiver.h"
#include "core/SelfDestroyer.h"
#include "core/SelfHider.h"
#include "core/ShakeCamera.h"
#include "core/SpriteHider.h"
#include "core/SpriteOrders.h"
#include "core/SpriteRed.h"
#include "core/Wheel.h"
#include "core/self_hider.h"
#include "core/states.h"
#include "engine/Ref.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/assets/LayoutLoader.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"

using namespace qm;

namespace {

// The tests turn seconds into frames with this rate, in whole-number arithmetic: kFps * 3 / 4 is
// 45 frames, or 0.75 s.
constexpr int kFps = 60;

TEST(FillAmountAnimator, EasesOutOverOneAndAHalfSecondsThenRemovesItself) {
    engine::Runtime rt;
    auto& obj = engine::CreateObject("bar");
    auto& image = obj.AddComponent<engine::ui::Image>();
    // The Ref turns false once its target is removed, so the test can ask about a component that
    // may no longer exist.
    engine::Ref<FillAmount_animator> anim = obj.AddComponent<FillAmount_animator>();
    anim->Init(image, 0, 1);
    EXPECT_EQ(image.fillAmount(), 0) << "the start is set at once";
    rt.RunFrames(kFps * 3 / 4);  // 0.75 s
    EXPECT_NEAR(image.fillAmount(), 0.875f, 0.01f) << "1 - 0.5^3 halfway";
    // 45 + 45 + 2 = 92 frames, two past the 90 of the full 1.5 s, so the last step has surely been
    // taken.
    rt.RunFrames(kFps * 3 / 4 + 2);
    EXPECT_EQ(image.fillAmount(), 1);
    EXPECT_FALSE(anim) << "removed once done";

    // A second Init replaces the running animation from its own start.
    engine::Ref<FillAmount_animator> again = obj.AddComponent<FillAmount_animator>();
    again->Init(image, 0.2f, 0.6f);
    rt.RunFrames(kFps / 2);
    // The elapsed time has to restart along with the values. If the earlier 0.5 s still counted,
    // the check 0.75 s later would be at 1.25 s and find about 0.005 instead of 0.125.
    again->Init(image, 1, 0);
    EXPECT_EQ(image.fillAmount(), 1);
    rt.RunFrames(kFps * 3 / 4);
    EXPECT_NEAR(image.fillAmount(), 0.125f, 0.01f);
    // Stop ends the animation halfway through; the removal is looked for after one more frame.
    again->Stop();
    rt.RunFrames(1);
    EXPECT_FALSE(again);
}

TEST(ObjectMover, TakesPointZeroNineSecondsPerUnitAndRemovesItsObjectAtTheEnd) {
    engine::Runtime rt;
    engine::Ref<engine::GameObject> icon = engine::CreateObject("icon");
    icon->AddComponent<ObjectMover>().Init({0, 0, 0}, {10, 0, 0});
    // The flight time is the distance times 0.09 s: 10 units take 0.9 s, so a longer way takes
    // longer at the same average speed.
    EXPECT_NEAR(icon->GetComponent<ObjectMover>()->duration, 0.9f, 1e-5f);
    rt.RunFrames(28);  // 27 steps counted: 0.45 s, the smoothstep's middle
    EXPECT_NEAR(icon->position().x, 5, 0.05f);
    // 28 + 26 = 54 frames make 53 counted steps, or 0.883 s. The two further frames bring it to
    // 0.917 s, just past the duration.
    rt.RunFrames(26);
    ASSERT_TRUE(icon) << "still flying at 0.88 s";
    rt.RunFrames(2);
    EXPECT_FALSE(icon) << "gone once 0.9 s have passed";

    // No travel in x and y: placed at the end and removed in the same frame.
    engine::Ref<engine::GameObject> still = engine::CreateObject("still");
    // The distance ignores z; otherwise these 5 units would take 0.45 s. The end position is set
    // inside Init, before a frame has run.
    still->AddComponent<ObjectMover>().Init({0, 0, 0}, {0, 0, 5});
    EXPECT_EQ(still->position().z, 5);
    rt.RunFrames(1);
    EXPECT_FALSE(still);
}

TEST(SpriteRed, FlashesRedForOneFrameThenWhiteAndRemovesItself) {
    engine::Runtime rt;
    auto& enemy = engine::CreateObject("sprite");
    auto& body = enemy.AddComponent<engine::render::SpriteRenderer>();
    auto& arm = enemy.CreateChild("arm").AddComponent<engine::render::SpriteRenderer>();
    auto& hidden = enemy.CreateChild("hidden");
    auto& off = hidden.AddComponent<engine::render::SpriteRenderer>();
    // Switched off before the flash is added, so this renderer shows whether inactive children are
    // skipped.
    hidden.SetActive(false);
    engine::Ref<SpriteRed> first = enemy.AddComponent<SpriteRed>();
    rt.RunFrames(1);  // start and first frame
    engine::Ref<SpriteRed> second = enemy.AddComponent<SpriteRed>();
    // The red value of 10 lies far above the normal full 1.
    EXPECT_EQ(body.color(), (engine::Color{10, 0, 0, 1}));
    EXPECT_EQ(arm.color(), (engine::Color{10, 0, 0, 1}));
    EXPECT_EQ(off.color(), (engine::Color{1, 1, 1, 1})) << "inactive children are left alone";
    // The outcome depends on the first flash being updated before the second: its white is painted
    // over with red in the same frame. In the other order the sprite would end this frame white.
    rt.RunFrames(1);  // the first one's second frame restores; the second one is on its first
    EXPECT_FALSE(first);
    EXPECT_EQ(body.color(), (engine::Color{10, 0, 0, 1})) << "the later flash is red now";
    rt.RunFrames(1);
    EXPECT_EQ(body.color(), (engine::Color{1, 1, 1, 1}));
    EXPECT_FALSE(second);
}

TEST(ShakeCamera, EachShakeDisablesTheSharedAnimatorAfterItsOwnPointSevenSeconds) {
    engine::Runtime rt;
    auto& camRoot = engine::CreateObject("cam_root");
    auto& anim = camRoot.CreateChild("pivot").AddComponent<engine::anim::Animator>();
    auto controller = std::make_shared<engine::anim::AnimController>();
    engine::anim::AnimState shake;
    shake.name = "shake";
    // The state is longer than 0.7 s and loops, so the animation cannot be what ends the shake;
    // ShakeCamera has to do it.
    shake.length = 2;
    shake.loop = true;
    controller->states.push_back(shake);
    anim.SetController(controller);
    // The animator starts disabled, so finding it enabled two frames later shows that the shake on
    // the parent reached the child and switched it on.
    anim.SetEnabled(false);
    engine::Ref<ShakeCamera> first = camRoot.AddComponent<ShakeCamera>();
    rt.RunFrames(2);
    EXPECT_TRUE(anim.enabled());
    EXPECT_EQ(anim.currentState(), "shake");
    // Together with the two frames above this makes 30, so the second shake starts at 0.5 s, while
    // the first still has 0.2 s to go.
    rt.RunFrames(kFps / 2 - 2);  // 0.5 s
    engine::Ref<ShakeCamera> second = camRoot.AddComponent<ShakeCamera>();
    rt.RunFrames(kFps / 4);  // 0.75 s after the first: 0.25 s into the second
    EXPECT_FALSE(first);
    EXPECT_FALSE(anim.enabled()) << "the first shake's end disables the animator of both";
    ASSERT_TRUE(second);
    // The second shake is now 0.75 s old and removes itself on its own count. It does not switch
    // the animator on again after the first has disabled it.
    rt.RunFrames(kFps / 2);
    EXPECT_FALSE(second);
    EXPECT_FALSE(anim.enabled());
}

TEST(SelfHider, CountsOnlyWhileABattleRuns) {
    engine::Runtime rt;
    states::isIngamePlay = false;
    engine::Ref<engine::GameObject> number = engine::CreateObject("damage");
    number->AddComponent<SelfHider>().Init(0.75f);
    // Two seconds are well over the 0.75 s given to Init, so the object would be gone if time
    // outside a battle counted.
    rt.RunFrames(kFps * 2);
    ASSERT_TRUE(number) << "no battle: it stands still";
    states::isIngamePlay = true;
    rt.RunFrames(kFps / 2);
    ASSERT_TRUE(number);
    // 30 + 17 = 47 frames of battle, or 0.783 s, just past the limit. The two seconds of waiting
    // have added nothing.
    rt.RunFrames(kFps / 4 + 2);
    EXPECT_FALSE(number) << "removed just after 0.75 s of battle time";
    // The flag is static and outlives the test, so it is put back for the tests that run after
    // this one.
    states::isIngamePlay = false;
}

TEST(SpriteOrders, OrderFollowsTheHeightUnlessTheUnitIsFixed) {
    engine::Runtime rt;
    states::isIngamePlay = true;
    struct Case {
        float y;
        int order;
    } heights[] = {{0, 500}, {300, 0}, {250, 0}, {-250, 1000}, {-400, 1000}, {100, 300}};
    // The cases fit 500 - 2 x y, held between 0 and 1000: a height of 100 gives 300, while 300
    // would give -100 and is raised to 0. Higher on the screen therefore means a lower order.
    for (const Case& c : heights) EXPECT_EQ(SpriteOrders::OrderOf(c.y), c.order) << c.y;

    // A unit that moves (id 26) is sorted every frame; any other unit keeps its first order.
    struct UnitCase {
        int item_id;
        int orderAfterMove;
    } units[] = {{26, 0}, {3, 500}};
    for (const UnitCase& u : units) {
        auto& unit = engine::CreateObject("unit");
        // The id is set before the first frame, because SpriteOrders on the child depends on its
        // parent's unit to tell whether it goes on sorting.
        unit.AddComponent<Unit>().item_id = u.item_id;
        auto& sprite = unit.CreateChild("sprite");
        auto& group = sprite.AddComponent<engine::render::SortingGroup>();
        sprite.AddComponent<SpriteOrders>();
        rt.RunFrames(1);
        EXPECT_EQ(group.sortingOrder(), 500) << u.item_id;
        // The parent is moved, not the sprite, so the order has to follow the height that the
        // sprite takes over from its unit. At 300 that gives 0 for id 26, while id 3 keeps 500.
        unit.SetPosition({0, 300, 0});
        rt.RunFrames(1);
        EXPECT_EQ(group.sortingOrder(), u.orderAfterMove) << u.item_id;
    }
    auto& grabbed = engine::CreateObject("grabbedItem");
    auto& group = grabbed.AddComponent<engine::render::SortingGroup>();
    // There is no Unit above this object, and it takes the fixed kGrabbedOrder rather than an
    // order worked out from its height.
    grabbed.AddComponent<SpriteOrders>();
    rt.RunFrames(2);
    EXPECT_EQ(group.sortingOrder(), SpriteOrders::kGrabbedOrder);
    states::isIngamePlay = false;
}

TEST(Wheel, TurnsClockwiseOneHundredDegreesPerUnitWhicheverWay) {
    engine::Runtime rt;
    for (float dx : {-0.5f, 0.5f}) {
        auto& cart = engine::CreateObject("cart");
        auto& right = cart.CreateChild("wheel_r");
        Wheel& w = cart.AddComponent<Wheel>();
        // The path is set before the first frame, so it is there when the wheel starts; that frame
        // also gives the cart its starting position of x = 0.
        w.path_right = "wheel_r";
        rt.RunFrames(1);
        cart.SetPosition({dx, 0, 0});
        rt.RunFrames(1);
        // Half a unit times 100 degrees is 50, and negative is clockwise. The sign is the same for
        // both directions because the distance counts, not its sign.
        EXPECT_NEAR(right.localRotation(), -50, 1e-3f) << dx;
        // The turn comes from the movement since the previous frame. Measured from the start
        // position, the wheel would go on to -100 here.
        rt.RunFrames(1);
        EXPECT_NEAR(right.localRotation(), -50, 1e-3f) << "standing still turns nothing";
    }
}

TEST(SelfDeactiver, DeactivatesItsObjectAfterItsBattleTimeAndRemovesItself) {
    engine::Runtime rt;
    states::isIngamePlay = true;
    auto& obj = engine::CreateObject("fx");
    engine::Ref<SelfDeactiver> d = obj.AddComponent<SelfDeactiver>();
    // The time counts in battle only, so the flag above has to be set first.
    d->Init(0.5f);
    rt.RunFrames(kFps / 2 - 1);
    EXPECT_TRUE(obj.activeSelf());
    // 29 frames are 0.483 s and still too early; 32 are 0.533 s. The component goes away but its
    // object is only deactivated, so obj can still be read.
    rt.RunFrames(3);
    EXPECT_FALSE(obj.activeSelf());
    EXPECT_FALSE(d);
    states::isIngamePlay = false;
}

TEST(ExpBar, EasesDownAndStopsAtZeroOnceBelowFivePercent) {
    engine::Runtime rt;
    auto& obj = engine::CreateObject("bar");
    auto& image = obj.AddComponent<engine::ui::Image>();
    image.SetFillAmount(1);
    engine::Ref<ExpBar> bar = obj.AddComponent<ExpBar>();
    // Each frame closes 2 x dt of the remaining gap, which at 60 frames leaves 29/30 of the fill.
    // Such an easing never reaches zero by itself, hence the cut-off at 5 percent.
    bar->SetToZero();
    rt.RunFrames(1);
    EXPECT_NEAR(image.fillAmount(), 1 - 2.0f / kFps, 1e-4f) << "2 x dt of the way";
    // After 81 frames (29/30)^81 leaves about 0.064, still above the cut-off. It is passed at
    // frame 89, within the ten frames that follow.
    rt.RunFrames(80);
    ASSERT_TRUE(bar);
    EXPECT_GT(image.fillAmount(), 0.05f);
    rt.RunFrames(10);  // (1 - 1/30)^89 is below 0.05
    EXPECT_EQ(image.fillAmount(), 0);
    EXPECT_FALSE(bar);

    // A value below the current fill starts from 0.
    image.SetFillAmount(0.9f);
    // The first bar has removed itself, so a new one is added. The fill drops from 0.9 to 0 at
    // once and then climbs: 0.4 x 2 / 60 is about 0.013 in the first frame.
    obj.AddComponent<ExpBar>().SetToValue(0.4f);
    EXPECT_EQ(image.fillAmount(), 0);
    rt.RunFrames(1);
    EXPECT_NEAR(image.fillAmount(), 0.4f * 2 / kFps, 1e-4f);
}

TEST(FxSpawn, GlowsGreenFadingPerFrameThenRestoresWhiteAndRemovesTheEffect) {
    engine::Runtime rt;
    auto& unit = engine::CreateObject("unit");
    auto& body = unit.CreateChild("sprite").AddComponent<engine::render::SpriteRenderer>();
    // A renderer under the same unit that must keep its colour, to show that the glow does not
    // simply go to all children.
    auto& shadow = unit.CreateChild("shadow").AddComponent<engine::render::SpriteRenderer>();
    auto& hidden = unit.CreateChild("arm");
    auto& arm = hidden.AddComponent<engine::render::SpriteRenderer>();
    hidden.SetActive(false);
    // The effect is an object of its own and not a child of the unit, so removing it leaves the
    // unit and its sprites in place.
    engine::Ref<engine::GameObject> fx = engine::CreateObject("fx_spawn");
    fx->AddComponent<Fx_spawn>().Init(unit);
    rt.RunFrames(1);
    // The numbers fit a green of 10 that falls by 0.3 a frame: 9.7 after the first frame and 1,
    // plain white, after thirty.
    EXPECT_NEAR(body.color().g, 9.7f, 1e-4f);
    EXPECT_NEAR(arm.color().g, 9.7f, 1e-4f) << "inactive parts glow too";
    EXPECT_EQ(shadow.color(), (engine::Color{1, 1, 1, 1})) << "shadows are left out";
    rt.RunFrames(30);
    EXPECT_EQ(body.color(), (engine::Color{1, 1, 1, 1})) << "faded out within 30 frames";
    // 1 + 30 + 89 = 120 frames, exactly 2 s, and the effect is still there although the glow ended
    // long before. Three more frames take it past the limit.
    rt.RunFrames(2 * kFps - 31);
    ASSERT_TRUE(fx);
    rt.RunFrames(3);
    EXPECT_FALSE(fx) << "removed after 2 s";
    EXPECT_EQ(body.color(), (engine::Color{1, 1, 1, 1}));
}

TEST(ScrollItemHider, ShowsTheItemOnlyBetweenTheBoundsAndTestsEveryPointThreeSeconds) {
    engine::Runtime rt;
    auto& list = engine::CreateObject("list");
    // The two markers sit on the list, three levels above the item, and give the bounds at 100 and
    // -100. They are in place before Init is called.
    list.CreateChild("pos_top").SetPosition({0, 100, 0});
    list.CreateChild("pos_bottom").SetPosition({0, -100, 0});
    auto& content = list.CreateChild("viewport").CreateChild("content");
    auto& item = content.CreateChild("item");
    // This child is what gets switched, and the item goes on testing while it is hidden; otherwise
    // the third case could not show it again after the second.
    auto& layout = item.CreateChild("layout");
    item.AddComponent<ScrollItem_hider>().Init();
    struct Case {
        float y;
        bool shown;
    } cases[] = {{0, true}, {150, false}, {100, true}, {-100, true}, {-101, false}};
    // Both bounds belong to the visible range: 100 and -100 are shown, -101 is not.
    for (const Case& c : cases) {
        item.SetPosition({0, c.y, 0});
        rt.RunFrames(1);
        // The position is tested once per period, so the result may lag behind the move. A period
        // of 0.3 s is about 18 frames, and the spare ones make sure that a test falls after it.
        rt.RunFrames(static_cast<int>(ScrollItem_hider::kPeriod * kFps) + 1);
        EXPECT_EQ(layout.activeSelf(), c.shown) << c.y;
    }
}

TEST(OneShotBehaviours, EachDoesItsJobOnCreationOrStart) {
    engine::Runtime rt;
    // Created: moved to the origin, hidden as a panel, sprite taken off; each removes itself
    // where it says so.
    auto& centred = engine::CreateObject("centred");
    centred.SetPosition({5, 6, 7});
    centred.AddComponent<PositionCenterer>();
    // No frame has run yet, so the move happened while the component was being added. The panel
    // below is checked in the same way.
    EXPECT_EQ(centred.position(), (engine::Vec3{0, 0, 0}));
    auto& panel = engine::CreateObject("panel");
    engine::Ref<Init_hideLayout> hider = panel.AddComponent<Init_hideLayout>();
    EXPECT_FALSE(panel.activeSelf());
    auto& sprite = engine::CreateObject("sprite");
    sprite.AddComponent<engine::render::SpriteRenderer>();
    engine::Ref<SpriteHider> spriteHider = sprite.AddComponent<SpriteHider>();
    auto& image = engine::CreateObject("image");
    image.AddComponent<engine::ui::Image>();
    image.AddComponent<SpriteHider>();
    // Started: deactivated, mask on, removed half a second later.
    auto& hidden = engine::CreateObject("hidden");
    // A different type from SelfHider, which counts battle time: this one switches its object off
    // when it starts.
    hidden.AddComponent<self_hider>();
    auto& masked = engine::CreateObject("masked");
    masked.AddComponent<engine::ui::Mask>().SetEnabled(false);
    masked.AddComponent<MaskActivator>();
    engine::Ref<engine::GameObject> shortLived = engine::CreateObject("short");
    shortLived->AddComponent<SelfDestroyer>();
    // One frame serves both groups: it starts the second one and lets the removals asked for by
    // the first take effect.
    rt.RunFrames(1);
    EXPECT_FALSE(hider);
    EXPECT_FALSE(spriteHider);
    EXPECT_EQ(sprite.GetComponent<engine::render::SpriteRenderer>(), nullptr);
    EXPECT_EQ(image.GetComponent<engine::ui::Image>(), nullptr) << "the image when there is no sprite";
    EXPECT_FALSE(hidden.activeSelf());
    EXPECT_TRUE(masked.GetComponent<engine::ui::Mask>()->enabled());
    // 29 frames in all, or 0.483 s, so the object must still exist; three more make 0.533 s.
    rt.RunFrames(kFps / 2 - 2);
    EXPECT_TRUE(shortLived);
    rt.RunFrames(3);
    EXPECT_FALSE(shortLived);
}

TEST(CoreTypes, LayoutFilesMayNameTheBehavioursAndTheWheelsTakeTheirChildren) {
    engine::Runtime rt;
    // Layout files name their components by text, so the types have to be registered before Find
    // or Build can resolve them.
    GameTypes::RegisterCore();
    // Names are matched as written: "self_hider" and "SelfHider" are two entries for two types.
    for (const char* name : {"AnimTrigger",
                             "self_hider",
                             "Init_hideLayout",
                             "PositionCenterer",
                             "MaskActivator",
                             "SelfDestroyer",
                             "SpriteHider",
                             "identifier_product",
                             "Identifier_trShoot",
                             "IsBlockTouch",
                             "SelfHider",
                             "SelfDeactiver",
                             "SelfHider_window",
                             "ScrollItem_hider",
                             "SelfScrollItemHider",
                             "Finger_positioner",
                             "ExpBar",
                             "FillAmount_animator",
                             "ObjectMover",
                             "ShakeCamera",
                             "SpriteOrders",
                             "Fx_spawn",
                             "SpriteRed",
                             "Wheel",
                             "Callbacker",
                             "ButtonHold",
                             "identifier_tempItem",
                             "Id_card",
                             "Counter_loot",
                             "Damage_soldier",
                             "Damage_zombie",
                             "DelayToResult",
                             "Fx_dropResource",
                             "Knockback",
                             "FixedFont_number",
                             "SelfMover"})
        EXPECT_NE(engine::ComponentTypes::Find(name), nullptr) << name;
    // Both builds below add to the same counter, so the final 1 comes from the second layout
    // alone.
    int errors = 0;
    auto cart = engine::assets::LayoutLoader::Build(
        nlohmann::json::parse(R"({"name": "cart", "components": [{"type": "Wheel", "trWheel_left": "w"}],
                                  "children": [{"name": "w"}]})"),
        "cart.json", errors);
    EXPECT_EQ(errors, 0);
    ASSERT_NE(cart, nullptr);
    // The property in the file is called trWheel_left, while the component keeps its text in
    // path_left.
    EXPECT_EQ(cart->GetComponent<Wheel>()->path_left, "w");
    auto bad = engine::assets::LayoutLoader::Build(
        nlohmann::json::parse(R"({"name": "cart", "components": [{"type": "Wheel", "wheel": "w"}]})"),
        "bad.json", errors);
    EXPECT_EQ(errors, 1) << "an unknown property is an error";
}

}  // namespace
