// Rectangles, canvas scaling, layout groups and scroll lists.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Screen.h"
#include "engine/support/UiWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::ui::RectTransform;
using uitest::UiWorld;

// Searches for the path below root. The object must exist and carry a RectTransform, because the
// result is dereferenced; the expectation puts the path into the test output.
RectTransform& Rt(GameObject& root, const char* path) {
    GameObject* o = engine::Find(root, path);
    EXPECT_NE(o, nullptr) << path;
    return *o->GetComponent<RectTransform>();
}

TEST(CanvasScaler, ScalesByTheBlendOfWidthAndHeight) {
    struct Case {
        float w, h, match, scale;
    };
    // The two ratios are blended as powers, not averaged: 540 / 1080 = 0.5 and 1920 / 1920 = 1 at
    // match 0.5 give the square root of 0.5, about 0.7071, where a plain average would give 0.75.
    // Match 0 takes the width's ratio alone and match 1 the height's.
    const Case cases[] = {{540, 960, 0.5f, 0.5f},
                          {1080, 1920, 0.5f, 1},
                          {540, 1920, 0, 0.5f},
                          {540, 1920, 1, 1},
                          {540, 1920, 0.5f, 0.70710678f}};
    // No world is needed, since ScaleFor gets the screen size as arguments.
    engine::ui::CanvasScaler s;
    s.SetUiScaleMode(engine::ui::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    s.SetReferenceResolution({1080, 1920});
    for (const Case& c : cases) {
        s.SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(s.ScaleFor(c.w, c.h), c.scale, 1e-5f) << c.w << "x" << c.h << " match " << c.match;
    }
}

TEST(RectTransform, ShownPanelsFillTheirAreaAndHiddenOnesSitFarLeft) {
    UiWorld w;
    GameObject& canvas = w.Load(R"({"name": "canvas", "components": [{"type": "Canvas"},
        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920],
         "matchWidthOrHeight": 0.5}], "children": [
        {"name": "panel", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                          "anchoredPosition": [37, -12], "sizeDelta": [-100, 40]},
                                         {"type": "Image"}]}]})");
    w.Frames(1);
    GameObject& panel = *engine::Find(canvas, "panel");
    RectTransform& rt = *panel.GetComponent<RectTransform>();
    // 540 here, which makes the hidden place 200 × 540 = 108000 units to the left.
    const float screenW = static_cast<float>(engine::render::Screen::width());
    // The two moves the game's windows make.
    auto hide = [&] {
        // SetPosition changes the anchored position as well, so it has to come before the offsets,
        // which then settle both place and size.
        panel.SetPosition({0, 0, 0});
        rt.SetOffsetMin({-200 * screenW, 0});
        rt.SetOffsetMax({-200 * screenW, 0});
        panel.SetActive(false);
    };
    auto show = [&] {
        // Same order as in hide. The offsets of zero also wipe out the layout's own position and
        // size, which is why the panel starts with odd values.
        panel.SetPosition({0, 0, 0});
        rt.SetOffsetMin({0, 0});
        rt.SetOffsetMax({0, 0});
        panel.SetActive(true);
    };
    hide();
    // Equal offsets leave a size delta of zero, so the anchored position is the offset itself. It
    // is read back at once, without a frame in between.
    EXPECT_EQ(rt.anchoredPosition(), Vec2(-200 * screenW, 0));
    EXPECT_FALSE(panel.activeSelf());
    show();
    w.Frames(1);
    // World bounds are in pixels: the canvas is 1080 × 1920 units at scale 0.5, so a panel that
    // fills it covers 540 × 960.
    engine::render::Rect b = rt.WorldBounds();
    EXPECT_NEAR(b.x, 0, 1e-3);
    EXPECT_NEAR(b.y, 0, 1e-3);
    EXPECT_NEAR(b.width, 540, 1e-3);
    EXPECT_NEAR(b.height, 960, 1e-3);
    EXPECT_EQ(rt.sizeDelta(), Vec2(0, 0));
}

