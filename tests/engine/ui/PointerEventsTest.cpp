// Pointer input through the event system: who gets a press, when a click happens, drags.
#include <gtest/gtest.h>

#include "engine/support/UiWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using uitest::UiWorld;

// A button (300 × 120 at the centre) and, after it, a full-screen blocker.
const char* kButtonAndBlocker = R"({
  "name": "canvas", "components": [{"type": "Canvas"}],
  "children": [
    {"name": "btn", "components": [
      {"type": "RectTransform", "sizeDelta": [300, 120]},
      {"type": "Image", "color": "#3A7BD5"},
      {"type": "Button"}],
     "children": [{"name": "t", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Text", "text": "OK"}]}]},
    {"name": "blocker", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image", "color": [0, 0, 0, 0]}]}
  ]})";

// One way of altering the blocker before the click. The setup is a plain function pointer, so the
// lambdas passed in the list below must not capture anything; the expected number of clicks is 0
// when the blocker still takes the press and 1 when the button gets it.
struct BlockCase {
    const char* name;
    void (*setup)(GameObject& blocker);
    int clicks;
};

class BlockerTest : public ::testing::TestWithParam<BlockCase> {};

// The blocker is the later sibling and covers the whole canvas, so a click at the button's centre
// falls inside both rectangles. Whichever of the two the event system picks decides the count.
TEST_P(BlockerTest, OnlyAnUnblockedButtonIsClicked) {
    UiWorld w;
    GameObject& canvas = w.Load(kButtonAndBlocker);
    GameObject* btn = engine::Find(canvas, "btn");
    GameObject* blocker = engine::Find(canvas, "blocker");
    int clicks = 0;
    btn->GetComponent<engine::ui::Button>()->onClick().AddListener([&] { ++clicks; });
    GetParam().setup(*blocker);
    // The setup has to come before this frame, so that the click meets the hierarchy as the case
    // left it.
    w.Frames(1);
    w.Click(UiWorld::Centre(*btn));
    EXPECT_EQ(clicks, GetParam().clicks);
}

// The first case leaves the blocker alone: its image has alpha 0, yet it still takes the press,
// because being drawn invisible does not stop an image from being a raycast target. The other four
// each take it out of the way by a different route and expect one click. The names become part of
// the test names, so they must be unique and hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlockerTest,
    ::testing::Values(
        BlockCase{"TransparentBlockerSwallowsTheClick", [](GameObject&) {}, 0},
        BlockCase{"InactiveBlockerLetsItThrough", [](GameObject& b) { b.SetActive(false); }, 1},
        BlockCase{"BlockerThatIsNoRaycastTarget",
                  [](GameObject& b) { b.GetComponent<engine::ui::Image>()->SetRaycastTarget(false); }, 1},
        BlockCase{"BlockerInAGroupThatDoesNotBlock",
                  [](GameObject& b) { b.AddComponent<engine::ui::CanvasGroup>().SetBlocksRaycasts(false); },
                  1},
        BlockCase{"ButtonMovedInFrontOfTheBlocker", [](GameObject& b) { b.SetAsFirstSibling(); }, 1}),
    [](const auto& p) { return std::string(p.param.name); });

// The buttons are 100 wide and centred at x = -150 and x = 150, so they cover -200 to -100 and 100
// to 200 and cannot both lie under the pointer.
TEST(PointerEvents, ClickNeedsDownAndUpOnTheSameButton) {
    UiWorld w;
    GameObject& canvas = w.Load(R"({"name": "canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "a", "components": [{"type": "RectTransform", "anchoredPosition": [-150, 0], "sizeDelta": [100, 100]},
                                     {"type": "Image"}, {"type": "Button"}]},
        {"name": "b", "components": [{"type": "RectTransform", "anchoredPosition": [150, 0], "sizeDelta": [100, 100]},
                                     {"type": "Image"}, {"type": "Button"}]}]})");
    int a = 0, b = 0;
    engine::Find(canvas, "a")->GetComponent<engine::ui::Button>()->onClick().AddListener([&] { ++a; });
    engine::Find(canvas, "b")->GetComponent<engine::ui::Button>()->onClick().AddListener([&] { ++b; });
    w.Frames(1);
    // Presses on the first button and releases on the second, which gives each of them half of a
    // click.
    w.DragPointer(UiWorld::Centre(*engine::Find(canvas, "a")), UiWorld::Centre(*engine::Find(canvas, "b")));
    // The sum covers both mistakes at once: a click for the button that was pressed and a click
    // for the one under the release.
    EXPECT_EQ(a + b, 0);
    // An ordinary click afterwards shows that the listener works and that the abandoned press left
    // nothing behind to spoil the next one.
    w.Click(UiWorld::Centre(*engine::Find(canvas, "b")));
    EXPECT_EQ(b, 1);
}