TEST(RectTransform, MovingTheObjectMovesTheAnchoredPosition) {
    UiWorld w;
    GameObject& canvas = w.Load(R"({"name": "canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "box", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
                                        "pivot": [0, 1], "anchoredPosition": [10, -20], "sizeDelta": [50, 50]}]}]})");
    w.Frames(1);
    GameObject& box = *engine::Find(canvas, "box");
    RectTransform& rt = *box.GetComponent<RectTransform>();
    // Top-left of a 540 × 960 screen, 10 right and 20 down.
    EXPECT_EQ(box.position().xy(), Vec2(10, 940));
    box.SetPosition({100, 500, 0});
    // The anchor is the screen's top-left corner, (0, 960), so world (100, 500) is 100 to the
    // right and 500 - 960 = -460 down.
    EXPECT_EQ(rt.anchoredPosition(), Vec2(100, -460));
    // The layout must work from the new anchored position and not pull the box back to its old
    // place.
    w.Frames(1);
    EXPECT_EQ(box.position().xy(), Vec2(100, 500));
    // A new parent keeps the world place and adopts the anchored position that gives it.
    GameObject& holder = engine::CreateObject("holder", &canvas);
    // The holder gets its rectangle before the box moves in, so the box's anchors have something
    // to refer to.
    holder.AddComponent<RectTransform>().SetSizeDelta({200, 200});
    // true asks for the world place to be kept, so the anchored position has to change instead.
    box.SetParent(holder, true);
    w.Frames(1);
    EXPECT_EQ(box.position().xy(), Vec2(100, 500));
}

// The canvas is placed for the screen every frame: a change of the screen, or a hand that moved,
// scaled or turned the canvas, is undone by the next frame, also for children whose world
// places were already worked out. "corner" sits on the canvas's top-right corner.
TEST(Canvas, IsPlacedForTheScreenAgainEachFrame) {
    struct Case {
        const char* change;
        std::function<void(GameObject& canvas)> apply;
        Vec2 corner;  // the corner's world position a frame later
    };
    const Case cases[] = {
        {"nothing", [](GameObject&) {}, {540, 960}},
        {"the screen grew", [](GameObject&) { engine::render::Screen::SetSize(1080, 1920); }, {1080, 1920}},
        {"the canvas moved",
         [](GameObject& c) {
             c.SetLocalPosition({0, 0, 0});
         },
         {540, 960}},
        {"the canvas scaled",
         [](GameObject& c) {
             c.SetLocalScale({2, 2, 1});
         },
         {540, 960}},
        {"the canvas turned", [](GameObject& c) { c.SetLocalRotation(90); }, {540, 960}},
    };
    for (const Case& c : cases) {
        UiWorld w;
        // The screen size is shared by all worlds, so it is set before the canvas is loaded for
        // it.
        engine::render::Screen::SetSize(540, 960);
        GameObject& canvas = w.Load(R"({"name": "canvas", "components": [{"type": "Canvas"},
            {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920],
             "matchWidthOrHeight": 0.5}], "children": [
            {"name": "corner", "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
                                               "pivot": [1, 1], "sizeDelta": [10, 10]}]}]})");
        // Settles the layout, and the check below reads the corner's world place, so a cached
        // value exists before the change is applied.
        w.Frames(2);
        GameObject& corner = *engine::Find(canvas, "corner");
        EXPECT_EQ(corner.position().xy(), Vec2(540, 960)) << c.change;
        c.apply(canvas);
        // A single frame has to be enough to put the canvas right again.
        w.Frames(1);
        // On the grown screen the scale goes from 0.5 to 1. The corner's anchors and pivot are all
        // (1, 1), so its position is the top-right point of the canvas whatever its own size.
        EXPECT_EQ(corner.position().xy(), c.corner) << c.change;
        // Puts the shared size back for the next case and for later tests.
        engine::render::Screen::SetSize(540, 960);
    }
}

// A scroll list of rows instantiated from a template row, as the game's lists are filled.
const char* kList = R"({"name": "canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "scroll", "components": [
        {"type": "RectTransform", "sizeDelta": [400, 600]},
        {"type": "ScrollRect", "content": "viewport/content", "viewport": "viewport", "horizontal": false,
         "movementType": "Clamped", "inertia": false}],
     "children": [
        {"name": "viewport", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "Image"}, {"type": "Mask", "showMaskGraphic": false}],
         "children": [
            {"name": "content", "components": [
                {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                 "sizeDelta": [0, 0]},
                {"type": "VerticalLayoutGroup", "padding": [10, 10, 20, 30], "spacing": 8,
                 "childControlHeight": false, "childForceExpandHeight": false},
                {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}]}]}]},
    {"name": "row", "components": [
        {"type": "RectTransform", "sizeDelta": [0, 90]}, {"type": "Image"}, {"type": "Button"}],
     "children": [{"name": "t", "components": [{"type": "Text"}]}]}]})";

TEST(ScrollRect, ListsFiftyRowsAndScrollsToTheLast) {
    UiWorld w;
    GameObject& canvas = w.Load(kList);
    GameObject& content = *engine::Find(canvas, "scroll/viewport/content");
    GameObject& row = *engine::Find(canvas, "row");
    // The rows are copies placed straight into the content, named by index so that they can be
    // looked up below.
    for (int i = 0; i < 50; ++i) {
        GameObject& r = engine::Instantiate(row, &content);
        r.SetName(std::to_string(i));
        r.SetLocalScale({1, 1, 1});
        r.SetActive(true);
    }
    w.Frames(1);
    RectTransform& c = *content.GetComponent<RectTransform>();
    // Padding 20 + 30, fifty rows of 90 and the 49 gaps of 8 between them: 50 + 4500 + 392 = 4942.
    // The fitter gives the content this height.
    EXPECT_FLOAT_EQ(c.rect().height, 20 + 30 + 50 * 90 + 49 * 8);
    for (int i : {0, 1, 25, 49}) {
        RectTransform& r = Rt(content, std::to_string(i).c_str());
        // A row and its gap take 98, and the pivot is half a row below the row's top edge. Row 25
        // is therefore at -(20 + 2450) - 45 = -2515.
        EXPECT_FLOAT_EQ(r.anchoredPosition().y, -(20 + i * 98.0f) - 45) << i;
        EXPECT_FLOAT_EQ(r.rect().width, 400 - 20) << i;  // the group controls the width
    }
    // Row 0 is visible at the top of the list, row 49 is not yet.
    auto* sr = engine::Find(canvas, "scroll")->GetComponent<engine::ui::ScrollRect>();
    // 1 stands for the top of the list and 0 for its end.
    EXPECT_NEAR(sr->verticalNormalizedPosition(), 1, 1e-4);
    Vec2 centre = UiWorld::Centre(*engine::Find(canvas, "scroll"));
    // The content can travel 4942 - 600 = 4342, and each drag asks for 2000 upwards, so two would
    // fall short and the third runs into the clamp. A drag starts 250 below the centre, still
    // inside the list, which reaches 300, and may end far off the screen.
    for (int i = 0; i < 3; ++i) w.DragPointer(centre + Vec2{0, -250}, centre + Vec2{0, 250 + 1500});
    w.Frames(2);
    EXPECT_NEAR(sr->verticalNormalizedPosition(), 0, 1e-4);  // clamped at the end
    // Bounds of the viewport and of the last row are both in world space, so they can be compared
    // although their parents differ.
    engine::render::Rect view = Rt(canvas, "scroll/viewport").WorldBounds();
    engine::render::Rect last = Rt(content, "49").WorldBounds();
    EXPECT_NEAR(last.y, view.y + 30, 1e-3);  // the bottom padding stays below the last row
}