// A button can be switched off by its own flag or by a group on its object. Each is tried alone,
// and the count is read once after both clicks.
TEST(PointerEvents, ANonInteractableButtonTakesThePressButDoesNotClick) {
    UiWorld w;
    GameObject& canvas = w.Load(kButtonAndBlocker);
    engine::Find(canvas, "blocker")->SetActive(false);
    auto* btn = engine::Find(canvas, "btn")->GetComponent<engine::ui::Button>();
    int clicks = 0;
    btn->onClick().AddListener([&] { ++clicks; });
    w.Frames(1);
    btn->SetInteractable(false);
    w.Click(UiWorld::Centre(btn->gameObject()));
    engine::Find(canvas, "btn")->AddComponent<engine::ui::CanvasGroup>();
    // The button's own flag goes back on before the second click, so the group is the one thing
    // left that can stop it.
    btn->SetInteractable(true);
    engine::Find(canvas, "btn")->GetComponent<engine::ui::CanvasGroup>()->SetInteractable(false);
    w.Click(UiWorld::Centre(btn->gameObject()));
    EXPECT_EQ(clicks, 0);
    // With both switches on again the same listener counts one click, which shows that the zero
    // above came from the switches and not from a missed position.
    engine::Find(canvas, "btn")->GetComponent<engine::ui::CanvasGroup>()->SetInteractable(true);
    w.Click(UiWorld::Centre(btn->gameObject()));
    EXPECT_EQ(clicks, 1);
}

// Records what a drag source and a drop target hear.
struct DragProbe : engine::Component,
                   engine::ui::IBeginDragHandler,
                   engine::ui::IDragHandler,
                   engine::ui::IEndDragHandler,
                   engine::ui::IDropHandler {
    // The same probe sits on the source and on the target, so a callback sent to the wrong object
    // shows up as a count on the wrong side.
    int begins = 0, drags = 0, ends = 0, drops = 0;
    // Where the pointer was at the last end of a drag; it keeps its initial value until then.
    Vec2 endPosition;
    void OnBeginDrag(engine::ui::PointerEventData&) override { ++begins; }
    void OnDrag(engine::ui::PointerEventData&) override { ++drags; }
    void OnEndDrag(engine::ui::PointerEventData& e) override {
        ++ends;
        endPosition = e.position;
    }
    void OnDrop(engine::ui::PointerEventData&) override { ++drops; }
};

// The card covers y from -380 to -220 and the slot from 100 to 300, so the release happens well
// outside the object on which the drag began.
TEST(PointerEvents, ADragThatEndsOverAnotherTargetStillEndsTheDrag) {
    UiWorld w;
    GameObject& canvas = w.Load(R"({"name": "canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "card", "components": [{"type": "RectTransform", "anchoredPosition": [0, -300], "sizeDelta": [120, 160]},
                                        {"type": "Image"}]},
        {"name": "slot", "components": [{"type": "RectTransform", "anchoredPosition": [0, 200], "sizeDelta": [200, 200]},
                                        {"type": "Image"}, {"type": "Button"}]}]})");
    auto& card = engine::Find(canvas, "card")->AddComponent<DragProbe>();
    auto& slot = engine::Find(canvas, "slot")->AddComponent<DragProbe>();
    int slotClicks = 0;
    engine::Find(canvas, "slot")->GetComponent<engine::ui::Button>()->onClick().AddListener([&] {
        ++slotClicks;
    });
    w.Frames(1);
    // Taken before the drag and used both as its target and as the expected end position, so the
    // exact comparison below needs no tolerance.
    Vec2 to = UiWorld::Centre(slot.gameObject());
    w.DragPointer(UiWorld::Centre(card.gameObject()), to);
    EXPECT_EQ(card.begins, 1);
    // How many moves the helper makes between the two points is its own matter, so the test asks
    // just for at least one.
    EXPECT_GT(card.drags, 0);
    EXPECT_EQ(card.ends, 1);
    EXPECT_EQ(card.endPosition, to);
    // The release is split between the two objects: the slot hears the drop, while the end of the
    // drag goes to the card that started it.
    EXPECT_EQ(slot.drops, 1);
    EXPECT_EQ(slot.ends, 0);
    // The slot is also a button, but the press began on the card, so releasing over the slot must
    // not count as a click.
    EXPECT_EQ(slotClicks, 0);
}

TEST(PointerEvents, PressesBesideTheInterfaceGoToTheWorld) {
    UiWorld w;
    GameObject& canvas = w.Load(kButtonAndBlocker);
    // The blocker would cover the screen and take the press meant for the world, so it is switched
    // off first.
    engine::Find(canvas, "blocker")->SetActive(false);
    auto& es = w.presentation().events();
    std::vector<engine::ui::WorldPointerEvent::Phase> seen;
    es.AddWorldListener([&](const engine::ui::WorldPointerEvent& e) { seen.push_back(e.phase); });
    w.Frames(1);
    w.Click(UiWorld::Centre(*engine::Find(canvas, "btn")));
    EXPECT_TRUE(seen.empty());
    // Read after the whole click, so the answer outlasts the release and still describes the
    // latest press.
    EXPECT_TRUE(es.pressTakenByUi());
    w.Click({20, 20});
    using P = engine::ui::WorldPointerEvent::Phase;
    // Comparing the whole list fixes the order as well as the number: the click is reported after
    // the release, and nothing from the earlier press on the button is in it.
    EXPECT_EQ(seen, (std::vector<P>{P::Down, P::Up, P::Click}));
    EXPECT_FALSE(es.pressTakenByUi());
}

}  // namespace