TEST(ScrollRect, ADragOnTheListCancelsTheRowClick) {
    UiWorld w;
    GameObject& canvas = w.Load(kList);
    GameObject& content = *engine::Find(canvas, "scroll/viewport/content");
    GameObject& r = engine::Instantiate(*engine::Find(canvas, "row"), &content);
    r.SetActive(true);
    int clicks = 0;
    r.GetComponent<engine::ui::Button>()->onClick().AddListener([&] { ++clicks; });
    // The listener is in place before this frame, which lays the new row out so that its centre
    // can be asked for.
    w.Frames(1);
    Vec2 p = UiWorld::Centre(r);
    // A press, six moves of 10 pixels each and a release. The press begins on the button, so
    // without the drag taking over it could count as a click.
    w.DragPointer(p, p + Vec2{0, 60});
    EXPECT_EQ(clicks, 0);
    w.Frames(30);
    // The centre is worked out afresh, in case the list has moved. This click shows that the
    // cancelled one did not leave the button dead.
    w.Click(UiWorld::Centre(r));
    EXPECT_EQ(clicks, 1);
}

TEST(GridLayoutGroup, FillsRowsFromTheChosenCorner) {
    struct Case {
        const char* corner;
        int index;
        Vec2 cell;  // column, row from the top-left
    };
    // Five cells in three columns make two rows. Index 4 is then column 1 of row 1, UpperRight
    // starts in column 2, and LowerLeft starts in row 1, the lower of the two rows in use.
    const Case cases[] = {{"UpperLeft", 0, {0, 0}},
                          {"UpperLeft", 4, {1, 1}},
                          {"UpperRight", 0, {2, 0}},
                          {"LowerLeft", 0, {0, 1}},
                          {"UpperLeft", 2, {2, 0}}};
    for (const Case& c : cases) {
        UiWorld w;
        std::string json = std::string(R"({"name": "canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "grid", "components": [{"type": "RectTransform", "sizeDelta": [300, 300]},
                {"type": "GridLayoutGroup", "cellSize": [100, 100], "constraint": "FixedColumnCount",
                 "constraintCount": 3, "startCorner": ")") +
                           c.corner + R"("}], "children": [)";
        // Children get their index as name, with a comma before each one but the first.
        for (int i = 0; i < 5; ++i)
            json += std::string(i ? "," : "") + R"({"name": ")" + std::to_string(i) +
                    R"(", "components": [{"type": "RectTransform"}]})";
        json += "]}]}";
        GameObject& canvas = w.Load(json);
        w.Frames(1);
        RectTransform& cell = Rt(*engine::Find(canvas, "grid"), std::to_string(c.index).c_str());
        // Positions are cell centres measured from the grid's top-left corner: 50 to the first
        // centre and 100 for each further cell, so column 2 of row 0 is at (250, -50).
        EXPECT_EQ(cell.anchoredPosition(), Vec2(50 + 100 * c.cell.x, -50 - 100 * c.cell.y))
            << c.corner << " " << c.index;
    }
}

TEST(LayoutElement, PreferredHeightSizesAControlledRow) {
    UiWorld w;
    GameObject& canvas = w.Load(R"({"name": "canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "col", "components": [{"type": "RectTransform", "sizeDelta": [300, 2000]},
            {"type": "VerticalLayoutGroup", "childForceExpandHeight": false}],
         "children": [
            {"name": "a", "components": [{"type": "RectTransform"}, {"type": "LayoutElement", "preferredHeight": 380}]},
            {"name": "b", "components": [{"type": "RectTransform"}, {"type": "LayoutElement", "preferredHeight": 760}]},
            {"name": "skip", "components": [{"type": "RectTransform"}, {"type": "LayoutElement", "ignoreLayout": true}]},
            {"name": "c", "components": [{"type": "RectTransform"}, {"type": "LayoutElement", "preferredHeight": 10}]}]}]})");
    w.Frames(1);
    GameObject& col = *engine::Find(canvas, "col");
    EXPECT_FLOAT_EQ(Rt(col, "a").rect().height, 380);
    EXPECT_FLOAT_EQ(Rt(col, "b").rect().height, 760);
    // The rows stack from the top without spacing, and c's centre is half of its 10 below its top
    // edge: 380 + 760 + 5 = 1145. "skip" stands before c and takes no room, because it ignores the
    // layout.
    EXPECT_FLOAT_EQ(Rt(col, "c").anchoredPosition().y, -(380 + 760 + 5.0f));
    // Changing the preferred height takes effect at the next canvas update.
    engine::Find(col, "a")->GetComponent<engine::ui::LayoutElement>()->SetPreferredHeight(100);
    w.Frames(1);
    // Only a's height was changed, yet c has to move up by 280, to -865: one changed element lays
    // out its siblings again.
    EXPECT_FLOAT_EQ(Rt(col, "c").anchoredPosition().y, -(100 + 760 + 5.0f));
}

// The canvas update lays out only what changed: every kind of change deep below a settled
// parent must still be taken up at the next update.
TEST(RectTransform, ChangesBelowASettledParentAreLaidOutAtTheNextUpdate) {
    // The panel's pivot sits at the screen's top-right corner (540, 960); "mid" fills it less
    // 100 × 50, "leaf" sits on mid's lower-left corner. "row" lies at the canvas's
    // top-left, so a copy of it lands on its anchored spot only when laid out in its new parent.
    const char* layout = R"({"name": "canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "row", "components": [{"type": "RectTransform", "anchorMin": [0, 1],
            "anchorMax": [0, 1], "pivot": [0, 1], "anchoredPosition": [10, -10], "sizeDelta": [50, 20]}]},
        {"name": "holder", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                           "sizeDelta": [0, 0]}],
         "children": [
            {"name": "panel", "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
                                              "pivot": [1, 1], "sizeDelta": [200, 100]}],
             "children": [
                {"name": "mid", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
                                                "anchorMax": [1, 1], "sizeDelta": [-100, -50]}],
                 "children": [
                    {"name": "leaf", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
                        "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [10, 10]}]}]}]}]}]})";
    struct Case {
        const char* change;
        std::function<GameObject&(UiWorld&, GameObject&)> apply;  // answers the object to look at
        Vec2 at;                                                  // its world position after one frame
    };
    // The copy keeps the row's anchors and anchored position, so its place has to be worked out
    // against the panel. The panel spans x 340 to 540 and y 860 to 960; from its top-left corner,
    // 10 right and 10 down is (350, 950).
    auto copyRow = [](GameObject& canvas) -> GameObject& {
        return engine::Instantiate(*engine::Find(canvas, "row"), engine::Find(canvas, "holder/panel"));
    };
    const Case cases[] = {
        {"a copy made under the panel",
         [&](UiWorld&, GameObject& canvas) -> GameObject& { return copyRow(canvas); },
         {350, 950}},
        {"a copy made while the panel was hidden, shown again",
         [&](UiWorld& w, GameObject& canvas) -> GameObject& {
             GameObject& panel = *engine::Find(canvas, "holder/panel");
             // The copy is made and a frame passes while the panel is inactive. The need for a
             // layout must outlast that frame and be met once the panel is shown.
             panel.SetActive(false);
             GameObject& copy = copyRow(canvas);
             w.Frames(1);
             panel.SetActive(true);
             return copy;
         },
         {350, 950}},
        {"mid's rectangle removed: leaf hangs on the panel's",
         [](UiWorld&, GameObject& canvas) -> GameObject& {
             // The object mid stays at (440, 910) without a rectangle, so leaf takes its anchor
             // from the panel's rectangle, whose lower-left corner is (-200, -100) from the
             // panel's pivot. Applied at mid's place, that gives (240, 810).
             engine::Destroy(*engine::Find(canvas, "holder/panel/mid")->GetComponent<RectTransform>());
             return *engine::Find(canvas, "holder/panel/mid/leaf");
         },
         {240, 810}},
        {"nothing changed",
         [](UiWorld&, GameObject& canvas) -> GameObject& {
             // The starting point for comparison: mid is 100 × 50 around the panel's centre (440,
             // 910), so its lower-left corner is (390, 885).
             return *engine::Find(canvas, "holder/panel/mid/leaf");
         },
         {390, 885}},
    };
    for (const Case& c : cases) {
        UiWorld w;
        GameObject& canvas = w.Load(layout);
        w.Frames(2);  // settled: nothing is marked any more
        GameObject& target = c.apply(w, canvas);
        w.Frames(2);
        EXPECT_EQ(target.position().xy(), c.at) << c.change;
        // A correct place is not enough: the change must not have logged an error on the way.
        EXPECT_TRUE(w.errors().empty()) << c.change;
    }
}

// Below a settled rectangle only the marked children are laid out: the rows of copies made,
// moved or dropped in one frame still land on their anchored spots. "group" has no rectangle
// of its own, so its row hangs on the rectangle of whatever holds the group.
TEST(RectTransform, MarkedChildrenBelowASettledParentAreLaidOut) {
    const char* layout = R"({"name": "canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "group", "children": [
            {"name": "row", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
                "pivot": [0, 1], "anchoredPosition": [10, -10], "sizeDelta": [50, 20]}]}]},
        {"name": "holder", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                           "sizeDelta": [0, 0]}],
         "children": [
            {"name": "panel", "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
                                              "pivot": [1, 1], "sizeDelta": [200, 100]}]}]}]})";
    struct Case {
        const char* change;
        std::function<GameObject&(GameObject& canvas)> apply;  // answers the row to look at
        Vec2 at;                                               // its world position after the frames
    };
    // Copies the group and not the row, so the marked rectangle sits one level below an object
    // that has none, and the pass must look through that object.
    auto copy = [](GameObject& canvas, const char* into) -> GameObject& {
        return engine::Instantiate(*engine::Find(canvas, "group"), engine::Find(canvas, into));
    };
    const Case cases[] = {
        {"a copy made under the panel",
         [&](GameObject& canvas) -> GameObject& {
             // The copied group sits on the panel's pivot (540, 960). The panel's top-left corner
             // is 200 left of it, and the row's own (10, -10) brings it to (350, 950).
             return *engine::Find(copy(canvas, "holder/panel"), "row");
         },
         {350, 950}},
        {"copies made under the panel, the first and last taken out or destroyed",
         [&](GameObject& canvas) -> GameObject& {
             // Four copies are marked under the same parent in one frame. The kept one is second,
             // with neighbours that vanish on both sides, so leftovers of the removed copies must
             // neither be touched nor hide it.
             GameObject& first = copy(canvas, "holder/panel");
             GameObject& kept = copy(canvas, "holder/panel");
             GameObject& destroyed = copy(canvas, "holder/panel");
             GameObject& last = copy(canvas, "holder/panel");
             // Detach hands the object over to the caller, and reset frees it at once, before the
             // layout runs; the third copy goes through engine::Destroy instead.
             first.Detach().reset();
             engine::Destroy(destroyed);
             last.Detach().reset();
             return *engine::Find(kept, "row");
         },
         {350, 950}},
        {"a copy moved from the panel to the holder",
         [&](GameObject& canvas) -> GameObject& {
             GameObject& moved = copy(canvas, "holder/panel");
             // false keeps the local place, so the group lands on the holder's pivot in the middle
             // of the screen. The row must now measure from the holder's top-left corner (0, 960),
             // which gives (10, 950).
             moved.SetParent(*engine::Find(canvas, "holder"), false);
             return *engine::Find(moved, "row");
         },
         {10, 950}},
    };
    for (const Case& c : cases) {
        UiWorld w;
        GameObject& canvas = w.Load(layout);
        w.Frames(2);  // settled: nothing is marked any more
        // The row is looked up after the change, so it is the object in its final parent.
        GameObject& row = c.apply(canvas);
        w.Frames(2);
        EXPECT_EQ(row.position().xy(), c.at) << c.change;
        EXPECT_TRUE(w.errors().empty()) << c.change;
    }
}

// Whatever changed below settled rectangles, a frame leaves every object where a full refresh
// of every rectangle, parents first, puts it: that refresh then moves nothing. The panels hold
// more rows than the pass looks ahead, each row with a leaf on its corner.
TEST(RectTransform, AFrameLeavesTheRectanglesWhereAFullRefreshPutsThem) {
    std::string rows;
    for (int i = 0; i < 12; ++i) {
        // Row i starts 12 × i below the panel's top and is 12 high, so the twelve rows stack
        // without gaps over 144 of the panel's 160. The anchors stretch across the panel, which
        // makes a row 90 - 10 = 80 wide and dependent on the panel's width.
        rows += std::string(i ? "," : "") + R"({"name": "row)" + std::to_string(i) +
                R"(", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
                  "pivot": [0, 1], "anchoredPosition": [5, )" +
                std::to_string(-12 * i) + R"(], "sizeDelta": [-10, 12]}],
                  "children": [{"name": "leaf", "components": [{"type": "RectTransform", "anchorMin": [1, 0],
                  "anchorMax": [1, 0], "pivot": [1, 0], "sizeDelta": [6, 6]}]}]})";
    }
    std::string panels;
    // The panels are centred at -100, 0 and 100 and are 90 wide, so they stand 10 apart. They
    // share the same row text, so row names repeat between panels and a lookup needs the panel in
    // its path.
    for (int p = 0; p < 3; ++p)
        panels +=
            std::string(p ? "," : "") + R"({"name": "panel)" + std::to_string(p) +
            R"(", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                    "anchoredPosition": [)" +
            std::to_string(100 * p - 100) + R"(, 0], "sizeDelta": [90, 160]}],
                    "children": [)" +
            rows + "]}";
    const std::string layout = R"({"name": "canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "holder", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                          "sizeDelta": [0, 0]}], "children": [)" +
                               panels + "]}]}";
    using Apply = std::function<void(GameObject & canvas)>;
    // The path must exist, since the result is dereferenced.
    auto at = [](GameObject& canvas, const std::string& path) -> GameObject& {
        return *engine::Find(canvas, path);
    };
    auto rt = [&](GameObject& canvas, const std::string& path) -> RectTransform& {
        return *at(canvas, path).GetComponent<RectTransform>();
    };
    const struct Case {
        const char* change;
        Apply apply;
    } cases[] = {
        {"nothing", [](GameObject&) {}},
        {"rows moved by position",
         [&](GameObject& c) {
             // Moves the even rows only, so marked and settled rows alternate under one parent.
             for (int i = 0; i < 12; i += 2)
                 at(c, "holder/panel1/row" + std::to_string(i)).SetLocalPosition({3.5f, -7.25f * i, 0});
         }},
        {"a leaf moved in every row",
         [&](GameObject& c) {
             // SetPosition takes a world place, so each leaf's local place depends on its row and
             // panel, unlike the local moves in the other cases.
             for (int i = 0; i < 12; ++i)
                 at(c, "holder/panel0/row" + std::to_string(i) + "/leaf").SetPosition({40, 30.5f * i, 0});
         }},
        {"a panel's anchors, size and pivot",
         [&](GameObject& c) {
             // One kind of change for each panel; all three shift what the rows and leaves below
             // are measured from, though none of those was touched.
             rt(c, "holder/panel2").SetAnchors({0.1f, 0.2f}, {0.6f, 0.9f});
             rt(c, "holder/panel1").SetSizeDelta({131, 77});
             rt(c, "holder/panel0").SetPivot({0.25f, 0.8f});
         }},
        {"rows' sizes and pivots, then moved",
         [&](GameObject& c) {
             // Rows 1, 4, 7 and 10. The move comes last, so it must be turned into an anchored
             // position with the new size and pivot, not the old ones.
             for (int i = 1; i < 12; i += 3) {
                 RectTransform& r = rt(c, "holder/panel2/row" + std::to_string(i));
                 r.SetSizeDelta({-30, 20});
                 r.SetPivot({0.5f, 0.5f});
                 r.gameObject().SetLocalPosition({1.25f * i, 2, 0});
             }
         }},
        {"rows moved to another panel, keeping or not their world place",
         [&](GameObject& c) {
             // true keeps row3's world place, so its anchored position adapts. The two rows moved
             // with false are placed anew, and row0 goes up a level, to a parent that also holds
             // panels.
             at(c, "holder/panel0/row3").SetParent(at(c, "holder/panel2"), true);
             at(c, "holder/panel0/row7").SetParent(at(c, "holder/panel1"), false);
             at(c, "holder/panel1/row0").SetParent(at(c, "holder"), false);
         }},
        {"a panel hidden, its rows moved and the holder resized, then shown",
         [&](GameObject& c) {
             // Changes pile up while the panel is hidden. Resizing the holder moves its centre by
             // (-20, -15), and the panels are anchored there, so the hidden panel has to catch up
             // with that as well as with its rows.
             at(c, "holder/panel1").SetActive(false);
             for (int i = 0; i < 12; ++i)
                 at(c, "holder/panel1/row" + std::to_string(i)).SetLocalPosition({-2, -9.0f * i, 0});
             rt(c, "holder").SetOffsetMax({-40, -30});
             at(c, "holder/panel1").SetActive(true);
         }},
        {"a copy of a panel, then its rows moved",
         [&](GameObject& c) {
             // The copy's rows 0, 4 and 8 are moved before the copy has been laid out even once.
             GameObject& copy = engine::Instantiate(at(c, "holder/panel0"), &at(c, "holder"));
             for (int i = 0; i < 12; i += 4)
                 engine::Find(copy, "row" + std::to_string(i))->SetLocalPosition({8, -3.0f * i, 0});
         }},
    };
    // Every object's local position and rectangle, depth first.
    auto snapshot = [](GameObject& canvas) {
        std::vector<std::pair<Vec2, engine::render::Rect>> out;
        // The walk's order depends only on the tree, so the same index means the same object in
        // both snapshots.
        canvas.Walk(
            [&](GameObject& o) { out.emplace_back(o.localPosition().xy(), RectTransform::LocalRectOf(o)); });
        return out;
    };
    for (const Case& c : cases) {
        UiWorld w;
        GameObject& canvas = w.Load(layout);
        w.Frames(2);  // settled: nothing is marked any more
        c.apply(canvas);
        // One frame and no more: whatever is still unsettled after it would be moved by the full
        // refresh and show up as a difference.
        w.Frames(1);
        // Taken as values before the refresh, which works on the same objects in place.
        const auto afterFrame = snapshot(canvas);
        engine::ui::RefreshChildRects(canvas);
        const auto afterFull = snapshot(canvas);
        // An ASSERT, because the loop uses one index for both lists and would run past the end of
        // a shorter one.
        ASSERT_EQ(afterFrame.size(), afterFull.size()) << c.change;
        for (size_t i = 0; i < afterFrame.size(); ++i) {
            // Exact comparison on purpose: the partial pass and the full refresh must reach the
            // same floats, not just close ones.
            EXPECT_EQ(afterFrame[i].first, afterFull[i].first) << c.change << ", object " << i;
            EXPECT_EQ(afterFrame[i].second, afterFull[i].second) << c.change << ", object " << i;
        }
        EXPECT_TRUE(w.errors().empty()) << c.change;
    }
}

}  // namespace
